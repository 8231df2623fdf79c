// TFStdDev: adding, changing, choosing, saving, cancelling, deleting and copying records.
// The rights and the mandatory fields are checked where each operation runs and again in
// the list dataset's own post and delete path, so keys, menus and code meet the same rules.
#include <QAction>
#include <QApplication>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/data/SqlCursor.h"
#include "core/data/TableName.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "forms/std/KayitKopyalama.h"
#include "forms/std/KayitSilme.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

namespace {

const char* const kYetkiYok = "Yetkiniz Yok";

// HataGoster() leaves by an exception, so a failed rights check ends the whole operation and the
// callers need no return after it.
[[noreturn]] void yetkiYok() { HataGoster(QString::fromUtf8(kYetkiYok)); }

// Either sign is enough: a read-only lock or no permitted kind of update. The dataset must not be
// null.
bool saltOkunur(const TDDSet* ds) { return ds->LockType == ltReadOnly || ds->eAllowedUpdateKinds == TUpdateKinds(); }

// A dataset that keeps its posts on the client until its cached updates are applied.
bool toplu(const TDDSet* ds) { return ds && ds->Active() && ds->LockType == ltBatchOptimistic; }

// Takes the dataset's own connection, then the shared one of FSDM, and raises an error when there
// is neither, so callers can use the reference without testing it.
TNorvaneDB& baglantisi(TDDSet* ds) {
  TNorvaneDB* db = ds->Connection();
  if (!db && FSDM) db = FSDM->DB;
  if (!db) throw EError(QStringLiteral("Bağlantı yok"));
  return *db;
}

}  // namespace

// ---------------------------------------------------------------- rules of the dataset

void TFStdDev::kayitKurallariniKur(TDDSet* ds) {
  // The rules are hung on once for the form. Hanging them on again would wrap the handlers in
  // themselves and run every check and event twice.
  if (kayitKurallari_ || !ds) return;
  kayitKurallari_ = true;
  // The handler set before is copied and called at the end of the new one, so it runs only after
  // the rights and mandatory fields have passed. The other events below are chained in the same
  // way.
  auto ownPost = ds->BeforePost;
  ds->BeforePost = [this, ownPost](TDDSet& d) {
    // A new row needs the add right alone; a changed row the change right.
    if (d.state() == TDDSet::dsInsert ? !YetkiEkle : !YetkiYenile) yetkiYok();
    // The list is split at each post, so a change to ZorunluAlan counts at once. Names the dataset
    // does not have are passed over, and a text of blanks counts as empty. The exception raised
    // here stops the post before anything is written.
    for (const QString& name : ZorunluAlan.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      TField* f = d.FindField(name.trimmed());
      if (f && (f->IsNull() || f->AsString().trimmed().isEmpty()))
        HataGosterFmt(QString::fromUtf8("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"),
                      {f->DisplayName()});
    }
    tDBGBeforePost();
    if (ownPost) ownPost(d);
  };
  auto ownDelete = ds->BeforeDelete;
  ds->BeforeDelete = [this, ownDelete](TDDSet& d) {
    if (!YetkiSil) yetkiYok();
    tDBGBeforeDelete();
    if (ownDelete) ownDelete(d);
  };
  auto ownAfterPost = ds->AfterPost;
  ds->AfterPost = [this, ownAfterPost](TDDSet& d) {
    tDBGAfterPost();
    if (ownAfterPost) ownAfterPost(d);
  };
  auto ownNew = ds->OnNewRecord;
  ds->OnNewRecord = [this, ownNew](TDDSet& d) {
    tDBGNewRecord();
    if (ownNew) ownNew(d);
  };
  // While the list loads, its scrolls do not reopen the record and detail pages.
  connect(ds, &TDDSet::aboutToReset, this, [this] { listeYukleniyor_ = true; });
  // The loading mark is taken off before the actions are updated, so whatever runs from here on
  // sees the list as loaded.
  connect(ds, &TDDSet::reset, this, [this] {
    listeYukleniyor_ = false;
    AksiyonlariGuncelle();
  });
  connect(ds, &TDDSet::currentChanged, this, [this] { AksiyonlariGuncelle(); });
  connect(ds, &TDDSet::stateChanged, this, [this] { AksiyonlariGuncelle(); });
}

void TFStdDev::ZorunluAlanKontrol() {
  // The trimmed list is filled even when the form is hidden. The test itself is then left to the
  // BeforePost handler.
  ZorunluAlanlar = ZorunluAlan.split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (QString& z : ZorunluAlanlar) z = z.trimmed();
  if (!isVisible() || !tGrid) return;
  // Brings text still standing in an editor into the record. Without it a field the user has just
  // filled would be reported as empty.
  tGrid->UpdateRecord();
  for (const QString& name : ZorunluAlanlar) {
    TField* f = tGrid->FindField(name);
    if (f && (f->IsNull() || f->AsString().trimmed().isEmpty()))
      HataGosterFmt(QString::fromUtf8("%s Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"),
                    {f->DisplayName()});
  }
}

// Sorts a failed post into three cases: a duplicate key, for which a new counter value is offered,
// a missing value, reported by field, and the rest, shown as the server put it. It does not return
// normally, so the caller never goes on as if the record had been saved.
void TFStdDev::postHatasi(const std::exception& e) {
  const QString msg = HataMetni(e);
  TDDSet* ds = tGrid;
  const auto* dbe = dynamic_cast<const EDatabaseError*>(&e);
  // A duplicate key is known by the wording of SQL Server or SQLite, or by the error class when
  // the exception carries one.
  const bool anahtar = msg.toUpper().contains(QStringLiteral("PRIMARY KEY")) ||
                       msg.toUpper().contains(QStringLiteral("UNIQUE CONSTRAINT FAILED")) ||
                       (dbe && dbe->errorClass() == SqlErrorClass::DuplicateKey);
  if (anahtar && ds && ds->FieldCount() > 0) {
    TField* first = ds->Fields(0);
    const QString up = first->FieldName().toUpper();
    // The repair is offered only for an integer first field whose name ends in ID: in SUBEID "ID"
    // is found at 4 and the length is 6, so 4 == 6 - 2 holds.
    const int at = up.indexOf(QStringLiteral("ID"));
    if (IsIntegerFieldType(first->FieldType()) && at >= 0 && at == up.size() - 2 &&
        Onayla(QString::fromUtf8("Sayaç Otomatik Düzeltilsin mi ?"))) {
      TNorvaneDB& db = baglantisi(ds);
      // The table's counter row is removed before SayacBul() is asked for a number. The record is
      // not posted again here: the error is still shown below, and the next save uses the new key.
      db.Exec(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME] = ") + SQLTirnak(ds->TableNameFind()));
      first->SetValue(ds->SayacBul());
    }
  }
  const int must = msg.indexOf(QStringLiteral(" must have a value"));
  if (must >= 0) {
    // "Field 'KODU' must have a value" (perhaps behind the dataset's name): " 'KODU'".
    const int field = msg.lastIndexOf(QStringLiteral("Field"), must);
    // Steps over the five letters of "Field". In "Field 'KODU' must have a value" the start is 5
    // and must is 12, so seven characters are cut out, the leading blank included.
    const int from = field >= 0 ? field + 5 : 5;
    MesajGoster(DilCevir(msg.mid(from, must - from) + QString::fromUtf8(" alanını doldurmak zorundasınız!")));
    // The user has already been told, so EAbort ends the save without a second message.
    throw EAbort();
  }
  // The record stays as it was typed, so it can be saved again.
  HataGoster(DilCevir(msg));
}

// ---------------------------------------------------------------- enabling

void TFStdDev::AksiyonlariGuncelle() {
  // Sets the actions from four things together: the user's rights, the update kinds the list
  // allows, the dataset's state and the page in front. It has to run again whenever one of them
  // changes; the dataset's signals cover state and row.
  TDDSet* g = tGrid ? tGrid : tDBG;
  const bool kayit = g->Active() && !g->IsEmpty();
  // A closed dataset counts as browsing too; where a record is needed, kayit rules it out.
  const bool browse = g->state() == TDDSet::dsBrowse || g->state() == TDDSet::dsInactive;
  const TUpdateKinds k = g->eAllowedUpdateKinds;
  const bool kayitGridi = Sayfa() == 1 && cxStdRGrid && cxStdRGrid->isVisible();
  AEkle->setEnabled(YetkiEkle && k.testFlag(ukInsert) && (Sayfa() == 0 || kayitGridi));
  // A list that cannot be changed keeps this action when its record may be shown, because
  // AYenileExecute() then opens the record for viewing.
  AYenile->setEnabled(YetkiYenile && kayit && (k.testFlag(ukModify) || (SaltOkunurKayitGoster && TSR)) && browse);
  // The second half is for the lines of the record page's grid. There the list's permission to
  // modify counts, not its permission to delete, and ACogalt follows the same pattern.
  ASil->setEnabled((YetkiSil && kayit && k.testFlag(ukDelete) && browse) || (k.testFlag(ukModify) && kayitGridi && YetkiSil));
  ASec->setEnabled(YetkiSec && kayit && browse);
  ACogalt->setEnabled((YetkiCogalt && kayit && k.testFlag(ukInsert) && browse) ||
                      (k.testFlag(ukModify) && kayitGridi && YetkiCogalt));
  // A batch list may be back in browse state while its posts still wait on the client, so on the
  // record page saving stays possible without an open edit.
  AKaydet->setEnabled((g->state() == TDDSet::dsInsert && YetkiEkle) || (g->state() == TDDSet::dsEdit && YetkiYenile) ||
                      (YetkiYenile && g->LockType == ltBatchOptimistic && Sayfa() == 1));
  ADetay->setEnabled(YetkiDetay && Sayfa() != 2);
  AYazdir->setEnabled(YetkiYazdir);
  AListele->setEnabled(YetkiListele);
}

// ---------------------------------------------------------------- add, change, view, choose

void TFStdDev::AEkleExecute() {
  if (!YetkiEkle) yetkiYok();
  // While the record page shows its own grid, adding means a new line in FtRec and leaves the
  // list's record alone.
  if (Sayfa() == 1 && cxStdRGrid && cxStdRGrid->isVisible() && FtRec) {
    cxStdRGrid->setFocus();
    FtRec->Append();
    return;
  }
  if (!tGrid) return;
  // Insert() would leave the record being typed, so it is saved first if the user agrees. A
  // refusal changes nothing, and a failed save ends here by its exception.
  if (Sayfa() == 1 && tGrid->state() != TDDSet::dsBrowse && tGrid->Modified()) {
    if (!Onayla(QString::fromUtf8("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?"))) return;
    KaydettenSonraKapatma = true;  // stay on the record page for the new row
    AKaydetExecute();
  }
  Browser = false;
  if (!tGrid->Active()) tGrid->Open();
  if (saltOkunur(tGrid)) {
    MesajGoster(QStringLiteral("Sadece Okuma Modu Aktif"));
    return;
  }
  tGrid->Insert();
  RecordShow();
}

void TFStdDev::AYenileExecute() {
  Browser = false;
  if (!YetkiYenile) yetkiYok();
  if (!tGrid) return;
  // A new row being typed may be the only one, so the insert state is let through before the list
  // is tested for being empty.
  if (tGrid->state() != TDDSet::dsInsert && (!tGrid->Active() || tGrid->IsEmpty())) HataGoster(QString::fromUtf8("Kayıt Yok!"));
  if (saltOkunur(tGrid)) {
    if (SaltOkunurKayitGoster && TSR) {
      AGorExecute();
      return;
    }
    MesajGoster(QStringLiteral("Sadece Okuma Modu"));
    return;
  }
  // A record already in edit or insert state is just shown again with the values typed so far.
  if (tGrid->state() == TDDSet::dsBrowse) tGrid->Edit();
  RecordShow();
}

void TFStdDev::AGorExecute() {
  if (!tGrid || !tGrid->Active() || tGrid->IsEmpty()) HataGoster(QString::fromUtf8("Kayıt Yok!"));
  dsDBGAutoEdit = false;
  RecordShow();
}

void TFStdDev::ASecExecute() {
  // Outside choosing mode this opens the record. In choosing mode the first field's text becomes
  // the result and the form closes with 99; an empty list gives an empty result.
  if (!YetkiSec) yetkiYok();
  if (!SecModu) {
    RecordShow();
    return;
  }
  SecimSonucu = tGrid && tGrid->Active() && !tGrid->IsEmpty() && tGrid->FieldCount() > 0 ? tGrid->Fields(0)->AsString()
                                                                                          : QString();
  SecModu = false;
  FSecildi = true;
  formuKapat(99);
}

// ---------------------------------------------------------------- save and cancel

void TFStdDev::AKaydetExecute() {
  if (QWidget* fw = QApplication::focusWidget(); fw && isAncestorOf(fw)) {
    // An open editor hands its value over as the focus leaves it.
    fw->clearFocus();
    cxStdGrid->view()->setFocus();
  }
  // Saving runs in a fixed order: the main record, its waiting batch, the lines of FtRec, then the
  // other detail tables. A failure at one step raises an exception, so the later ones are not
  // written without it.
  if (auto* m = qobject_cast<DDSetModel*>(cxStdGrid->model())) tGrid = m->dataSet();
  if (!tGrid) return;
  // A new row asks for the add right and an edited one for the change right. In browse state
  // neither is asked for, as there is no open record to post.
  if (tGrid->state() == TDDSet::dsInsert ? !YetkiEkle : (tGrid->state() == TDDSet::dsEdit && !YetkiYenile)) yetkiYok();
  ZorunluAlanKontrol();
  if (tGrid->Active() && tGrid->state() != TDDSet::dsBrowse) {
    try {
      tGrid->Post();
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      postHatasi(e);
    }
  }
  // On a batch list Post() has only stored the change on the client; this sends it to the server.
  if (toplu(tGrid)) bekleyenleriYaz(tGrid, false);
  if (FtRec && FtRec->Active()) {
    if (FtRec->state() != TDDSet::dsBrowse) FtRec->Post();
    if (toplu(FtRec)) bekleyenleriYaz(FtRec, false);
    // When the form stays on the record page for another row, the lines stay open too.
    if (!KaydettenSonraKapatma) FtRec->Close();
  }
  UpdateBatch_DigerDetayTablolar();
  if (!KaydettenSonraKapatma) {
    // Forms opened for a result hand back the first field of the saved record. With Browser set
    // the form stays open; otherwise it closes with 1. The remaining forms return to the list
    // page.
    if (AP == 1 || AP == -1 || Browser) {
      SecimSonucu = tGrid->Active() && !tGrid->IsEmpty() && tGrid->FieldCount() > 0 ? tGrid->Fields(0)->AsString() : QString();
      if (!Browser) {
        formuKapat(1);
        return;
      }
    } else {
      SayfaGoster(0);
      PCChange();
      cxStdGrid->setFocus();
    }
  }
  // The request to stay on the page holds for one completed save, so the next one closes or goes
  // back as usual.
  KaydettenSonraKapatma = false;
  RecordNoShow();
}

void TFStdDev::bekleyenleriYaz(TDDSet* ds, bool silme) {
  // A client filter would keep the rows it hides out of the write: off while it runs.
  // A member of a transaction has no filter to switch (the dataset refuses one).
  const bool filtre = ds->Filtered() && !ds->eTransaction();
  if (filtre) ds->SetFiltered(false);
  // Puts the filter back on every way out, errors included. Its own errors are swallowed, because
  // an exception leaving a destructor while another is under way would end the program.
  struct Geri {
    TDDSet* ds;
    bool filtre;
    ~Geri() {
      if (!filtre) return;
      try {
        ds->SetFiltered(true);
      } catch (const std::exception&) {
      }
    }
  } geri{ds, filtre};
  try {
    ds->UpdateBatch();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    // The changes stay in the dataset for another try; the server says why not.
    if (silme) {
      // The refused rows are still on the server: listed again, their deletes kept.
      if (ds->Active()) ds->ShowDeletedRows();
      // An empty answer means there is no special text for this error, and the general message
      // below is used. The text is passed as an argument, so a percent sign in it is not read as a
      // format.
      const QString fk = silmeHataMetni(e, {});
      if (!fk.isEmpty()) HataGosterFmt(QStringLiteral("%s"), {fk});
    }
    HataGoster(DilCevir(HataMetni(e)));
  }
}

void TFStdDev::kayitBekleyenleriniSor() {
  // Asks only when FtRec holds unsent batch changes. Yes writes them, no drops them all; a null or
  // closed FtRec counts as having none.
  if (!toplu(FtRec) || !FtRec->HasChanges()) return;
  if (Onayla(QString::fromUtf8("Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?")))
    bekleyenleriYaz(FtRec, false);
  else
    FtRec->CancelBatch();
}

void TFStdDev::BtnVazgecClick() {
  // A typed text the field refuses (no date, no number) is a change too, and it never
  // stops the cancel.
  bool reddedilen = false;
  for (TDDSet* ds : {tGrid, FtRec}) {
    if (!ds || !ds->Active() || ds->state() == TDDSet::dsBrowse) continue;
    try {
      // Moves the text of an open editor into the record, so that Modified() below also sees a
      // change the user has not yet left.
      ds->UpdateRecord();
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      reddedilen = true;
    }
  }
  const bool degisti = reddedilen ||
                       (tGrid && tGrid->Active() && tGrid->state() != TDDSet::dsBrowse && tGrid->Modified()) ||
                       (toplu(tGrid) && tGrid->HasChanges()) || (toplu(FtRec) && FtRec->HasChanges());
  // A refusal raises EAbort before anything has been undone, so the page stays as typed.
  if (degisti && !Onayla(QString::fromUtf8("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?"))) throw EAbort();
  if (FtRec && FtRec->Active()) {
    // CancelBatch() drops all waiting lines together, while Cancel() gives up only the one being
    // edited. The main record below is treated the same way.
    if (toplu(FtRec)) FtRec->CancelBatch();
    else if (FtRec->state() != TDDSet::dsBrowse) FtRec->Cancel();
    FtRec->Close();
  }
  if (toplu(tGrid)) tGrid->CancelBatch();
  else if (tGrid && tGrid->Active() && tGrid->state() != TDDSet::dsBrowse) tGrid->Cancel();
  CancelBatch_DigerDetayTablolar();
  // A form opened with AP 1 closes with 2, where a save closes it with 1, so the two endings can
  // be told apart. Other forms go back to the list.
  if (AP == 1) {
    formuKapat(2);
    return;
  }
  SayfaGoster(0);
  PCChange();
  cxStdGrid->setFocus();
  raise();
}

// ---------------------------------------------------------------- delete

QString TFStdDev::silmeHataMetni(const std::exception& e, const QVariantList& keys) {
  return SilmeHataMetni(tGrid, e, keys);
}

void TFStdDev::secilenleriSil() {
  // The mark stands only while rows are being deleted. The guard lowers it even when a delete
  // raises an error, so it cannot stay set afterwards.
  DeletingItems = true;
  struct Son {
    bool& b;
    ~Son() { b = false; }
  } son{DeletingItems};
  SecilenSatirlariSil(tGrid, cxStdGrid->selectedRanges());
}

void TFStdDev::yazilamayanListeyiKilitle() {
  // Finds out whether the list's rows can be written to its table at all, and makes the list
  // read-only if not. Filitrele() calls it after each opening; a list already locked returns here
  // and costs no more queries.
  if (!tGrid || !tGrid->Active() || saltOkunur(tGrid)) return;
  // The first real data field is taken as the key. A list without one is left as it is.
  TField* key = nullptr;
  for (int i = 0; i < tGrid->FieldCount() && !key; ++i)
    if (tGrid->Fields(i)->FieldKind == fkData) key = tGrid->Fields(i);
  if (!key) return;
  bool yazilir = false;
  try {
    const QString written = tGrid->TableNameFind().trimmed();
    const QString table = TableName::Bare(written);
    if (!table.isEmpty()) {
      TNorvaneDB& db = baglantisi(tGrid);
      // A view is not taken as a table to write to, so a list based on one stays unwritable. The
      // cursor is finished before the next statement uses the same connection.
      TSqlCursor v = db.Query(db.dialect().viewExistsSql(table));
      const bool view = v.next();
      v.finish();
      if (!view) {
        // The list's key must be a column of the table the writes would go to; a statement
        // of its own (not composed from the table) must read nothing but that table's columns.
        TSqlCursor c = db.Query(QStringLiteral("SELECT * FROM ") + written + QStringLiteral(" WHERE 1=0"));
        // WHERE 1=0 brings no rows, only the column names. They pass through NameKey() here and in
        // the comparisons below, so both sides are in the same form.
        QSet<QString> names;
        if (const auto cols = c.columns())
          for (const auto& col : *cols) names.insert(TField::NameKey(col.name));
        c.finish();
        // True for a list with a hand-written statement and no table named for its writes; only
        // then must each data field belong to the table.
        const bool kendi = !tGrid->CommandText.trimmed().isEmpty() && tGrid->eTableName.isEmpty();
        yazilir = names.contains(TField::NameKey(key->FieldName()));
        // A statement that joins SIPARIS and also shows AD from another table fails here: AD is
        // not among the names, so the list is locked even though its key was found.
        for (int i = 0; yazilir && kendi && i < tGrid->FieldCount(); ++i)
          if (tGrid->Fields(i)->FieldKind == fkData && !names.contains(TField::NameKey(tGrid->Fields(i)->FieldName())))
            yazilir = false;
      }
    }
  } catch (const std::exception&) {
    yazilir = false;  // a table that cannot be read is no table to write
  }
  if (yazilir) return;
  // Both signs are set, so saltOkunur() and the enabling of the actions, which looks at the update
  // kinds, agree. The actions are then updated to show it.
  tGrid->LockType = ltReadOnly;
  tGrid->eAllowedUpdateKinds = {};
  AksiyonlariGuncelle();
}

void TFStdDev::ASilExecute() {
  if (!YetkiSil) yetkiYok();
  if (Sayfa() == 1 && cxStdRGrid && cxStdRGrid->isVisible() && FtRec) {
    // On the record page the current line of FtRec is deleted without a question. In a batch
    // dataset the delete waits on the client until it is saved.
    if (FtRec->Active() && !FtRec->IsEmpty()) FtRec->Delete();
    return;
  }
  if (Sayfa() == 0 && tGrid && tGrid->Active() && saltOkunur(tGrid))
    HataGoster(QString::fromUtf8("Bu listeden kayıt silinemez: liste yalnızca okunur."));
  if (Sayfa() != 0 || !tGrid || !tGrid->Active() || saltOkunur(tGrid)) return;
  if (!tGrid->eAllowedUpdateKinds.testFlag(ukDelete)) yetkiYok();
  // While a record is being edited or inserted nothing is deleted; it has to be saved or cancelled
  // first.
  if (tGrid->state() != TDDSet::dsBrowse) return;
  const int n = cxStdGrid->selectedCount();
  // RecordNoShow() runs on every way out from here: after the deletion, after a "no" and after an
  // error.
  struct Son {
    TFStdDev* f;
    ~Son() { f->RecordNoShow(); }
  } son{this};
  if (!EvetHayirSor(QString::number(n) + QLatin1Char(' ') +
                    DilCevir(QString::fromUtf8("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))))
    return;
  secilenleriSil();
  // With true a refused batch lists the deleted rows again, as they are still on the server.
  if (toplu(tGrid)) bekleyenleriYaz(tGrid, true);
}

// ---------------------------------------------------------------- copy

void TFStdDev::ACogaltExecute() {
  if (!YetkiCogalt) yetkiYok();
  TDDSet* src = nullptr;
  if (Sayfa() == 0) src = tGrid;
  else if (Sayfa() == 1 && cxStdRGrid && cxStdRGrid->isVisible() && FtRec && FtRec->Active() && !FtRec->IsEmpty()) src = FtRec;
  if (!src || !src->Active() || src->IsEmpty()) return;
  // The list's own permission to insert counts only for a copy made in the list. A line copied
  // within FtRec does not depend on it.
  if (src == tGrid && !tGrid->eAllowedUpdateKinds.testFlag(ukInsert)) yetkiYok();
  OldRecord = KaydiKopyala(src, FIgnoreList);
  // A copy in the list is opened on the record page to be completed; a copied line is completed
  // where it stands, in its grid.
  if (src == tGrid) {
    RecordShow();
  } else {
    cxStdRGrid->setFocus();
  }
}

// ---------------------------------------------------------------- history and mandatory fields

void TFStdDev::AKayitGecmisiExecute() {
  // The log follows what is in front: the detail on page 2, the list otherwise.
  TDDSet* ds = Sayfa() == 2 ? tDetay : tGrid;
  if (!ds) return;
  const QString table = ds->TableNameFind();
  if (table.isEmpty()) return;
  // The change-log viewer opens once it is registered.
  if (!FormKayitli(QStringLiteral("TFLog"))) return;
  QPointer<QWidget> ref;
  // With no record in front (a deleted one is no longer listed) the log of the whole table
  // opens, its deletions among its rows.
  if (!ds->Active() || ds->IsEmpty() || ds->FieldCount() == 0) {
    FormAc(QStringLiteral("TFLog"), ref, 0, QStringLiteral("[TABLOADI]=") + SQLTirnak(table));
    return;
  }
  // Narrows the log to one record by its first field and table, as in KAYITNO='15' AND
  // [TABLOADI]='STOK'.
  FormAc(QStringLiteral("TFLog"), ref, 0,
         QStringLiteral("KAYITNO=") + SQLTirnak(ds->Fields(0)->AsString()) + QStringLiteral(" AND [TABLOADI]=") +
             SQLTirnak(table));
}

void TFStdDev::AZorunluExecute() {
  if (KullaniciSeviyesi < 5) HataGoster(QString::fromUtf8("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
  if (!tGrid || !Later().KodSecimFormu) return;
  // The three lists run side by side: one index means the same field in each, so a field left out
  // must be left out of all of them.
  QStringList items;
  QList<bool> ticked;
  QList<TField*> fields;
  for (int i = 0; i < tGrid->FieldCount(); ++i) {
    TField* f = tGrid->Fields(i);
    // A key the program fills (identity, or the first field's counter key) is no field a
    // user could fill: ticked, every new row would be refused.
    if (f->FieldType() == ftAutoInc || (i == 0 && tGrid->AnahtarSayactan())) continue;
    fields << f;
    items << f->FieldName();
    ticked << f->Required;
  }
  if (!Later().KodSecimFormu(items, ticked)) return;
  QString L;
  // The names are joined as "KODU,ADI,". The last comma does no harm, since the list is split with
  // empty parts skipped, but it counts towards the length of 100. A field without a tick entry
  // counts as not ticked.
  for (int i = 0; i < items.size(); ++i)
    if (i < ticked.size() && ticked[i]) L += items[i] + QLatin1Char(',');
  // A list cut inside a field name would name another field: it must fit the column whole.
  if (L.size() > 100)
    HataGoster(QString::fromUtf8("Seçilen zorunlu alanlar 100 karakteri aşıyor (%1 karakter); daha az alan seçiniz.")
                   .arg(L.size()));
  SQLCalistir(QStringLiteral("UPDATE FORMLAR SET ZORUNLUALAN=") + SQLTirnak(L) + QStringLiteral(" WHERE FORMADI=") +
              SQLTirnak(objectName().toUpper()));
  // Carries the choice over to the open form's fields, after the statement that stores it.
  for (int i = 0; i < fields.size(); ++i) fields[i]->Required = i < ticked.size() && ticked[i];
}

// ---------------------------------------------------------------- older routines and the grids

void TFStdDev::KayitSil() {
  if (!YetkiSil) yetkiYok();
  if (Sayfa() != 0 || !tGrid || !tGrid->Active() || saltOkunur(tGrid) || tGrid->IsEmpty()) return;
  IslemMode = QStringLiteral("SIL");
  // Starts with one empty value for each field, so no values of an earlier record remain.
  OldRecord.assign(static_cast<size_t>(tGrid->FieldCount()), QVariant());
  // With nothing selected the grid is put on the dataset's current row before the question counts
  // the selection.
  if (cxStdGrid->selectedCount() == 0 && tGrid->CurrentRow() >= 0) cxStdGrid->setCurrentRow(tGrid->CurrentRow());
  struct Son {
    TFStdDev* f;
    ~Son() { f->RecordNoShow(); }
  } son{this};
  if (!EvetHayirSor(QString::number(cxStdGrid->selectedCount()) + QLatin1Char(' ') +
                    DilCevir(QString::fromUtf8("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))))
    return;
  secilenleriSil();
  if (toplu(tGrid)) bekleyenleriYaz(tGrid, true);
}

void TFStdDev::CloneRecClick() {
  if (!YetkiCogalt) yetkiYok();
  if (!tGrid || !tGrid->Active() || tGrid->IsEmpty()) return;
  IslemMode = QStringLiteral("COGALT");
  const QStringList ignore = FIgnoreList;
  // The ignore list is emptied for this one copy and put back both after success and on an error,
  // so later copies follow it again.
  FIgnoreList.clear();
  const int page = Sayfa();
  // ACogaltExecute() copies from the list only on page 0, so that page is brought forward first.
  // If no new row came of it, the former page is shown again.
  SayfaGoster(0);
  try {
    ACogaltExecute();
  } catch (...) {
    FIgnoreList = ignore;
    throw;
  }
  FIgnoreList = ignore;
  if (page != 0 && tGrid->state() != TDDSet::dsInsert) SayfaGoster(page);
}

void TFStdDev::ARecEkleExecute() {
  if (!FtRec || !cxStdRGrid || !cxStdRGrid->model()) return;
  if (!YetkiEkle) yetkiYok();
  // Append() needs an open dataset, so closed lines are opened first.
  if (!FtRec->Active()) FtRec->Open();
  FtRec->Append();
}

void TFStdDev::ARecSatirSilExecute() {
  if (!FtRec || !cxStdRGrid || !cxStdRGrid->model()) return;
  if (!YetkiSil) yetkiYok();
  if (!FtRec->Active() || FtRec->IsEmpty()) return;
  if (!Onayla(QString::fromUtf8("Seçili Satır Silinecektir ; Emin misiniz ?"))) return;
  // The question covers only the current line, whatever else is selected in the grid.
  FtRec->Delete();
}

void TFStdDev::BtnDEkleClick() {
  if (!tDetay) return;
  if (!YetkiEkle) yetkiYok();
  if (!tDetay->Active()) tDetay->Open();
  tDetay->Append();
}

void TFStdDev::BtnDSilClick() {
  if (!tDetay || !cxStdDGrid || !tDetay->Active() || tDetay->IsEmpty() || saltOkunur(tDetay)) return;
  if (!YetkiSil) yetkiYok();
  const int n = cxStdDGrid->selectedCount();
  if (!EvetHayirSor(QString::number(n) + QLatin1Char(' ') +
                    DilCevir(QString::fromUtf8("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))))
    return;
  // The rows are remembered by bookmark before the first delete, because row numbers move: of rows
  // 3 to 5, once 3 is gone, the old row 4 stands at 3.
  std::vector<TDDSet::TBookmark> marks;
  for (const auto& r : cxStdDGrid->selectedRanges())
    for (int row = r.first; row <= r.second; ++row) marks.push_back(tDetay->RowBookmark(row));
  TNorvaneDB& db = baglantisi(tDetay);
  // Only a transaction begun here is committed or rolled back here. When began is false, the end
  // is left to whoever holds the outer one.
  const bool began = db.StartTrans();
  try {
    for (TDDSet::TBookmark bm : marks) {
      tDetay->GotoBookmark(bm);
      tDetay->Delete();
    }
    if (began) db.CommitTrans();
  } catch (...) {
    // The server may already have ended the transaction on the error, so it is tested before the
    // rollback. Reopening then shows the rows as they stand on the server, and the error goes on
    // to the caller.
    if (began && db.InTransaction()) db.RollbackTrans();
    tDetay->Close();
    tDetay->Open();
    throw;
  }
}

void TFStdDev::BtnDCogaltClick() {
  if (!tDetay || !tDetay->Active() || tDetay->IsEmpty()) return;
  if (!YetkiCogalt) yetkiYok();
  const int n = tDetay->FieldCount();
  // The values are copied before Insert(), because afterwards the same fields belong to the new
  // row.
  std::vector<QVariant> kept(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) kept[static_cast<size_t>(i)] = tDetay->Fields(i)->Value();
  tDetay->Insert();
  for (int i = 0; i < n; ++i) {
    TField* f = tDetay->Fields(i);
    const QVariant& v = kept[static_cast<size_t>(i)];
    // Fields that cannot be set are passed over: those not of kind fkData, read-only ones and
    // identity columns. An empty value is not copied, so whatever the new row was given on
    // insertion stays.
    if (f->FieldKind != fkData || f->ReadOnly || f->FieldType() == ftAutoInc || TField::VariantIsNull(v)) continue;
    // The detail's own key comes from the counter, as for every new row.
    if (i == 0 && f->FieldName().toUpper().contains(QStringLiteral("ID"))) continue;
    // The new row is left in insert state with the copied values; nothing is posted here, so the
    // user can still change or cancel it.
    f->SetValue(v);
  }
}
