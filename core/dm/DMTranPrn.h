#pragma once
// The data module's raw printer component "TranPrn1" (a child of FSDM): copies a spool
// file unchanged to a named printer. nullptr while no data module exists.
class TTranPrn;

TTranPrn* DMTranPrn1();
