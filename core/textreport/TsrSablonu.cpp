#include "core/textreport/TsrSablonu.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/dm/SDMState.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"

QStringList TSRSablonSatirlari(const QList<TSRKolon>& columns, const QString& title) {
  const bool turkish = ProgramDili.isEmpty() || ProgramDili.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
  auto block = [](const QString& s) { return s.leftJustified(85, QLatin1Char(' '), true) + QLatin1Char(']'); };
  QStringList lines;
  lines << QString();
  const QStringList right = turkish ? QStringList{QStringLiteral("Tarih : [BUGUN   ]"), QStringLiteral("Saat  : [>BUSAAT ]"),
                                                  QStringLiteral("Yetki.: [PYETKILI]")}
                                    : QStringList{QStringLiteral("Date  : [BUGUN   ]"), QStringLiteral("Time  : [>BUSAAT ]"),
                                                  QStringLiteral("User  : [PYETKILI]")};
  lines << QLatin1Char(' ') + QString::fromLatin1(TSRFirmaMetni).leftJustified(86, QLatin1Char(' '), true) + right[0];
  lines << QLatin1Char(' ') + block(QStringLiteral("[UNVAN1")) + right[1];
  lines << QLatin1Char(' ') + block(QStringLiteral("[UNVAN2")) + right[2];
  lines << QLatin1Char(' ') + title;
  lines << QString();
  QString caption, dashes, fieldLine;
  for (const TSRKolon& c : columns) {
    QString text = c.FieldName;
    if (c.Numeric) text.prepend(turkish ? QLatin1Char('>') : QLatin1Char('|'));
    int w = std::max(c.Width / 8, static_cast<int>(text.size()) + 2);
    if (c.FieldName.compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0 || c.FieldName == QStringLiteral("TARİH"))
      w = std::max(w, 10);
    caption += QLatin1Char(' ') + c.Caption.leftJustified(w, QLatin1Char(' '), true);
    dashes += QLatin1Char(' ') + QString(w, QLatin1Char('-'));
    fieldLine += QStringLiteral(" [") + text.leftJustified(w - 2, QLatin1Char(' ')) + QLatin1Char(']');
  }
  lines << caption << dashes;
  lines << QLatin1Char('{') + fieldLine.mid(1).left(1000) + QLatin1Char('}');
  return lines;
}

void TSRSablonuYarat(const QList<TSRKolon>& columns, const QString& file, const QString& title) {
  const QString folder = TSRKlasoru();
  const QString path = Paths::local(QStringLiteral("TSR/") + file);
  if (QFileInfo::exists(path)) return;
  const QString target = QDir(folder).filePath(QFileInfo(path).fileName());
  QString reason;
  if (!SafeFile::replace(target, (TSRSablonSatirlari(columns, title).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(),
                         &reason))
    throw EError(SafeFile::message(target, reason));
}
