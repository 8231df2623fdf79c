// TFStdAdo: the detail page of a record: its rows added, changed, saved and deleted.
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


// ---------------------------------------------------------------- detail page

QString TFStdAdo::CTSD_Olustur() const {
  // With KOD = "A1", "Stok :KOD listesi" becomes "Stok A1 listesi". An unknown field or a closed
  // list leaves an empty text in its place.
  QString s = CTSD;
  TDDSet* ds = ListeVeriSeti();
  int p;
  while ((p = s.indexOf(QLatin1Char(':'))) >= 0) {
    int end = s.indexOf(QLatin1Char(' '), p);
    // A name ends only at a space or at the end of the text, so punctuation right after it would
    // be taken as part of the field name.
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
  // Append needs an open dataset, and the detail may still be closed here.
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
    // Closing and opening reads the rows again; a detail that was closed ends up open.
    d->Close();
    d->Open();
    PCChange();
  }
}

void TFStdAdo::BitBtn1Click() {
  // With AP at 2 the button closes the form with result 1; otherwise it goes back to the list
  // page.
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
  // With nothing selected the dataset's current row is made the grid's row, so that the count in
  // the question and the ranges deleted below refer to it.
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
  // The values are taken before Insert, because afterwards the fields belong to the new row.
  for (int i = 0; i < n; ++i) kopya[size_t(i)] = d->Fields(i)->Value();
  d->Insert();
  for (int i = 0; i < n; ++i) {
    TField* f = d->Fields(i);
    const QVariant& v = kopya[size_t(i)];
    // Only stored, writable fields are copied. Auto-increment fields are left out so the copy does
    // not take the source row's number, and a null leaves what Insert put in the field. The new
    // row is not posted here.
    if (f->FieldKind != fkData || f->ReadOnly || f->FieldType() == ftAutoInc || TField::VariantIsNull(v)) continue;
    f->SetValue(v);
  }
  cxDBD->setFocus();
}

void TFStdAdo::DBDExit() {
  TDDSet* d = DetayVeriSeti();
  // The question can take the focus and bring the exit here again; the flag stops a second
  // question.
  if (detaySoruluyor_ || !d || !d->Active()) return;
  if (d->state() != TDDSet::dsEdit && d->state() != TDDSet::dsInsert) return;
  // Moves what is still in the cell editor into the record, so that Modified sees it.
  d->UpdateRecord();
  if (!d->Modified()) return;
  detaySoruluyor_ = true;
  // Clears the flag even when Post throws; otherwise later exits would no longer ask.
  struct Son {
    bool& b;
    ~Son() { b = false; }
  } son{detaySoruluyor_};
  if (Onayla(QString::fromUtf8("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?"))) d->Post();
  else d->Cancel();
}

// Acts only while a new list record is being added: the record is checked and stored before its
// detail rows are entered. In batch mode the checks run but the record stays in insert state.
void TFStdAdo::RDBDEnter() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active() || ds->state() != TDDSet::dsInsert) return;
  TDDSet* rd = gridVeriSeti(cxRDBD);
  // Detail rows held in a batch are stored with the record in one go at the save.
  const bool batch = rd && rd->LockType == ltBatchOptimistic && rd->eTransaction() && rd->eTransaction()->CachedUpdates();
  try {
    ZorunluAlanKontrol();
    if (batch) return;
    // Stores the record now, so the detail rows have a stored record to belong to.
    ds->Post();
  } catch (const EAbort&) {
    // EAbort is passed on without a message, while other errors are shown and end here. Both move
    // the focus back out of the detail grid.
    focusPreviousChild();
    throw;
  } catch (const std::exception& e) {
    MesajGoster(HataMetni(e));
    focusPreviousChild();
    return;
  }
  // Detail rows follow the record just stored; finishing it is still the add.
  eklemeSuruyor_ = true;
  // Post ended the insert, so the record is put back into edit for the user to go on. The flag has
  // to be set before this call.
  ds->Edit();
}

void TFStdAdo::detayKurallariniKur(TDDSet* d) {
  // The list of datasets already handled keeps the rules from being attached twice to the same
  // one.
  if (!d || detayKurallari_.contains(d)) return;
  detayKurallari_ << d;
  // The detail rows follow the list's rights wherever they are posted or deleted from.
  haklariBagla(d, false);
}
