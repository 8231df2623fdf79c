#pragma once
// The branch table (SUBELER) the report container binds as "Subeler" and, in the report
// routines, as frDB6: a dataset owned by the data module, on the company database.
class TDDSet;

// open: opened when closed and the table exists. nullptr without a data module.
TDDSet* SubeTablosu(bool open);
