/*
 * Reads the arguments in one pass from left to right and sorts them into the program's own
 * options, Qt's options, which are stepped over, and the rest, which are refused. The first
 * refusal fills hata and ends the pass with the fields set so far left in place, so hata has to be
 * checked before the other fields are used.
 */
#include "desk/KomutSatiri.h"

namespace {

// Qt's own options (taken by the application object), with whether they take a value.
struct QtOption {
  const char* name;
  bool value;
};
// An option that is not listed here is refused as unknown, even if Qt would accept it. A wrong
// value flag would make Oku skip a real argument or refuse the option's value.
const QtOption kQtOptions[] = {
    {"-platform", true},   {"-platformpluginpath", true}, {"-platformtheme", true}, {"-plugin", true},
    {"-qwindowgeometry", true}, {"-qwindowicon", true},   {"-qwindowtitle", true},  {"-reverse", false},
    {"-session", true},    {"-style", true},              {"-stylesheet", true},    {"-widgetcount", false},
    {"-display", true},    {"-geometry", true},           {"-nograb", false},       {"-dograb", false},
    {"-sync", false},
};

// Compares the part before the first "=", with one dash or two, so "-style=fusion" and "--style"
// both find "-style".
const QtOption* qtOption(const QString& arg) {
  const QString name = arg.section(QLatin1Char('='), 0, 0);
  for (const QtOption& o : kQtOptions)
    if (name == QLatin1String(o.name) || name == QLatin1Char('-') + QLatin1String(o.name)) return &o;
  return nullptr;
}

}  // namespace

KomutSatiri KomutSatiri::Oku(const QStringList& args) {
  KomutSatiri k;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      k.yardim = true;
    } else if (a == QLatin1String("--make-demo-home")) {
      k.demoHome = true;
    } else if (a == QLatin1String("--home")) {
      // The next argument is taken as the folder whatever it looks like; only a missing or empty
      // one is refused.
      if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
        k.hata = QStringLiteral("--home needs a folder");
        return k;
      }
      k.home = args[++i];
    } else if (a.startsWith(QLatin1String("--home="))) {
      // 7 is the length of "--home=".
      k.home = a.mid(7);
      if (k.home.isEmpty()) {
        k.hata = QStringLiteral("--home needs a folder");
        return k;
      }
    } else if (const QtOption* o = qtOption(a)) {
      // For "-style fusion" the value is the next argument and is skipped here; in "-style=fusion"
      // it is part of this one.
      if (o->value && !a.contains(QLatin1Char('='))) ++i;
    } else {
      k.hata = QStringLiteral("unknown option: ") + a;
      return k;
    }
  }
  return k;
}

QString KomutSatiri::Yardim() {
  return QStringLiteral(
      "Usage: gisemo [--home DIR] [--make-demo-home]\n"
      "\n"
      "  --home DIR, --home=DIR  the program folder (Database.ini, DB/, Errors/, ...);\n"
      "                          without it $GISEMO_HOME, else $XDG_DATA_HOME/norvane-gisemo\n"
      "                          (~/.local/share/norvane-gisemo)\n"
      "  --make-demo-home        puts the demo databases and a Database.ini into an empty\n"
      "                          program folder and ends; a folder holding a database is\n"
      "                          refused (exit code 3)\n"
      "  -h, --help              prints these options and ends\n"
      "\n"
      "Qt's own options (-platform, -style, ...) are passed on.\n");
}
