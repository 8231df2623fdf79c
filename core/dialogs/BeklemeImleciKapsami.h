#pragma once
#include "core/dialogs/FBekle.h"

// The wait cursor for one piece of work: set when the scope begins, the arrow again when
// it ends, also on an error.
class BeklemeImleciKapsami {
 public:
  BeklemeImleciKapsami() { BekleImleci(); }
  ~BeklemeImleciKapsami() { BeklemeBitir(); }
  BeklemeImleciKapsami(const BeklemeImleciKapsami&) = delete;
  BeklemeImleciKapsami& operator=(const BeklemeImleciKapsami&) = delete;
};
