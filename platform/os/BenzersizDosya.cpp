#include "platform/os/BenzersizDosya.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace BenzersizDosya {

QString Temizle(const QString& name, const QString& fallback) {
  static const QString refused = QStringLiteral("/\\:*?\"<>|");
  QString out;
  for (QChar c : name) {
    if (c.category() == QChar::Other_Control || refused.contains(c)) out += QLatin1Char('_');
    else out += c;
  }
  // A run of dots is no part of a name: ".." never reaches a path as a way up.
  static const QRegularExpression dots(QStringLiteral("\\.{2,}"));
  out.replace(dots, QStringLiteral("_"));
  while (!out.isEmpty() && (out.front().isSpace() || out.front() == QLatin1Char('.'))) out.remove(0, 1);
  while (!out.isEmpty() && (out.back().isSpace() || out.back() == QLatin1Char('.'))) out.chop(1);
  if (out.size() > 120) out.truncate(120);
  return out.isEmpty() ? fallback : out;
}

QString Ad(const QString& folder, const QString& base, const QString& extension) {
  const QDir dir(folder);
  QString path = dir.filePath(base + QLatin1Char('.') + extension);
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(extension));
  return path;
}

QString Ayir(const QString& folder, const QString& base, const QString& extension) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const QString path = Ad(folder, base, extension);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    const int err = errno;
    if (err != EEXIST) {  // not a name clash: the folder refuses files, and says why
      throw EError(QString::fromUtf8("Dosya oluşturulamadı: %1 (%2). Klasörün var olduğunu ve yazılabildiğini denetleyiniz.")
                       .arg(QDir::toNativeSeparators(path), SafeFile::reason(err)));
    }
  }
  throw EError(QString::fromUtf8("Dosya oluşturulamadı: %1 (bu adla çok fazla dosya var).")
                   .arg(QDir::toNativeSeparators(Ad(folder, base, extension))));
}

}  // namespace BenzersizDosya
