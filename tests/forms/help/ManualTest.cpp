// The manual: its table made on the first opening, a topic's text and pasted picture stored
// as the Windows readers of the table expect, and the picture changed only with the right.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/dialogs/FBekle.h"
#include "core/forms/FormML.h"
#include "forms/help/Manual.h"
#include "platform/ui/ActionGuard.h"
#include "tests/forms/StdDevFixture.h"

namespace {

// Fixture for the manual's form. Each form is made on the heap by goster(), and a test may close
// it, delete it or leave it open, since TearDown sweeps up what remains among the top-level
// widgets.
class Manual : public StdDevFixture {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<TFManual*>(w)) {
        // The close query is emptied before deletion is queued, so a form left in the middle of an
        // edit has no question to ask on its way out.
        m->ML->OnCloseQuery = nullptr;
        m->deleteLater();
      }
    // deleteLater only queues the deletion. Flushing here destroys the forms before the base
    // fixture is taken down.
    flushDeletes();
    StdDevFixture::TearDown();
  }
  // Waits until the window is active, because the tests go on to set focus and send keystrokes to
  // its controls.
  TFManual* goster() {
    auto* m = new TFManual;
    m->show();
    m->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m));
    return m;
  }
  // All fifteen pixels differ, so a flipped, mirrored or channel-swapped picture fails the
  // comparison: (0,0) is 0,0,200 and (4,2) is 160,160,80. The odd width also matters for BMP,
  // where a 24-bit row of 15 bytes is padded to 16.
  static QImage resim() {
    QImage img(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) img.setPixel(x, y, qRgb(40 * x, 80 * y, 200 - 30 * x));
    return img;
  }
  static QByteArray png(const QImage& img) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
  }
};

TEST_F(Manual, OpeningTheManualLeavesNoWaitBox) {
  TFManual* m = goster();
  flushDeletes();
  EXPECT_TRUE(FBekle.isNull() || !FBekle->isVisible());
  m->close();
}

TEST_F(Manual, ATopicWithTextAndAPastedPictureIsStoredAndReadBack) {
  // The count goes from 0 to 1 across goster(), which shows that opening the form creates the
  // table.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM sqlite_master WHERE name='MANUAL'"), 0);
  TFManual* m = goster();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM sqlite_master WHERE name='MANUAL'"), 1);
  EXPECT_EQ(m->BitBtn22->text(), QString::fromUtf8("Hafızadan Al"));
  Guarded([&] { m->NewRecClick(); });
  ASSERT_EQ(m->Sayfa(), 1);
  m->DBKONUNO->setFocus();
  QTest::keyClicks(m->DBKONUNO, "1.2");
  m->DBKONU->setFocus();
  QTest::keyClicks(m->DBKONU, "Giris");
  m->DBSAYFANO->setFocus();
  QTest::keyClicks(m->DBSAYFANO, "7");
  m->DBMemo1->setFocus();
  m->DBMemo1->insertPlainText(QString::fromUtf8("Kartı okutunuz."));
  // PNG bytes on the clipboard.
  const QImage asil = QImage::fromData(png(resim()), "PNG");
  ASSERT_FALSE(asil.isNull());
  QApplication::clipboard()->setImage(asil);
  // Emptied just before the paste, so the check below sees only messages raised by it.
  host.clear();
  m->BitBtn22->click();
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
  ASSERT_FALSE(m->DBImage1->pixmap().isNull());
  Guarded([&] { m->BtnKaydetClick(); });
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();

  const QByteArray stored = SqlValue(db(), "SELECT RESIM FROM MANUAL").toByteArray();
  // "BM" is the signature of a BMP file: although the picture came from PNG bytes, it must be
  // stored as a bitmap.
  EXPECT_TRUE(stored.startsWith("BM")) << stored.left(8).toHex().constData();
  EXPECT_EQ(SqlValue(db(), "SELECT KONU FROM MANUAL").toString(), "Giris");
  EXPECT_EQ(SqlValue(db(), "SELECT METIN FROM MANUAL").toString(), QString::fromUtf8("Kartı okutunuz."));
  EXPECT_EQ(SqlValue(db(), "SELECT SAYFANO FROM MANUAL").toInt(), 7);
  // The first form goes away completely, so the picture checked next can only have come from the
  // table.
  delete m;
  flushDeletes();

  // A fresh form shows the same picture.
  m = goster();
  ASSERT_EQ(m->tDBG->RecordCount(), 1);
  // Both sides are brought to RGB32, so the comparison is of colours and not of pixel formats.
  const QImage geri = m->DBImage1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(geri.size(), asil.size());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(geri.pixel(x, y), asil.convertToFormat(QImage::Format_RGB32).pixel(x, y)) << x << "," << y;
}

TEST_F(Manual, DelAndPasteChangeThePictureOnlyWithTheChangeRight) {
  TFManual* m = goster();
  // The row is inserted behind the dataset's back, so the dataset is closed around it and reads it
  // on Open. ResimGoster then puts the stored picture on the form.
  m->tDBG->Close();
  SqlExec(db(), "INSERT INTO MANUAL (KONUNO, KONU, RESIM) VALUES ('1', 'Bir', X'" +
                    QString::fromLatin1(TFManual::ResimBaytlari(resim()).toHex()) + "')");
  m->tDBG->Open();
  m->ResimGoster();
  ASSERT_FALSE(m->DBImage1->pixmap().isNull());
  m->PC->setCurrentWidget(m->TSR);
  m->PCManual->setCurrentIndex(1);
  m->DBImage1->setFocus();

  m->YetkiYenile = false;
  host.clear();
  QTest::keyClick(m->DBImage1, Qt::Key_Delete);
  EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok")) << host.texts().join(" | ").toStdString();
  // Still browsing: the refusal comes before the record is put into edit, so there is no
  // half-begun change to cancel.
  EXPECT_EQ(m->tDBG->state(), TDDSet::dsBrowse);
  QApplication::clipboard()->setImage(resim());
  host.clear();
  m->BitBtn22->click();
  EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok"));
  EXPECT_EQ(m->tDBG->state(), TDDSet::dsBrowse);

  m->YetkiYenile = true;
  host.clear();
  QTest::keyClick(m->DBImage1, Qt::Key_Delete);
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
  // With the right, Delete opens the edit and empties the picture, but the table changes only at
  // Post, which stores NULL.
  EXPECT_EQ(m->tDBG->state(), TDDSet::dsEdit);
  EXPECT_TRUE(m->DBImage1->pixmap().isNull());
  m->tDBG->Post();
  EXPECT_TRUE(SqlValue(db(), "SELECT RESIM FROM MANUAL").isNull());
}

// A page number typed as "abc" is told in Turkish with the field's caption; nothing saved.
TEST_F(Manual, ATypedValueTheFieldCannotTakeIsNamedWithItsCaption) {
  TFManual* m = goster();
  Guarded([&] { m->NewRecClick(); });
  ASSERT_EQ(m->Sayfa(), 1);
  m->DBKONUNO->setFocus();
  QTest::keyClicks(m->DBKONUNO, "1.3");
  host.clear();
  m->DBSAYFANO->setFocus();
  QTest::keyClicks(m->DBSAYFANO, "abc");
  // Moving the focus away ends the typing in the page field before the save is asked for.
  m->DBKONU->setFocus();
  Guarded([&] { m->BtnKaydetClick(); });
  const QString shown = host.texts().join(" | ");
  EXPECT_TRUE(shown.contains(QString::fromUtf8("'abc' değeri \"Sayfa\" alanına yazılamaz: bir sayı giriniz")))
      << shown.toStdString();
  EXPECT_FALSE(shown.contains("BCD")) << shown.toStdString();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM MANUAL WHERE SAYFANO IS NOT NULL"), 0);
  delete m;
}

}  // namespace
