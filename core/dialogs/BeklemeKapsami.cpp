#include "core/dialogs/BeklemeKapsami.h"

namespace {
int g_kapsamlar = 0;  // wait scopes running
}  // namespace

BeklemeKapsami::BeklemeKapsami(const QString& text) : oncedenVardi_(FBekle || g_kapsamlar > 0) {
  ++g_kapsamlar;
  if (!text.isEmpty()) BekleGoster(text);
}

BeklemeKapsami::~BeklemeKapsami() {
  --g_kapsamlar;
  if (oncedenVardi_ || !FBekle) return;
  try {
    BekleKapat();
  } catch (...) {
    // the box is a courtesy; nothing may leave a destructor
  }
}
