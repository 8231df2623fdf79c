#pragma once
// Names of the files an analysis writes: a caption made safe as a file name, and a name
// no file of the folder has yet, so an export never lands on a file another program
// holds open or on an earlier export.
#include <QString>

namespace AnalizDosyaAdi {
// Path separators, characters other systems refuse in names, control characters and
// leading or trailing blanks and dots removed; "Analiz" when nothing is left.
QString Temizle(const QString& name);
// folder + the cleaned base + "." + extension, or with " (2)", " (3)" ... before the
// extension when that file exists.
QString Benzersiz(const QString& folder, const QString& base, const QString& extension);
// As Benzersiz, and the name reserved (made empty, never an existing file), so two exports
// at once never share it. Raises EError when no name can be made in the folder.
QString BenzersizAyir(const QString& folder, const QString& base, const QString& extension);
}  // namespace AnalizDosyaAdi
