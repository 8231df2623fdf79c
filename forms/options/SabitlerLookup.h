#pragma once
// The option-list lookup boxes of a form: every lookup box whose list is the data
// module's TSABITLER shows only the options of its own section, entered or opened, and
// F3 opens the option form TFSabitler on that section for choosing or adding.
#include <QString>

class QKeyEvent;
class QWidget;
class TDBLookupComboBox;

// Hooks the form's option boxes; opens TSABITLER when a box was hooked and it is closed.
// The number of boxes hooked.
int HookSabitlerLookups(QWidget* form);

// The box's section (upper-case dataset name + "." + field) and the filter of its options.
QString SabitlerSection(const TDBLookupComboBox* box);
QString SabitlerSectionFilter(const TDBLookupComboBox* box);
// Narrows TSABITLER to the box's options (its local filter; the server's stays whole).
void SabitlerInitPopup(TDBLookupComboBox* box);
// F3: choose an option in TFSabitler into the box. True when the key was used.
bool SabitlerKeyDown(TDBLookupComboBox* box, QKeyEvent* e);
