#pragma once
#include "platform/os/FileOpener.h"

// The desktop's association (xdg-open through QDesktopServices).
class DesktopFileOpener : public FileOpener {
 public:
  bool open(const QString& path) override;
  bool openUrl(const QUrl& url) override;
};
