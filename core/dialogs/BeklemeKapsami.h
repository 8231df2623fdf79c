#pragma once
#include <QString>

#include "core/dialogs/FBekle.h"

// The wait form for one piece of work: shown with the text (an empty text shows nothing),
// and closed when the scope ends, also on an error, unless it was up before the scope began
// (an outer piece of work shows it and closes it).
class BeklemeKapsami {
 public:
  explicit BeklemeKapsami(const QString& text = {});
  ~BeklemeKapsami();
  BeklemeKapsami(const BeklemeKapsami&) = delete;
  BeklemeKapsami& operator=(const BeklemeKapsami&) = delete;

 private:
  bool oncedenVardi_;
};
