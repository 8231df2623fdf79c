// The desk's receipt through Qt's printing and CUPS: a private cupsd's PDF queue as the
// default printer receives the receipt of a load.
#include <gtest/gtest.h>

#include "tests/desk/DeskFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrivateCups.h"

namespace {

class DeskCups : public DeskFixture {
 protected:
  void BeforeStart() override { Setting("Gisemo", "Kart Ucreti", "5"); }
};

TEST_F(DeskCups, LoadReceiptReachesThePdfQueue) {
  PrivateCups cups;
  ASSERT_TRUE(cups.ok()) << cups.why().toStdString();
  ASSERT_TRUE(cups.setDefault(PrivateCups::pdfQueue()));
  printer.reset();  // the system's printers, here the private scheduler's
  ASSERT_TRUE(Start());
  Type(k->EKartNo, "556");
  Type(k->EAd, "Deniz");
  Type(k->ESoyad, "Su");
  k->CbKartTuru->setCurrentText(QString::fromUtf8("Ücretsiz"));
  Ok();
  Press(k->btnKaydet);
  ASSERT_FALSE(k->LRezKisiId->text().isEmpty()) << Shown().join("|").toStdString();
  Clear();
  Yes();
  Ok();
  Type(k->ETutar, "25", Qt::KeypadModifier);
  Press(k->btnParaYukle);
  EXPECT_EQ(Shown().value(1), QString::fromUtf8("Para Yükleme Tamamlandı!")) << Shown().join("|").toStdString();
  QString err;
  const QByteArray pdf = cups.take(PrivateCups::pdfQueue(), &err);
  ASSERT_TRUE(err.isEmpty()) << err.toStdString();
  ASSERT_TRUE(pdf.startsWith("%PDF")) << cups.log().toStdString();
  const QString text = pdftest::textOf(pdf);
  EXPECT_TRUE(text.contains("556")) << text.toStdString();
  EXPECT_TRUE(text.contains("25,00")) << text.toStdString();
  EXPECT_TRUE(text.contains("20,00")) << text.toStdString();
}

}  // namespace
