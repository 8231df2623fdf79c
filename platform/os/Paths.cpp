#include "platform/os/Paths.h"

#include "platform/os/FileStamp.h"
#include "platform/os/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryFile>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

// The names of dir when they are kept for its stamp (nothing when dir has changed since, or
// was never listed while settled).
std::optional<QStringList> keptListing(const QString& dir, const FileStamp& stamp) {
  QMutexLocker lock(&g_listingsLock);
  const auto it = g_listings.constFind(dir);
  if (it != g_listings.constEnd() && it->stamp == stamp) return it->names;
  return std::nullopt;
}

QStringList listFolder(const QString& dir, const std::optional<FileStamp>& stamp) {
  const QStringList names =
      QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  if (stamp && stamp->Settled()) {
    QMutexLocker lock(&g_listingsLock);
    g_listings.insert(dir, Listing{*stamp, names});
  }
  return names;
}

QString matchIn(const QStringList& entries, const QString& name) {
  if (entries.contains(name)) return name;
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}

// Finds the entry of dir (a folder, stamp its stamp) whose name equals name ignoring case;
// exact match first. A kept listing answers without asking the file system again.
QString matchEntry(const QString& dir, const FileStamp& stamp, const QString& name) {
  if (const std::optional<QStringList> kept = keptListing(dir, stamp)) return matchIn(*kept, name);
  if (QFileInfo::exists(QDir(dir).filePath(name))) return name;
  return matchIn(listFolder(dir, stamp), name);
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
  // An absolute path that is there as written is the answer, asked once (the walk below
  // would find every part as written). A name in the home is looked up in its kept listing.
  if (absolute && !parts.isEmpty() && !parts.contains(QLatin1String(".")) && !parts.contains(QLatin1String(".."))) {
    const QString written = QDir::cleanPath(base + QLatin1Char('/') + parts.join(QLatin1Char('/')));
    if (QFileInfo::exists(written)) return written;
  }
  QString cur = base;
  std::optional<FileStamp> stamp = FileStamp::Of(cur);
  bool existing = stamp && stamp->folder;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    QString name = part;
    if (existing && part != QLatin1String(".") && part != QLatin1String("..")) {
      const QString m = matchEntry(cur, *stamp, part);
      if (m.isEmpty()) existing = false;
      else name = m;
    }
    cur = cur.endsWith(QLatin1Char('/')) ? cur + name : cur + QLatin1Char('/') + name;
    if (existing && i + 1 < parts.size()) {
      stamp = FileStamp::Of(cur);
      existing = stamp && stamp->folder;
    }
  }
  return QDir::cleanPath(cur);
}

QString localFolder(const QString& windowsPath) {
  return local(windowsPath) + QLatin1Char('/');
}

bool ensureFolder(const QString& path) { return SafeFile::makeFolder(path); }

bool isWritableFolder(const QString& path) {
  if (!QFileInfo(path).isDir()) return false;
  // A file without a name in the folder: written as any would be, yet the folder itself is
  // left unchanged (a changed folder is listed anew by every lookup of a name in it).
  const int fd = ::open(QFile::encodeName(path).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  // A file system without such files: a named one, made and removed.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  QTemporaryFile f(QDir(path).filePath(QStringLiteral(".write-test-XXXXXX")));
  return f.open();
}

}  // namespace Paths
