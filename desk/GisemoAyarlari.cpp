/*
 * Reads the desk's settings from the configuration and keeps seven of them in globals for the rest
 * of the run. The globals are empty until GisemoAyarlariniOku has run, so code that builds
 * statements from them must come after it. The fee, the card types and the password rows have
 * functions of their own and are not held.
 */
#include "desk/GisemoAyarlari.h"

#include "core/config/Config.h"

QString UrunGrupKodu;
QString OdaNo;
QString NakitDepartmanKodu;
QString KrediKartiDepartmanKodu;
QString DovizKodu;
QString KartUcretiDepartmanKodu;
QString KartUcretiGelirGrupKodu;

namespace {
QString gisemo(const char* key, const char* def) {
  return ConfigOku(QString::fromLatin1(GisemoAyar::Bolum), QString::fromUtf8(key), QString::fromUtf8(def));
}
QString sistem(const char* key, const char* def = "") {
  return ConfigOku(QString::fromLatin1(GisemoAyar::SifreBolumu), QString::fromUtf8(key), QString::fromUtf8(def));
}
}  // namespace

void GisemoAyarlariniOku() {
  UrunGrupKodu = gisemo("Gisemo Urun Grup Kodu", "1001");
  OdaNo = gisemo("Gisemo Oda No", "GISEMO");
  NakitDepartmanKodu = gisemo("Nakit Departman Kodu", "90");
  KrediKartiDepartmanKodu = gisemo("Kredi Karti Departman Kodu", "91");
  DovizKodu = gisemo("Doviz Kodu", "");
  KartUcretiDepartmanKodu = gisemo("Kart Ucreti Departman Kodu", "07");
  KartUcretiGelirGrupKodu = gisemo("Kart Ucreti Gelir Grup Kodu", "12");
}

QString GisemoKartUcretiOku() { return gisemo(GisemoAyar::KartUcreti, "0"); }

void GisemoSifreleriniOku() {
  // Only the rows are wanted here; SifreSor reads the values when an operation asks.
  sistem(GisemoAyar::UcretsizKartSifresi);
  sistem(GisemoAyar::PersonelKartSifresi);
  sistem(GisemoAyar::KartUcretiIptalSifresi);
}

// Looks up keys 1 to 5 and drops the blank ones, so the list has no gaps: with only 2 and 4 set it
// holds two entries, in that order.
QStringList EklenecekKartTurleri() {
  QStringList out;
  for (int i = 1; i <= 5; ++i) {
    const QString v = ConfigOku(QString::fromLatin1(GisemoAyar::Bolum),
                                QString::number(i) + QStringLiteral(". Eklenecek Kart Turu"), QString());
    if (!v.trimmed().isEmpty()) out << v.trimmed();
  }
  return out;
}

void GisemoUrunAyarlariniOku() {
  for (int i = 1; i <= 5; ++i) {
    ConfigOku(QString::fromLatin1(GisemoAyar::Bolum), QString::number(i) + QStringLiteral(". Gisemo Aktif"),
              QStringLiteral("0"));
    ConfigOku(QString::fromLatin1(GisemoAyar::Bolum), QString::number(i) + QStringLiteral(". Gisemo Urun Kodu"),
              QString());
  }
}

// The comparison is exact, so the caller passes the list item's text and not what was typed. Other
// types give their own name as prefix: "Haftasonu" becomes "Haftasonu Kart Sifresi".
QString KartTuruSifreAnahtari(const QString& kartTuru) {
  if (kartTuru == QString::fromUtf8("Ücretsiz")) return QString::fromLatin1(GisemoAyar::UcretsizKartSifresi);
  return kartTuru + QStringLiteral(" Kart Sifresi");
}
