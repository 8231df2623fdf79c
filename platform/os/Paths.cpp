#include "platform/os/Paths.h"

#include "platform/os/FileStamp.h"
#include "platform/os/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryFile>

namespace {
QString g_home;

// A folder's names, kept while the folder keeps its stamp: the same file names are looked
// up in the same folders over and over (an INI read by key).
struct Listing {
  FileStamp stamp;
  QStringList names;
};
QMutex g_listingsLock;
QHash<QString, Listing> g_listings;

QStringList listFolder(const QString& dir) {
  const std::optional<FileStamp> stamp = FileStamp::Of(dir);
  if (stamp) {
    QMutexLocker lock(&g_listingsLock);
    const auto it = g_listings.constFind(dir);
    if (it != g_listings.constEnd() && it->stamp == *stamp) return it->names;
  }
  const QStringList names =
      QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  if (stamp && stamp->Settled()) {
    QMutexLocker lock(&g_listingsLock);
    g_listings.insert(dir, Listing{*stamp, names});
  }
  return names;
}

// Finds the entry of dir whose name equals name ignoring case; exact match first.
QString matchEntry(const QString& dir, const QString& name) {
  QDir d(dir);
  if (QFileInfo::exists(d.filePath(name))) return name;
  const QStringList entries = listFolder(dir);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}
}  // namespace

namespace Paths {

QString resolveHome(const QStringList& args) {
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--home") && i + 1 < args.size()) return QDir(args[i + 1]).absolutePath();
    if (args[i].startsWith(QLatin1String("--home="))) return QDir(args[i].mid(7)).absolutePath();
  }
  const QString env = qEnvironmentVariable("GISEMO_HOME");
  if (!env.isEmpty()) return QDir(env).absolutePath();
  QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (xdg.isEmpty()) xdg = QDir::homePath() + QLatin1String("/.local/share");
  return QDir(xdg).absoluteFilePath(QStringLiteral("norvane-gisemo"));
}

void setHome(const QString& dir) {
  g_home = QDir::cleanPath(QDir(dir).absolutePath());
}

QString home() { return g_home; }

QString local(const QString& windowsPath) {
  QString p = windowsPath;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const bool absolute = p.startsWith(QLatin1Char('/'));
  QString base = absolute ? QStringLiteral("/") : g_home;
  const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString cur = base;
  bool existing = QFileInfo(cur).isDir();
  for (const QString& part : parts) {
    QString name = part;
    if (existing && part != QLatin1String(".") && part != QLatin1String("..")) {
      const QString m = matchEntry(cur, part);
      if (m.isEmpty()) existing = false;
      else name = m;
    }
    cur = cur.endsWith(QLatin1Char('/')) ? cur + name : cur + QLatin1Char('/') + name;
  }
  return QDir::cleanPath(cur);
}

QString localFolder(const QString& windowsPath) {
  return local(windowsPath) + QLatin1Char('/');
}

bool ensureFolder(const QString& path) { return SafeFile::makeFolder(path); }

bool isWritableFolder(const QString& path) {
  if (!QFileInfo(path).isDir()) return false;
  QTemporaryFile f(QDir(path).filePath(QStringLiteral(".write-test-XXXXXX")));
  return f.open();
}

}  // namespace Paths
