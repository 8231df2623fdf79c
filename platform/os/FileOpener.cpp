#include "platform/os/FileOpener.h"

#include "platform/os/DesktopFileOpener.h"

namespace {
FileOpener* g_installed = nullptr;
}  // namespace

FileOpener& FileOpener::instance() {
  static DesktopFileOpener desktop;
  return g_installed ? *g_installed : desktop;
}

void FileOpener::install(FileOpener* opener) { g_installed = opener; }
