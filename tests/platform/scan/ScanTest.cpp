// The scanner layer on SANE's "test" backend (sources, options, an acquisition at 100 dpi,
// a slow one cancelled midway), the crop to content on synthetic pages, and the QR
// symbol read back by a stock decoder.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qr/QrKodu.h"
#include "platform/scan/Tarayici.h"
#include "platform/ui/Errors.h"
#include "tests/support/SaneTestOrtami.h"

namespace {

// ---------------------------------------------------------------- crop to content

struct KirpmaDurumu {
  const char* ad;
  QSize boyut;
  QRect icerik;      // drawn in content colour; empty: none
  // Has no effect when icerik is empty, as nothing is drawn then.
  QColor renk;
  bool gurultu;      // near-white noise in the margins
  QRect beklenen;    // empty: the whole page
};

// Builds the page of one case: white, then noise, then the content on top. The order matters,
// because noise drawn last would break up the solid content block and its edges.
QImage sayfa(const KirpmaDurumu& d) {
  QImage img(d.boyut, QImage::Format_RGB32);
  img.fill(Qt::white);
  if (d.gurultu) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator rng(42);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        // bounded(31) yields 0 to 30, so red and green lie between 225 and 255, and blue between
        // 236 and 255. Cropping has to take values that low for margin.
        const int v = 225 + int(rng.bounded(31));
        img.setPixel(x, y, qRgb(v, v, 255 - int(rng.bounded(20))));
      }
  }
  if (!d.icerik.isEmpty()) {
    QPainter p(&img);
    p.fillRect(d.icerik, d.renk);
  }
  return img;
}

TEST(IcerigeKirp, RemovesNearWhiteMarginsOnly) {
  // The last field is empty where nothing may be cut: a page without margins and a page without
  // content both stay whole instead of shrinking to nothing. The yellow case is full in red and
  // green and differs from white in blue alone, so a test on brightness in one of those channels
  // would miss it.
  const KirpmaDurumu durumlar[] = {
      {"even margins", {200, 150}, {20, 20, 160, 110}, Qt::black, false, {20, 20, 160, 110}},
      {"margins of different widths", {200, 150}, {5, 30, 150, 60}, Qt::black, false, {5, 30, 150, 60}},
      {"no margin", {120, 80}, {0, 0, 120, 80}, Qt::darkGray, false, {}},
      {"all white page stays whole", {120, 80}, {}, Qt::black, false, {}},
      {"noise near white is margin", {200, 150}, {40, 10, 100, 50}, QColor(90, 90, 90), true, {40, 10, 100, 50}},
      {"noise alone stays whole", {100, 60}, {}, Qt::black, true, {}},
      {"pale colour is content", {100, 100}, {10, 10, 30, 30}, QColor(255, 255, 0), false, {10, 10, 30, 30}},
      {"one dark pixel", {100, 100}, {70, 3, 1, 1}, Qt::black, false, {70, 3, 1, 1}},
  };
  for (const KirpmaDurumu& d : durumlar) {
    const QImage img = sayfa(d);
    const QRect want = d.beklenen.isEmpty() ? img.rect() : d.beklenen;
    // The area and the cropped picture come from two functions, so they are held against the same
    // rectangle.
    EXPECT_EQ(IcerikAlani(img), want) << d.ad;
    const QImage out = IcerigeKirp(img);
    EXPECT_EQ(out.size(), want.size()) << d.ad;
    // Equal sizes could still hide a shifted cut; the corner pixel ties the result to the position
    // it was taken from.
    EXPECT_EQ(out.pixel(0, 0), img.pixel(want.topLeft())) << d.ad;
  }
  // A null image passes through as null.
  EXPECT_TRUE(IcerigeKirp(QImage()).isNull());
}

// ---------------------------------------------------------------- SANE "test" backend

class SaneTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so Kur() has to bear being called several times in one
  // process.
  void SetUp() override { SaneTestOrtami::Kur(); }
};

TEST_F(SaneTest, ListsTheTestDevicesAndTheirOptions) {
  const QList<TaramaKaynagi> list = Tarayici::instance().Kaynaklar();
  QStringList names;
  for (const auto& k : list) names << k.ad;
  EXPECT_EQ(names, QStringList({"test:0", "test:1"}));
  const QList<TaramaSecenegi> opts = Tarayici::instance().Secenekler(QStringLiteral("test:0"));
  // Returns a pointer into opts, valid as long as that list lives, or null for an unknown name;
  // hence the assertion after each lookup.
  auto find = [&](const char* n) -> const TaramaSecenegi* {
    for (const auto& o : opts)
      if (o.ad == QLatin1String(n)) return &o;
    return nullptr;
  };
  const TaramaSecenegi* res = find("resolution");
  ASSERT_TRUE(res);
  // Numeric options describe their values by a range with a maximum, while options such as mode
  // carry a list of words.
  EXPECT_TRUE(res->aralik);
  EXPECT_DOUBLE_EQ(res->max, 1200);
  EXPECT_EQ(res->birim, "dpi");
  const TaramaSecenegi* mode = find("mode");
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->liste, QVariantList({QStringLiteral("Gray"), QStringLiteral("Color")}));
  EXPECT_EQ(mode->deger.toString(), "Gray");
  const TaramaSecenegi* delay = find("read-delay-duration");
  ASSERT_TRUE(delay);
  EXPECT_FALSE(delay->ayarlanabilir);  // until read-delay is on
  // An unknown device has to raise and not return an empty list. Which exception it is stays open
  // here.
  try {
    Tarayici::instance().Secenekler(QStringLiteral("yok:0"));
    ADD_FAILURE() << "an unknown device opened";
  } catch (const std::exception&) {
  }
}

TEST_F(SaneTest, ScansAt100DpiTheSizeTheDeviceAnnounces) {
  // Both modes use the same device in turn, so the second pass also shows that a finished scan
  // releases it.
  for (const char* mode : {"Gray", "Color"}) {
    TaramaIsi* job = Tarayici::instance().Tara(QStringLiteral("test:0"), 100,
                                               {{QStringLiteral("mode"), QString::fromLatin1(mode)},
                                                {QStringLiteral("test-picture"), QStringLiteral("Color pattern")}});
    // The spies are attached before done.wait() runs the event loop, so they are in place for the
    // signals it delivers.
    QSignalSpy size(job, &TaramaIsi::boyutBelli);
    QSignalSpy done(job, &TaramaIsi::bitti);
    QSignalSpy failed(job, &TaramaIsi::hata);
    // The wait ends early on bitti alone. If the scan reported an error instead, its text is added
    // to the failure message.
    ASSERT_TRUE(done.wait(60000)) << mode << " " << (failed.isEmpty() ? "" : failed[0][0].toString().toStdString());
    // The size is announced once per scan, and the finished image must match it exactly.
    ASSERT_EQ(size.size(), 1);
    const QSize announced = size[0][0].toSize();
    const QImage img = done[0][0].value<QImage>();
    EXPECT_EQ(img.size(), announced) << mode;
    // 80 by 100 mm at 100 dpi.
    EXPECT_NEAR(img.width(), 315, 1) << mode;
    // 100 / 25.4 * 100 = 393.7 rows, and the width above is 80 / 25.4 * 100 = 315.0; one pixel is
    // allowed for rounding.
    EXPECT_NEAR(img.height(), 394, 1) << mode;
  }
}

TEST_F(SaneTest, ASlowScanCancelledMidwayGivesNoImage) {
  // About four seconds at 300 dpi.
  TaramaIsi* job = Tarayici::instance().Tara(QStringLiteral("test:0"), 300,
                                             {{QStringLiteral("read-delay"), true},
                                              {QStringLiteral("read-delay-duration"), 200000},
                                              {QStringLiteral("read-limit"), true},
                                              {QStringLiteral("read-limit-size"), 2048}});
  QSignalSpy progress(job, &TaramaIsi::ilerleme);
  QSignalSpy done(job, &TaramaIsi::bitti);
  QSignalSpy cancelled(job, &TaramaIsi::iptalEdildi);
  // Turns null when the job is deleted. The raw pointer must not be used after the cancellation,
  // since the job deletes itself.
  QPointer<TaramaIsi> alive(job);
  // Waits until some of the page has been read, so that the cancellation hits a scan in progress
  // and not one still starting. The next line makes sure it has not already finished.
  QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last()[0].toInt() > 0, 30000);
  EXPECT_LT(progress.last()[0].toInt(), 100);
  job->Iptal();
  // Iptal() only asks for the stop; the confirmation arrives later through the event loop.
  ASSERT_TRUE(cancelled.wait(30000));
  EXPECT_TRUE(done.isEmpty());
  QTRY_VERIFY_WITH_TIMEOUT(!alive, 10000);  // the job goes by itself
  // The device is free again.
  TaramaIsi* again = Tarayici::instance().Tara(QStringLiteral("test:0"), 50, {});
  QSignalSpy done2(again, &TaramaIsi::bitti);
  // A complete scan at low resolution proves that the cancelled one gave the device back.
  EXPECT_TRUE(done2.wait(60000));
}

// While a scan runs the device session is taken: a second scan, a source listing and an
// options query are refused at once instead of holding the user-interface thread until
// the scan ends; once it has ended they work again.
TEST_F(SaneTest, WhileAScanRunsOtherDeviceCallsAreRefusedAtOnce) {
  TaramaIsi* job = Tarayici::instance().Tara(QStringLiteral("test:0"), 300,
                                             {{QStringLiteral("read-delay"), true},
                                              {QStringLiteral("read-delay-duration"), 200000},
                                              {QStringLiteral("read-limit"), true},
                                              {QStringLiteral("read-limit-size"), 2048}});
  QSignalSpy progress(job, &TaramaIsi::ilerleme);
  QSignalSpy cancelled(job, &TaramaIsi::iptalEdildi);
  // The calls below have to meet a scan that is truly running, so they wait for its first
  // progress.
  QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last()[0].toInt() > 0, 30000);
  const std::function<void()> calls[] = {
      [] { Tarayici::instance().Tara(QStringLiteral("test:0"), 50, {}); },
      [] { Tarayici::instance().Kaynaklar(); },
      [] { Tarayici::instance().Secenekler(QStringLiteral("test:0")); },
  };
  for (const auto& call : calls) {
    QElapsedTimer took;
    took.start();
    // Stays in place if a call returns normally, so the comparison fails with a readable text.
    QString text = QStringLiteral("<nothing raised>");
    try {
      call();
    } catch (const EError& e) {
      text = e.message();
    }
    EXPECT_EQ(text, QString::fromUtf8("Tarayıcı şu anda başka bir taramada."));
    // The running scan needs about four seconds, so a call that waited for its end would be well
    // over this limit.
    EXPECT_LT(took.elapsed(), 1000);
  }
  EXPECT_TRUE(cancelled.isEmpty()) << "the running scan goes on";
  job->Iptal();
  // The session is free only once the cancellation is confirmed; listing the sources before that
  // would be refused as above.
  ASSERT_TRUE(cancelled.wait(30000));
  EXPECT_FALSE(Tarayici::instance().Kaynaklar().isEmpty());
}

// ---------------------------------------------------------------- QR symbol

TEST(QrKodu, DecodesBackToTheFolderPath) {
  // Holds Turkish letters and a space, so the round trip also covers the text encoding.
  const QString path = QString::fromUtf8("/home/kasa/BELGELER/FKARTTURU/İş 12/");
  const QImage img = QrKodu::Resim(path, 4);
  ASSERT_FALSE(img.isNull());
  const auto m = QrKodu::Matris(path);
  ASSERT_FALSE(m.empty());
  // Four empty modules surround the symbol on each side, and a module is 4 pixels wide: a symbol
  // of 29 modules would give (29 + 8) * 4 = 148 pixels.
  EXPECT_EQ(img.width(), int(m.size() + 8) * 4);
  EXPECT_TRUE(QrKodu::Resim(QString()).isNull());
  const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  // Without the decoder, the picture is compared with the matrix module by module. Module x begins
  // at pixel (x + 4) * 4, and one more pixel lands inside it, so module 0 is sampled at pixel 17.
  if (zbar.isEmpty()) {
    // No decoder: the picture holds the encoder's modules.
    for (size_t y = 0; y < m.size(); ++y)
      for (size_t x = 0; x < m.size(); ++x)
        ASSERT_EQ(qGray(img.pixel(int(x + 4) * 4 + 1, int(y + 4) * 4 + 1)) < 128, bool(m[y][x]));
    return;
  }
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("qr.png"));
  ASSERT_TRUE(img.save(file));
  QProcess p;
  // The raw option prints the content without the symbol type in front, and the quiet one leaves
  // out the statistics. The line end after the content is trimmed below.
  p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), path.trimmed());
}

}  // namespace
