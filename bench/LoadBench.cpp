// A cash load of the card desk on the scaled database: "Para Yükle" end to end through the
// main form (offscreen, the questions answered by the scripted host, the receipt through
// the printer seam into PDF files), its database work (the card check, then in one unit
// the stay, the business date, the load row, the fee check and the fee row) beside the
// same statements through raw sqlite3, and the receipt "GisemoDekont.fr3" on its own
// beside a plain painter; end to end, the raw side is the database work and the plain
// receipt together. Every load is removed again after its call (untimed), so each
// one charges the fee and the database stays as it was.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/PlainPdf.h"
#include "bench/support/RawSqlite.h"
#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/SDMState.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "platform/decimal/Para.h"
#include "desk/GisemoAyarlari.h"
#include "desk/GisemoKart.h"
#include "desk/GisemoTablolari.h"
#include "desk/ParaYukleme.h"
#include "platform/os/Paths.h"
#include "platform/print/PrinterBackend.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/container/FastReport3.h"
#include "reports/container/FileReports.h"

namespace {

constexpr int kIterations = 100;
const char* const kCardNo = "9000001";  // a new card: its first load charges the fee

// The desk's settings, a new card under its stay, and the highest money row before any
// load (what the clean-up goes back to).
struct LoadSetup {
  QString no = QString::fromLatin1(kCardNo);
  qint64 id = 0;
  qint64 lastRow = 0;

  LoadSetup() {
    BenchEnv& env = BenchEnv::get();
    OdaNo = QStringLiteral("GISEMO");
    GisemoAyarlariniOku();
    if (!YuklenecekKartiBul(no)) {
      SQLSorguCalistir(AnahtarliEkleSQL(
          QStringLiteral("REZKISI"), QStringLiteral("REZKISIID"), QStringLiteral("KNO,AD,SOYAD,MKARTNO,CO,GIZLI,KTIPI,TELEFON"),
          QLatin1Char('(') + GisemoKonaklamaSorgusu() + QStringLiteral("),'Deniz','Su',") + SQLTirnak(no) +
              QStringLiteral(",0,0,") + SQLTirnak(QString::fromUtf8("Ücretsiz")) + QStringLiteral(",''")));
    }
    const auto kart = YuklenecekKartiBul(no);
    if (!kart) throw EError(QStringLiteral("bench card not made"));
    id = kart->id;
    RawStatement last(env.raw().handle(), QStringLiteral("SELECT IFNULL(MAX(FOLYOISLID),0) FROM FOLYOISL"));
    last.ReadRowsC();
    lastRow = last.cells()[0].i;
  }
  // Removes every money row written since the setup.
  QString cleanSql() const { return QStringLiteral("DELETE FROM FOLYOISL WHERE FOLYOISLID > %1").arg(lastRow); }
  void clean() const { BenchEnv::get().raw().exec(cleanSql().toUtf8().constData()); }
  // The same through the program's connection. Each side cleans through its own: a commit
  // on one connection makes the other drop its page cache at its next read, so cleaning
  // both through one side would keep that side's cache warm and no other.
  void cleanOurs() const { BenchEnv::get().db().Run(cleanSql()); }
};

// The database work of a load through sqlite3: every statement prepared once, the values
// of the rows bound (those the program wrote on its first load, so both sides store the
// same), the keys drawn from the same counter.
class RawLoad {
 public:
  explicit RawLoad(const LoadSetup& s)
      : db_(BenchEnv::get().raw().handle()),
        card_(db_, QStringLiteral("SELECT REZKISIID,AD,SOYAD,ISNULL(GIZLI,0) AS ANLIKKART, ISNULL(CO,0) AS CIKMIS  FROM "
                                  "REZKISI  WHERE KNO IN(") +
                       GisemoKonaklamaSorgusu() + QStringLiteral(") AND MKARTNO=") + SQLTirnak(s.no) +
                       QStringLiteral(" ORDER BY REZKISIID")),
        begin_(db_, QStringLiteral("BEGIN IMMEDIATE")),
        stay_(db_, GisemoKonaklamaSorgusu()),
        businessDate_(db_, PTarihSecSQL(BenchEnv::get().db().dialect())),
        draw_(db_, QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = ? AND SIRANO IS NOT NULL "
                                  "RETURNING SIRANO - 1")),
        fee_(db_, QStringLiteral("SELECT IFNULL(SUM(BORC),0) FROM FOLYOISL WHERE RECID=? AND DEPT=?")),
        load_(db_, insertSql()),
        feeRow_(db_, insertSql()),
        commit_(db_, QStringLiteral("COMMIT")) {
    draw_.Bind(1, QStringLiteral("FOLYOISL"));
    fee_.Bind(1, s.id);
    fee_.Bind(2, KartUcretiDepartmanKodu);
  }

  // The program's two rows of one load, read once it has written them.
  void takeRows(qint64 after) {
    RawStatement rows(db_, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM FOLYOISL WHERE FOLYOISLID > ") +
                               QString::number(after) + QStringLiteral(" ORDER BY FOLYOISLID"));
    const auto r = rows.ReadRowsVariant();
    if (r.size() != 2) throw EError(QStringLiteral("the program's load wrote %1 rows, not 2").arg(r.size()));
    for (int c = 0; c < r[0].size(); ++c) {
      load_.Bind(c + 2, r[0][c]);
      feeRow_.Bind(c + 2, r[1][c]);
    }
  }

  void run() {
    if (card_.ReadRowsC() != 1 || card_.cells()[3].i == 1) throw EError(QStringLiteral("raw: no card to load"));
    begin_.Exec();
    try {
      if (stay_.ReadRowsC() != 1) throw EError(QStringLiteral("raw: no stay"));
      // The business date, where the night audit moves it (the program reads it then).
      if (ProgramTarihiGeceDegissin && businessDate_.ReadRowsC() != 1) throw EError(QStringLiteral("raw: no date"));
      insert(load_);
      fee_.ReadRowsC();
      if (fee_.cells()[0].i != 0 || fee_.cells()[0].d != 0) throw EError(QStringLiteral("raw: the fee is there"));
      insert(feeRow_);
      commit_.Exec();
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

 private:
  static inline const QString kColumns =
      QStringLiteral("FOLYONO,ILKKNO,DEPT,GELIRGRUBU,TARIH,SAAT,BORC,DOVIZTUTAR,DOVIZKODU,RECID,ENO,NOTE,YETKILI");
  static QString insertSql() {
    return QStringLiteral("INSERT INTO FOLYOISL (FOLYOISLID,") + kColumns +
           QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  }
  void insert(RawStatement& row) {
    if (draw_.ReadRowsC() != 1) throw EError(QStringLiteral("raw: no counter row"));
    row.Bind(1, QVariant(qlonglong(draw_.cells()[0].i)));
    row.Exec();
  }

  sqlite3* db_;
  RawStatement card_, begin_, stay_, businessDate_, draw_, fee_, load_, feeRow_, commit_;
};

// The program's database work of one load of 25 with a fee of 5.
void programLoad(const LoadSetup& s) {
  const auto kart = YuklenecekKartiBul(s.no);
  if (!kart || kart->anlik) throw EError(QStringLiteral("no card to load"));
  if (!ParaYuklemesiYaz(kart->id, s.no, NakitDepartmanKodu, Para::fromUnits(25), Para::fromUnits(5)))
    throw EError(QStringLiteral("the fee was not charged"));
}

Bench::CompareOptions cleanedAfterEachCall(const LoadSetup& s) {
  Bench::CompareOptions o = Bench::Batch(1);
  o.afterOurs = [&s] { s.cleanOurs(); };
  o.afterRaw = [&s] { s.clean(); };
  return o;
}

void LoadDatabaseWork(benchmark::State& st) {
  const LoadSetup s;
  RawLoad raw(s);
  programLoad(s);
  raw.takeRows(s.lastRow);
  s.clean();
  Bench::Compare(st, [&] { programLoad(s); }, [&] { raw.run(); }, cleanedAfterEachCall(s));
  st.SetLabel("sqlite3, prepared once, values bound");
}

// The receipt of a first load drawn by a plain painter: the prepared pages of the design on
// the two query datasets, as the handler fills them.
std::unique_ptr<PlainPdf> plainReceipt(const LoadSetup& s) {
  SQLCalistir(QStringLiteral("SELECT * FROM REZKISI WHERE REZKISIID=0") + QString::number(s.id));
  SQLCalistir2(QStringLiteral("SELECT * , BORC*-1 AS TUTAR FROM QFOLYOISL WHERE RECID=0") + QString::number(s.id));
  if (FSDM->q2->RecordCount() != 2) throw EError(QStringLiteral("the receipt's rows are not there"));
  TFFastReport3 reference;
  QString err;
  if (!reference.LoadFromFile(QDir(Paths::home()).filePath(QStringLiteral("FR3/GisemoDekont.fr3")), &err)) throw EError(err);
  reference.Link(1)->SetDataSet(FSDM->q);
  reference.Link(2)->SetDataSet(FSDM->q2);
  if (!reference.PrepareReport(&err)) throw EError(err);
  return std::make_unique<PlainPdf>(*reference.prepared);
}

void LoadEndToEnd(benchmark::State& st) {
  const LoadSetup s;
  RawLoad raw(s);
  programLoad(s);
  raw.takeRows(s.lastRow);
  const std::unique_ptr<PlainPdf> plain = plainReceipt(s);
  s.clean();

  ScriptedDialogHost host;  // the confirmation and the closing box: "yes" / "Tamam"
  QTemporaryDir prints(Paths::home() + QStringLiteral("/prints-XXXXXX"));
  PdfFilePrinterBackend printer(prints.path());
  const QString rawFile = prints.filePath(QStringLiteral("raw.pdf"));
  TFGisemoKart form;
  YetkiKontrolAktif = false;  // the bench's cashier has no group to ask
  form.txtDepozit->setCurrentText(QStringLiteral("5"));
  form.cbOdemeSekli->setCurrentIndex(0);  // "Nakit"
  const QString done = QString::fromUtf8("Para Yükleme Tamamlandı!");
  qsizetype printed = 0;
  Bench::Compare(
      st,
      [&] {
        form.EKartNo->setText(s.no);
        form.ETutar->setText(QStringLiteral("25"));
        form.btnParaYukleClick();
        const QStringList shown = host.texts();
        host.clear();
        if (shown.isEmpty() || shown.last() != done || printer.files().size() != ++printed)
          throw EError(QStringLiteral("load not done: ") + shown.join(QLatin1Char('|')));
      },
      [&] {
        raw.run();
        plain->write(rawFile);
      },
      cleanedAfterEachCall(s));
  YetkiKontrolAktif = true;
  st.SetLabel("its database work through sqlite3 and the receipt by a plain QPainter");
}

// The receipt of a first load (its two rows) from the two query datasets, as the handler
// prints it: the design read, filled and prepared, and written as a PDF through the
// printer seam; beside it the same texts drawn by a plain painter into a PDF.
void ReceiptToPdf(benchmark::State& st) {
  const LoadSetup s;
  programLoad(s);
  SQLCalistir(QStringLiteral("SELECT * FROM REZKISI WHERE REZKISIID=0") + QString::number(s.id));
  SQLCalistir2(QStringLiteral("SELECT * , BORC*-1 AS TUTAR FROM QFOLYOISL WHERE RECID=0") + QString::number(s.id));
  s.clean();
  if (FSDM->q2->RecordCount() != 2) throw EError(QStringLiteral("the receipt's rows are not there"));

  ScriptedDialogHost host;
  QTemporaryDir prints(Paths::home() + QStringLiteral("/prints-XXXXXX"));
  PdfFilePrinterBackend printer(prints.path());
  const QString design = QDir(Paths::home()).filePath(QStringLiteral("FR3/GisemoDekont.fr3"));
  // The prepared receipt the plain side draws; its container goes before the routine
  // makes its own (the routine replaces the program's one container).
  std::unique_ptr<PlainPdf> plain;
  int pages = 0;
  {
    TFFastReport3 reference;
    QString err;
    if (!reference.LoadFromFile(design, &err)) throw EError(err);
    reference.Link(1)->SetDataSet(FSDM->q);
    reference.Link(2)->SetDataSet(FSDM->q2);
    if (!reference.PrepareReport(&err)) throw EError(err);
    plain = std::make_unique<PlainPdf>(*reference.prepared);
    pages = reference.PageCount();
  }
  const QString rawFile = prints.filePath(QStringLiteral("raw.pdf"));
  qsizetype printed = 0;
  Bench::Compare(
      st,
      [&] {
        FR3RaporYazdir(QStringLiteral("GisemoDekont.fr3"), {FSDM->q, FSDM->q2}, false, QString());
        if (printer.files().size() != ++printed || !host.texts().isEmpty())
          throw EError(QStringLiteral("receipt not printed: ") + host.texts().join(QLatin1Char('|')));
      },
      [&] { plain->write(rawFile); }, Bench::Batch(5));
  st.counters["pages"] = pages;
  st.SetLabel("plain QPainter into a PDF, same texts and places");
}

[[maybe_unused]] static const auto* r1 = Bench::Case("desk load: its database work", LoadDatabaseWork, 300);
[[maybe_unused]] static const auto* r2 = Bench::Case("desk load end to end (Para Yükle, receipt)", LoadEndToEnd, kIterations);
[[maybe_unused]] static const auto* r3 = Bench::Case("desk receipt GisemoDekont.fr3 to PDF", ReceiptToPdf, 40);

}  // namespace
