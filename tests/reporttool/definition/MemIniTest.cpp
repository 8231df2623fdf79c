// The grid designs kept as INI text are read by the program's one INI reader: what holds
// for the INI files holds for them (Turkish names in any case, a text another program
// wrote in the code page), and values stay as written.
#include "reporttool/definition/MemIni.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

TEST(MemIni, ADesignTextIsReadAsTheIniFilesAre) {
  // Names compare as Windows compares them, Turkish dotless i included.
  MemIni ini;
  ini.SetText(QString::fromUtf8("\xEF\xBB\xBF[Kapı Alanı]\r\nKapı Portu=5\r\nCaption= 'Ad' \r\n").toUtf8());
  EXPECT_EQ(ini.ReadString(QStringLiteral("KAPI ALANI"), QStringLiteral("KAPI PORTU")), "5");
  EXPECT_EQ(ini.ReadString(QStringLiteral("kapı alanı"), QStringLiteral("caption")), " 'Ad' ") << "values as written";

  // A design written in the code page by another program keeps its letters.
  QStringEncoder cp1254("windows-1254");
  ini.SetText(cp1254.encode(QString::fromUtf8("[ADI]\r\nCaption=Adı Soyadı\r\nTag=1\r\n")));
  EXPECT_EQ(ini.ReadString(QStringLiteral("ADI"), QStringLiteral("Caption")), QString::fromUtf8("Adı Soyadı"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("ADI"), QStringLiteral("Tag"), 0), 1);

  // A section given twice is one, the later value winning; the text written is UTF-8 with
  // a byte-order mark, CRLF and an empty line after each section.
  ini.SetText("[A]\nX=1\nY=2\n[B]\nZ=3\n[a]\nX=9\n");
  EXPECT_EQ(ini.Sections(), QStringList({"A", "B"}));
  EXPECT_EQ(ini.ReadString("A", "X"), "9");
  ini.WriteString("B", "Ç", "ş");
  EXPECT_EQ(ini.Text(), QByteArray("\xEF\xBB\xBF[A]\r\nX=9\r\nY=2\r\n\r\n[B]\r\nZ=3\r\n") + QString::fromUtf8("Ç=ş").toUtf8() +
                            QByteArray("\r\n\r\n"));
}
