/*
 * Turns the fields of a mail into the finished bytes of an internet message. build checks the
 * addresses first, since they enter the header lines unescaped, then reads the attachment into
 * memory and writes headers, a blank line and the base64 body, as multipart/mixed when a file is
 * attached. Names and subject pass through encodeHeaderText, which keeps line breaks out of the
 * headers. splitAddresses applies the same address check to a typed list.
 */
#include "platform/mail/SmtpMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

namespace {

// Control characters count as not printable, so a text with a tab or line break takes the encoded
// path in the callers.
bool printableAscii(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  return true;
}

// Base64 with a CRLF after every 76 characters.
QByteArray base64Lines(const QByteArray& data) {
  const QByteArray b = data.toBase64();
  QByteArray out;
  // Two bytes for each full line and two for a last short one: 100 bytes of data give 136
  // characters, in lines of 76 and 60, so 140 bytes in all.
  out.reserve(b.size() + b.size() / 76 * 2 + 2);
  for (qsizetype i = 0; i < b.size(); i += 76) {
    out += b.mid(i, 76);
    out += "\r\n";
  }
  return out;
}

// RFC 2231: filename*=UTF-8''%XX for a name that is not plain ASCII.
QByteArray fileNameParameter(const QString& name) {
  if (printableAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\')))
    return "filename=\"" + name.toLatin1() + '"';
  // "ölçü.pdf" becomes %C3%B6l%C3%A7%C3%BC.pdf. A quote or backslash also comes this way, which
  // spares the quoted form any escaping.
  QByteArray out = "filename*=UTF-8''";
  for (const char ch : name.toUtf8()) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_')
      out += static_cast<char>(c);
    else
      out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
  }
  return out;
}

// Latin-1 loses nothing here: build has already refused addresses outside ASCII.
QByteArray addressList(const QStringList& addresses) { return addresses.join(QStringLiteral(", ")).toLatin1(); }

QByteArray textPartHeaders(bool html) {
  return QByteArray("Content-Type: ") + (html ? "text/html" : "text/plain") +
         "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n";
}

}  // namespace

bool SmtpMessage::addressValid(const QString& a) {
  if (a.isEmpty() || a.count(QLatin1Char('@')) != 1) return false;
  const qsizetype at = a.indexOf(QLatin1Char('@'));
  if (at == 0 || at == a.size() - 1) return false;
  for (const QChar c : a) {
    const char16_t u = c.unicode();
    if (u <= 0x20 || u == 0x7f || u > 0x7e) return false;  // blanks, line breaks, controls, non-ASCII
    // These characters have a meaning of their own in address headers. Without them an address can
    // stand between < and > or in a comma-separated list as it is.
    if (u == '<' || u == '>' || u == '"' || u == '\'' || u == ',' || u == ';' || u == '\\' || u == '(' || u == ')')
      return false;
  }
  return true;
}

bool SmtpMessage::splitAddresses(const QString& text, QStringList* out, QString* error) {
  QStringList result;
  for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,;]")))) {
    const QString a = part.trimmed();
    if (a.isEmpty()) continue;
    if (!addressValid(a)) {
      if (error) {
        QString shown = a;
        // The outer line breaks went with the trim; one inside is shown as a visible \r or \n.
        shown.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        *error = QStringLiteral("Geçersiz e-posta adresi: %1").arg(shown);
      }
      return false;
    }
    result << a;
  }
  if (out) *out = result;
  return true;
}

QByteArray SmtpMessage::encodeHeaderText(const QString& text) {
  if (printableAscii(text)) return text.toLatin1();
  // Encoded words of at most 45 bytes of UTF-8 each (60 characters of base64), cut only
  // between characters so every word decodes on its own.
  QByteArray out;
  QByteArray chunk;
  auto flush = [&] {
    if (chunk.isEmpty()) return;
    // A folded line: decoders drop the break and blank between neighbouring encoded words, so the
    // text joins up again.
    if (!out.isEmpty()) out += "\r\n ";
    out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is taken as one character; its halves converted separately would not give
    // valid UTF-8.
    qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QByteArray ch = text.mid(i, n).toUtf8();
    // Thirty "ş" are 60 bytes: 22 of them (44 bytes) fill the first word, since another would make
    // 46, and 8 go into the second.
    if (chunk.size() + ch.size() > 45) flush();
    chunk += ch;
    i += n - 1;
  }
  flush();
  return out;
}

bool SmtpMessage::build(QByteArray* out, QString* error, const QDateTime& date) const {
  auto fail = [&](const QString& e) {
    if (error) *error = e;
    return false;
  };
  // simplified() turns line breaks in the refused address into blanks, so the error text stays on
  // one line.
  if (!addressValid(fromAddress)) return fail(QStringLiteral("Geçersiz gönderen adresi: %1").arg(fromAddress.simplified()));
  for (const QString& a : to + cc)
    if (!addressValid(a)) return fail(QStringLiteral("Geçersiz e-posta adresi: %1").arg(a.simplified()));
  if (to.isEmpty() && cc.isEmpty()) return fail(QStringLiteral("Gönderilecek adres yok"));

  QByteArray file;
  QString fileName;
  if (!attachment.isEmpty()) {
    QFile f(attachment);
    if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("Ek dosya okunamadı: %1").arg(attachment));
    file = f.readAll();
    fileName = QFileInfo(attachment).fileName();
  }

  QByteArray m;
  m += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  m += "From: ";
  if (!fromName.isEmpty()) {
    // For a plain name this is the text unchanged, so the quoting below works on the name itself.
    // Backslashes are doubled before quotes are escaped; the other way round would double the
    // backslashes just added.
    const QByteArray name = encodeHeaderText(fromName);
    // A plain name with specials goes in quotes; an encoded one stands as it is.
    if (printableAscii(fromName))
      m += '"' + QByteArray(name).replace('\\', "\\\\").replace('"', "\\\"") + "\" ";
    else
      m += name + ' ';
  }
  m += '<' + fromAddress.toLatin1() + ">\r\n";
  if (!to.isEmpty()) m += "To: " + addressList(to) + "\r\n";
  if (!cc.isEmpty()) m += "Cc: " + addressList(cc) + "\r\n";
  m += "Subject: " + encodeHeaderText(subject) + "\r\n";
  // The address check allowed exactly one @, so section 1 is the whole domain.
  const QString domain = fromAddress.section(QLatin1Char('@'), 1);
  m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + domain.toLatin1() + ">\r\n";
  m += "MIME-Version: 1.0\r\n";

  // Text travels in its canonical form: CRLF between lines.
  QString canonical = this->body;
  // CRLF goes first: a lone CR replaced before it would turn each CRLF into two line breaks.
  // "a\r\nb\rc" becomes "a\nb\nc" and then has CRLF throughout.
  canonical.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  canonical.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  const QByteArray body = base64Lines(canonical.toUtf8());
  if (attachment.isEmpty()) {
    m += textPartHeaders(html) + "\r\n" + body;
  } else {
    // Base64 has no underscore, so no line of the encoded parts can look like the boundary. The
    // header quotes it because of the equals sign.
    const QByteArray boundary = "=_part_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "This is a multi-part message in MIME format.\r\n";
    m += "--" + boundary + "\r\n" + textPartHeaders(html) + "\r\n" + body;
    // Judged by the file name's extension alone; the content is not examined.
    const QString type = QMimeDatabase().mimeTypeForFile(attachment, QMimeDatabase::MatchExtension).name();
    m += "--" + boundary + "\r\n";
    m += "Content-Type: " + (type.isEmpty() ? QByteArray("application/octet-stream") : type.toLatin1()) + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; " + fileNameParameter(fileName) + "\r\n\r\n";
    m += base64Lines(file);
    // The two trailing dashes close the multipart; without them a reader would expect another
    // part.
    m += "--" + boundary + "--\r\n";
  }
  *out = m;
  return true;
}
