// The help files' rich text: what the Windows programs write reads as they show it, and
// what we write reads back the same.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/text/Rtf.h"

namespace {

QString oku(const QByteArray& rtf) {
  QTextDocument d;
  Rtf::read(rtf, d);
  return d.toPlainText();
}

}  // namespace

TEST(Rtf, WindowsHelpFilesReadAsTheyShow) {
  struct Durum {
    const char* rtf;
    const char* metin;
  } const durumlar[] = {
      // A rich edit's file: code page 1254, font and colour tables, a generator group.
      {"{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
       "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs17 Ka\\'fe\\'f0\\'fd\\par\r\nsat\\cf1 \\'dd\\'fe\\par\r\n}",
       "Kaşğı\nsatİş"},
      // No code page named: 1254.
      {"{\\rtf1\\ansi \\'fe\\'f0}", "şğ"},
      {"{\\rtf1\\ansi\\uc1 a\\u351?b\\u-3913?c}", "aşb\xef\x82\xb7" "c"},
      {"{\\rtf1\\uc2 \\u351\\'fe\\'fex}", "şx"},
      {"{\\rtf1\\uc0 \\u287 x}", "ğx"},
      {"{\\rtf1 a\\tab b\\line c\\par d}", "a\tb\nc\nd"},
      {"{\\rtf1 \\{\\}\\\\}", "{}\\"},
      // Pictures, info and unknown starred groups carry no text.
      {"{\\rtf1 a{\\info{\\title T}}{\\pict\\pngblip 89504e47}{\\*\\unknown zz}b}", "ab"},
      {"{\\rtf1\\ansi\\ansicpg1252 \\'e9}", "é"},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(oku(d.rtf), QString::fromUtf8(d.metin)) << d.rtf;
}

TEST(Rtf, BoldItalicAndUnderlineFollowTheirGroups) {
  QTextDocument d;
  Rtf::read("{\\rtf1 a{\\b b\\i c}\\ul d\\ulnone e\\b f\\b0 g}", d);
  ASSERT_EQ(d.toPlainText(), "abcdefg");
  auto bicim = [&d](int pos) {
    QTextCursor c(&d);
    c.setPosition(pos + 1);
    const QTextCharFormat f = c.charFormat();
    return QString("%1%2%3").arg(f.fontWeight() > QFont::Normal ? "b" : "-", f.fontItalic() ? "i" : "-",
                                 f.fontUnderline() ? "u" : "-");
  };
  const char* const beklenen[] = {"---", "b--", "bi-", "--u", "---", "b--", "---"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bicim(i), beklenen[i]) << i;
}

TEST(Rtf, WhatWeWriteReadsBackTheSame) {
  QTextDocument d;
  QTextCursor c(&d);
  c.insertText(QString::fromUtf8("Şube ğ İ ı {x} \\ \t€ 日本 "));
  QTextCharFormat b;
  b.setFontWeight(QFont::Bold);
  c.insertText("kalın", b);
  c.insertBlock();
  c.insertText(QString::fromUtf8("satır") + QChar::LineSeparator + "iki", QTextCharFormat());
  c.insertBlock();  // an empty last paragraph stays
  const QByteArray rtf = Rtf::write(d);
  EXPECT_TRUE(Rtf::isRtf(rtf));
  // Plain ASCII only: every other character as \uN with its code-page byte or '?'.
  for (char ch : rtf) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
  EXPECT_TRUE(rtf.contains("\\u350\\'de")) << rtf.constData();
  EXPECT_TRUE(rtf.contains("\\u26085?")) << rtf.constData();
  QTextDocument again;
  Rtf::read(rtf, again);
  EXPECT_EQ(again.toPlainText(), d.toPlainText());
  EXPECT_EQ(again.blockCount(), 3);
  EXPECT_EQ(Rtf::write(again), rtf);
}

TEST(Rtf, PlainTextIsNoRtf) {
  EXPECT_FALSE(Rtf::isRtf("Yardım metni"));
  EXPECT_TRUE(Rtf::isRtf("\r\n {\\rtf1 x}"));
  EXPECT_FALSE(Rtf::isRtf(""));
}
