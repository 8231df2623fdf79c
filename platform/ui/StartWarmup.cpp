#include "platform/ui/StartWarmup.h"

#include <fontconfig/fontconfig.h>
#include <unicode/ucol.h>

#include <system_error>

void StartWarmup::Run() {
  // Opening the collator loads the root and Turkish rules into ICU's shared cache; the
  // connections' own collators are then made from it.
  UErrorCode status = U_ZERO_ERROR;
  if (UCollator* c = ucol_open("tr", &status)) ucol_close(c);
  // Makes fontconfig's current configuration (Qt's font database asks for the same one).
  FcInit();
}

StartWarmup::StartWarmup() {
  try {
    thread_ = std::thread(&StartWarmup::Run);
  } catch (const std::system_error&) {
    // No thread to be had: the main thread pays it when it gets there, as before.
  }
}

void StartWarmup::wait() {
  if (thread_.joinable()) thread_.join();
}

StartWarmup::~StartWarmup() { wait(); }
