#pragma once
// The language dictionary: translations of the Turkish user interface into the logged-in
// user's language (ProgramDili, switched on by CeviriAktif). The table LANGDICT of the setup
// database holds them; two in-memory dictionaries (words: captions and item lists; phrases:
// messages) keep what has been read, keyed by the folded Turkish text (TurkceSadelestir).
// A word or phrase that is looked up and missing is registered in the table with an empty
// translation, once, so the texts to translate grow while the system is used.
#include <QString>

class QObject;
class QWidget;

// The application name of word entries: empty in this program.
QString DictAppName();
// Opens the dictionary editor for the form (where the setup database can be used).
void ShowLangDict(QWidget* form);
// The form the editor was last opened for.
QWidget* LangDictForm();
// type 0: word, 1: phrase. AddWord inserts a missing entry; AddOrUpdateWord also replaces
// its translation. A failing statement raises and leaves the dictionaries as they were.
void AddWord(const QString& text, int type, const QString& translation);
void AddOrUpdateWord(const QString& text, int type, const QString& translation);
// Adds the column of the user's language when missing and loads its word dictionary.
// Nothing for Turkish (any case) or no language; a code that is not two or three letters
// raises.
void LoadDictionary();
// One phrase read from the dictionary table; the key itself when it has no translation.
QString LookupPhrase(const QString& key);
// One translation; the text itself while translation is off. A word without an entry gives
// the empty text (callers keep their text), a phrase without one the text itself. A failing
// query raises.
QString TranslateText(const QString& text, bool phrase);
// The key of a translated word (the first entered); the text itself when no entry carries it.
QString ReverseTranslate(const QString& text);
// Whether the text is already the translation of a word or phrase read or stored in this
// run (a form walk leaves such a text alone instead of looking it up as a Turkish key).
bool IsTranslation(const QString& text);
// Translates a live form (or any object tree) in place: captions, titles, tabs, item lists,
// actions and menus, edit buttons, view headers, grid columns and the window title; tool
// tips are hidden while translated. The Turkish texts are kept, so a form translated again
// (another show, another language) starts from them, and with translation off they return.
// A dictionary that cannot be read stops the walk and goes to the error log: the form is
// being shown and keeps its remaining Turkish texts.
void TranslateForm(QObject* form);
void TranslateForm(QWidget* form);
// Registers every text of the form's class (a fresh instance when the class is registered
// with the form openers, else the object itself) without translating. Needs a foreign
// language; shows the wait form and leaves it for the caller to close.
void CollectFormWords(QObject* form);
// Empties both dictionaries (a new login, a test).
void ClearDictionaries();
