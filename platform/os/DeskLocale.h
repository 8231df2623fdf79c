#pragma once
// The formats of the desk: every number and date the program shows, prints or exports is
// written the Turkish way ("1.234,50", "10.01.2026"), whatever the machine's locale. Qt's
// own dialogs still speak the system's language; only formats come from here.
#include <QLocale>

const QLocale& DeskLocale();
