// The scrubber of a peer's secrets: every form in which a peer may echo what it was sent
// goes, the rest of the text stays as it came.
#include <gtest/gtest.h>

#include <QUrl>

#include "platform/net/Sirlar.h"

namespace {

// Mixes characters that the encodings treat differently: plus, ampersand, angle brackets, quotes,
// space, slash and a letter outside ASCII.
const QString kSifre = QString::fromUtf8("Gizli+Şifre&<1> \"x\"/");

// toHtmlEscaped() leaves the apostrophe alone, so it is replaced afterwards; done first, the
// ampersand of &apos; would itself be escaped.
QString xmlMetni(const QString& v) {
  QString e = v.toHtmlEscaped();
  return e.replace(QLatin1Char('\''), QLatin1String("&apos;"));
}

// Works on code points, so a character outside the basic plane gives one reference, not two. Ş
// (U+015E) becomes &#350;.
QString sayisalXml(const QString& v) {
  QString out;
  for (const char32_t c : v.toUcs4()) out += QStringLiteral("&#%1;").arg(uint(c));
  return out;
}

// Only the digits are made upper case, the x stays small: Ş becomes &#x15E;.
QString onaltilikXml(const QString& v) {
  QString out;
  for (const char32_t c : v.toUcs4()) out += QStringLiteral("&#x%1;").arg(QString::number(uint(c), 16).toUpper());
  return out;
}

QString json(const QString& v) {
  QString out;
  for (const QChar c : v) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('/')) out += QLatin1Char('\\') + QString(c);
    else if (c.unicode() > 0x7f) out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    else out += c;
  }
  return out;
}

}  // namespace

TEST(Sirlar, EveryEchoedFormOfTheSecretGoesAndTheRestStays) {
  // A space becomes %20 and a real plus %2B, so turning %20 into + below leaves the two distinct.
  const QString form = QString::fromLatin1(QUrl::toPercentEncoding(kSifre));
  QString plus = form;
  plus.replace(QStringLiteral("%20"), QStringLiteral("+"));
  const QString b64 = QString::fromLatin1(kSifre.toUtf8().toBase64());
  // The five bytes of "kasa:" shift the secret within base64's groups of three, so its letters
  // here differ from those in b64. The whole token must go, user name included.
  const QString basic = QString::fromLatin1(("kasa:" + kSifre.toUtf8()).toBase64());
  const QString url = QString::fromLatin1(("kasa:" + kSifre.toUtf8()).toBase64(QByteArray::Base64UrlEncoding));
  // Lowering the percent-encoded form also lowers the G of the secret, which is put back because
  // only the hex digits may vary in case.
  const struct {
    const char* name;
    QString echoed;
  } cases[] = {
      {"plain", kSifre},
      {"xml", xmlMetni(kSifre)},
      {"decimal references", sayisalXml(kSifre)},
      {"hex references", onaltilikXml(kSifre)},
      {"percent-encoded", form},
      {"percent-encoded, lower-case hex", form.toLower().replace(QStringLiteral("gizli"), QStringLiteral("Gizli"))},
      {"form body", plus},
      {"json", json(kSifre)},
      {"base64", b64},
      {"base64 without padding", QString(b64).remove(QLatin1Char('='))},
      {"basic authorisation", basic},
      {"base64 url alphabet", url},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = QString::fromUtf8("Kullanıcı kasa / şifre <") + c.echoed + QString::fromUtf8("> hatalı");
    // The first secret does not occur in the text and must neither change it nor stop the second
    // from being found.
    const QString out = Net::sirlariTemizle(text, {QStringLiteral("baska-sir"), kSifre});
    EXPECT_EQ(out, QString::fromUtf8("Kullanıcı kasa / şifre <*****> hatalı")) << c.echoed.toStdString();
  }
}

TEST(Sirlar, ShortEmptyAndAbsentSecretsLeaveTheTextAsItCame) {
  const QString text = QString::fromUtf8("<sonuc>pelin 01 hatalı</sonuc> a2FzYQ==");
  EXPECT_EQ(Net::sirlariTemizle(text, {}), text);
  // "p" and "01" do occur in the text, yet stay: removing secrets this short would spoil ordinary
  // words and numbers.
  EXPECT_EQ(Net::sirlariTemizle(text, {QString(), QStringLiteral("p"), QStringLiteral("01")}), text);
  EXPECT_EQ(Net::sirlariTemizle(text, {QStringLiteral("bulunmayan")}), text);
  // Case counts: another text of the same letters is no echo.
  EXPECT_EQ(Net::sirlariTemizle(QStringLiteral("PELIN pelin"), {QStringLiteral("Pelin")}), QStringLiteral("PELIN pelin"));
  // Each occurrence goes; a secret holding another goes whole.
  EXPECT_EQ(Net::sirlariTemizle(QStringLiteral("abc abcdef abc"), {QStringLiteral("abc"), QStringLiteral("abcdef")}),
            QStringLiteral("***** ***** *****"));
}
