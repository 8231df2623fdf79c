#pragma once
// The action logs of the SMS sending, files of "Actions/" in the home.
#include <QDate>
#include <QDateTime>
#include <QString>

// The bulk-send log: "SMS" + the whole part of (now × 1000, now as a day count with
// fraction since 30.12.1899) + ".Txt".
QString SmsTopluGunlukAdi(const QDateTime& now);
// The XML post's log of that day: "Sms_" + "dd.mm.yy" + ".log".
QString SmsXmlGunlukAdi(const QDate& day);
// The name the last bulk send chose; single sends log into it for the rest of the run
// (empty before the first).
QString& SmsGecerliGunluk();
// The log's path under the home, for the editor.
QString SmsGunlukYolu(const QString& name);
