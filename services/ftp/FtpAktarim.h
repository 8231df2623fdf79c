#pragma once
// The FTP transfer of report files as the program calls it: each routine asks its
// operation password (raising EError without it) and a confirmation, then runs the
// transfer in the window TFStdFtp. Entries are "folder\name" paths under the home,
// ";"-separated; the remote side is the program's base folder plus the same path.
#include <QString>

// Downloads the listed files (names holding "SIL_" are skipped); the window stays open.
// True when every file arrived or the user said no.
bool FtpDosyaIndir(const QString& list, const QString& defaultFolder = {});
// Uploads the listed files, keeping each earlier remote file as "SIL_<name>_<stamp>".
// True when every file went or the user said no.
bool FtpDosyaYukle(const QString& list, const QString& defaultFolder = {});
// Downloads a remote folder tree (below the base) into a folder under the home.
bool FtpDizinIndir(const QString& remoteFolder, const QString& localFolder);
