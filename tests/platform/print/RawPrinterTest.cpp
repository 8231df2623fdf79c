// Raw printing: TTranPrn's copy and its failures on the file backend, the socket backend to
// a TCP listener, and the CUPS backend and Qt's printing against a private cupsd.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "platform/job/ArkaIs.h"
#include "platform/print/PrinterBackend.h"
#include "platform/print/RawPrinter.h"
#include "platform/print/TranPrn.h"

#include <cups/cups.h>
#include "platform/ui/DialogHost.h"
#include "tests/support/KaynakKlasoru.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrivateCups.h"

namespace {

// Bytes that a copy treating the data as text would damage: escape sequences, NULs, a form feed
// and codes above 127.
QByteArray controlBytes() {
  QByteArray b("ESC/P \x1b\x40 bold \x1b\x45 x", 24);
  b += QByteArray(3, '\0');
  b += '\x0c';
  b += QByteArray("\x80\x9e\xa6\xfd\xfe\xff", 6);  // IBM857 letters and high bytes
  return b;
}

// Control bytes around a body larger than two blocks.
QByteArray bigBytes() {
  QByteArray b = controlBytes();
  // Two full blocks and a part of a third, so a copy in blocks takes three rounds, the last one
  // short.
  QByteArray body(int(TTranPrn::kBlockSize * 2 + 1234), '\0');
  // The fixed seed gives the same body on every run, so a failure can be repeated.
  QRandomGenerator gen(42);
  for (char& c : body) c = char(gen.bounded(256));
  return b + body + controlBytes();
}

QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// Gives an empty array for a file that cannot be opened as well as for an empty one, so a test
// that expects no content must check existence itself.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints through a backend that writes its jobs as files, with a scripted host catching the
// message boxes. The component is not handed the backend but finds the installed one.
class TranPrnTest : public ::testing::Test {
 protected:
  // Must stay first: the backend's folder is built from it, and members are created in order and
  // destroyed in reverse.
  QTemporaryDir dir;
  FileRawPrinterBackend backend{dir.filePath(QStringLiteral("jobs")), {QStringLiteral("Epson LX"), QStringLiteral("Oki")},
                                QStringLiteral("Oki")};
  ScriptedDialogHost host;
  TTranPrn prn;
  QStringList events;

  // Logs each event as its name and the error text at that moment, so a run without errors leaves
  // "before:" and "after:". Setting the error handlers also keeps the default message box away.
  void watch() {
    auto note = [this](const char* what) { return [this, what](TTranPrn* s) { events << QLatin1String(what) + QLatin1Char(':') + s->LastError(); }; };
    prn.OnBeforePrint = note("before");
    prn.OnAfterPrint = note("after");
    prn.OnOpenPrinterError = note("openPrinter");
    prn.OnOpenFileError = note("openFile");
    prn.OnStartDocPrinterError = note("startDoc");
    prn.OnWritePrinterError = note("write");
  }
  // Looks at the folder itself rather than the backend's own list, so a partial file left by a
  // failed job would show up.
  QStringList jobFolder() const { return QDir(dir.filePath(QStringLiteral("jobs"))).entryList(QDir::Files); }
};

TEST_F(TranPrnTest, CopiesExactBytesInBlocksUnderTheDocumentName) {
  const QByteArray bytes = bigBytes();
  prn.FileName = writeTemp(dir, QStringLiteral("out.prn"), bytes);
  prn.PrinterName = QStringLiteral("Epson LX");
  prn.DocumentName = QStringLiteral("Adisyon 12");
  EXPECT_TRUE(prn.DefaultMessage);
  int reads = 0;
  prn.OnAfterReadByte = [&](TTranPrn*) { ++reads; };
  ASSERT_TRUE(prn.Print());
  ASSERT_EQ(backend.files().size(), 1);
  EXPECT_EQ(readAll(backend.files()[0]), bytes);
  EXPECT_EQ(backend.jobNames(), QStringList{QStringLiteral("Adisyon 12")});
  EXPECT_EQ(reads, 3);  // once per block, not once per byte
  EXPECT_EQ(backend.writes(), 3);
  EXPECT_EQ(prn.BytesSent(), bytes.size());
  EXPECT_TRUE(host.shown().empty());

  // Without a document name the job takes the file name.
  prn.DocumentName.clear();
  prn.FileName = writeTemp(dir, QStringLiteral("small.prn"), controlBytes());
  ASSERT_TRUE(prn.Print());
  EXPECT_EQ(readAll(backend.files()[1]), controlBytes());
  EXPECT_EQ(backend.jobNames()[1], prn.FileName);
}

TEST_F(TranPrnTest, EmptyFileGivesAnEmptyJob) {
  watch();
  prn.FileName = writeTemp(dir, QStringLiteral("empty.prn"), {});
  prn.PrinterName = QStringLiteral("Oki");
  ASSERT_TRUE(prn.Print());
  ASSERT_EQ(backend.files().size(), 1);
  // Checked on its own because the size of a missing file is reported as 0 too.
  EXPECT_TRUE(QFileInfo::exists(backend.files()[0]));
  EXPECT_EQ(QFileInfo(backend.files()[0]).size(), 0);
  EXPECT_EQ(events, (QStringList{QStringLiteral("before:"), QStringLiteral("after:")}));
}

TEST_F(TranPrnTest, MissingPrinterReportsThroughEventOrMessageAndLeavesTheFile) {
  const QByteArray bytes = controlBytes();
  const QString file = writeTemp(dir, QStringLiteral("keep.prn"), bytes);
  struct Case {
    bool event;
    bool defaultMessage;
    int boxes;
    int calls;
  };
  // A handler replaces the box even with DefaultMessage on: 1 call, 0 boxes. Without a handler,
  // DefaultMessage decides between one box and silence. In all three cases Print fails and
  // LastError is set.
  for (const Case c : {Case{true, true, 0, 1}, Case{false, true, 1, 0}, Case{false, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << " default " << c.defaultMessage);
    host.clear();
    TTranPrn t;
    t.FileName = file;
    t.PrinterName = QStringLiteral("Kaldırılan Yazıcı");
    t.DefaultMessage = c.defaultMessage;
    int calls = 0;
    if (c.event) {
      t.OnOpenPrinterError = [&](TTranPrn* s) {
        ++calls;
        EXPECT_EQ(s, &t);
      };
    }
    EXPECT_FALSE(t.Print());
    EXPECT_EQ(t.LastError(), QStringLiteral("Error:OpenPrinter!"));
    EXPECT_EQ(calls, c.calls);
    ASSERT_EQ(int(host.shown().size()), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(host.shown()[0].text, QStringLiteral("Error:OpenPrinter!"));
    }
  }
  EXPECT_EQ(readAll(file), bytes);
  EXPECT_EQ(backend.opened(), 0);
  EXPECT_TRUE(jobFolder().isEmpty());
}

TEST_F(TranPrnTest, FailuresGiveTheirTextsAndDeliverNothing) {
  const QString file = writeTemp(dir, QStringLiteral("big.prn"), bigBytes());
  watch();
  prn.PrinterName = QStringLiteral("Oki");

  prn.FileName = dir.filePath(QStringLiteral("yok.prn"));
  EXPECT_FALSE(prn.Print());
  EXPECT_EQ(events.last(), QStringLiteral("openFile:Error:OpenFile!"));
  EXPECT_EQ(backend.started(), 0);  // no job for a missing file

  prn.FileName = file;
  // Fails just the next start: the Print after that one gets as far as its writes.
  backend.failStart();
  EXPECT_FALSE(prn.Print());
  EXPECT_EQ(events.last(), QStringLiteral("startDoc:Error:StartDocPrinter!"));

  backend.failWrite(2);
  EXPECT_FALSE(prn.Print());
  EXPECT_EQ(events.last(), QStringLiteral("write:Error:WritePrinter!"));
  // One abort after two failures: a job that did not start has nothing to drop, while the failed
  // write drops the job already begun.
  EXPECT_EQ(backend.aborted(), 1);

  backend.failFinish();
  EXPECT_FALSE(prn.Print());
  // A failure at the end of the job goes through the write handler too, with a text of its own.
  EXPECT_EQ(events.last(), QStringLiteral("write:Error:EndDocPrinter!"));
  EXPECT_EQ(backend.aborted(), 2);

  EXPECT_TRUE(backend.files().isEmpty());
  EXPECT_TRUE(jobFolder().isEmpty()) << jobFolder().join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(host.shown().empty());
  EXPECT_FALSE(events.contains(QStringLiteral("after:")));
}

TEST_F(TranPrnTest, SecondPrintWhileOneRunsIsRefused) {
  const QByteArray bytes = bigBytes();
  prn.FileName = writeTemp(dir, QStringLiteral("big.prn"), bytes);
  prn.PrinterName = QStringLiteral("Oki");
  // Starts as true so that the false below proves the nested call was made and refused.
  bool second = true;
  int reads = 0;
  prn.OnAfterReadByte = [&](TTranPrn* s) {
    // Calls Print again from inside the running one, at the first block alone; without the count
    // every block would try.
    if (++reads == 1) second = s->Print();
  };
  EXPECT_TRUE(prn.Print());
  EXPECT_FALSE(second);
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].text, QStringLiteral("Error:OpenPrinter!"));
  ASSERT_EQ(backend.files().size(), 1);
  EXPECT_EQ(readAll(backend.files()[0]), bytes);
  EXPECT_EQ(backend.opened(), 1);
  // Once it ended the component prints again.
  EXPECT_TRUE(prn.Print());
}

// A printer that takes the first block and then holds every write until the job is
// stopped (10 s at most), on the file backend's queues.
class DuranYazici : public RawPrinterBackend {
 public:
  // Takes the place of the file backend for as long as this object lives, and the destructor puts
  // it back. The file backend must therefore outlive it.
  explicit DuranYazici(FileRawPrinterBackend& files) : files_(files) { install(this); }
  ~DuranYazici() override { install(&files_); }
  QStringList printers() const override { return files_.printers(); }
  QString defaultPrinter() const override { return files_.defaultPrinter(); }
  std::unique_ptr<RawPrintJob> open(const QString& printer, const QString& jobName, QString* error) override {
    // Wraps the file backend's job and passes each call on, so that the backend's counters and
    // files still tell what happened.
    class Is : public RawPrintJob {
     public:
      explicit Is(std::unique_ptr<RawPrintJob> j) : j_(std::move(j)) {}
      bool start(QString* e) override { return j_->start(e); }
      bool write(const QByteArray& b, QString* e) override {
        // The first write goes through at once so that progress can be reported; the stop that
        // this progress triggers then ends the wait of the second.
        if (++n_ > 1) {
          QElapsedTimer t;
          t.start();
          while (!IsDurduruldu() && t.elapsed() < 10000) QThread::msleep(2);
        }
        // Passed on after a stop as well: dropping the job is left to the printing code, which is
        // what the test checks.
        return j_->write(b, e);
      }
      bool finish(QString* e) override { return j_->finish(e); }
      void abort() override { j_->abort(); }

     private:
      std::unique_ptr<RawPrintJob> j_;
      int n_ = 0;
    };
    std::unique_ptr<RawPrintJob> j = files_.open(printer, jobName, error);
    return j ? std::make_unique<Is>(std::move(j)) : nullptr;
  }

 private:
  FileRawPrinterBackend& files_;
};

// The indicator of the test: what it was shown, and a stop once the job reports progress.
class DurduranGosterge : public IsGostergesi {
 public:
  DurduranGosterge() : previous_(IsGostergesi::instance()) { install(this); }
  ~DurduranGosterge() override { install(previous_); }
  void goster(ArkaIs* is, const QString& metin) override {
    metinler << metin;
    // The job is the connection's context object, so the connection ends with the job and the slot
    // runs in the thread the job object belongs to.
    QObject::connect(is, &ArkaIs::ilerleme, is, [this, is](int yuzde) {
      yuzdeler << yuzde;
      // Waits for progress above zero, so the stop arrives when part of the data has been sent and
      // not before the first block.
      if (yuzde > 0) is->Durdur();
    });
  }
  void kapat() override { ++kapanan; }
  QStringList metinler;
  QList<int> yuzdeler;
  int kapanan = 0;

 private:
  IsGostergesi* previous_;
};

// A print stopped midway puts nothing on the printer: the job is dropped, the failure is
// told as a write failure naming the stop, and the after-print event does not run.
TEST_F(TranPrnTest, StoppedMidwayPutsNothingOnThePrinter) {
  DuranYazici yavas(backend);
  DurduranGosterge gosterge;
  prn.FileName = writeTemp(dir, QStringLiteral("big.prn"), bigBytes());
  prn.PrinterName = QStringLiteral("Oki");
  prn.DocumentName = QStringLiteral("Fiş");
  bool after = false;
  prn.OnAfterPrint = [&](TTranPrn*) { after = true; };
  QElapsedTimer took;
  took.start();
  EXPECT_FALSE(prn.Print());
  // Below the 10 s for which a held write waits, so passing means that the stop ended the wait.
  EXPECT_LT(took.elapsed(), 8000);
  EXPECT_EQ(gosterge.metinler, QStringList{QStringLiteral("Yazıcıya gönderiliyor: Fiş")});
  EXPECT_EQ(gosterge.kapanan, 1);
  ASSERT_FALSE(gosterge.yuzdeler.isEmpty());
  EXPECT_GT(gosterge.yuzdeler.first(), 0);
  EXPECT_LT(gosterge.yuzdeler.first(), 100);
  // LastError keeps the fixed text for the failed step, while LastReason carries the cause, here
  // the stop.
  EXPECT_EQ(prn.LastError(), QStringLiteral("Error:WritePrinter!"));
  EXPECT_EQ(prn.LastReason(), QStringLiteral("İşlem durduruldu."));
  EXPECT_TRUE(backend.files().isEmpty());
  EXPECT_EQ(backend.aborted(), 1);
  EXPECT_FALSE(after);
}

TEST(SocketRawPrinter, DeliversTheBytesToTheListener) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  // The printer name is the address itself, host and port. The system picks a free port, so the
  // name has to be built after listen.
  const QString name = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
  SocketRawPrinterBackend backend({name});
  QByteArray got;
  bool closed = false;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    QTcpSocket* s = server.nextPendingConnection();
    QObject::connect(s, &QTcpSocket::readyRead, [&, s] { got += s->readAll(); });
    QObject::connect(s, &QTcpSocket::disconnected, [&, s] {
      // Takes what is still buffered when the peer closes, before the flag ends the wait loop
      // below.
      got += s->readAll();
      closed = true;
    });
  });
  QTemporaryDir dir;
  const QByteArray bytes = bigBytes();
  TTranPrn prn;
  prn.FileName = writeTemp(dir, QStringLiteral("a.prn"), bytes);
  prn.PrinterName = name;
  ASSERT_TRUE(prn.Print());
  // The listener lives in this thread, so its signals arrive while events are processed. The loop
  // ends on the close, or after 30 s if that does not come.
  for (QDeadlineTimer t(30000); !closed && !t.hasExpired();) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(closed);
  EXPECT_EQ(got, bytes);

  // Only loopback peers, and only the printers it was given.
  QString why;
  EXPECT_EQ(backend.open(QStringLiteral("192.0.2.1:9100"), {}, &why), nullptr);
  // A loopback port that was just let go: nobody listens there, whatever else runs.
  quint16 freed = 0;
  {
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    freed = gone.serverPort();
  }
  EXPECT_EQ(backend.open(QStringLiteral("127.0.0.1:%1").arg(freed), {}, &why), nullptr);
}

// ---------------------------------------------------------------- a scheduler that trickles

// Every exchange with the scheduler ends at its deadline, however slowly the answer drips;
// opening a printer then names the time-out instead of calling the printer unknown.
TEST(CupsDeadline, ASchedulerThatTricklesIsEndedByTheDeadline) {
  QProcess peer;
  // Sixty bytes, one every 100 ms: six seconds an exchange.
  peer.start(QStringLiteral("/usr/bin/python3"),
             {KaynakKlasoru() + QStringLiteral("/tests/support/trickle_server.py"), QStringLiteral("--length"),
              QStringLiteral("60"), QStringLiteral("--interval"), QStringLiteral("100")});
  // The first line of output carries the port, so waiting for it also waits for the peer to be up.
  ASSERT_TRUE(peer.waitForReadyRead(30000)) << peer.readAllStandardError().toStdString();
  const int port = QString::fromLatin1(peer.readLine()).trimmed().toInt();
  ASSERT_GT(port, 0);
  cupsSetServer(QStringLiteral("127.0.0.1:%1").arg(port).toUtf8().constData());
  // The accessor returns a reference to the shared setting. The old value is kept and put back
  // because a later test asserts 30000.
  const int kept = CupsRawPrinterBackend::ZamanAsimiMs();
  CupsRawPrinterBackend::ZamanAsimiMs() = 1000;

  CupsRawPrinterBackend backend;
  QElapsedTimer took;
  took.start();
  QString why;
  EXPECT_EQ(backend.open(QStringLiteral("GISEMO_RAW"), QStringLiteral("damla"), &why), nullptr);
  // One second of deadline against six seconds for a full answer: the time stays under 4 s only if
  // the exchange was cut off.
  EXPECT_LT(took.elapsed(), 4000);
  EXPECT_TRUE(why.contains(QStringLiteral("1 sn içinde tamamlanmadı (zaman aşımı)"))) << why.toStdString();
  took.restart();
  EXPECT_TRUE(backend.printers().isEmpty());
  EXPECT_EQ(backend.defaultPrinter(), QString());
  // Two queries here: at six seconds an answer they would need about 12 s, so staying under 8 s
  // shows that the deadline ends them too.
  EXPECT_LT(took.elapsed(), 8000);

  CupsRawPrinterBackend::ZamanAsimiMs() = kept;
  cupsSetServer(nullptr);
  peer.kill();
  peer.waitForFinished();
}

// "Durdur" on the loading form ends a printer query at once, long before its deadline: a
// scheduler that took the connection and never answers holds it no longer.
TEST(CupsDeadline, DurdurEndsAPrinterQueryBeforeItsDeadline) {
  // The system completes connections to a listening socket by itself, so the query connects and
  // then waits for an answer that nobody sends.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  cupsSetServer(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()).toUtf8().constData());
  class Durduran : public IsGostergesi {
   public:
    Durduran(QTcpServer& peer) : peer_(peer), previous_(IsGostergesi::instance()) { install(this); }
    ~Durduran() override { install(previous_); }
    // Stops once the scheduler has the query.
    void goster(ArkaIs* is, const QString&) override {
      // The signal is delivered by this thread's event loop, so the stop works only while the
      // query keeps events running as it waits.
      QObject::connect(&peer_, &QTcpServer::newConnection, is, [is] { is->Durdur(); });
    }
    void kapat() override {}

   private:
    QTcpServer& peer_;
    IsGostergesi* previous_;
  } durduran(silent);
  // With the deadline at 30 s, an end within 10 s cannot be the time-out. The check also catches a
  // test that did not restore the setting.
  ASSERT_EQ(CupsRawPrinterBackend::ZamanAsimiMs(), 30000);
  CupsRawPrinterBackend backend;
  QElapsedTimer took;
  took.start();
  QString why;
  EXPECT_EQ(backend.open(QStringLiteral("GISEMO_RAW"), QStringLiteral("durdur"), &why), nullptr);
  EXPECT_LT(took.elapsed(), 10000);
  EXPECT_EQ(why, QStringLiteral("İşlem durduruldu."));
  cupsSetServer(nullptr);
}

// ---------------------------------------------------------------- private cupsd

class CupsTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so no test runs against a scheduler that did not
  // start.
  void SetUp() override { ASSERT_TRUE(cups.ok()) << cups.why().toStdString(); }
  PrivateCups cups;
};

TEST_F(CupsTest, RawJobPutsExactBytesOnTheDevice) {
  CupsRawPrinterBackend backend;
  const QStringList names = backend.printers();
  EXPECT_TRUE(names.contains(PrivateCups::rawQueue())) << names.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(names.contains(PrivateCups::pdfQueue()));
  EXPECT_EQ(backend.defaultPrinter(), PrivateCups::rawQueue());

  QTemporaryDir dir;
  const QByteArray bytes = bigBytes();
  TTranPrn prn;  // no backend installed: the CUPS one
  ScriptedDialogHost host;
  prn.FileName = writeTemp(dir, QStringLiteral("cups.prn"), bytes);
  prn.PrinterName = PrivateCups::rawQueue();
  prn.DocumentName = QStringLiteral("Ham Çıktı");
  ASSERT_TRUE(prn.Print()) << prn.LastReason().toStdString();
  QString err;
  const QByteArray got = cups.take(PrivateCups::rawQueue(), &err);
  ASSERT_TRUE(err.isEmpty()) << err.toStdString();
  EXPECT_EQ(got.size(), bytes.size());
  // Compared as a plain bool, so a mismatch reports the sizes above and not a dump of the whole
  // body.
  EXPECT_TRUE(got == bytes);

  prn.PrinterName = QStringLiteral("GISEMO_YOK");
  EXPECT_FALSE(prn.Print());
  EXPECT_EQ(prn.LastError(), QStringLiteral("Error:OpenPrinter!"));
}

// libcups keeps its server per thread: a caller that named the scheduler by cupsSetServer
// alone (no CUPS_SERVER) still prints there, though the job runs on a worker thread.
TEST_F(CupsTest, AJobOnAWorkerReachesTheSchedulerItsCallerSet) {
  // With the variable gone, the worker can learn the server only from its caller's setting.
  const QByteArray env = qgetenv("CUPS_SERVER");
  qunsetenv("CUPS_SERVER");
  QTemporaryDir dir;
  const QByteArray bytes("yalnız bu iş parçacığına söylenen sunucu\x0c");
  TTranPrn prn;
  ScriptedDialogHost host;
  prn.FileName = writeTemp(dir, QStringLiteral("server.prn"), bytes);
  prn.PrinterName = PrivateCups::rawQueue();
  // Kept in a variable so that the environment is restored before a failed assertion can leave the
  // test.
  const bool printed = prn.Print();
  qputenv("CUPS_SERVER", env);
  ASSERT_TRUE(printed) << prn.LastReason().toStdString();
  QString err;
  EXPECT_EQ(cups.take(PrivateCups::rawQueue(), &err), bytes) << err.toStdString();
}

TEST_F(CupsTest, AbortedJobDeliversNothing) {
  CupsRawPrinterBackend backend;
  QString why;
  auto job = backend.open(PrivateCups::rawQueue(), QStringLiteral("yarım"), &why);
  ASSERT_TRUE(job) << why.toStdString();
  ASSERT_TRUE(job->start(&why)) << why.toStdString();
  ASSERT_TRUE(job->write(QByteArray("yarım kalan iş\x0c"), &why));
  job->abort();
  job.reset();
  QString err;
  // An empty result alone could mean that the fetch failed, so the error text is checked as well.
  EXPECT_TRUE(cups.take(PrivateCups::rawQueue(), &err).isEmpty());
  EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

TEST_F(CupsTest, QtPrintsThroughTheSystemBackendToThePdfQueue) {
  SystemPrinterBackend backend;
  EXPECT_TRUE(backend.printers().contains(PrivateCups::pdfQueue()));
  QString why;
  auto job = backend.start(PrivateCups::pdfQueue(), QStringLiteral("Deneme"), &why);
  ASSERT_TRUE(job) << why.toStdString();
  {
    // The painter's destructor ends the painting, so its block must close before finish is called
    // on the job.
    QPainter p(job->device());
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    p.drawText(QPointF(200, 400), QString::fromUtf8("Günlük Kasa Raporu ŞİĞ"));
  }
  ASSERT_TRUE(job->finish(&why)) << why.toStdString();
  job.reset();
  QString err;
  const QByteArray pdf = cups.take(PrivateCups::pdfQueue(), &err);
  ASSERT_TRUE(err.isEmpty()) << err.toStdString();
  ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
  EXPECT_TRUE(pdftest::textOf(pdf).contains(QString::fromUtf8("Günlük Kasa Raporu ŞİĞ")));
}

}  // namespace
