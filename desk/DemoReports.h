#pragma once
// The report side of the demo home: the desk's receipt and cash report designs in the
// home's "FR3" folder, its three daily text reports in "RPR" (SQLite) and "RprSS" (SQL
// Server), a few turnstile passes on the demo days, and the FTP update of report files switched off (a demo home has
// no report server).
#include <QString>

namespace DemoRaporlari {
// companyDb: the demo company database being built. False with *error.
// withCards: the home has the demo cards, which get their passes.
bool Kur(const QString& companyDb, QString* error, bool withCards = false);
// The designs it installs.
inline constexpr const char* Dekont = "GisemoDekont.fr3";
inline constexpr const char* KasaHesap = "KasaHesapGisemo.fr3";
// The daily text reports of the menu "Raporlar".
inline constexpr const char* GunlukRaporlar[] = {"GunlukGisemo.Rpr", "GunlukTahsilatlar.Rpr", "TumKartIslemleri.Rpr"};
}  // namespace DemoRaporlari
