#pragma once
// Output kind "Ekran II" of the text layouts: the layout as a band report preview. The
// design it builds is kept in the FastReport folder for the report's twin design.
#include <QString>

class TDDSet;

// The layout (a name in "Tsr") over d1; the built design is saved as "FR3/" + the name up
// to ".RPR" (a list layout: its base name) + ".FR3" when there is none yet.
void EkranIICiktisi(const QString& layout, TDDSet* d1);
// That design's file name ("GunlukTahsilatlar.Rpr" -> "GunlukTahsilatlar.FR3").
QString EkranIITasarimAdi(const QString& layout);
