#pragma once
// The record id of a standard list form, for routines that keep something per record.
class QWidget;

// The first field of the form's record dataset as an integer when that dataset is open
// (and holds a row), else column 0 of the focused row of its list view, 0 when no row is
// focused or form is no standard form.
int FormKayitIDGetir(QWidget* form);
