#pragma once
// Opening a file with the program the desktop associates with it (an exported list in
// the spreadsheet program), and a web or mail address with the browser or mail program.
// Every such opening goes through the installed opener, so a test records the files and
// addresses instead of starting programs.
#include <QString>
#include <QStringList>
#include <QUrl>

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // false when no program could be asked to open the file.
  virtual bool open(const QString& path) = 0;
  // An address (http:, https:, mailto:) as the caller built and checked it; false when
  // nothing could be asked to open it. An opener that knows no addresses opens none.
  virtual bool openUrl(const QUrl& url) {
    (void)url;
    return false;
  }

  static FileOpener& instance();
  // Installs an opener; nullptr restores the desktop's. The caller keeps ownership.
  static void install(FileOpener* opener);
};

// What tests and benchmarks install; most of them reach it from here.
#include "platform/os/RecordingFileOpener.h"
