// The scan form on SANE's "test" backend, opened from a documents window: the sources,
// the checks before a scan and a save, a scan and its proposed name from the counter,
// the JPEG written and its change-log row, a replaced name asked about, a slow scan
// cancelled from its progress dialog, and the settings dialog worked by keys.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "core/counters/Counters.h"
#include "core/msg/ConfirmMsgForm.h"
#include "forms/belge/StdBelge.h"
#include "forms/belge/StdBelgeTara.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/SaneTestOrtami.h"

namespace {

constexpr int mrYes = TFConfirmMsgForm::mrYes;
constexpr int mrNo = TFConfirmMsgForm::mrNo;

class StdBelgeTaraTest : public StdDevFixture {
 protected:
  void SetUp() override {
    SaneTestOrtami::Kur();
    StdDevFixture::SetUp();
    belge = new TFStdBelge;
    belge->HedefDizin = home.file(QStringLiteral("BELGELER/FKART/5")) + "/";
    belge->TableName = QStringLiteral("KART");
    belge->RecordID = QStringLiteral("5");
    belge->show();
    belge->BBTara->click();
    tara = belge->FStdBelgeTara;
  }
  void TearDown() override {
    delete belge.data();
    flushDeletes();
    StdDevFixture::TearDown();
  }
  bool tarat() {
    QSignalSpy spy(tara.data(), &TFStdBelgeTara::TaramaBitti);
    tara->btntara->click();
    if (!spy.wait(60000)) return false;
    return spy[0][0].toBool();
  }
  int logRows(const QString& where) { return SqlCount(db(), QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ") + where); }
  QStringList jpgs() const { return QDir(belge->HedefDizin).entryList({"*.jpg"}, QDir::Files); }

  QPointer<TFStdBelge> belge;
  QPointer<TFStdBelgeTara> tara;
};

TEST_F(StdBelgeTaraTest, ScansNamesFromTheCounterAndSavesAJpegWithItsRow) {
  ASSERT_TRUE(tara);
  EXPECT_TRUE(tara->isVisible());
  EXPECT_FALSE(tara->isModal());
  EXPECT_EQ(tara->windowTitle(), QStringLiteral("Belge Tara"));
  // One scan form while it lives.
  belge->BBTara->click();
  EXPECT_EQ(belge->FStdBelgeTara, tara);
  ASSERT_EQ(tara->CB_TARAYICISec->count(), 2);
  EXPECT_EQ(tara->CB_TARAYICISec->currentIndex(), 0);
  EXPECT_EQ(tara->CB_TARAYICISec->currentData().toString(), "test:0");
  EXPECT_TRUE(tara->CB_TARAYICISec->currentText().contains("test:0"));
  EXPECT_EQ(tara->PageControl1->count(), 1);
  EXPECT_EQ(tara->PageControl1->tabText(0), "Taranan Belge");

  // Nothing scanned: an empty name and a path are refused before anything else.
  host.clear();
  tara->btnkaydet->click();
  EXPECT_EQ(host.texts().value(0), QString::fromUtf8("Önce Form Adını Giriniz !"));

  // A fresh counter drawn twice: the third scan proposes 100003.
  EXPECT_EQ(SiradakiNo("TarananForm"), 1);
  EXPECT_EQ(SiradakiNo("TarananForm"), 2);
  ASSERT_TRUE(tarat()) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(tara->EFormAdi->text(), "Form100003");
  const QImage img = tara->Resim();
  ASSERT_FALSE(img.isNull());
  EXPECT_NEAR(img.width(), 315, 1);  // 80 x 100 mm at 100 dpi, all black: nothing to crop
  EXPECT_NEAR(img.height(), 394, 1);
  EXPECT_TRUE(jpgs().isEmpty());

  for (const char* bad : {"../x", "a/b", "..", "a\\b"}) {
    host.clear();
    tara->EFormAdi->setText(QString::fromLatin1(bad));
    tara->btnkaydet->click();
    ASSERT_EQ(host.texts().size(), 1) << bad;
    EXPECT_TRUE(host.texts()[0].startsWith(QString::fromUtf8("Dosya adı yalnızca bir ad olabilir"))) << bad;
  }
  EXPECT_TRUE(jpgs().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(home.file("BELGELER/FKART/x.jpg")));

  // Saving asks first; No writes nothing.
  tara->EFormAdi->setText("Form100003");
  host.clear();
  host.answer(mrNo);
  tara->btnkaydet->click();
  EXPECT_EQ(host.texts().value(0), QString::fromUtf8("Kaydetmek İstiyor musunuz ?"));
  EXPECT_TRUE(jpgs().isEmpty());
  // Enter in the name saves on Yes.
  host.answer(mrYes);
  tara->EFormAdi->setFocus();
  QTest::keyClick(tara->EFormAdi, Qt::Key_Return);
  const QString path = belge->HedefDizin + "Form100003.jpg";
  ASSERT_EQ(jpgs(), QStringList{"Form100003.jpg"}) << host.texts().join(" | ").toStdString();
  QImageReader r(path);
  EXPECT_EQ(r.format(), "jpeg");
  EXPECT_EQ(r.read().size(), img.size());
  EXPECT_EQ(logRows(QStringLiteral("[TABLE]='KART' AND KAYITNO='5' AND ISLEM='EKLE' AND DEGISIKLIK='BELGE -> ") +
                    path.left(91) + "'"),
            1);

  // The name exists: No keeps the saved document and writes no row.
  const QDateTime before = QFileInfo(path).lastModified();
  const qint64 size = QFileInfo(path).size();
  host.clear();
  host.answer(mrYes);
  host.answer(mrNo);
  tara->btnkaydet->click();
  EXPECT_EQ(host.texts().value(1), QString::fromUtf8("Form100003.jpg zaten var; değiştirilsin mi?"));
  EXPECT_EQ(QFileInfo(path).lastModified(), before);
  EXPECT_EQ(QFileInfo(path).size(), size);
  EXPECT_EQ(logRows("ISLEM='EKLE'"), 1);

  // Closed by its button, the form is freed.
  tara->btnKapat->click();
  QTRY_VERIFY(!tara);
}

// "Kapat" and Escape close the form (and free it); the documents window opens a new one.
TEST_F(StdBelgeTaraTest, KapatAndEscapeCloseTheForm) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "Kapat");
    if (!tara) {
      belge->BBTara->click();
      tara = belge->FStdBelgeTara;
    }
    ASSERT_TRUE(tara);
    tara->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tara));
    if (escape) {
      tara->EFormAdi->setFocus();
      QTest::keyClick(tara->EFormAdi, Qt::Key_Escape);
    } else {
      tara->btnKapat->setFocus();
      QTest::keyClick(tara->btnKapat, Qt::Key_Space);
    }
    ASSERT_TRUE(!tara || !tara->isVisible());
    flushDeletes();
    EXPECT_FALSE(tara);
  }
}

TEST_F(StdBelgeTaraTest, NoSourceIsRefusedAndTheLabelReloadsTheList) {
  ASSERT_TRUE(tara);
  tara->CB_TARAYICISec->clear();
  host.clear();
  tara->btntara->click();
  EXPECT_EQ(host.texts().value(0), QString::fromUtf8("Önce Tarayıcı veya KamerayıSeçiniz"));
  tara->BtnAyar->click();
  EXPECT_EQ(host.texts().value(1), QString::fromUtf8("Önce Tarayıcı veya KamerayıSeçiniz"));
  EXPECT_TRUE(tara->Resim().isNull());
  tara->Label7->click();
  EXPECT_EQ(tara->CB_TARAYICISec->count(), 2);
  EXPECT_EQ(tara->CB_TARAYICISec->currentIndex(), 0);
}

TEST_F(StdBelgeTaraTest, ASlowScanCancelledFromItsProgressLeavesNoImageNorFile) {
  ASSERT_TRUE(tara);
  // About four seconds to read.
  tara->SetAyarlar("test:0", {{"resolution", 300}, {"read-delay", true}, {"read-delay-duration", 200000}, {"read-limit", true},
                              {"read-limit-size", 2048}});
  QSignalSpy spy(tara.data(), &TFStdBelgeTara::TaramaBitti);
  tara->btntara->click();
  ASSERT_TRUE(tara->Ilerleme);
  QPointer<QProgressDialog> p = tara->Ilerleme;
  EXPECT_TRUE(tara->TaramaSuruyor());
  EXPECT_FALSE(tara->btntara->isEnabled());
  // The form stays responsive while the scan reads: the progress moves.
  QTRY_VERIFY_WITH_TIMEOUT(p && p->value() > 0, 30000);
  EXPECT_LT(p->value(), 100);
  QTest::keyClick(p, Qt::Key_Escape);
  ASSERT_TRUE(spy.wait(30000));
  EXPECT_FALSE(spy[0][0].toBool());
  EXPECT_FALSE(tara->TaramaSuruyor());
  EXPECT_TRUE(tara->btntara->isEnabled());
  EXPECT_TRUE(tara->Resim().isNull());
  EXPECT_TRUE(tara->EFormAdi->text().isEmpty());
  EXPECT_TRUE(jpgs().isEmpty());
  EXPECT_EQ(logRows("DEGISIKLIK LIKE 'BELGE -> %'"), 0);
}

TEST_F(StdBelgeTaraTest, TheSettingsDialogIsMadeFromTheOptionsAndWorkedByKeys) {
  ASSERT_TRUE(tara);
  host.answer([](QDialog* d) {
    auto* mode = d->findChild<QComboBox*>("mode");
    auto* res = d->findChild<QDoubleSpinBox*>("resolution");
    EXPECT_TRUE(mode && res);
    if (!mode || !res) return int(QDialog::Rejected);
    EXPECT_EQ(mode->currentText(), "Gray");
    QTest::keyClick(mode, Qt::Key_Down);
    res->selectAll();
    QTest::keyClicks(res, "75");
    QTest::keyClick(res, Qt::Key_Return);
    return int(QDialog::Accepted);
  });
  tara->BtnAyar->click();
  const QVariantMap a = tara->Ayarlar("test:0");
  EXPECT_EQ(a.value("mode").toString(), "Color");
  EXPECT_DOUBLE_EQ(a.value("resolution").toDouble(), 75);
  EXPECT_FALSE(a.contains("depth"));  // left at its default
  // Escape leaves the choices as they were.
  host.answer([](QDialog* d) {
    QTest::keyClick(d->findChild<QComboBox*>("mode"), Qt::Key_Up);
    QTest::keyClick(d, Qt::Key_Escape);
    return int(QDialog::Rejected);
  });
  tara->BtnAyar->click();
  EXPECT_EQ(tara->Ayarlar("test:0"), a);
  // A scan uses them over the 100 dpi default: colour at 75 dpi.
  ASSERT_TRUE(tarat());
  EXPECT_NEAR(tara->Resim().width(), 236, 1);
}

}  // namespace
