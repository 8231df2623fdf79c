#include "core/textreport/TsrSablonu.h"

#include "core/textreport/ListeKolonlari.h"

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
  lines << ListeKolonSatirlari(columns, turkish);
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
