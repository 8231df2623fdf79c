#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/os/FileOpener.h"

// Records what would have been opened; installs itself while it lives.
class RecordingFileOpener : public FileOpener {
 public:
  RecordingFileOpener();
  ~RecordingFileOpener() override;
  bool open(const QString& path) override;
  bool openUrl(const QUrl& url) override;
  const QStringList& opened() const { return opened_; }
  // Addresses in their encoded form, in order.
  const QStringList& urls() const { return urls_; }

 private:
  QStringList opened_;
  QStringList urls_;
  FileOpener* previous_;
};
