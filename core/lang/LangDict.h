#pragma once
// The language dictionary: translations of the Turkish user interface into the logged-in
// user's language. Two in-memory dictionaries (words: captions and item lists; phrases:
// messages) keep what has been read, keyed by the folded Turkish text (TurkceSadelestir).
// The dictionary table LANGDICT is made with the setup database by the data-source dialog;
// until then every routine keeps to the in-memory dictionaries.
#include <QString>

class QWidget;

// The application name of word entries: empty in this program.
QString DictAppName();
// Opens the dictionary editor for the form (SQL Server mode only).
void ShowLangDict(QWidget* form);
// type 0: word, 1: phrase. AddWord inserts a missing entry; AddOrUpdateWord also replaces
// its translation.
void AddWord(const QString& text, int type, const QString& translation);
void AddOrUpdateWord(const QString& text, int type, const QString& translation);
// Loads the word dictionary of the user's language.
void LoadDictionary();
// One phrase read from the dictionary table; the key itself when it has no translation.
QString LookupPhrase(const QString& key);
// One translation; the text itself while translation is off. A word without an entry
// gives the empty text (and is registered), a phrase without one its folded key.
QString TranslateText(const QString& text, bool phrase);
// The key of a translated word; the text itself when no entry carries it.
QString ReverseTranslate(const QString& text);
// Translates a live form in place.
void TranslateForm(QWidget* form);
// Empties both dictionaries (a new login, a test).
void ClearDictionaries();
