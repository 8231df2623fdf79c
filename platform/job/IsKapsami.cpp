/*
 * Takes the lock or throws; a moved-from object, its pointer null, releases nothing.
 */
#include "platform/job/IsKapsami.h"

#include "platform/ui/Errors.h"

IsKapsami::IsKapsami(TekIsKilidi& kilit, const QString& mesgulMetni) : kilit_(&kilit) {
  if (!kilit.al()) {
    kilit_ = nullptr;
    throw EError(mesgulMetni);
  }
}

IsKapsami::~IsKapsami() {
  if (kilit_) kilit_->birak();
}
