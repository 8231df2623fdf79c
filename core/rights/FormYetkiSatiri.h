#pragma once
// The form key of the rights rows and the reading of a code's row on one form.
//
// USERD.FORM holds a form's caption as it stands ("Kasa Hareketleri"); older programs
// wrote the caption's comparison key instead (TurkceSadelestir, upper case:
// "KASA HAREKETLERI"). Under the Turkish collation of the column the two differ wherever
// the caption has a Turkish letter or a dotted i, so every reader asks for both spellings,
// and rows found under both never give more than either of them does.
#include <QString>
#include <QStringList>
#include <optional>

// The key a form's rows are written with: the caption as it stands.
QString YetkiFormAnahtari(const QString& caption);
// The spellings rows of the caption are found under: the key first, then the older
// programs' comparison key when it is written otherwise. The menu entry of a form is the
// caption + " Menu" (or " MENU") passed in whole.
QStringList YetkiFormYazimlari(const QString& caption);
// The condition on the form column (YetkiFormEki, " FORM ") for the caption's spellings:
// " FORM  = 'x'" for one, " FORM  IN ('x','X')" for two; quotes inside the caption doubled.
QString YetkiFormKosulu(const QString& caption);
// The rights editor's list of a form: its rows and its menu's, under every spelling.
QString YetkiEditoruFiltresi(const QString& caption);

// The flag columns (LISTE ... GORUNTULE) that the code holds on the caption: set on every
// row of the code under the caption's spellings; nullopt when there is no row. A query
// that fails raises: a rights question that could not be asked never answers.
std::optional<QStringList> FormYetkiSatiri(const QString& code, const QString& caption);
