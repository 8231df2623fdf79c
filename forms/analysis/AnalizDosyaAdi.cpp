#include "forms/analysis/AnalizDosyaAdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ui/Errors.h"

namespace AnalizDosyaAdi {

QString Temizle(const QString& name) {
  static const QString refused = QStringLiteral("/\\:*?\"<>|");
  QString out;
  for (QChar c : name) {
    if (c.category() == QChar::Other_Control || refused.contains(c)) out += QLatin1Char('_');
    else out += c;
  }
  while (!out.isEmpty() && (out.front().isSpace() || out.front() == QLatin1Char('.'))) out.remove(0, 1);
  while (!out.isEmpty() && (out.back().isSpace() || out.back() == QLatin1Char('.'))) out.chop(1);
  if (out.size() > 120) out.truncate(120);
  return out.isEmpty() ? QStringLiteral("Analiz") : out;
}

QString Benzersiz(const QString& folder, const QString& base, const QString& extension) {
  const QDir dir(folder);
  const QString clean = Temizle(base);
  QString path = dir.filePath(clean + QLatin1Char('.') + extension);
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(clean).arg(n).arg(extension));
  return path;
}

QString BenzersizAyir(const QString& folder, const QString& base, const QString& extension) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const QString path = Benzersiz(folder, base, extension);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
    if (!QFileInfo::exists(path)) break;  // not a name clash: the folder refuses files
  }
  throw EError(QString::fromUtf8("Dosya oluşturulamadı: ") + QDir::toNativeSeparators(QDir(folder).filePath(base)));
}

}  // namespace AnalizDosyaAdi
