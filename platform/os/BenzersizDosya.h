#pragma once
// Names for files an export writes: a caption made safe as a file name, and a name no file
// of the folder has yet, so an export never lands on an earlier one or on a file another
// program holds open.
#include <QString>

namespace BenzersizDosya {
// A caption or a record's value made safe as one file or folder name: path separators,
// characters other systems refuse in names, control characters and runs of dots become
// "_", leading or trailing blanks and dots go, at most 120 characters; empty gives the
// fallback. Every name made of data goes through here.
QString Temizle(const QString& name, const QString& fallback);
// folder + base + "." + extension, or with " (2)", " (3)" ... before the extension when
// that file exists.
QString Ad(const QString& folder, const QString& base, const QString& extension);
// As Ad, and the name reserved (made empty, never an existing file), so two exports at once
// never share it. Raises EError when no name can be made in the folder.
QString Ayir(const QString& folder, const QString& base, const QString& extension);
}  // namespace BenzersizDosya
