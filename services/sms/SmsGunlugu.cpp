/*
 * Names the logs of the SMS sending and holds the current bulk log's name for the whole program.
 */
#include "services/sms/SmsGunlugu.h"

#include <cmath>

#include "platform/os/Paths.h"

QString SmsTopluGunlukAdi(const QDateTime& now) {
  // Noon on 31.12.1899 is 1.5, giving "SMS1500.Txt"; one step lasts 86.4 seconds, so close sends
  // can share a name.
  const double days = double(QDate(1899, 12, 30).daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
  return QStringLiteral("SMS") + QString::number(qint64(std::floor(days * 1000.0))) + QStringLiteral(".Txt");
}

QString SmsXmlGunlukAdi(const QDate& day) {
  return QStringLiteral("Sms_") + day.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(".log");
}

QString& SmsGecerliGunluk() {
  static QString name;
  return name;
}

QString SmsGunlukYolu(const QString& name) { return Paths::local(QStringLiteral("Actions/") + name); }
