#pragma once
// The program folder ("home") and the mapping of the Windows-style relative paths the
// program uses ("Errors\ErrorLog.Txt", "Tnm\X.Tnm") onto it.
#include <QString>
#include <QStringList>

namespace Paths {

// Picks the home: "--home DIR" in args, else $GISEMO_HOME, else $XDG_DATA_HOME/norvane-gisemo
// (~/.local/share/norvane-gisemo when XDG_DATA_HOME is unset).
QString resolveHome(const QStringList& args);

void setHome(const QString& dir);
// The home as an absolute path without a trailing slash. Empty until setHome.
QString home();

// Maps backslashes to '/', and resolves every existing path component ignoring case, so
// "DB\Turkce.ini" finds "db/turkce.ini". Components that do not exist keep their spelling.
// A relative path is taken relative to the home.
QString local(const QString& windowsPath);

// As local(), with a trailing '/'; for folder names like "Errors\".
QString localFolder(const QString& windowsPath);

// Ensures a folder exists (creating parents, each its owner's alone). False when it cannot
// be made.
bool ensureFolder(const QString& path);

// True when a file can be created in the folder (tries a temporary file).
bool isWritableFolder(const QString& path);

}  // namespace Paths
