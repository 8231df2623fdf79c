#pragma once
// User rights. Per code (a user or a rights group) and form caption, the USERD row names
// the rights the code has; without a row the user level (KullaniciSeviyesi) decides. A
// right is a digit: "1" list/open, "2" add, "3" change, "4" delete, "5" choose, "6" copy,
// "7" print, "8" reports, "9" details, "10" view.
//
// The answers come from a cache for the whole run, keyed code + "-" + form (exact, case
// sensitive), filled lazily and emptied only by YetkiHafizaTemizle (login, rights editor).
// A digit answers only for itself: holding "10" does not grant "1".
#include <QString>
#include <QStringList>
#include <exception>

#include "platform/sql/SqlDialect.h"

class QWidget;

// The table of the rights rows (company database).
TableDef USERDTablosu();

// Whether code holds the right digit on form (loads the code's digits for the form once).
bool YetkiVar(const QString& code, const QString& form, const QString& digit);
bool ListeYetkisiVar(const QString& code, const QString& form);   // "1"
bool YenileYetkisiVar(const QString& code, const QString& form);  // "3"
bool SecYetkisiVar(const QString& code, const QString& form);     // "5"

// Reads the digits of code and form (its USERD rows, FormYetkiSatiri, else the user
// level) into the cache, replacing an entry. Asking for "1" also reads the form's menu entry form + " MENU"
// (without a row: "1".."9" for a level of 1 or more). A failing query leaves no entry
// (the question answers "no right" and the next one reads again) and is reported through
// YetkiOkunamadi.
void YetkiHaneleriYukle(const QString& code, const QString& form, const QString& digit);

// The caption of the form whose rights the rights editor edits; its openers set it.
extern QString YetkiFormBasligi;

// Empties the cache; true when it existed.
bool YetkiHafizaTemizle();

// The digits a user level gives without a USERD row: 1 or more "1"; 2 or more also
// "2","5".."9"; 3 or more also "3"; 4 or more also "4".
QStringList SeviyeYetkileri(int level);

// The form column of the rights statements, written with its blanks (" FORM ").
void YetkiFormEki(const QString& text);
QString YetkiFormEki();
// The statement that reads the flags of code and form, under every spelling of the form
// (YetkiFormKosulu).
QString YetkiSQL(const QString& code, const QString& form);

// The message of a refused form: the rights group (UserG of FSDM) + " Kodlu Grup veya
// Kullanıcının " + caption + " Formunu Açma Yetkisi Yok", or with turkishLetters false the
// same words without Turkish letters. With allowCustom, a non-empty OzelYetkinizYokMesaji
// replaces the whole text.
QString YetkiYokMesaji(const QString& caption, bool turkishLetters = true, bool allowCustom = true);

// The check every operation makes where it starts (a disabled button is no check: keys,
// menus and code reach the operation too). When rights checking is on (YetkiKontrolAktif)
// and the rights group lacks the digit on the caption (a form: its window title), or the
// right could not be read, shows the no-right message and ends the operation with EAbort.
void YetkiKontrol(const QString& caption, const QString& digit);
void YetkiKontrol(const QWidget* form, const QString& digit);

// A rights question that could not be answered: written to the error log and, with show,
// shown in an error box (no abort), whatever the "Error Handling" switches say.
void YetkiOkunamadi(const QString& code, const QString& form, const QString& error, bool show = true);
