#pragma once
// The texts the SMS transports send: the message and credit templates with their
// placeholders, the default gateway's XML bodies and the form post's body. Every value is
// escaped for where it goes, so a message holding "&", "<" or a placeholder's name stays
// as typed and adds nothing to the request.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using SmsDegerleri = QList<QPair<QString, QString>>;

// The placeholders of the templates.
inline constexpr const char* SmsKullaniciYeri = "[UNAME]";
inline constexpr const char* SmsSifreYeri = "[PWD]";
inline constexpr const char* SmsKonuYeri = "[KONU]";
inline constexpr const char* SmsMesajYeri = "[MESAJ]";
inline constexpr const char* SmsNumaraYeri = "[TELNO]";

// What the logs show in place of the password.
inline constexpr const char* SmsSifreMaskesi = "*****";

// The template with each placeholder (case-sensitive, at every occurrence) replaced by
// its value as XML text, in one pass over the template: a value is never searched again.
QString SmsSablonDoldur(const QString& sablon, const SmsDegerleri& degerler);
// A value as XML character data.
QString SmsXmlMetni(const QString& value);

// The default gateway's bodies (user name is user + "-" + company).
QString SmsGatewayMesaji(const QString& user, const QString& company, const QString& password,
                         const QString& message, const QString& number);
QString SmsGatewayKredisi(const QString& user, const QString& company, const QString& password);

// name=value pairs joined by "&", both sides percent-encoded as UTF-8 in full ("+" is
// "%2B", a blank "%20"), so the provider reads every value unchanged.
QByteArray SmsFormGovdesi(const SmsDegerleri& params);
