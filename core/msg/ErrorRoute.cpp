#include "core/dm/DMServices.h"
#include "core/msg/ErrorRoute.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/config/Config.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/dm/LaterServices.h"
#include "platform/os/SafeFile.h"
#include "platform/os/Paths.h"

namespace {

std::function<QDateTime()> g_clock;

QDateTime now() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

const QString kSection = QStringLiteral("Error Handling");
const QString kLogName = QStringLiteral("ErrorLog.Txt");

// A log that cannot be written goes aside under the date, so the next error starts anew.
// A name already taken that day gets a number, or the broken log would stay in place.
void moveAside(const QString& file, const QString& date) {
  const QFileInfo fi(file);
  if (!fi.exists()) return;
  QDir dir = fi.absoluteDir();
  QString target = date + kLogName;
  for (int n = 2; QFileInfo::exists(dir.filePath(target)) && n < 1000; ++n)
    target = date + QStringLiteral("ErrorLog (%1).Txt").arg(n);
  dir.rename(fi.fileName(), target);
}

}  // namespace

void SetErrorLogClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }

QString HataLogDosyasi() { return Paths::local(QStringLiteral("Errors\\ErrorLog.Txt")); }

QString HataLogKodla(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c == u'\\') {
      const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
      const bool ambiguous = next == u'n' || next == u'r' || next == u'\\' || next == u'\n' || next == u'\r';
      out += ambiguous ? QStringLiteral("\\\\") : QStringLiteral("\\");
    } else {
      out += c;
    }
  }
  if (out.size() >= 2 && (out.front() == u'"' || out.front() == u'\'') && out.back() == out.front())
    out = u'"' + out + u'"';
  return out;
}

QString HataLogCoz(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == u'\\' && i + 1 < value.size()) {
      const QChar next = value.at(i + 1);
      if (next == u'n') { out += u'\n'; ++i; continue; }
      if (next == u'r') { out += u'\r'; ++i; continue; }
      if (next == u'\\') { out += u'\\'; ++i; continue; }
    }
    out += c;
  }
  return out;
}

namespace {

// What an entry needs of the log's end: the last section, the keys in it, the line ending
// and whether the last line is complete. Read backwards only as far as that section.
struct LogTail {
  QString section;
  QStringList keys;
  bool crlf = false;
  bool open = false;  // the file does not end with a line break
};

bool readTail(const QString& file, LogTail& tail) {
  QFile f(file);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  if (f.isSequential() || f.size() == 0) return true;
  const qint64 size = f.size();
  QByteArray buf;
  qint64 pos = size;
  qsizetype header = -1;
  while (pos > 0) {
    const qint64 n = qMin<qint64>(64 * 1024, pos);
    pos -= n;
    if (!f.seek(pos)) return false;
    const QByteArray chunk = f.read(n);
    if (chunk.size() != n) return false;
    buf.prepend(chunk);
    header = buf.lastIndexOf("\n[");
    if (header >= 0) {
      ++header;
      break;
    }
    if (pos == 0 && buf.startsWith('[')) header = 0;
  }
  tail.crlf = buf.contains("\r\n");
  tail.open = !buf.endsWith('\n');
  if (header < 0) return true;
  const QList<QByteArray> lines = buf.mid(header).split('\n');
  QString head = QString::fromUtf8(lines.first()).trimmed();
  const qsizetype close = head.lastIndexOf(u']');
  tail.section = (close > 0 ? head.mid(1, close - 1) : head.mid(1)).trimmed();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype eq = lines[i].indexOf('=');
    if (eq > 0) tail.keys << QString::fromUtf8(lines[i].left(eq)).trimmed();
  }
  return true;
}

void sayFailed(const QString& file, const QString& why) {
  const QString text = SafeFile::message(file, why);
  qWarning("%s", qUtf8Printable(text));
  try {
    DurumYaz(text, 0);
  } catch (...) {
  }
}

}  // namespace

void HataKaydet(const QString& text) {
  if (Paths::home().isEmpty()) return;
  QString date;
  QString file;
  try {
    const QDateTime t = now();
    date = t.date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString base = t.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ") +
                         (FSDM ? FSDM->User : QString());
    file = HataLogDosyasi();
    QString why;
    if (!SafeFile::makeFolder(QFileInfo(file).absolutePath(), &why)) {
      sayFailed(file, why);
      return;
    }
    // The log is only ever appended to: a write that fails costs this entry, never the
    // ones before it.
    LogTail tail;
    bool ok = readTail(file, tail);
    if (ok) {
      const QString eol = tail.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
      QString key = base;
      if (tail.section == date)
        for (int n = 2; tail.keys.contains(key, Qt::CaseInsensitive); ++n) key = base + QStringLiteral(" (%1)").arg(n);
      QString entry;
      if (tail.open) entry += eol;
      if (tail.section != date) entry += u'[' + date + u']' + eol;
      entry += key + u'=' + HataLogKodla(text) + eol;
      ok = SafeFile::append(file, entry.toUtf8(), &why);
      // A full disk leaves the log as it was; anything else moves it aside.
      if (!ok && why == QLatin1String("Disk dolu")) {
        sayFailed(file, why);
        return;
      }
    }
    if (!ok) {
      sayFailed(file, why.isEmpty() ? QStringLiteral("okunamadı") : why);
      moveAside(file, date);
    }
  } catch (...) {
    try {
      if (!file.isEmpty()) moveAside(file, date);
    } catch (...) {
    }
  }
}

void HataIsle(const QString& text) {
  if (ConfigOku(kSection, QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("1")) == QLatin1String("1"))
    HataKaydet(text);
  if (ConfigOku(kSection, QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("1")) == QLatin1String("1"))
    HataKutusuGoster(text);
}
