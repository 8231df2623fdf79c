/*
 * Searches FSDM's direct children by object name on each call, caching nothing.
 */
#include "core/dm/DMTranPrn.h"

#include "core/dm/FSDM.h"
#include "platform/print/TranPrn.h"

TTranPrn* DMTranPrn1() { return FSDM ? FSDM->findChild<TTranPrn*>(QStringLiteral("TranPrn1"), Qt::FindDirectChildrenOnly) : nullptr; }
