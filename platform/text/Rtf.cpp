#include "platform/text/Rtf.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace {

struct Durum {
  bool bold = false, italic = false, underline = false;
  bool skip = false;
  int uc = 1;
};

bool ayniBicim(const Durum& a, const Durum& b) {
  return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline;
}

class Okuyucu {
 public:
  Okuyucu(const QByteArray& b, QTextDocument& d) : in_(b), cursor_(&d) {}

  void run() {
    cursor_.document()->clear();
    cursor_ = QTextCursor(cursor_.document());
    stack_.push_back(Durum());
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        flush();
        stack_.push_back(stack_.back());
        groupStart_ = true;
        continue;
      }
      if (c == '\\') {
        controlWord();
        continue;
      }
      groupStart_ = false;
      if (c == '}') {
        ++pos_;
        flush();
        // A surplus '}' leaves the bottom entry in place, because st() needs a non-empty stack.
        if (stack_.size() > 1) stack_.pop_back();
        continue;
      }
      ++pos_;
      // Raw line breaks in the source are not text. They are passed over before the skipping_
      // test, so they do not use up a fallback character.
      if (c == '\r' || c == '\n') continue;
      if (skipping_ > 0) {
        --skipping_;
        continue;
      }
      byteText(static_cast<unsigned char>(c));
    }
    flush();
    // The last paragraph mark stands for the document's own end.
    if (lastWasPar_) {
      // Three paragraphs written with three \par arrive as four blocks; removing the empty last
      // one gives three again. Text after the last \par clears lastWasPar_, and nothing is
      // removed.
      QTextCursor c(cursor_.document());
      c.movePosition(QTextCursor::End);
      if (c.block().text().isEmpty() && cursor_.document()->blockCount() > 1) c.deletePreviousChar();
    }
  }

 private:
  Durum& st() { return stack_.back(); }

  void byteText(unsigned char b) {
    if (st().skip) return;
    lastWasPar_ = false;
    if (b < 0x80) {
      text(QChar(b));
      return;
    }
    const char ch = char(b);
    QString s = decoder_.decode(QByteArrayView(&ch, 1));
    text(s.isEmpty() ? QString(QChar(0xFFFD)) : s);
  }

  void text(const QString& s) {
    if (st().skip) return;
    lastWasPar_ = false;
    // Text collects while the format stays equal, so a run goes into the document in one insert.
    // pendingFmt_ is the format at the run's first character, not the one current at flush time.
    if (!pending_.isEmpty() && !ayniBicim(pendingFmt_, st())) flush();
    if (pending_.isEmpty()) pendingFmt_ = st();
    pending_ += s;
  }

  void flush() {
    if (pending_.isEmpty()) return;
    QTextCharFormat f;
    f.setFontWeight(pendingFmt_.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(pendingFmt_.italic);
    f.setFontUnderline(pendingFmt_.underline);
    cursor_.insertText(pending_, f);
    pending_.clear();
  }

  void paragraph() {
    if (st().skip) return;
    // Waiting text belongs to the paragraph being closed, so it must go in before the new block.
    flush();
    cursor_.insertBlock();
    lastWasPar_ = true;
  }

  void controlWord() {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      const bool atGroupStart = groupStart_;
      groupStart_ = false;
      switch (c) {
        case '\'': {
          const QByteArray hex = in_.mid(pos_, 2);
          pos_ += 2;
          if (skipping_ > 0) {
            --skipping_;
            return;
          }
          bool ok = false;
          const int v = hex.toInt(&ok, 16);
          if (ok) byteText(static_cast<unsigned char>(v));
          return;
        }
        case '*':
          // Marks an optional destination; the whole group is dropped, nested groups included,
          // since they copy skip.
          if (atGroupStart) st().skip = true;
          return;
        case '~': symbol(QChar(0x00A0)); return;
        case '_': symbol(QChar(0x2011)); return;
        case '-': return;  // optional hyphen
        case '\r':
        case '\n': paragraph(); return;
        default: symbol(QChar::fromLatin1(c)); return;  // \\ \{ \}
      }
    }
    const qsizetype start = pos_;
    while (pos_ < in_.size() && isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
    const QByteArray word = in_.mid(start, pos_ - start);
    bool hasNum = false;
    int num = 0;
    const qsizetype ns = pos_;
    if (pos_ < in_.size() && (in_[pos_] == '-' || isdigit(static_cast<unsigned char>(in_[pos_])))) {
      ++pos_;
      while (pos_ < in_.size() && isdigit(static_cast<unsigned char>(in_[pos_]))) ++pos_;
      // A lone '-' or a number too large for int leaves hasNum false, and the word then counts as
      // having no number.
      num = in_.mid(ns, pos_ - ns).toInt(&hasNum);
    }
    // One space ends a control word and is not text; a second one would be.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    const bool atGroupStart = groupStart_;
    groupStart_ = false;
    word_(word, hasNum, num, atGroupStart);
  }

  void symbol(const QChar& ch) {
    if (skipping_ > 0) {
      --skipping_;
      return;
    }
    text(QString(ch));
  }

  void word_(const QByteArray& w, bool hasNum, int num, bool atGroupStart) {
    static const QByteArrayList skipped = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer",
                                           "headerl", "headerr", "headerf", "footerl", "footerr", "footerf",
                                           "object", "listtable", "listoverridetable", "revtbl", "rsidtbl",
                                           "generator", "xmlnstbl", "themedata", "colorschememapping",
                                           "latentstyles", "datastore", "fldinst", "filetbl", "nonshppict"};
    // These words name a destination only as the first thing in a group; elsewhere they fall
    // through and have no effect.
    if (atGroupStart && skipped.contains(w)) {
      st().skip = true;
      return;
    }
    // The jump also keeps braces inside the data from disturbing the group stack. A length past
    // the end simply ends the main loop.
    if (w == "bin") {
      // Binary data: its bytes are no text.
      if (hasNum && num > 0) pos_ += num;
      return;
    }
    // A code page the decoder does not know leaves the current one in use.
    if (w == "ansicpg" && hasNum) {
      QStringDecoder d(("windows-" + QByteArray::number(num)).constData());
      if (d.isValid()) decoder_ = std::move(d);
      return;
    }
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasNum || num != 0;
    if (w == "b") st().bold = on;
    else if (w == "i") st().italic = on;
    else if (w == "ul") st().underline = on;
    else if (w == "ulnone") st().underline = false;
    else if (w == "plain") {
      st().bold = st().italic = st().underline = false;
    } else if (w == "uc" && hasNum) st().uc = qMax(0, num);
    else if (w == "u" && hasNum) {
      if (skipping_ > 0) skipping_ = 0;
      const int v = num < 0 ? num + 65536 : num;
      text(QString(QChar(char16_t(v))));
      // No count is started in a skipped group, where it could run on and swallow body text after
      // the group.
      skipping_ = st().skip ? 0 : st().uc;
      return;
    } else if (w == "par") paragraph();
    else if (w == "line") symbol(QChar::LineSeparator);
    else if (w == "tab") symbol(QLatin1Char('\t'));
    else if (w == "emdash") symbol(QChar(0x2014));
    else if (w == "endash") symbol(QChar(0x2013));
    else if (w == "lquote") symbol(QChar(0x2018));
    else if (w == "rquote") symbol(QChar(0x2019));
    else if (w == "ldblquote") symbol(QChar(0x201C));
    else if (w == "rdblquote") symbol(QChar(0x201D));
    else if (w == "bullet") symbol(QChar(0x2022));
    else if (w == "emspace" || w == "enspace") symbol(QLatin1Char(' '));
  }

  const QByteArray& in_;
  qsizetype pos_ = 0;
  QTextCursor cursor_;
  std::vector<Durum> stack_;
  QString pending_;
  Durum pendingFmt_;
  QStringDecoder decoder_{"windows-1254"};
  int skipping_ = 0;  // fallback characters after a \uN still to drop
  bool groupStart_ = false;
  bool lastWasPar_ = false;
};

void karakterYaz(QByteArray& out, QChar ch, QStringEncoder& enc) {
  const char16_t u = ch.unicode();
  switch (u) {
    case '\\': out += "\\\\"; return;
    case '{': out += "\\{"; return;
    case '}': out += "\\}"; return;
    case '\t': out += "\\tab "; return;
    case 0x2028:
    case '\n':
    case '\r': out += "\\line "; return;
    default: break;
  }
  if (u >= 0x20 && u < 0x80) {
    out += char(u);
    return;
  }
  // Control characters not handled above are left out.
  if (u < 0x20) return;
  out += "\\u" + QByteArray::number(u > 32767 ? int(u) - 65536 : int(u));
  // The code-page byte follows for readers without \u; '?' where the page has none.
  const QByteArray b = QChar::isSurrogate(u) ? QByteArray() : enc.encode(QString(ch));
  if (enc.hasError() || b.size() != 1) {
    // The error state stays set until reset; without this, each later character would also get
    // '?'.
    enc.resetState();
    out += '?';
  } else {
    out += "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
  }
}

}  // namespace

namespace Rtf {

// Accepts a UTF-8 byte order mark and white space before the opening {\rtf.
bool isRtf(const QByteArray& bytes) {
  qsizetype i = 0;
  if (bytes.startsWith("\xEF\xBB\xBF")) i = 3;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t')) ++i;
  return bytes.mid(i, 5) == "{\\rtf";
}

// Replaces whatever doc held before.
void read(const QByteArray& bytes, QTextDocument& doc) {
  Okuyucu(bytes, doc).run();
}

QByteArray write(const QTextDocument& doc) {
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}\r\n"
                   "\\viewkind4\\uc1\\pard\\f0\\fs17 ";
  QStringEncoder enc("windows-1254");
  // The format last written. It carries across paragraphs, because \par does not reset it in the
  // reader.
  bool b = false, i = false, u = false;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block != doc.begin()) out += "\\par\r\n";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      // Any weight above normal is written as plain bold, so a demi-bold run reads back as bold.
      const bool fb = f.fontWeight() > QFont::Normal, fi = f.fontItalic(), fu = f.fontUnderline();
      if (fb != b) out += fb ? "\\b " : "\\b0 ";
      if (fi != i) out += fi ? "\\i " : "\\i0 ";
      if (fu != u) out += fu ? "\\ul " : "\\ulnone ";
      b = fb;
      i = fi;
      u = fu;
      for (QChar ch : frag.text()) karakterYaz(out, ch, enc);
    }
  }
  // Closes the last paragraph too; the reader takes the extra empty block away again, so even an
  // empty document keeps its one block.
  out += "\\par\r\n}\r\n";
  return out;
}

}  // namespace Rtf
