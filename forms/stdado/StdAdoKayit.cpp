// TFStdAdo: adding, changing, saving, cancelling, deleting and copying a record, and the
// dataset's own rules.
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
