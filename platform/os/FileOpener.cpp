#include "platform/os/FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
FileOpener* g_installed = nullptr;
}  // namespace

FileOpener& FileOpener::instance() {
  static DesktopFileOpener desktop;
  return g_installed ? *g_installed : desktop;
}

void FileOpener::install(FileOpener* opener) { g_installed = opener; }

bool DesktopFileOpener::open(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool DesktopFileOpener::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

RecordingFileOpener::RecordingFileOpener() : previous_(g_installed) { install(this); }

RecordingFileOpener::~RecordingFileOpener() { install(previous_); }

bool RecordingFileOpener::open(const QString& path) {
  opened_ << path;
  return true;
}

bool RecordingFileOpener::openUrl(const QUrl& url) {
  urls_ << QString::fromUtf8(url.toEncoded());
  return true;
}
