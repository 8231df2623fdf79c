#pragma once
// Opening a file with the program the desktop associates with it (an exported list in
// the spreadsheet program). Every such opening goes through the installed opener, so a
// test records the files instead of starting programs.
#include <QString>
#include <QStringList>

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // false when no program could be asked to open the file.
  virtual bool open(const QString& path) = 0;

  static FileOpener& instance();
  // Installs an opener; nullptr restores the desktop's. The caller keeps ownership.
  static void install(FileOpener* opener);
};

// The desktop's association (xdg-open through QDesktopServices).
class DesktopFileOpener : public FileOpener {
 public:
  bool open(const QString& path) override;
};

// Records what would have been opened; installs itself while it lives.
class RecordingFileOpener : public FileOpener {
 public:
  RecordingFileOpener();
  ~RecordingFileOpener() override;
  bool open(const QString& path) override;
  const QStringList& opened() const { return opened_; }

 private:
  QStringList opened_;
  FileOpener* previous_;
};
