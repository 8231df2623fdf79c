/*
 * Sends one text to a REST translation service and returns the translated string. TranslateOnline
 * checks the settings, builds the request address from them, runs the request, and then either
 * passes the reply body to the JSON extraction or turns the failure into an EError. The settings
 * are read from the configuration on each call, so a changed address, key or time-out applies to
 * the next request. The key travels inside the query string, which is why error texts are put
 * together from numbers and cleaned service messages.
 */
#include "core/lang/Cevir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <memory>

#include "core/config/Config.h"
#include "core/security/GizliAyarlar.h"
#include "platform/net/Net.h"
#include "platform/net/Sirlar.h"
#include "platform/ui/Errors.h"

namespace {

QString ceviriAdresi() {
  return ConfigOku(QString::fromLatin1(CeviriAyarBolumu), QString::fromLatin1(CeviriAdresAyari), QString()).trimmed();
}

QString ceviriAnahtari() {
  return KimlikAyariOku(QString::fromLatin1(CeviriAyarBolumu), QString::fromLatin1(CeviriAnahtarAyari)).trimmed();
}

int ceviriZamanAsimi() {
  bool ok = false;
  const int ms =
      ConfigOku(QString::fromLatin1(CeviriAyarBolumu), QString::fromLatin1(CeviriZamanAsimiAyari), QStringLiteral("15000"))
          .trimmed()
          .toInt(&ok);
  // Text that is no number clears ok, and "0" or "-5" fails the range test; all of them fall back
  // to 15000, so the request always gets a positive limit.
  return ok && ms > 0 ? ms : 15000;
}

// The service's own error text ({"error":{"message":...}}), with the key taken out in case
// the service quotes the request; cut only after that, so no piece of the key is left.
QString ceviriServisHatasi(const QByteArray& body, const QString& key) {
  // A body that is not JSON gives a null document, whose lookups all end in an empty m; the raw
  // body is then shown instead, cut to 300 characters because it may be a whole HTML page.
  const QJsonDocument doc = QJsonDocument::fromJson(body);
  QString m = doc.object().value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
  if (m.isEmpty()) return Net::sirlariTemizle(QString::fromUtf8(body).trimmed(), {key}).left(300);
  return Net::sirlariTemizle(m, {key});
}

}  // namespace

void CeviriAyarlariniDenetle() {
  if (ceviriAdresi().isEmpty())
    throw EError(QString::fromUtf8("Çeviri servisinin adresi ayarlanmamış (Sabitler: [%1] \"%2\").")
                     .arg(QString::fromLatin1(CeviriAyarBolumu), QString::fromLatin1(CeviriAdresAyari)));
  // QUrl also accepts relative addresses: a bare host name without a scheme parses as a path and
  // leaves host() empty, so validity alone is not enough.
  const QUrl u(ceviriAdresi());
  if (!u.isValid() || u.host().isEmpty() ||
      (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
    throw EError(QString::fromUtf8("Çeviri servisinin adresi geçersiz (Sabitler: [%1] \"%2\").")
                     .arg(QString::fromLatin1(CeviriAyarBolumu), QString::fromLatin1(CeviriAdresAyari)));
  if (ceviriAnahtari().isEmpty())
    throw EError(QString::fromUtf8("Çeviri servisinin anahtarı ayarlanmamış (Sabitler: [%1] \"%2\").")
                     .arg(QString::fromLatin1(CeviriAyarBolumu), QString::fromLatin1(CeviriAnahtarAyari)));
}

// The encoded bytes are pure ASCII, so fromLatin1 loses nothing; "ş" becomes "%C5%9F".
QString PercentEncodeTurkish(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString ExtractTranslatedText(const QString& reply) {
  if (reply.trimmed().isEmpty()) return {};
  const QJsonDocument doc = QJsonDocument::fromJson(reply.toUtf8());
  // Qt's JSON classes give an empty value for a missing or wrongly typed level, so a reply of
  // another shape ends as an empty list and needs no checks in between.
  const QJsonArray list =
      doc.object().value(QLatin1String("data")).toObject().value(QLatin1String("translations")).toArray();
  if (list.isEmpty()) return {};
  return list.at(0).toObject().value(QLatin1String("translatedText")).toString();
}

QString TranslateOnline(const QString& source, const QString& target, const QString& text) {
  // Tested before the settings, so a blank text returns empty even where no address or key is set.
  if (source.trimmed().isEmpty() || target.trimmed().isEmpty() || text.trimmed().isEmpty()) return {};
  CeviriAyarlariniDenetle();
  const QString key = ceviriAnahtari();
  QString base = ceviriAdresi();
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  auto deger = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
  // Each variable value is encoded by itself; an "&" or "=" inside the text would otherwise end
  // the q parameter early.
  const QString query = QStringLiteral("format=text&key=") + deger(key) + QStringLiteral("&source=") +
                        deger(source.trimmed()) + QStringLiteral("&target=") + deger(target.trimmed()) +
                        QStringLiteral("&q=") + PercentEncodeTurkish(text);
  QUrl url(base + QStringLiteral("language/translate/v2"));
  // The query is already encoded; StrictMode takes it as such instead of trying to repair it.
  url.setQuery(query, QUrl::StrictMode);

  const int ms = ceviriZamanAsimi();
  Net::HttpIstek request;
  request.url = url;
  request.timeoutMs = ms;
  // A job the loading form shows and stops; its deadline ends it.
  const Net::HttpYanit reply = Net::http(request, QStringLiteral("Çeviri servisine bağlanılıyor..."));
  // A stopped request is told apart first, before its missing status can be reported as a time-out
  // or network failure.
  if (reply.durduruldu) throw EError(reply.hataMetni);
  const int status = reply.status;
  const QByteArray& body = reply.body;
  if (reply.hata == 0 && status == 200) return ExtractTranslatedText(QString::fromUtf8(body));
  // errorString() quotes the address, and with it the key: never shown.
  if (status == 0) {
    if (reply.zamanAsimi)
      throw EError(QString::fromUtf8("Çeviri servisi %1 ms içinde yanıt vermedi.").arg(ms));
    throw EError(QString::fromUtf8("Çeviri servisine ulaşılamadı (ağ hatası %1).").arg(reply.hata));
  }
  throw EError(QString::fromUtf8("Çeviri servisi isteği reddetti (HTTP %1): %2").arg(status).arg(ceviriServisHatasi(body, key)));
}
