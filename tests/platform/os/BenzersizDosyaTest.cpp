// A caption or a record's value made one safe file or folder name: the one rule of every
// name made of data (exports, the documents folder, help files, report layouts).
#include "platform/os/BenzersizDosya.h"

#include <gtest/gtest.h>

TEST(BenzersizDosya, ANameMadeOfDataIsOneSafeName) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Kart/Hareket\\Liste 2020", "Kart_Hareket_Liste 2020"},
      {"../../etc/passwd", "____etc_passwd"},
      {"a..b", "a_b"},
      {"..", "_"},
      {".", "yedek"},
      {"Kasa: Günlük?", "Kasa_ Günlük_"},
      {"  Rapor.  ", "Rapor"},
      {"C:\\Windows\\x", "C__Windows_x"},
      {"satır\niki", "satır_iki"},
      {"İĞÜŞÖÇ ığüşöç.xlsx", "İĞÜŞÖÇ ığüşöç.xlsx"},
      {"", "yedek"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BenzersizDosya::Temizle(QString::fromUtf8(c.in), QStringLiteral("yedek")), QString::fromUtf8(c.out)) << c.in;
  EXPECT_EQ(BenzersizDosya::Temizle(QString(200, QLatin1Char('x')), QString()).size(), 120);
}
