/*
 * Checks Net's host answers, its sockets, the loading of its module and the progress of an HTTP
 * request, using servers that the tests start themselves. Host name, addresses and loopback
 * answers are held against Qt's own. The socket test plays both ends in one thread, so its steps
 * must run in order: listen, connect, accept, write, read, close. The progress test installs an
 * observer before Net::http runs, collects the percentages it is told and judges them once the
 * answer is complete.
 */
#include <gtest/gtest.h>

#include <QDebug>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "platform/job/ArkaIs.h"
#include "platform/net/Net.h"
#include "platform/ui/Errors.h"
#include "tests/support/FakeSoapServer.h"

// What is answered without the module agrees with Qt Network's own answers.
TEST(Net, HostAnswersWithoutTheModuleAgreeWithQtNetwork) {
  EXPECT_EQ(Net::hostName(), QHostInfo::localHostName());
  QStringList qt;
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !qt.contains(a.toString())) qt << a.toString();
  // Passing true must include the loopback address, because allAddresses() lists it too. Both
  // lists are sorted since their order may differ; qt holds no duplicates, so a repeated address
  // in ours fails the comparison.
  QStringList ours = Net::ipv4Adresleri(true);
  ours.sort();
  qt.sort();
  EXPECT_EQ(ours, qt);
  EXPECT_FALSE(Net::ipv4Adresleri(false).contains(QStringLiteral("127.0.0.1")));
  EXPECT_EQ(Net::ilkIpv4(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
  // The .invalid domain is reserved and never resolves, so this shows that a failed lookup gives
  // an empty string.
  EXPECT_TRUE(Net::ilkIpv4(QStringLiteral("host.invalid")).isEmpty());

  const struct {
    const char* host;
    bool loopback;
  } cases[] = {{"127.0.0.1", true}, {"127.8.9.10", true}, {"::1", true}, {"::ffff:127.0.0.1", true}, {" 127.0.0.1 ", true},
               {"128.0.0.1", false}, {"10.0.0.1", false}, {"::2", false}, {"localhost", false}, {"", false},
               {"127.0.0.1.5", false}, {"[::1]", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Net::geriDonusAdresi(QString::fromLatin1(c.host)), c.loopback) << c.host;
    EXPECT_EQ(QHostAddress(QString::fromLatin1(c.host).trimmed()).isLoopback(), c.loopback) << c.host;
  }
}

// The module is opened on first use; a socket through it reaches a peer, and a module that
// cannot be opened is an error naming it.
TEST(Net, TheModuleCarriesASocketAndAMissingOneIsNamed) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const std::unique_ptr<Net::Soket> s = Net::module().yeniSoket();
  ASSERT_TRUE(s->baglan(QStringLiteral("127.0.0.1"), server.serverPort(), 5000)) << s->hataMetni().toStdString();
  ASSERT_TRUE(server.waitForNewConnection(5000));
  // The socket is also a child of server. Declared after it, peer is destroyed first and leaves
  // the parent's list, so it is not deleted twice.
  std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
  ASSERT_TRUE(s->yaz("merhaba", 5000));
  // TCP may split the text, so reading goes on until the 7 bytes of "merhaba" are there or nothing
  // comes for 5 seconds.
  QByteArray got;
  while (got.size() < 7 && peer->waitForReadyRead(5000)) got += peer->readAll();
  EXPECT_EQ(got, "merhaba");
  EXPECT_TRUE(s->bagli());
  EXPECT_TRUE(s->kapat(5000));
  EXPECT_FALSE(s->bagli());

  // A closed port is refused, not a time-out.
  const quint16 closed = server.serverPort();
  server.close();
  peer.reset();
  const std::unique_ptr<Net::Soket> refused = Net::module().yeniSoket();
  EXPECT_FALSE(refused->baglan(QStringLiteral("127.0.0.1"), closed, 5000));
  EXPECT_FALSE(refused->zamanAsimi());
  EXPECT_FALSE(refused->hataMetni().isEmpty());

  QTemporaryDir dir;
  const QString notAModule = dir.filePath(QLatin1String(Net::kModuleFile));
  {
    QFile f(notAModule);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
  }
  // Two ways to fail: a path in a folder that does not exist, and a file that exists but is no
  // library.
  for (const QString& path : {dir.filePath(QStringLiteral("yok/")) + QLatin1String(Net::kModuleFile), notAModule}) {
    try {
      Net::moduleFrom({path});
      ADD_FAILURE() << "opened " << path.toStdString();
    } catch (const EError& e) {
      EXPECT_TRUE(e.message().contains(QLatin1String(Net::kModuleFile))) << e.what();
    }
  }
}

// An answer whose length the peer announces moves the loading form's bar by its bytes,
// from above nothing to below all, never backwards.
TEST(Net, AnAnnouncedAnswerShowsItsBytesAsProgress) {
  FakeSoapServer fake;
  fake.reply(200, QByteArray(40, 'x'));
  fake.setDavranis(FakeSoapServer::Davranis::Damla);
  fake.setDamlaMs(15);
  class Izleyen : public IsGostergesi {
   public:
    // Installed on construction and put back in the destructor, so a failed ASSERT that leaves the
    // test early still restores the previous observer.
    Izleyen() : previous_(IsGostergesi::instance()) { install(this); }
    ~Izleyen() override { install(previous_); }
    void goster(ArkaIs* is, const QString&) override {
      // With the job as context object, the connection ends when the job is destroyed.
      QObject::connect(is, &ArkaIs::ilerleme, is, [this](int yuzde) { yuzdeler << yuzde; });
    }
    void kapat() override {}
    QList<int> yuzdeler;

   private:
    IsGostergesi* previous_;
  } izleyen;
  Net::HttpIstek istek;
  istek.url = QUrl(fake.url("/dosya"));
  istek.timeoutMs = 30000;
  const Net::HttpYanit y = Net::http(istek, QStringLiteral("İndiriliyor..."));
  ASSERT_EQ(y.status, 200) << y.hataMetni.toStdString();
  EXPECT_EQ(y.body, QByteArray(40, 'x'));
  QList<int> between;
  for (int p : izleyen.yuzdeler)
    if (p > 0 && p < 100) between << p;
  // 0 and 100 do not count here: an answer reported only at its start and end gives an empty list
  // and fails. Equal neighbours still pass the sorted check below.
  EXPECT_GE(between.size(), 2) << QDebug::toString(izleyen.yuzdeler).toStdString();
  EXPECT_TRUE(std::is_sorted(izleyen.yuzdeler.begin(), izleyen.yuzdeler.end()))
      << QDebug::toString(izleyen.yuzdeler).toStdString();
}
