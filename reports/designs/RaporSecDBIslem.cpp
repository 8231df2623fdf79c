// The chooser's commands on the stored rows: copy, rename, delete, the deleted rows, the
// default design, the printer pin, and the exchange with the family's service.
#include <QComboBox>
#include <QGuiApplication>
#include <QUuid>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/security/OperationPasswords.h"
#include "core/security/UploadErisimKodu.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/util/Utils.h"
#include "platform/print/PrinterBackend.h"
#include "platform/ui/Errors.h"
#include "reports/designs/FastReport5.h"
#include "reports/designs/RaporSecDB.h"
#include "reports/designs/RaporTablosu.h"

namespace {

// Raising here gives the user a readable message when no setup connection exists, and spares every
// caller its own null check.
TNorvaneDB* kurulum() {
  if (!FSDM || !FSDM->DBSetup) throw EError(QStringLiteral("Kurulum veritabanı bağlantısı yok"));
  return FSDM->DBSetup;
}

// Runs fn in one write transaction of db (the name check and its write together).
template <class Fn>
auto yazmaIslemi(TNorvaneDB* db, Fn fn) {
  // StartTrans tells whether this call opened the transaction. With false an outer one is already
  // running, so neither commit nor rollback happens here and the outer owner decides. A fn that
  // returns false without writing is committed like any other, which changes nothing.
  const bool own = db->StartTrans();
  try {
    auto r = fn();
    if (own) db->CommitTrans();
    return r;
  } catch (...) {
    // The failure may already have ended the transaction, so it is rolled back only while still
    // open; the original exception then goes on to the caller.
    if (own && db->InTransaction()) db->RollbackTrans();
    throw;
  }
}

const QString kAdVar = QStringLiteral("\"%s\" ismide rapor zaten var. Lütfen farklı bir isim verin.");

// Wait cursor for the length of a scope. Override cursors stack, so each set needs its restore;
// the destructor does it even when the service call raises, and the scopes below end before a
// message box opens.
struct BeklemeImleci {
  BeklemeImleci() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BeklemeImleci() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// ---------------------------------------------------------------- copy, rename, delete

QString TFRaporSecDB::IsimleYaz(const QString& caption, const QString& start, const IsimYazici& write) {
  return IsimleYaz(this, FClassName, caption, start, write);
}

// IsimSor offers only names that were free when asked, but another desk can take one before the
// write. The loop therefore asks again with the refused name as the starting text, and ends on a
// successful write or on cancel. An exception from write rolls the transaction back and leaves the
// loop.
QString TFRaporSecDB::IsimleYaz(QWidget* parent, const QString& cls, const QString& caption, const QString& start,
                                const IsimYazici& write) {
  TNorvaneDB* db = kurulum();
  QString name = start;
  for (;;) {
    name = IsimSor(parent, cls, caption, name);
    if (name.isEmpty()) return {};
    // The check again and the write in one write transaction: a second desk writing the
    // same name waits for this one and then finds the name taken.
    const bool done = yazmaIslemi(db, [&] {
      if (ReportNameExists(name, cls)) return false;
      write(db, name);
      return true;
    });
    if (done) return name;
    MesajGosterFmt(kAdVar, {name});
  }
}

void TFRaporSecDB::KopyalaExecute() {
  const QString uuid = AktifUuid();
  if (uuid.isEmpty()) return;
  // Made before the question, because the same value must serve both the insert and the search for
  // the new row afterwards. However often the name is asked, the insert succeeds at most once.
  const QString g = YeniRaporGuid();
  if (IsimleYaz(QStringLiteral("Rapor Kopyala"), AktifRaporAdi(), [&](TNorvaneDB* db, const QString& name) {
        db->Exec(RaporSql::Kopyala(g, name, uuid));
      }).isEmpty())
    return;
  reopenAt(g, 0);
}

void TFRaporSecDB::YenidenAdlandirExecute() {
  const QString uuid = AktifUuid();
  if (uuid.isEmpty()) return;
  // Only REPORTNAME changes. The default design and the printer pins refer to the UUID, so they
  // still find the design under its new name.
  if (IsimleYaz(QStringLiteral("Rapor İsmini Değiştir"), AktifRaporAdi(), [&](TNorvaneDB* db, const QString& name) {
        db->Exec(QStringLiteral("UPDATE REPORTS SET REPORTNAME=") + SQLTirnak(name) + QStringLiteral(" WHERE UUID=") +
                 SQLTirnak(uuid));
      }).isEmpty())
    return;
  reopenAt(uuid, 0);
}

void TFRaporSecDB::RaporSilExecute() {
  const QString uuid = AktifUuid();
  if (uuid.isEmpty()) return;
  if (!OnaylaFmt(QStringLiteral("\"%s\" isimli raporu silmek istediğinizden emin misiniz?"), {AktifRaporAdi()}))
    return;
  // Taken before the update: the row loses its UUID below, so the list can be put back only by
  // position, which is why reopenAt gets an empty UUID.
  const int recNo = TReports->RecNo();
  // The row stays; its new identity detaches it from the default, the printer pins and
  // the service's copy.
  SQLSorguCalistir(QStringLiteral("UPDATE REPORTS SET UUID=") + SQLTirnak(YeniRaporGuid()) +
                       QStringLiteral(", DELETED=1 WHERE UUID=") + SQLTirnak(uuid),
                   kurulum());
  reopenAt(QString(), recNo);
}

void TFRaporSecDB::SilinenleriGosterExecute() {
  const QString uuid = AktifUuid();
  const int recNo = TReports->RecNo();
  reopenAt(uuid, recNo);
}

void TFRaporSecDB::VarsayilanAtaExecute() {
  const QString uuid = AktifUuid();
  if (uuid.isEmpty()) return;
  // The UUID is stored, not the name, so that a rename does not lose the default.
  ConfigYaz(FClassName, QStringLiteral("Varsayılan Rapor"), uuid);
}

// ---------------------------------------------------------------- printer pin

QString TFRaporSecDB::YaziciAnahtari() const {
  // Reading and writing the pin must build the same key. On a computer PC1 it is "PC1 Std Yazıcı",
  // or, with FormBazindaYazici, "PC1 <UUID> Std Yazıcı", which makes the pin one per design, not
  // per form. Without a current row the second form has two blanks in the middle and is a key of
  // its own.
  const QString pc = BilgisayarAdiAl();
  if (FormBazindaYazici) return pc + QLatin1Char(' ') + AktifUuid() + QStringLiteral(" Std Yazıcı");
  return pc + QStringLiteral(" Std Yazıcı");
}

void TFRaporSecDB::PrnYaziciSabitleExecute() {
  // The printer's text is kept, not its index, since the order of the list can differ the next
  // time.
  PCConfigYaz(QStringLiteral("StdPrinter"), YaziciAnahtari(), CBPrinter->currentText());
}

// A pinned printer wins if it is still in the list. Otherwise a choice already made stays, and the
// system's default printer is taken only when nothing is selected. If that one is missing too,
// findText gives -1 and the box stays without a selection.
void TFRaporSecDB::YaziciyiGeriYukle() {
  if (!CBPrinter) return;
  const QString pinned = PCConfigOku(QStringLiteral("StdPrinter"), YaziciAnahtari(), QString());
  const int i = pinned.isEmpty() ? -1 : CBPrinter->findText(pinned);
  if (i >= 0) {
    CBPrinter->setCurrentIndex(i);
  } else if (CBPrinter->currentIndex() < 0) {
    const int d = CBPrinter->findText(PrinterBackend::instance().defaultPrinter());
    CBPrinter->setCurrentIndex(d);
  }
}

// ---------------------------------------------------------------- the family's service

void TFRaporSecDB::AUploadExecute() {
  if (!UploadErisimKoduSor(QString::fromUtf8("Upload Şifresi"), QString::fromUtf8("Şifreyi Girin"))) return;
  const QString uuid = AktifUuid();
  std::unique_ptr<TDDSet> q = OpenReportsQuery(uuid, QString(), FClassName);
  // The query can also bring rows by name and may not stand on the wanted one, so the UUID is
  // compared before anything is sent. Both sides must be in the kept form without braces. With no
  // current row uuid is empty, and a row that has a UUID fails the comparison.
  if (!q || q->IsEmpty() || RaporGuid(q->FieldByName(QStringLiteral("UUID"))->AsString()) != uuid) return;
  // The service's own exchange of the apostrophe.
  QString xml = q->FieldByName(QStringLiteral("XML"))->AsString();
  xml.replace(QLatin1Char('\''), QStringLiteral("#$$#"));
  bool ok = false;
  {
    BeklemeImleci bekle;
    ok = Later().KavroStdReportsSet(RaporServisGuid(uuid), q->FieldByName(QStringLiteral("MODULID"))->AsString(),
                                    q->FieldByName(QStringLiteral("FORMCLASS"))->AsString(),
                                    q->FieldByName(QStringLiteral("REPORTNAME"))->AsString(), xml);
  }
  MesajGoster(ok ? QStringLiteral("İşlem tamalandı.") : QStringLiteral("Dosya Karşı Tarafa Yüklenemedi"));
}

// Takes the service's designs one by one: each is checked, skipped if already stored, else
// inserted. The first failure is reported with the count so far and ends the loop; no transaction
// spans the loop here, so earlier inserts stay. In both cases the list is then reopened and the
// chooser closed.
void TFRaporSecDB::GuncelleExecute() {
  if (!SifreSor(QStringLiteral("İnternetten Güncelleme Şifreniz")))
    throw EError(QStringLiteral("Dizin Indirme Yetkiniz Sistemde Bulunamadı."));
  QList<ModulRaporListesi> items;
  {
    BeklemeImleci bekle;
    items = Later().KavroStdReportsGet(QString::number(RaporModulKodu), FClassName);
  }
  TNorvaneDB* company = FSDM ? FSDM->DB : nullptr;
  int added = 0;
  QString failure;
  for (const ModulRaporListesi& it : items) {
    // The service speaks GUIDs in braces; the checks and statements below need the kept form.
    const QString uuid = RaporGuid(it.UUID);
    const QString label = it.REPORTNAME.isEmpty() ? uuid : it.REPORTNAME;
    // Peer data goes into SQL only as checked values and quoted texts.
    bool ok = false;
    // A text that is not wholly a number, such as "12a" or an empty one, clears ok. The value goes
    // into the statement unquoted, so only the parsed int is passed on.
    const int modul = it.MODULID.trimmed().toInt(&ok);
    if (!ok) {
      failure = QStringLiteral("modül numarası geçersiz: '%1'").arg(it.MODULID);
    } else if (QUuid::fromString(uuid).isNull()) {
      failure = QStringLiteral("kimliği geçersiz: '%1'").arg(it.UUID);
    } else if (it.FORMCLASS.size() > 50) {
      // The limits 50 and 100 are the widths of FORMCLASS and REPORTNAME in KolonTanimlari and
      // must change with them. Refusing here names the reason instead of leaving it to a database
      // error.
      failure = QStringLiteral("form sınıfı 50 karakteri aşıyor");
    } else if (it.REPORTNAME.size() > 100) {
      failure = QStringLiteral("rapor ismi 100 karakteri aşıyor");
    }
    if (failure.isEmpty()) {
      try {
        // A design already there is left as it is and not counted in added.
        if (SQLKayitVar(RaporSql::IndirilenVarMi(it.REPORTNAME, uuid), company)) continue;
        QString xml = it.XML;
        // Reverses the exchange made on upload, so "a#$$#b" becomes "a'b". It must come before the
        // insert text is built, where SQLTirnak quotes the apostrophes for SQL.
        xml.replace(QStringLiteral("#$$#"), QStringLiteral("'"));
        SQLSorguCalistir(RaporSql::IndirilenEkle(uuid, modul, it.FORMCLASS, it.REPORTNAME, xml), company);
        ++added;
        continue;
      } catch (const EAbort&) {
        // An abort is no failure of one design: it leaves the method at once, without the message,
        // the reopening or the closing below.
        throw;
      } catch (const std::exception& e) {
        failure = HataMetni(e);
      }
    }
    MesajGoster(QStringLiteral("\"%1\" raporu alınamadı (%2). Alınan rapor sayısı: %3")
                    .arg(label, failure)
                    .arg(added));
    break;
  }
  if (failure.isEmpty()) MesajGoster(QStringLiteral("Alınan rapor sayısı: %1").arg(added));
  TReports->eFilter = QStringLiteral(" MODULID   = ") + QString::number(RaporModulKodu) +
                      QStringLiteral(" AND FORMCLASS = ") + SQLTirnak(FClassName);
  OpenReports();
  close();
}

// ---------------------------------------------------------------- by name

void TFRaporSecDB::PreviewReport(const QString& AReportName, const QString& AClass, QWidget* ASender) {
  PreviewReport(AReportName, QStringList(), AClass, ASender);
}

void TFRaporSecDB::PreviewReport(const QString& AReportName, const QStringList& ARecordIDs, const QString& AClass,
                                 QWidget* ASender) {
  // The chooser is a local object and ends with this call; it supplies the dataset and the
  // containers that output and yeniTasarim work with.
  TFRaporSecDB f;
  f.ML->CagiranSerbestBirakir = true;
  f.FRecordIds = ARecordIDs;
  f.HazirlaVeAc(AClass, ASender, nullptr, nullptr, nullptr);
  std::unique_ptr<TDDSet> q = f.OpenReportsQuery(QString(), AReportName, AClass);
  // Two searches are needed: the query finds the design by name, then TReports is moved to the
  // same UUID, because output works on the current row. A design the query finds but TReports does
  // not hold also leads to the designer.
  if (q && !q->IsEmpty() && q->Locate(QStringLiteral("REPORTNAME"), AReportName, true) &&
      f.TReports->Locate(QStringLiteral("UUID"), RaporGuid(q->FieldByName(QStringLiteral("UUID"))->AsString()), true)) {
    f.output(f.Onizle);
    return;
  }
  // No design of that name: the designer on a new one that will be saved under it.
  f.yeniTasarim(AReportName);
}
