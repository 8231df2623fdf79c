#pragma once
// The file lists and paths of the FTP transfer of report files: splitting a list, the
// remote base folder of the program, the names of kept copies and the check of names a
// server lists before they become local files.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/os/Clock.h"

// The entries of a ";"-separated list, each whole and all of them; empty ones dropped.
QStringList FtpListesiniAyir(const QString& list);

// One entry split into its folder part (Windows style, with its trailing "\", empty
// without one) and its file name.
struct FtpGirdiYolu {
  QString folder;
  QString name;
};
FtpGirdiYolu FtpGirdiyiAyir(const QString& entry);
// The folder of an entry: its own, else the default one, with a trailing "\" (an empty
// folder stays empty).
QString FtpGirdiKlasoru(const FtpGirdiYolu& e, const QString& defaultFolder);

// The remote base by module and program code ("NorvaneV4/", "Pelora/Pelora/", ...; any
// other module: the program code as it stands; "TEKNIK": "VoruzoRuziru/VoruzoRuziru/").
QString FtpUzakTaban(int modulKodu, const QString& programKodu);
// This program's base (module 0, ProgramKodu).
QString FtpUzakTaban();

// "_dd_mm_yyyy__hh_mm_ss" of the moment, the suffix of kept copies.
QString FtpYedekEki(const QDateTime& t = Clock::now());

// A name a server listed that may become a local file or folder: no "/", "\", no "." or
// "..", not absolute, no control character.
bool FtpGuvenliAd(const QString& name);
// A relative entry that stays below its base: no ".." or "." part, not absolute.
bool FtpGuvenliGoreliYol(const QString& path);
