#pragma once
// Credentials as settings of older programs and of this one hold them, and the value the
// peer must receive for each: clear texts (digits too) go out as they stand, the older
// program's scrambled form is read, this program's own form reads back as written.
#include <QList>
#include <QString>

#include "core/util/Scrambler.h"

struct KimlikDegeri {
  QString stored;
  QString sent;
};

inline QList<KimlikDegeri> KimlikDegerleri() {
  return {
      {QStringLiteral("Eski-Parola7"), QStringLiteral("Eski-Parola7")},
      {QStringLiteral("482913"), QStringLiteral("482913")},
      {QStringLiteral("100200300"), QStringLiteral("100200300")},
      {QStringLiteral("100100"), QStringLiteral("100100")},  // its groups are letters, too short for a password
      {MetinKaristir(QStringLiteral("Eski-Kar7")), QStringLiteral("Eski-Kar7")},
      {MetinKaristir(QStringLiteral("4829")), QStringLiteral("4829")},  // a numeric password, scrambled
      {QStringLiteral("~") + MetinKaristir(QStringLiteral("30")), QStringLiteral("30")},  // this program's form
  };
}
