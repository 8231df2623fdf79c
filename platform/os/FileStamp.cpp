#include "platform/os/FileStamp.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <sys/stat.h>

namespace {
constexpr time_t kSettledSeconds = 2;
std::atomic<int> g_ahead{0};

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
}  // namespace

std::optional<FileStamp> FileStamp::Of(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, S_ISREG(st.st_mode), S_ISDIR(st.st_mode)};
}

bool FileStamp::operator==(const FileStamp& o) const {
  return device == o.device && inode == o.inode && size == o.size && regular == o.regular &&
         sameTime(modified, o.modified) && sameTime(changed, o.changed);
}

bool FileStamp::Settled() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec + g_ahead.load() - std::max(modified.tv_sec, changed.tv_sec) > kSettledSeconds;
}

void FileStamp::PretendElapsed(int seconds) { g_ahead = seconds; }
