// Long work as a job: the loading form shows its progress and stops it on Escape or
// "Durdur", whatever the work raises reaches the caller as its own error instead of ending
// the program, and a network call to a peer that trickles is stopped at once or ended by
// its deadline.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>

#include "core/dialogs/LoadingForm.h"
#include "platform/job/ArkaIs.h"
#include "platform/net/Net.h"
#include "platform/ui/Errors.h"
#include "tests/support/KaynakKlasoru.h"
#include "tests/support/OlayDongusu.h"

namespace {

// Calls act with the loading form once a job shows on it and when (the form) holds.
class FormIzleyici {
 public:
  FormIzleyici(std::function<bool(TFLoadingForm*)> when, std::function<void(TFLoadingForm*)> act)
      : when_(std::move(when)), act_(std::move(act)) {
    t_.setInterval(10);
    QObject::connect(&t_, &QTimer::timeout, [this] {
      TFLoadingForm* f = TFLoadingForm::Current();
      if (done_ || !f || !f->Is() || !when_(f)) return;
      done_ = true;
      act_(f);
    });
    t_.start();
  }
  bool done() const { return done_; }

 private:
  QTimer t_;
  bool done_ = false;
  std::function<bool(TFLoadingForm*)> when_;
  std::function<void(TFLoadingForm*)> act_;
};

// A work that moves on in small steps until it is stopped (or 30 s have gone).
void adimAdim(std::atomic<int>* adim) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; !IsDurduruldu() && t.elapsed() < 30000; ++i) {
    IsIlerleme(qMin(i, 99), i == 0 ? QStringLiteral("Birinci adım") : QString());
    *adim = i;
    QThread::msleep(5);
  }
}

class LongWork : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(BekleyenCikisiTemizle()); }
};

}  // namespace

TEST_F(LongWork, TheLoadingFormShowsProgressAndEscapeOrDurdurStopsTheWork) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "Durdur");
    std::atomic<int> adim{0};
    bool modal = false, buttonShown = false;
    QString text;
    FormIzleyici izle([](TFLoadingForm* f) { return f->Image1->maximum() == 100 && f->Image1->value() >= 20; },
                      [&](TFLoadingForm* f) {
                        modal = f->isModal() || f->windowModality() == Qt::ApplicationModal;
                        buttonShown = f->btnDurdur->isVisible();
                        text = f->lblMessage->text();
                        if (escape) QTest::keyClick(f, Qt::Key_Escape);
                        else QTest::mouseClick(f->btnDurdur, Qt::LeftButton);
                      });
    QElapsedTimer took;
    took.start();
    const bool ended = IsiCalistir(QStringLiteral("Deneme işi"), [&] { adimAdim(&adim); });
    EXPECT_FALSE(ended);
    ASSERT_TRUE(izle.done());
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_GE(adim.load(), 20);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(text, QStringLiteral("Birinci adım"));
    // The form goes with its job, and a double click or the idle timer does not take it
    // away while one runs.
    EXPECT_EQ(TFLoadingForm::Current(), nullptr);
  }
  // A work that was not stopped says so.
  EXPECT_TRUE(IsiCalistir(QStringLiteral("Kısa iş"), [] { IsIlerleme(100); }));
}

TEST_F(LongWork, WhatTheWorkRaisesReachesTheCallerAsAMessage) {
  try {
    IsiCalistir(QStringLiteral("Deneme"), [] { throw EError(QStringLiteral("Bağlantı koptu")); });
    ADD_FAILURE() << "nothing raised";
  } catch (const EError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Bağlantı koptu"));
  }
  EXPECT_THROW(IsiCalistir(QStringLiteral("Deneme"), [] { throw std::runtime_error("bozuk veri"); }),
               std::runtime_error);
  EXPECT_EQ(TFLoadingForm::Current(), nullptr);

  // A job started on its own tells the text by its signal, once, and nothing else.
  struct Case {
    std::function<void()> raise;
    QString text;
  };
  for (const Case& c : {Case{[] { throw EError(QStringLiteral("Sunucu yok")); }, QStringLiteral("Sunucu yok")},
                        Case{[] { throw std::runtime_error("bozuk"); }, QStringLiteral("bozuk")},
                        Case{[] { throw 42; }, QStringLiteral("İş beklenmeyen bir hatayla bitti.")}}) {
    ArkaIs* is = ArkaIs::Baslat([raise = c.raise](IsDurumu&) { raise(); });
    QStringList seen;
    QEventLoop loop;
    QObject::connect(is, &ArkaIs::hata, [&](const QString& t) { seen << t; });
    QObject::connect(is, &ArkaIs::bitti, [&] { seen << QStringLiteral("bitti"); });
    QObject::connect(is, &ArkaIs::durduruldu, [&] { seen << QStringLiteral("durduruldu"); });
    QObject::connect(is, &ArkaIs::sonlandi, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(seen, QStringList{c.text});
  }
}

TEST_F(LongWork, ACallToATricklingPeerStopsOnDurdurAndEndsAtItsDeadline) {
  QProcess peer;
  // A thousand bytes, one every 50 ms: fifty seconds.
  peer.start(QStringLiteral("/usr/bin/python3"),
             {KaynakKlasoru() + QStringLiteral("/tests/support/trickle_server.py"), QStringLiteral("--length"),
              QStringLiteral("1000"), QStringLiteral("--interval"), QStringLiteral("50"), QStringLiteral("--type"),
              QStringLiteral("text/plain")});
  ASSERT_TRUE(peer.waitForReadyRead(30000)) << peer.readAllStandardError().toStdString();
  const int port = QString::fromLatin1(peer.readLine()).trimmed().toInt();
  ASSERT_GT(port, 0);
  Net::HttpIstek r;
  r.url = QUrl(QStringLiteral("http://127.0.0.1:%1/yavas").arg(port));

  // Stopped from the loading form: back at once, no answer.
  r.timeoutMs = 60000;
  FormIzleyici izle([](TFLoadingForm*) { return true; },
                    [](TFLoadingForm* f) { QTest::mouseClick(f->btnDurdur, Qt::LeftButton); });
  QElapsedTimer took;
  took.start();
  Net::HttpYanit y = Net::http(r, QStringLiteral("Bağlanılıyor"));
  ASSERT_TRUE(izle.done());
  EXPECT_LT(took.elapsed(), 10000);
  EXPECT_TRUE(y.durduruldu);
  EXPECT_FALSE(y.zamanAsimi);
  EXPECT_EQ(y.status, 0);
  EXPECT_TRUE(y.body.isEmpty());
  EXPECT_EQ(y.hataMetni, QStringLiteral("İşlem durduruldu."));

  // Left alone: the deadline of the whole call ends it, however the bytes drip.
  r.timeoutMs = 1000;
  took.restart();
  y = Net::http(r);
  EXPECT_LT(took.elapsed(), 8000);
  EXPECT_TRUE(y.zamanAsimi);
  EXPECT_FALSE(y.durduruldu);
  EXPECT_EQ(y.status, 0);
  peer.kill();
  peer.waitForFinished();
}
