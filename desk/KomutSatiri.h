#pragma once
// The program's command line: its own options, and Qt's, which pass on to the application.
#include <QString>
#include <QStringList>

struct KomutSatiri {
  bool yardim = false;    // --help, -h: print the options and end
  bool demoHome = false;  // --make-demo-home
  QString home;           // --home DIR or --home=DIR; empty when not given
  QString hata;           // why the line is refused (an unknown option, a missing value)

  // args without the program name.
  static KomutSatiri Oku(const QStringList& args);
  static QString Yardim();
};
