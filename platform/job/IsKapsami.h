#pragma once
#include <QString>

#include "platform/job/TekIsKilidi.h"

// Holds the lock for a scope; raises EError(mesgulMetni) when another job has it.
class IsKapsami {
 public:
  IsKapsami(TekIsKilidi& kilit, const QString& mesgulMetni);
  ~IsKapsami();
  IsKapsami(IsKapsami&& o) noexcept : kilit_(o.kilit_) { o.kilit_ = nullptr; }
  IsKapsami(const IsKapsami&) = delete;
  IsKapsami& operator=(const IsKapsami&) = delete;
  IsKapsami& operator=(IsKapsami&&) = delete;

 private:
  TekIsKilidi* kilit_;
};
