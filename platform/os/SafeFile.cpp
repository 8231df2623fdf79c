#include "platform/os/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstring>

namespace {

std::atomic<qint64> g_failAfter{-1};
std::atomic<int> g_failErr{ENOSPC};

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// write(2) until done; false with errno set.
bool writeAll(int fd, const char* p, qint64 n) {
  while (n > 0) {
    qint64 chunk = n;
    const qint64 allowed = g_failAfter.load();
    if (allowed >= 0) {
      if (allowed == 0) {
        errno = g_failErr.load();
        return false;
      }
      chunk = qMin(chunk, allowed);
    }
    const ssize_t w = ::write(fd, p, size_t(chunk));
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (allowed >= 0) g_failAfter = qMax<qint64>(0, g_failAfter.load() - w);
    p += w;
    n -= w;
  }
  return true;
}

bool fail(QString* reason, int err) {
  if (reason) *reason = SafeFile::reason(err);
  return false;
}

// A device such as /dev/full cannot be synced; that is no failure of the write.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

// A rename reaches the disk with its folder.
void syncFolderOf(const QString& path) {
  const int dir = ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

namespace SafeFile {

QString reason(int err) {
  switch (err) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return QStringLiteral("Disk dolu");
    case EACCES:
    case EPERM: return QStringLiteral("Erişim izni yok");
    case EROFS: return QStringLiteral("Salt okunur disk");
    case ENOENT: return QStringLiteral("Klasör yok");
    case EISDIR: return QStringLiteral("Bir klasör");
    case ENOTDIR: return QStringLiteral("Klasörün yerinde bir dosya var");
    case EIO: return QStringLiteral("Disk okuma/yazma hatası");
    default: return QString::fromLocal8Bit(std::strerror(err));
  }
}

QString message(const QString& path, const QString& why) {
  if (why == QLatin1String("Disk dolu")) return QStringLiteral("Disk dolu: %1 yazılamadı").arg(path);
  return QStringLiteral("%1 yazılamadı: %2").arg(path, why);
}

void failWritesAfter(qint64 bytes, int err) {
  g_failErr = err;
  g_failAfter = bytes < 0 ? -1 : bytes;
}

Read read(const QString& path, QByteArray& out, QString* why) {
  out.clear();
  const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Read::Missing;
    fail(why, errno);
    return Read::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    fail(why, err);
    return Read::Failed;
  }
  char buf[64 * 1024];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      const int err = errno;
      ::close(fd);
      out.clear();
      fail(why, err);
      return Read::Failed;
    }
    if (r == 0) break;
    out.append(buf, r);
  }
  ::close(fd);
  return Read::Ok;
}

bool replace(const QString& pathIn, const QByteArray& bytes, QString* why) {
  // A link is followed, so the file it names is replaced and the link stays.
  const QFileInfo info(pathIn);
  const QString path = info.isSymLink() ? info.symLinkTarget() : pathIn;
  const QFileInfo target(path);
  mode_t mode = 0600;
  struct stat st {};
  if (::stat(native(path).constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(why, EISDIR);
    mode = st.st_mode & 07777;
  }
  QByteArray temp = native(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(why, errno);
  auto abandon = [&](int err) {
    ::close(fd);
    ::unlink(temp.constData());
    return fail(why, err);
  };
  if (!writeAll(fd, bytes.constData(), bytes.size())) return abandon(errno);
  if (!synced(fd)) return abandon(errno);
  if (::fchmod(fd, mode) != 0) return abandon(errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.constData());
    return fail(why, err);
  }
  if (::rename(temp.constData(), native(path).constData()) != 0) {
    const int err = errno;
    ::unlink(temp.constData());
    return fail(why, err);
  }
  syncFolderOf(path);
  return true;
}

bool commit(const QString& temporaryIn, const QString& pathIn, QString* why, Durability durability) {
  const QByteArray temporary = native(temporaryIn);
  // A link is followed, so the file it names is replaced and the link stays.
  const QFileInfo info(pathIn);
  const QByteArray path = native(info.isSymLink() ? info.symLinkTarget() : pathIn);
  auto abandon = [&](int err) {
    ::unlink(temporary.constData());
    return fail(why, err);
  };
  struct stat st {};
  const bool replacing = ::stat(path.constData(), &st) == 0;
  if (replacing && S_ISDIR(st.st_mode)) return abandon(EISDIR);
  if (replacing || durability == Durability::Synced) {
    const int fd = ::open(temporary.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return abandon(errno);
    // The replaced file's rights stay with its name.
    if (replacing && ::fchmod(fd, st.st_mode & 07777) != 0) {
      const int err = errno;
      ::close(fd);
      return abandon(err);
    }
    if (durability == Durability::Synced && !synced(fd)) {
      const int err = errno;
      ::close(fd);
      return abandon(err);
    }
    ::close(fd);
  }
  if (::rename(temporary.constData(), path.constData()) != 0) return abandon(errno);
  if (durability == Durability::Synced) syncFolderOf(QFile::decodeName(path));
  return true;
}

bool append(const QString& path, const QByteArray& bytes, QString* why) {
  const QByteArray p = native(path);
  int fd = ::open(p.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(p.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 && ::fchmod(fd, 0600) != 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(p.constData());
      return fail(why, err);
    }
    if (fd < 0 && errno == EEXIST) fd = ::open(p.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) return fail(why, errno);
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!writeAll(fd, bytes.constData(), bytes.size()) || !synced(fd)) {
    const int err = errno;
    // What was written of this entry goes again, so the old end of the file stays whole.
    if (regular && ::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
    ::close(fd);
    return fail(why, err);
  }
  if (::close(fd) != 0) return fail(why, errno);
  return true;
}

bool makeFolder(const QString& pathIn, QString* why) {
  const QString path = QDir::cleanPath(QDir(pathIn).absolutePath());
  QStringList missing;
  QString cur = path;
  while (!QFileInfo(cur).exists()) {
    missing.prepend(cur);
    const QString up = QFileInfo(cur).absolutePath();
    if (up == cur) break;
    cur = up;
  }
  if (!QFileInfo(cur).isDir() && missing.isEmpty()) return fail(why, ENOTDIR);
  for (const QString& dir : missing) {
    const QByteArray d = native(dir);
    if (::mkdir(d.constData(), 0700) != 0) {
      if (errno == EEXIST && QFileInfo(dir).isDir()) continue;  // made meanwhile by another desk
      return fail(why, errno);
    }
    if (::chmod(d.constData(), 0700) != 0) return fail(why, errno);
  }
  return true;
}

}  // namespace SafeFile
