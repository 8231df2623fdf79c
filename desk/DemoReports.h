#pragma once
// The report side of the demo home: the desk's receipt and cash report designs in the
// home's "FR3" folder, and the FTP update of report files switched off (a demo home has
// no report server).
#include <QString>

namespace DemoRaporlari {
// companyDb: the demo company database being built. False with *error.
bool Kur(const QString& companyDb, QString* error);
// The designs it installs.
inline constexpr const char* Dekont = "GisemoDekont.fr3";
inline constexpr const char* KasaHesap = "KasaHesapGisemo.fr3";
}  // namespace DemoRaporlari
