#include <gtest/gtest.h>

#include "core/util/Scrambler.h"
#include "tests/support/TempHome.h"

namespace {

struct Vector {
  const char* plain;   // UTF-8
  const char* scrambled;
};

// Fixed vectors: these are stored in Database.ini and USER.SIFRESI, so any change to
// them breaks existing installations.
const Vector kVectors[] = {
    {"", ""},
    {"a", "080"},                  // 97 - 17
    {"abc", "082081080"},          // last character first
    {"AB", "049048"},
    {" ", "015"},                  // 32 - 17, leading zero
    {"1234", "035034033032"},
    {"~", "109"},
    {"Şifre", "084097085088333"},  // Ş = 350 needs three digits
    {"ığüşöçİ", "287214229334235270288"},
};

TEST(Scrambler, FixedVectors) {
  for (const auto& v : kVectors) {
    const QString plain = QString::fromUtf8(v.plain);
    EXPECT_EQ(MetinKaristir(plain), QString::fromLatin1(v.scrambled)) << v.plain;
    QString back;
    EXPECT_TRUE(MetinCoz(QString::fromLatin1(v.scrambled), back)) << v.scrambled;
    EXPECT_EQ(back, plain) << v.scrambled;
  }
}

TEST(Scrambler, RoundTripHoldsOnlyDigitsThreePerCharacter) {
  const char* cases[] = {"abc", "S", "GİZLİ ŞİFRE 2024!", "p@ss;word=x", "çok uzun bir parola metni ile deneme",
                         "{}[]|\\/\"'"};
  for (const char* c : cases) {
    const QString plain = QString::fromUtf8(c);
    QString s;
    ASSERT_TRUE(MetinKaristir(plain, s)) << c;
    EXPECT_EQ(s.size(), plain.size() * 3) << c;
    for (QChar ch : s) EXPECT_TRUE(ch.isDigit()) << c;
    EXPECT_EQ(MetinCoz(s), plain) << c;
  }
}

TEST(Scrambler, EveryCodeInRangeRoundTrips) {
  for (int code = ScramblerOffset + 10; code <= ScramblerOffset + 999; ++code) {
    const QString one{QChar(char16_t(code))};
    QString s, back;
    ASSERT_TRUE(MetinKaristir(one, s)) << code;
    ASSERT_TRUE(MetinCoz(s, back)) << code;
    EXPECT_EQ(back, one) << code;
  }
}

// A character that the layout cannot hold must not produce a text that unscrambles to
// something else: the password would be lost silently.
TEST(Scrambler, RefusesCharactersOutsideTheLayout) {
  const QString cases[] = {QStringLiteral("a\tb"), QString(QChar(char16_t(ScramblerOffset + 9))),
                           QString(QChar(char16_t(ScramblerOffset + 1000))), QStringLiteral("ok\u20AC"),
                           QString::fromUtf8("x\xF0\x9F\x98\x80")};
  for (const QString& c : cases) {
    QString s = QStringLiteral("stale");
    EXPECT_FALSE(MetinKaristirilabilir(c));
    EXPECT_FALSE(MetinKaristir(c, s)) << c.toStdString();
    EXPECT_TRUE(s.isEmpty());
  }
}

TEST(Scrambler, RejectsMalformedScrambledText) {
  const char* cases[] = {"08", "0808", "08a081", "abc", " 080", "005", "080-81", "080\n"};
  for (const char* c : cases) {
    QString r = QStringLiteral("stale");
    EXPECT_FALSE(MetinCoz(QString::fromLatin1(c), r)) << c;
    EXPECT_TRUE(r.isEmpty()) << c;
  }
}

}  // namespace
