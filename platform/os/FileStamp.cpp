#include "platform/os/FileStamp.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <linux/magic.h>
#include <atomic>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {
constexpr time_t kSettledSeconds = 2;
// Local file systems stamp a change with the kernel's clock (a tick of a few ms, never
// more than 10 ms): a time this much older than now cannot be given again to a later change.
constexpr long kFineSettledNs = 100L * 1000 * 1000;
std::atomic<int> g_ahead{0};

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether the file system holding a file keeps fine change times of the local clock; others
// (FAT's two seconds, a server's clock over the network) wait for the long rule.
bool fineTimesOn(dev_t device, const QByteArray& path) {
  static QMutex lock;
  static QHash<dev_t, bool> known;
  {
    QMutexLocker l(&lock);
    const auto it = known.constFind(device);
    if (it != known.constEnd()) return *it;
  }
  struct statfs fs {};
  if (::statfs(path.constData(), &fs) != 0) return false;
  bool fine = false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 share it
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC: fine = true; break;
    default: break;
  }
  QMutexLocker l(&lock);
  known.insert(device, fine);
  return fine;
}
}  // namespace

std::optional<FileStamp> FileStamp::Of(const QString& path) {
  struct stat st {};
  const QByteArray name = QFile::encodeName(path);
  if (::stat(name.constData(), &st) != 0) return std::nullopt;
  FileStamp s{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, S_ISREG(st.st_mode), S_ISDIR(st.st_mode)};
  s.fineTimes = fineTimesOn(st.st_dev, name);
  return s;
}

bool FileStamp::operator==(const FileStamp& o) const {
  return device == o.device && inode == o.inode && size == o.size && regular == o.regular &&
         sameTime(modified, o.modified) && sameTime(changed, o.changed);
}

bool FileStamp::Settled() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (fineTimes) {
    // The change time: a program can set the modification time back, never this one.
    const qint64 age = (qint64(now.tv_sec) + g_ahead.load() - changed.tv_sec) * 1000000000LL + (now.tv_nsec - changed.tv_nsec);
    if (age > kFineSettledNs) return true;
  }
  return now.tv_sec + g_ahead.load() - std::max(modified.tv_sec, changed.tv_sec) > kSettledSeconds;
}

void FileStamp::PretendElapsed(int seconds) { g_ahead = seconds; }
