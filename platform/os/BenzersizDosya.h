#pragma once
// Names for files an export writes: a caption made safe as a file name, and a name no file
// of the folder has yet, so an export never lands on an earlier one or on a file another
// program holds open.
#include <QString>

namespace BenzersizDosya {
// Path separators, characters other systems refuse in names, control characters and
// leading or trailing blanks and dots removed; empty gives the fallback.
QString Temizle(const QString& name, const QString& fallback);
// folder + base + "." + extension, or with " (2)", " (3)" ... before the extension when
// that file exists.
QString Ad(const QString& folder, const QString& base, const QString& extension);
// As Ad, and the name reserved (made empty, never an existing file), so two exports at once
// never share it. Raises EError when no name can be made in the folder.
QString Ayir(const QString& folder, const QString& base, const QString& extension);
}  // namespace BenzersizDosya
