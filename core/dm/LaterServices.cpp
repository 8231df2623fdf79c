/*
 * Holds the shared set of hooks and checks that the linked libraries have filled it. Install
 * functions write into Later() and report through LaterKuruldu; LaterEksikleri then compares both
 * records with the table of owners. LaterDenetle ends the program on any gap, so it must run after
 * the install functions.
 */
#include "core/dm/LaterServices.h"

#include <QSet>
#include <QtGlobal>

// Made on the first call, so it exists even when asked for before this file's own statics would be
// ready.
LaterServices& Later() {
  static LaterServices s;
  return s;
}

namespace {

QSet<QString>& installed() {
  static QSet<QString> s;
  return s;
}

// Libraries that own hooks and therefore have an install function.
const QStringList& hookLibraries() {
  // A linked library not named here is not asked for its install call. "desk" owns no hook in the
  // table, so that call is all that is checked for it.
  static const QStringList l = {QStringLiteral("forms"), QStringLiteral("reports"), QStringLiteral("desk"),
                                QStringLiteral("services"), QStringLiteral("reporttool")};
  return l;
}

}  // namespace

// The member's name serves as both text and code, so a misspelt hook does not compile. The lambda
// captures nothing and so fits the plain function pointer isSet; the cast is needed because the
// hooks convert to bool only explicitly.
#define LATER_KANCA(member, library) \
  LaterKancasi { #member, library, [](const LaterServices& s) { return static_cast<bool>(s.member); } }

const QList<LaterKancasi>& LaterKancalari() {
  // The library is the one whose install function fills the hook; a hook whose service
  // is not built yet has none.
  static const QList<LaterKancasi> table = {
      LATER_KANCA(FR3RaporAl, "reports"),
      LATER_KANCA(FR3RaporAlDetay, "reports"),
      LATER_KANCA(FR3RaporYazdir, "reports"),
      LATER_KANCA(FR3RaporAlDonustur, "reports"),
      LATER_KANCA(RaporFtpGuncelle, "reports"),
      LATER_KANCA(MenuRaporuCalistir, "reports"),
      LATER_KANCA(MenuRaporuAc, "reports"),
      LATER_KANCA(FtpDosyaIndir, "services"),
      LATER_KANCA(YetkiEditoruAc, "forms"),
      LATER_KANCA(SemsiTarihSecici, "forms"),
      LATER_KANCA(YardimGoster, "forms"),
      LATER_KANCA(KodSecimFormu, "forms"),
      LATER_KANCA(RaporSecDBGoster, "reports"),
      LATER_KANCA(RaporSecGoster, "reports"),
      LATER_KANCA(RaporSecBirak, "reports"),
      LATER_KANCA(MetinRaporuGoster, "forms"),
      LATER_KANCA(DosCiktiYaziciSec, "forms"),
      LATER_KANCA(EkranIICiktisi, "reports"),
      LATER_KANCA(FRExport, "reports"),
      LATER_KANCA(FiltreEkSQL, "reports"),
      LATER_KANCA(FtpDosyaYukle, "services"),
      LATER_KANCA(FtpDizinIndir, "services"),
      LATER_KANCA(YeniRaporFormati, "reporttool"),
      LATER_KANCA(KavroStdReportsSet, "services"),
      LATER_KANCA(KavroStdReportsGet, "services"),
  };
  return table;
}

#undef LATER_KANCA

void LaterKuruldu(const QString& library) { installed().insert(library); }

bool LaterKurulduMu(const QString& library) { return installed().contains(library); }

QStringList LaterEksikleri(const QStringList& linkedLibraries) {
  return LaterEksikleri(linkedLibraries, LaterKancalari());
}

// Both passes report separately: with only "forms" linked, not installed and its six hooks empty,
// the list has seven entries.
QStringList LaterEksikleri(const QStringList& linkedLibraries, const QList<LaterKancasi>& table) {
  QStringList missing;
  for (const QString& lib : linkedLibraries) {
    if (!hookLibraries().contains(lib)) continue;
    if (!LaterKurulduMu(lib)) missing << QStringLiteral("%1: install function not called").arg(lib);
  }
  for (const LaterKancasi& k : table) {
    const QString lib = QString::fromLatin1(k.library);
    // Hooks of libraries that are not linked are passed over, so a program using only some of them
    // can still pass.
    if (lib.isEmpty() || !linkedLibraries.contains(lib)) continue;
    if (!k.isSet(Later())) missing << QStringLiteral("%1: hook %2 not set").arg(lib, QString::fromLatin1(k.name));
  }
  return missing;
}

void LaterDenetle(const QStringList& linkedLibraries) {
  const QStringList missing = LaterEksikleri(linkedLibraries);
  if (!missing.isEmpty()) qFatal("Later() hooks missing: %s", qPrintable(missing.join(QStringLiteral("; "))));
}
