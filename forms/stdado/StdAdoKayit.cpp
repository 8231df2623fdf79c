// TFStdAdo: rights, adding, changing, saving, cancelling and choosing a record. Every
// operation checks its right where it runs, whatever reached it (button, key, code).
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/DDTransaction.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/HenuzKullanilamaz.h"
#include "core/msg/Messages.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/std/KayitKopyalama.h"
#include "forms/std/KayitSilme.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

// ---------------------------------------------------------------- rights

void TFStdAdo::Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu) {
  YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiRapor = YetkiDetay = true;
  std::optional<QStringList> menu;
  bool menuOkundu = false;
  if (YetkiKontrolAktif) {
    DurumYaz(QStringLiteral("User : ") + UG + QStringLiteral("    Form : ") + FC + QStringLiteral("  ve  ") + FC +
                 QStringLiteral(" Menu "),
             0);
    const QString key = TurkceSadelestir(FC).toUpper();
    const int level = KullaniciSeviyesi;
    try {
      const std::optional<QStringList> row = FormYetkiSatiri(UG, key);
      auto hak = [&](const char* col, int minLevel) { return row ? row->contains(QLatin1String(col)) : level > minLevel; };
      YetkiEkle = hak("EKLE", 1);
      YetkiYenile = hak("YENILE", 2);
      YetkiSil = hak("SIL", 3);
      YetkiSec = hak("SEC", 1);
      YetkiCogalt = hak("COGALT", 1);
      YetkiYazdir = hak("YAZDIR", 1);
      YetkiRapor = hak("RAPOR", 1);
      YetkiDetay = hak("DETAY", 1);
      menu = FormYetkiSatiri(UG, key + QStringLiteral(" MENU"));
      menuOkundu = true;
    } catch (const EAbort&) {
      YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiRapor = YetkiDetay = false;
    } catch (const std::exception& e) {
      // A right that could not be read is no right.
      YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiRapor = YetkiDetay = false;
      YetkiOkunamadi(UG, key, HataMetni(e));
    }
  }
  NewRec->setEnabled(YetkiEkle);
  EditRec->setEnabled(YetkiYenile);
  DeleteRec->setEnabled(YetkiSil);
  SelectRec->setEnabled(YetkiSec);
  CloneRec->setEnabled(YetkiCogalt);
  PrintRec->setEnabled(YetkiYazdir);
  Report->setEnabled(YetkiRapor);
  BtnDetay->setEnabled(YetkiDetay && TSD);
  cxDBG->setEditable(!TSR && YetkiYenile && !ListedenGirisYok && !SecModu);
  if (SMenu && YetkiKontrolAktif) {
    static const char* const cols[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY"};
    const QList<QAction*> items = SMenu->actions();
    for (int i = 0; i < items.size(); ++i) {
      bool on = false;
      if (menuOkundu && menu) on = menu->contains(QLatin1String(i < 9 ? cols[i] : "RAPOR"));
      else if (menuOkundu) on = KullaniciSeviyesi >= 2;
      items[i]->setEnabled(on);
    }
  }
}

void TFStdAdo::yetkiGerek(bool right) const {
  if (!right) HataGoster(DilCevir(QStringLiteral("Yetkiniz Yok")));
}

// ---------------------------------------------------------------- records

void TFStdAdo::eskiKayit(bool values) {
  TDDSet* ds = ListeVeriSeti();
  OldRecord.assign(size_t(ds->FieldCount()), QVariant());
  if (values && ds->Active() && !ds->IsEmpty())
    for (int i = 0; i < ds->FieldCount(); ++i) OldRecord[size_t(i)] = ds->Fields(i)->Value();
}

void TFStdAdo::NewRecClick() {
  yetkiGerek(YetkiEkle);
  TDDSet* ds = ListeVeriSeti();
  IslemMode = QStringLiteral("EKLE");
  eskiKayit(false);
  if (ds->LockType != ltReadOnly) {
    if (!ds->Active()) ds->Open();
    ds->Insert();
  }
  RecordShow();
  if (TSR)
    for (QPushButton* b : {BtnKaydet, BitBtn10, KYaz, BitBtn22}) b->setEnabled(true);
}

void TFStdAdo::EditRecClick() {
  TDDSet* ds = ListeVeriSeti();
  if (!EditRec->isEnabled() || !ds->Active() || ds->IsEmpty()) return;
  yetkiGerek(YetkiYenile);
  IslemMode = QStringLiteral("YENILE");
  eskiKayit(true);
  if (ds->LockType != ltReadOnly) ds->Edit();
  RecordShow();
}

void TFStdAdo::RecordShow() {
  RecordNoShow();
  if (!TSR) {
    cxDBG->setFocus();
    return;
  }
  BtnVazgec->show();
  SayfaGoster(1);
  PCChange();
  for (QWidget* w : Panel3->findChildren<QWidget*>())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()) {
      w->setFocus();
      break;
    }
}

void TFStdAdo::kaydet() {
  if (isVisible()) ZorunluAlanKontrol();
  TDDSet* ds = ListeVeriSeti();
  TDDSet* rd = gridVeriSeti(cxRDBD);
  const bool detayBatch = rd && rd->Active() && rd->LockType == ltBatchOptimistic && rd->eTransaction();
  if (ds->state() != TDDSet::dsBrowse || detayBatch) {
    // The list record and the record page's detail rows are stored together or not at all.
    try {
      if (detayBatch) {
        TDDTransaction* t = rd->eTransaction();
        if (!t->FDataSets.contains(ds) && ds->LockType != ltBatchOptimistic) {
          TNorvaneDB* db = ds->Connection() ? ds->Connection() : FSDM->DB;
          db->StartTrans();
          try {
            if (ds->state() != TDDSet::dsBrowse) ds->Post();
            t->Post();
            db->CommitTrans();
          } catch (...) {
            db->RollbackTrans();
            throw;
          }
        } else {
          if (ds->state() != TDDSet::dsBrowse) ds->Post();
          t->Post();
        }
      } else {
        ds->Post();
      }
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      HataGosterFmt(DilCevir(QString::fromUtf8("Kayıt yapılamadı : ")) + QStringLiteral("%s"), {HataMetni(e)});
    }
  }
  if (rd && !tAcikRD && !(rd->eTransaction() && rd->HasChanges())) rd->Close();
}

void TFStdAdo::BtnKaydetClick() {
  TDDSet* ds = ListeVeriSeti();
  yetkiGerek(ds->state() == TDDSet::dsInsert ? YetkiEkle : (ds->state() == TDDSet::dsEdit ? YetkiYenile : true));
  kaydet();
  if (AP == 1) {
    SecimSonucu = ds->Active() && !ds->IsEmpty() && ds->FieldCount() ? ds->Fields(0)->AsString() : QString();
    if (!KaydetYeni) {
      setProperty("ModalResult", 1);
      close();
    }
    return;
  }
  SayfaGoster(0);
  PCChange();
}

void TFStdAdo::BtnVazgecClick() {
  if (TDDSet* rd = gridVeriSeti(cxRDBD)) {
    if (rd->eTransaction() && rd->eTransaction()->CachedUpdates()) rd->eTransaction()->Cancel();
    else if (rd->Active() && rd->state() != TDDSet::dsBrowse) rd->Cancel();
    if (!tAcikRD) rd->Close();
  }
  TDDSet* ds = ListeVeriSeti();
  if (ds->Active() && ds->state() != TDDSet::dsBrowse) ds->Cancel();
  if (AP == 1) {
    setProperty("ModalResult", 2);
    close();
    return;
  }
  SayfaGoster(0);
  PCChange();
}

void TFStdAdo::BitBtn10Click() {
  AP = 0;
  KaydetYeni = true;
  struct Son {
    bool& b;
    ~Son() { b = false; }
  } son{KaydetYeni};
  BtnKaydetClick();
  NewRecClick();
}

void TFStdAdo::SelectRecClick() {
  if (!SecModu) {
    cxDBG->setFocus();
    return;
  }
  yetkiGerek(YetkiSec);
  if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && !e->text().isEmpty() && e != EAra) {
    Filitrele();
    return;
  }
  TDDSet* ds = ListeVeriSeti();
  SecimSonucu = ds->Active() && !ds->IsEmpty() ? ds->Fields(0)->AsString() : QString();
  SecModu = false;
  FSecildi = true;
  setProperty("ModalResult", 99);
  close();
}

// ---------------------------------------------------------------- deleting and copying

void TFStdAdo::KayitSil() {
  yetkiGerek(YetkiSil);
  TDDSet* ds = ListeVeriSeti();
  if (Sayfa() != 0 || !ds->Active() || ds->IsEmpty() || ds->LockType == ltReadOnly) return;
  if (ds->state() != TDDSet::dsBrowse) return;
  IslemMode = QStringLiteral("SIL");
  eskiKayit(false);
  if (cxDBG->selectedCount() == 0 && ds->CurrentRow() >= 0) cxDBG->setCurrentRow(ds->CurrentRow());
  struct Son {
    TFStdAdo* f;
    ~Son() { f->RecordNoShow(); }
  } son{this};
  if (!EvetHayirSor(QString::number(cxDBG->selectedCount()) + QLatin1Char(' ') +
                    DilCevir(QString::fromUtf8("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))))
    return;
  SecilenSatirlariSil(ds, cxDBG->selectedRanges());
}

void TFStdAdo::CloneRecClick() {
  yetkiGerek(YetkiCogalt);
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->IsEmpty() || ds->LockType == ltReadOnly) return;
  eskiKayit(false);
  IslemMode = QStringLiteral("COGALT");
  // The copy's own buffer, as many values as the record has fields.
  KaydiKopyala(ds);
  RecordShow();
}

// ---------------------------------------------------------------- the dataset's own rules

void TFStdAdo::kayitKurallariniKur() {
  TDDSet* ds = ListeVeriSeti();
  if (kayitKurallari_ == ds) return;
  kayitKurallari_ = ds;
  // Whoever posts or deletes (a key, the grid, code) meets the rights and the mandatory
  // fields, not only the buttons.
  auto ownPost = ds->BeforePost;
  ds->BeforePost = [this, ownPost](TDDSet& d) {
    yetkiGerek(d.state() == TDDSet::dsInsert ? YetkiEkle : YetkiYenile);
    if (isVisible()) ZorunluAlanKontrol();
    if (ownPost) ownPost(d);
  };
  auto ownDelete = ds->BeforeDelete;
  ds->BeforeDelete = [this, ownDelete](TDDSet& d) {
    yetkiGerek(YetkiSil);
    if (ownDelete) ownDelete(d);
  };
  auto ownInsert = ds->BeforeInsert;
  ds->BeforeInsert = [this, ownInsert](TDDSet& d) {
    // A copy follows its own right; any other new row the add right.
    yetkiGerek(IslemMode == QLatin1String("COGALT") ? YetkiCogalt : YetkiEkle);
    if (ownInsert) ownInsert(d);
  };
}

void TFStdAdo::kayitBaglantilariKur() {
  auto bagla = [this](QPushButton* b, void (TFStdAdo::*fn)()) {
    connect(b, &QPushButton::clicked, this, [this, fn] { Guarded([&] { (this->*fn)(); }); });
  };
  bagla(NewRec, &TFStdAdo::NewRecClick);
  bagla(EditRec, &TFStdAdo::EditRecClick);
  bagla(DeleteRec, &TFStdAdo::KayitSil);
  bagla(SelectRec, &TFStdAdo::SelectRecClick);
  bagla(SelectRecBYKCHE, &TFStdAdo::SelectRecClick);
  bagla(CloneRec, &TFStdAdo::CloneRecClick);
  bagla(BtnKaydet, &TFStdAdo::BtnKaydetClick);
  bagla(BtnVazgec, &TFStdAdo::BtnVazgecClick);
  bagla(BitBtn10, &TFStdAdo::BitBtn10Click);
  connect(cxDBG, &DataGrid::rowActivated, this, [this](int row) {
    Guarded([&] {
      dsDBG->setCurrentRow(row);
      if (SecModu) SelectRecClick();
      else EditRecClick();
    });
  });
}

// ---------------------------------------------------------------- keys

bool TFStdAdo::kayitTusu(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  TDDSet* ds = ListeVeriSeti();
  if (e->key() == Qt::Key_Delete && mods == Qt::ControlModifier) return true;  // no delete from the keyboard
  if (e->key() == Qt::Key_F12 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    HesapMakinesiAc();
    return true;
  }
  if (e->key() == Qt::Key_F11 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (!FormKayitli(QStringLiteral("TFRehber"))) {
      HenuzKullanilamaz(QStringLiteral("Telefon Rehberi"));
    } else {
      QPointer<QWidget> ref;
      FormModalAc(QStringLiteral("TFRehber"), ref);
    }
    return true;
  }
  if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier && (!ds->Active() || ds->state() == TDDSet::dsBrowse)) {
    if (Sayfa() == 0 || AP >= 1) {
      BtnPostClick();
    } else {
      SayfaGoster(0);
      PCChange();
    }
    return true;
  }
  QWidget* fw = QApplication::focusWidget();
  if (fw && (fw == GBALt || GBALt->isAncestorOf(fw))) return false;
  static const QStringList disarida = {QStringLiteral("FAdisyon"), QStringLiteral("FMuhFisi"), QStringLiteral("FStokFis"),
                                       QStringLiteral("FFaturaT"), QStringLiteral("FSiparis"), QStringLiteral("FUretimTalep")};
  if (e->key() == Qt::Key_Insert && mods == Qt::ControlModifier && Sayfa() == 1 && !disarida.contains(objectName())) {
    // Save and new goes through the rights and the mandatory check like a save.
    yetkiGerek(YetkiEkle);
    if (ds->Active() && ds->state() == TDDSet::dsBrowse && !ds->IsEmpty()) {
      yetkiGerek(YetkiYenile);
      ds->Edit();
    }
    ZorunluAlanKontrol();
    if (ds->Active() && ds->state() != TDDSet::dsBrowse) ds->Post();
    NewRecClick();
    return true;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Sayfa() == 0 && SecModu && fw == SelectRec) {
    SelectRecClick();
    return true;
  }
  return false;
}
