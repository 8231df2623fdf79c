#pragma once
#include <QString>

#include "platform/job/TekIsKilidi.h"

// Holds the lock for a scope when it is free; otherwise false, with mesgulMetni in *hata
// (when given). For calls that report failure by their result rather than by raising.
class IsDenemesi {
 public:
  IsDenemesi(TekIsKilidi& kilit, QString* hata, const QString& mesgulMetni) : kilit_(kilit.al() ? &kilit : nullptr) {
    if (!kilit_ && hata) *hata = mesgulMetni;
  }
  ~IsDenemesi() {
    if (kilit_) kilit_->birak();
  }
  IsDenemesi(const IsDenemesi&) = delete;
  IsDenemesi& operator=(const IsDenemesi&) = delete;
  explicit operator bool() const { return kilit_ != nullptr; }

 private:
  TekIsKilidi* kilit_;
};
