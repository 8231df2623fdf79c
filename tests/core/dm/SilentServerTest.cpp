// A SQL Server host that takes the connection and never answers: the connection ends with
// its message within the login time-out instead of hanging the start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <atomic>
#include <thread>
#include <QTcpServer>

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/dm/SunucuYoklama.h"
#include "core/msg/ConfirmMsgForm.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "platform/ui/ProgramEnd.h"
#include "tests/support/TempHome.h"

namespace {

// Listens on loopback; the kernel completes every connection, nobody ever reads or writes.
class SilentServer {
 public:
  SilentServer() { EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0)); }
  int port() const { return server_.serverPort(); }

 private:
  QTcpServer server_;
};

TEST(SilentServer, ConnectionEndsWithItsMessageWithinTheLoginTimeout) {
  SilentServer silent;
  TNorvaneDB db(QStringLiteral("Silent"));
  db.ConnectionTimeout = 2;
  db.ConnectionString = QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1,%1;Initial Catalog=OTEL;User ID=sa;"
                                       "Password=x")
                            .arg(silent.port());
  QElapsedTimer t;
  t.start();
  try {
    db.Open();
    ADD_FAILURE() << "connected to a silent server";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("SQL Server bağlantısı kurulamadı"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QString::number(silent.port()))) << e.message().toStdString();
  }
  EXPECT_LT(t.elapsed(), 2000 + 3000);
  EXPECT_FALSE(db.Connected());
}

// The data module tells it once and offers another data source; left, the program ends.
TEST(SilentServer, StartupTellsItOnceAndOffersAnotherSource) {
  TempHome home;
  SilentServer silent;
  home.setIni("Database", "SQL Server 2000", "1");
  home.setIni("SQL Server Params", "Server Name", QStringLiteral("127.0.0.1,%1").arg(silent.port()));
  home.setIni("SQL Server Params", "Database Name", "OTEL");
  home.setIni("SQL Server Params", "Login Name", "sa");
  ScriptedDialogHost host;
  host.answer(TFConfirmMsgForm::mrOk);      // the message
  host.answer(QDialog::Rejected);           // the data-source dialog
  host.answer(TFConfirmMsgForm::mrYes);     // "Program Kapanacaktır ; Emin misiniz ?"
  TFSDM sdm;
  sdm.DB->ConnectionTimeout = 2;
  QElapsedTimer t;
  t.start();
  EXPECT_THROW(sdm.DataModuleCreate(), EAbort);
  EXPECT_LT(t.elapsed(), 2000 + 3000);
  ASSERT_EQ(host.shown().size(), 3u);
  EXPECT_TRUE(host.shown()[0].text.startsWith(QString::fromUtf8("SQL Server bağlantısı kurulamadı")))
      << host.shown()[0].text.toStdString();
  EXPECT_EQ(host.shown()[1].objectName, "FDYSEC");
  EXPECT_TRUE(ProgramEnd::requested());
  EXPECT_EQ(ProgramEnd::exitCode(), 1);
  SQLServerModu = false;
}

// The first answer is waited for within the login time-out, never the whole connection
// time-out of the company connection (45 s).
TEST(SilentServer, FirstAnswerIsWaitedForAtMostTheLoginTimeout) {
  EXPECT_EQ(SunucuYoklama::BeklemeSuresi(45), 15);
  EXPECT_EQ(SunucuYoklama::BeklemeSuresi(0), 15);
  EXPECT_EQ(SunucuYoklama::BeklemeSuresi(2), 2);
}

TEST(SilentServer, ProbeTellsASilentServerFromAnAnsweringOne) {
  // Nobody listening: refused at once, which the driver reports itself.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const int freePort = probe.serverPort();
  probe.close();
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(SunucuYoklama::TdsYanitVeriyor(QStringLiteral("127.0.0.1"), freePort, 2, nullptr));
  EXPECT_LT(t.elapsed(), 1000);

  // A server that answers, or closes the connection, is there.
  for (bool reply : {true, false}) {
    SCOPED_TRACE(reply);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
      QTcpSocket* c = server.nextPendingConnection();
      if (reply) {
        QObject::connect(c, &QTcpSocket::readyRead, c, [c] { c->write(QByteArray::fromHex("0401002500000100")); });
      } else {
        c->close();
      }
    });
    std::atomic<bool> done = false;
    bool answered = false;
    const int port = server.serverPort();
    std::thread probeThread([&] {
      answered = SunucuYoklama::TdsYanitVeriyor(QStringLiteral("127.0.0.1"), port, 5, nullptr);
      done = true;
    });
    t.restart();
    while (!done && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    probeThread.join();
    EXPECT_TRUE(answered);
  }
}

}  // namespace
