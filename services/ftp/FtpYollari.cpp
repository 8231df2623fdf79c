/*
 * Works on strings alone, with no disk or network access. A list setting is split into entries, an
 * entry into folder and file name, and a missing folder is filled from a default, always in
 * Windows style with a closing backslash. The remote side starts from a base chosen by program
 * code first and module number second. The path check accepts a relative path by running the name
 * check on each of its segments.
 */
#include "services/ftp/FtpYollari.h"

#include "core/dm/SDMState.h"

QStringList FtpListesiniAyir(const QString& list) {
  QStringList out;
  for (const QString& e : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!e.trimmed().isEmpty()) out << e.trimmed();
  return out;
}

FtpGirdiYolu FtpGirdiyiAyir(const QString& entry) {
  // lastIndexOf gives -1 for a missing separator, so qMax finds the last one of either kind:
  // "a\b/c.txt" cuts at 3 into "a\b\" and "c.txt".
  const int cut = qMax(entry.lastIndexOf(QLatin1Char('\\')), entry.lastIndexOf(QLatin1Char('/')));
  if (cut < 0) return {QString(), entry};
  QString folder = entry.left(cut + 1);
  folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return {folder, entry.mid(cut + 1)};
}

QString FtpGirdiKlasoru(const FtpGirdiYolu& e, const QString& defaultFolder) {
  QString folder = e.folder.isEmpty() ? defaultFolder : e.folder;
  folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('\\');
  return folder;
}

QString FtpUzakTaban(int modulKodu, const QString& programKodu) {
  if (programKodu == QLatin1String("TEKNIK")) return QStringLiteral("VoruzoRuziru/VoruzoRuziru/");
  switch (modulKodu) {
    case 1:
      return QStringLiteral("NorvaneV4/");
    case 4:
    case 8:
      return QStringLiteral("Pelora/Pelora/");
    case 16:
      return QStringLiteral("QUVELv4/QUVELv4/");
    case 128:
      return QStringLiteral("Personel/Personel/");
    default:
      return programKodu;
  }
}

// Module 0 matches no case of the switch, so this gives the "TEKNIK" base or ProgramKodu itself.
QString FtpUzakTaban() { return FtpUzakTaban(0, ProgramKodu); }

QString FtpYedekEki(const QDateTime& t) { return t.toString(QStringLiteral("_dd_MM_yyyy__hh_mm_ss")); }

bool FtpGuvenliAd(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  // The colon is refused because on Windows it can name a drive, as in "C:x".
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
    return false;
  for (const QChar c : name)
    if (c.unicode() < 0x20) return false;
  return true;
}

bool FtpGuvenliGoreliYol(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (p.startsWith(QLatin1Char('/')) || p.contains(QLatin1Char(':'))) return false;
  // Empty parts are skipped, so "a//b" passes just as "a/b" does.
  for (const QString& s : p.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (!FtpGuvenliAd(s)) return false;
  return true;
}
