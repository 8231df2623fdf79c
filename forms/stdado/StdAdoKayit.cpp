// TFStdAdo: rights, adding, changing, saving, cancelling and choosing a record. Every
// operation checks its right where it runs, whatever reached it (button, key, code).
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/DDTransaction.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/LaterServices.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/std/KayitKopyalama.h"
#include "forms/std/KayitSilme.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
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
    const int level = KullaniciSeviyesi;
    try {
      const std::optional<QStringList> row = FormYetkiSatiri(UG, FC);
      auto hak = [&](const char* col, int minLevel) { return row ? row->contains(QLatin1String(col)) : level > minLevel; };
      YetkiEkle = hak("EKLE", 1);
      YetkiYenile = hak("YENILE", 2);
      YetkiSil = hak("SIL", 3);
      YetkiSec = hak("SEC", 1);
      YetkiCogalt = hak("COGALT", 1);
      YetkiYazdir = hak("YAZDIR", 1);
      YetkiRapor = hak("RAPOR", 1);
      YetkiDetay = hak("DETAY", 1);
      menu = FormYetkiSatiri(UG, FC + QStringLiteral(" MENU"));
      menuOkundu = true;
    } catch (const EAbort&) {
      YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiRapor = YetkiDetay = false;
    } catch (const std::exception& e) {
      // A right that could not be read is no right.
      YetkiEkle = YetkiYenile = YetkiSil = YetkiSec = YetkiCogalt = YetkiYazdir = YetkiRapor = YetkiDetay = false;
      YetkiOkunamadi(UG, FC, HataMetni(e));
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
  // The list is edited in place with the change right, also beside a record page; in
  // selection mode Enter chooses.
  cxDBG->setEditable(YetkiYenile && !ListedenGirisYok && !SecModu);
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
  TDDTransaction* t = rd && rd->Active() && rd->LockType == ltBatchOptimistic ? rd->eTransaction() : nullptr;
  const bool detayBatch = t && t->CachedUpdates();
  if (ds->state() != TDDSet::dsBrowse || detayBatch) {
    try {
      if (detayBatch) {
        // The list record and the record page's detail rows are stored together or not at
        // all: the list joins the detail's batch (first, the master before its rows) and
        // stays in it until both are stored, so a failed try keeps both for the next one.
        if (!t->FDataSets.contains(ds)) {
          // The record begun outside the batch is begun again inside it, with what was
          // typed, so the batch knows every field it has to write.
          const TDDSet::State st = ds->state();
          std::vector<QVariant> yazilan;
          if (st != TDDSet::dsBrowse) {
            ds->UpdateRecord();
            for (int i = 0; i < ds->FieldCount(); ++i) yazilan.push_back(ds->Fields(i)->Value());
            ds->Cancel();
          }
          listeKilidi_ = ds->LockType;
          t->AddDataSet(ds);
          t->FDataSets.move(t->FDataSets.indexOf(ds), 0);
          listeBatchte_ = true;
          if (st == TDDSet::dsInsert) ds->Insert();
          else if (st == TDDSet::dsEdit) ds->Edit();
          for (int i = 0; i < int(yazilan.size()) && i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields(i);
            if (f->FieldKind != fkData || f->ReadOnly || f->FieldType() == ftAutoInc) continue;
            if (st == TDDSet::dsInsert ? !TField::VariantIsNull(yazilan[size_t(i)]) : f->Value() != yazilan[size_t(i)])
              f->SetValue(yazilan[size_t(i)]);
          }
        }
        if (ds->state() != TDDSet::dsBrowse) ds->Post();
        t->Post();
        listedenAyril();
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

void TFStdAdo::listedenAyril() {
  if (!listeBatchte_) return;
  TDDSet* ds = ListeVeriSeti();
  listeBatchte_ = false;
  if (TDDTransaction* t = ds->eTransaction()) t->RemoveDataSet(ds);
  ds->LockType = static_cast<TLockType>(listeKilidi_);
}

void TFStdAdo::BtnKaydetClick() {
  TDDSet* ds = ListeVeriSeti();
  yetkiGerek(ds->state() == TDDSet::dsInsert || eklemeSuruyor_ ? YetkiEkle
                                                                : (ds->state() == TDDSet::dsEdit ? YetkiYenile : true));
  kaydet();
  eklemeSuruyor_ = false;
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
  eklemeSuruyor_ = false;
  if (TDDSet* rd = gridVeriSeti(cxRDBD)) {
    if (rd->eTransaction() && rd->eTransaction()->CachedUpdates()) rd->eTransaction()->Cancel();
    else if (rd->Active() && rd->state() != TDDSet::dsBrowse) rd->Cancel();
    if (!tAcikRD) rd->Close();
  }
  listedenAyril();
  TDDSet* ds = ListeVeriSeti();
  if (ds->Active() && ds->state() != TDDSet::dsBrowse) ds->Cancel();
  if (!ds->Active()) {
    // A batch given up closes what it held; the list is read again.
    SonSorgu.clear();
    Filitrele();
  }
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

void TFStdAdo::SatirSil() {
  TDDSet* rd = KayitDetayVeriSeti();
  if (!rd || !rd->Active() || rd->IsEmpty() || rd->LockType == ltReadOnly) return;
  yetkiGerek(YetkiSil);
  if (!Onayla(QString::fromUtf8("Seçili Satır Silinecektir ; Emin misiniz ?"))) return;
  // The row the grid shows as current is the dataset's; a row still being typed goes
  // without a trace, a stored one as the batch or the table has it.
  rd->Delete();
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
  haklariBagla(ds, true);
}

void TFStdAdo::haklariBagla(TDDSet* ds, bool liste) {
  // Whoever posts or deletes (a key, the grid, code) meets the rights, and on the list the
  // mandatory fields, not only the buttons. A record stored so that detail rows can follow
  // is finished as the add it is.
  auto ownPost = ds->BeforePost;
  ds->BeforePost = [this, ownPost, liste](TDDSet& d) {
    yetkiGerek(d.state() == TDDSet::dsInsert || eklemeSuruyor_ ? YetkiEkle : YetkiYenile);
    if (liste && isVisible()) ZorunluAlanKontrol();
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
  bagla(BitBtn22, &TFStdAdo::SatirSil);
  bagla(BtnDetay, &TFStdAdo::BtnDetayClick);
  bagla(BtnAdd, &TFStdAdo::BtnAddClick);
  bagla(BitBtn3, &TFStdAdo::BitBtn3Click);
  bagla(BitBtn4, &TFStdAdo::BitBtn4Click);
  bagla(BitBtn6, &TFStdAdo::BitBtn6Click);
  bagla(BitBtn9, &TFStdAdo::BitBtn9Click);
  bagla(BitBtn1, &TFStdAdo::BitBtn1Click);
  auto menu = [this](const QString& name, void (TFStdAdo::*fn)()) {
    if (QAction* a = PupM->findChild<QAction*>(name, Qt::FindDirectChildrenOnly))
      connect(a, &QAction::triggered, this, [this, fn] { Guarded([&] { (this->*fn)(); }); });
  };
  menu(QString::fromUtf8("Kayıt Tarihçesi (Log)"), &TFStdAdo::LogImageClick);
  menu(QString::fromUtf8("Tüm Kayıtları Seçili Yap"), &TFStdAdo::HepsiniSe1Click);
  menu(QString::fromUtf8("Yetki Tanımları"), &TFStdAdo::YetkiTanmlar1Click);
  menu(QString::fromUtf8("Liste Çıktısı Dizaynını Göster"), &TFStdAdo::RaporFormat1Click);
  menu(QString::fromUtf8("Liste Çıktısını Otomaik Dizayn Et"), &TFStdAdo::ListektsnOtomaikDizaynEt1Click);
  menu(QString::fromUtf8("Kayıt Yaz Formu Dizaynı"), &TFStdAdo::YazdrFormat1Click);
  menu(QString::fromUtf8("Detay Listesi Rapor Dizaynı"), &TFStdAdo::DetayRaporFormu1Click);
  menu(QString::fromUtf8("Detay Listesi Kayıt Yaz Formu"), &TFStdAdo::DetayYazdrFormu1Click);
  menu(QString::fromUtf8("Rapor Tasarımı"), &TFStdAdo::RaporTasarm1Click);
  bagla(PrintRec, &TFStdAdo::PrintRecClick);
  bagla(Report, &TFStdAdo::ReportClick);
  bagla(BitBtn7, &TFStdAdo::BitBtn7Click);
  bagla(BitBtn8, &TFStdAdo::BitBtn8Click);
  connect(KYaz, &QPushButton::clicked, this, [this] {
    Guarded([&] {
      // Save, then print the record.
      TDDSet* ds = ListeVeriSeti();
      if (ds->Active() && ds->state() == TDDSet::dsBrowse && !ds->IsEmpty()) {
        yetkiGerek(YetkiYenile);
        ds->Edit();
      }
      const int ap = AP;
      KaydetYeni = true;  // the form stays open for the print
      struct Son {
        bool& b;
        ~Son() { b = false; }
      } son{KaydetYeni};
      BtnKaydetClick();
      PrintRecClick();
      if (ap == 1) {
        setProperty("ModalResult", 1);
        close();
      }
    });
  });
  // Entering the record page's detail grid stores a new record first; leaving the detail
  // grid asks about a changed row.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (!now || now->window() != window()) return;
    auto icinde = [](QWidget* w, DataGrid* g) { return g && w && (w == g || g->isAncestorOf(w)); };
    Guarded([&] {
      if (icinde(old, cxDBD) && !icinde(now, cxDBD)) DBDExit();
      if (!icinde(old, cxRDBD) && icinde(now, cxRDBD)) RDBDEnter();
    });
  });
  // A double click on a detail row that is not edited in its cell changes the row ("&Yenile").
  connect(cxDBD, &DataGrid::rowActivated, this, [this](int row) {
    Guarded([&] {
      cxDBD->setCurrentRow(row);
      BitBtn3Click();
    });
  });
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
    HesapMakinesiAcYoksaSoyle();
    return true;
  }
  if (e->key() == Qt::Key_F11 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (!FormKayitli(QStringLiteral("TFRehber"))) {
      KuruluDegil(QStringLiteral("Telefon Rehberi"));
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
  if (e->key() == Qt::Key_Delete && mods == Qt::NoModifier && LookupBosalt()) return true;
  if (e->key() == Qt::Key_Down && mods == Qt::AltModifier)
    for (DataGrid* g : {cxDBG, cxRDBD, cxDBD})
      if (g && fw == g->view() && LookupListesiAc(g)) return true;
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier && !SecModu)
    for (DataGrid* g : {cxDBG, cxRDBD, cxDBD})
      if (g && fw == g->view() && GridEnter(g)) return true;
  return false;
}

// ---------------------------------------------------------------- detail page

QString TFStdAdo::CTSD_Olustur() const {
  QString s = CTSD;
  TDDSet* ds = ListeVeriSeti();
  int p;
  while ((p = s.indexOf(QLatin1Char(':'))) >= 0) {
    int end = s.indexOf(QLatin1Char(' '), p);
    if (end < 0) end = s.size();
    const QString name = s.mid(p + 1, end - p - 1);
    TField* f = ds->Active() && !name.isEmpty() ? ds->FindField(name) : nullptr;
    s.replace(p, end - p, f ? f->AsString() : QString());
  }
  return s;
}

void TFStdAdo::BtnDetayClick() {
  yetkiGerek(YetkiDetay);
  if (!TSD || !DetayVeriSeti()) return;
  SayfaGoster(2);
  PCChange();
  Panel1->setTitle(CTSD_Olustur());
}

void TFStdAdo::BtnAddClick() {
  TDDSet* d = DetayVeriSeti();
  if (!d) return;
  yetkiGerek(YetkiEkle);
  if (!d->Active()) d->Open();
  d->Append();
  cxDBD->setFocus();
}

void TFStdAdo::BitBtn3Click() {
  TDDSet* d = DetayVeriSeti();
  if (!d || !d->Active() || d->IsEmpty()) return;
  yetkiGerek(YetkiYenile);
  d->Edit();
  cxDBD->setFocus();
}

void TFStdAdo::BitBtn9Click() {
  if (TDDSet* d = DetayVeriSeti()) {
    d->Close();
    d->Open();
    PCChange();
  }
}

void TFStdAdo::BitBtn1Click() {
  if (AP == 2) {
    setProperty("ModalResult", 1);
    close();
    return;
  }
  SayfaGoster(0);
  PCChange();
}

void TFStdAdo::BitBtn4Click() {
  TDDSet* d = DetayVeriSeti();
  yetkiGerek(YetkiSil);
  if (!d || !d->Active() || d->IsEmpty() || d->LockType == ltReadOnly) return;
  IslemMode = QStringLiteral("SIL");
  eskiKayit(false);
  if (cxDBD->selectedCount() == 0 && d->CurrentRow() >= 0) cxDBD->setCurrentRow(d->CurrentRow());
  if (!EvetHayirSor(QString::number(cxDBD->selectedCount()) + QLatin1Char(' ') +
                    DilCevir(QString::fromUtf8("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))))
    return;
  SecilenSatirlariSil(d, cxDBD->selectedRanges());
  PCChange();
}

void TFStdAdo::BitBtn6Click() {
  TDDSet* d = DetayVeriSeti();
  if (!d || !d->Active() || d->IsEmpty() || d->LockType == ltReadOnly) return;
  yetkiGerek(YetkiCogalt);
  IslemMode = QStringLiteral("COGALT");
  const int n = d->FieldCount();
  std::vector<QVariant> kopya(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) kopya[size_t(i)] = d->Fields(i)->Value();
  d->Insert();
  for (int i = 0; i < n; ++i) {
    TField* f = d->Fields(i);
    const QVariant& v = kopya[size_t(i)];
    if (f->FieldKind != fkData || f->ReadOnly || f->FieldType() == ftAutoInc || TField::VariantIsNull(v)) continue;
    f->SetValue(v);
  }
  cxDBD->setFocus();
}

void TFStdAdo::DBDExit() {
  TDDSet* d = DetayVeriSeti();
  if (detaySoruluyor_ || !d || !d->Active()) return;
  if (d->state() != TDDSet::dsEdit && d->state() != TDDSet::dsInsert) return;
  d->UpdateRecord();
  if (!d->Modified()) return;
  detaySoruluyor_ = true;
  struct Son {
    bool& b;
    ~Son() { b = false; }
  } son{detaySoruluyor_};
  if (Onayla(QString::fromUtf8("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?"))) d->Post();
  else d->Cancel();
}

void TFStdAdo::RDBDEnter() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->state() != TDDSet::dsInsert) return;
  TDDSet* rd = gridVeriSeti(cxRDBD);
  // Detail rows held in a batch are stored with the record in one go at the save.
  const bool batch = rd && rd->LockType == ltBatchOptimistic && rd->eTransaction() && rd->eTransaction()->CachedUpdates();
  try {
    ZorunluAlanKontrol();
    if (batch) return;
    ds->Post();
  } catch (const EAbort&) {
    focusPreviousChild();
    throw;
  } catch (const std::exception& e) {
    MesajGoster(HataMetni(e));
    focusPreviousChild();
    return;
  }
  // Detail rows follow the record just stored; finishing it is still the add.
  eklemeSuruyor_ = true;
  ds->Edit();
}

void TFStdAdo::detayKurallariniKur(TDDSet* d) {
  if (!d || detayKurallari_.contains(d)) return;
  detayKurallari_ << d;
  // The detail rows follow the list's rights wherever they are posted or deleted from.
  haklariBagla(d, false);
}

// ---------------------------------------------------------------- selection, history, rights editor

void TFStdAdo::HepsiniSe1Click() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->IsEmpty()) return;
  const int from = qMax(0, ds->CurrentRow());
  cxDBG->clearSelection();
  auto* sel = cxDBG->view()->selectionModel();
  auto* m = cxDBG->view()->model();
  if (!sel || !m) return;
  sel->select(QItemSelection(m->index(from, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
              QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TFStdAdo::LogImageClick() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->IsEmpty() || ds->FieldCount() == 0) return;
  if (!FormKayitli(QStringLiteral("TFLog"))) return KuruluDegil(QString::fromUtf8("Kayıt Tarihçesi (Log)"));
  QPointer<QWidget> ref;
  FormAc(QStringLiteral("TFLog"), ref, 0,
         QStringLiteral("KAYITNO=") + SQLTirnak(ds->Fields(0)->AsString()) + QStringLiteral(" AND [TABLOADI]=") +
             SQLTirnak(ds->TableNameFind()));
}

void TFStdAdo::YetkiTanmlar1Click() {
  if (!SistemSifresiSor()) return;
  const QString caption = windowTitle();
  YetkiFormBasligi = caption;
  if (!Later().YetkiEditoruAc) return KuruluDegil(QString::fromUtf8("Yetki Tanımları"));
  Later().YetkiEditoruAc(caption, YetkiEditoruFiltresi(caption));
  // The editor changed the rights: they are read anew.
  YetkiHafizaTemizle();
  Yetkilendirme(FSDM ? FSDM->UserG : QString(), windowTitle(), StdMenu);
}

// ---------------------------------------------------------------- grid keys

bool TFStdAdo::GridEnter(DataGrid* g) {
  if (!g || g->view()->isEditing()) return false;
  auto* m = qobject_cast<DDSetModel*>(g->model());
  TDDSet* ds = m ? m->dataSet() : nullptr;
  const QList<GridColumn> cols = g->columns();
  const QModelIndex cur = g->view()->currentIndex();
  if (!ds || !cur.isValid()) return false;
  for (int c = cur.column() + 1; c < cols.size(); ++c)
    if (cols[c].visible && !g->view()->isColumnHidden(c)) {
      g->view()->setCurrentIndex(cur.sibling(cur.row(), c));
      return true;
    }
  int first = 0;
  while (first < cols.size() && (!cols[first].visible || g->view()->isColumnHidden(first))) ++first;
  if (g->editable() && ds->objectName() != QLatin1String("tHESAPISL") && ds->LockType != ltReadOnly) {
    // A new row from the keyboard is an add like any other.
    yetkiGerek(YetkiEkle);
    if (!ds->Active()) ds->Open();
    ds->Append();
    const int row = ds->CurrentRow();
    g->setCurrentRow(row);
    g->view()->setCurrentIndex(g->view()->model()->index(qMax(0, g->currentRow()), first));
  } else {
    g->view()->setCurrentIndex(cur.sibling(cur.row(), first));
  }
  if (g == cxDBG) RecordNoShow();
  return true;
}

bool TFStdAdo::LookupBosalt() {
  QWidget* fw = QApplication::focusWidget();
  if (!fw) return false;
  auto bosalt = [this](TDDSet* ds, TField* f) {
    // Emptying a field is a change: the add right on a new row, the change right otherwise.
    yetkiGerek(ds->state() == TDDSet::dsInsert ? YetkiEkle : YetkiYenile);
    if (!ds->CanModify() || f->ReadOnly) HataGoster(QStringLiteral("Sadece Okuma Modu"));
    if (ds->state() == TDDSet::dsBrowse) ds->Edit();
    f->Clear();
  };
  auto lookupAnahtari = [this](TDDSet* ds, const QString& field) -> TField* {
    TField* f = ds->FindField(field);
    if (!f) return nullptr;
    if (f->FieldKind == fkLookup) return LookupAnahtari(ds, *f);
    return f->FieldKind == fkData ? f : nullptr;
  };
  auto* combo = qobject_cast<QComboBox*>(fw);
  if (!combo && fw->parentWidget()) combo = qobject_cast<QComboBox*>(fw->parentWidget());
  if (combo) {
    FieldBinder* b = FieldBinder::of(combo);
    TDDSet* ds = b ? b->dataSet() : nullptr;
    if (!ds) {
      if (combo->currentIndex() < 0 && combo->currentText().isEmpty()) return false;
      combo->setCurrentIndex(-1);
      return true;
    }
    TField* f = ds->Active() ? lookupAnahtari(ds, b->fieldNameOf(combo)) : nullptr;
    if (!f || f->IsNull()) return false;
    bosalt(ds, f);
    return true;
  }
  for (DataGrid* g : {cxDBG, cxRDBD, cxDBD}) {
    if (!g || !(fw == g->view() || g->view()->isAncestorOf(fw)) || g->view()->isEditing()) continue;
    const QModelIndex cur = g->view()->currentIndex();
    const QList<GridColumn> cols = g->columns();
    auto* m = qobject_cast<DDSetModel*>(g->model());
    if (!cur.isValid() || cur.column() >= cols.size() || !m || !m->dataSet()) return false;
    if (cols[cur.column()].kind != GridColumnKind::Lookup) return false;
    TDDSet* ds = m->dataSet();
    if (ds->CurrentRow() != cur.row()) m->setCurrentRow(cur.row());
    TField* f = lookupAnahtari(ds, cols[cur.column()].fieldName);
    if (!f || f->IsNull()) return false;
    bosalt(ds, f);
    return true;
  }
  return false;
}
