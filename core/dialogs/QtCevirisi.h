#pragma once
// Qt's own texts (the buttons of input boxes and file dialogs, their labels) in the
// program's language: the qtbase catalogue of that language, from Qt's translations
// folder (Debian package qt6-translations-l10n).
#include <QLocale>

// Loads the catalogue of language (by default the program's, which follows the system
// language) in place of one loaded before. True when a catalogue is in use afterwards;
// a language without one (English) leaves Qt's own texts.
bool QtCevirisiniYukle(const QLocale& language = QLocale());
