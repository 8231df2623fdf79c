#include "platform/os/RecordingFileOpener.h"

RecordingFileOpener::RecordingFileOpener() : previous_(&FileOpener::instance()) { install(this); }

RecordingFileOpener::~RecordingFileOpener() { install(previous_); }

bool RecordingFileOpener::open(const QString& path) {
  opened_ << path;
  return true;
}

bool RecordingFileOpener::openUrl(const QUrl& url) {
  urls_ << QString::fromUtf8(url.toEncoded());
  return true;
}
