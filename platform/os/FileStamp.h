#pragma once
// Which file a path names and when it last changed: device, inode, size and both times.
// Something read from a file may be kept while its stamp stays the same, but only once the
// file has settled: its times have a coarse tick, so a write in the tick of the read would
// leave the stamp as it was. On a local file system with fine times that tick is a few ms;
// elsewhere (FAT, network) it may be seconds.
#include <QString>

#include <optional>
#include <sys/types.h>
#include <time.h>

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool regular = false;
  bool folder = false;
  bool fineTimes = false;  // the file system stamps changes with the local clock's fine times

  // Nothing when the path cannot be statted.
  static std::optional<FileStamp> Of(const QString& path);
  bool operator==(const FileStamp& o) const;
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
  // Unchanged for more than 100 ms on a file system with fine times, else for more than
  // two seconds.
  bool Settled() const;
  // For tests: the clock Settled reads runs this many seconds ahead (0: the real one), so a
  // file just written counts as settled without waiting for it.
  static void PretendElapsed(int seconds);
};
