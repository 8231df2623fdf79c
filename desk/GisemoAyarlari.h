#pragma once
// The desk's settings ([Gisemo] of this program) and operation passwords ([Sistem]), held
// for the run once the main form has read them after the login.
#include <QString>
#include <QStringList>

extern QString UrunGrupKodu;             // stock group of the product tiles
extern QString OdaNo;                    // room of the pseudo stay every card hangs under
extern QString NakitDepartmanKodu;       // cash loads and refunds
extern QString KrediKartiDepartmanKodu;  // credit-card loads
extern QString DovizKodu;                // currency of every money row
extern QString KartUcretiDepartmanKodu;  // the one-time card fee
extern QString KartUcretiGelirGrupKodu;  // income group of the card fee

// The setting keys the desk reads.
namespace GisemoAyar {
inline constexpr const char* Bolum = "Gisemo";
inline constexpr const char* SifreBolumu = "Sistem";
inline constexpr const char* KartUcreti = "Kart Ucreti";
inline constexpr const char* UrunVeKartTipleriAktif = "Gisemo Urun ve Kart Tipleri Aktif";
inline constexpr const char* UcretsizKartSifresi = "Ucretsiz Kart Sifresi";
inline constexpr const char* PersonelKartSifresi = "Personel Kart Sifresi";
inline constexpr const char* AnlikKartYapmaSifresi = "Anlik Kart Yapma Sifresi";
inline constexpr const char* KartUcretiIptalSifresi = "Kart Ucreti Iptal Sifresi";
inline constexpr const char* AnlikKartFormu = "ANLIK KART";
}  // namespace GisemoAyar

// Reads the seven held settings (rows created with their defaults).
void GisemoAyarlariniOku();
// [Gisemo] "Kart Ucreti" (default "0").
QString GisemoKartUcretiOku();
// The password keys the main form reads on show (rows created, empty by default; the
// fee-cancel password's value is chosen at installation).
void GisemoSifreleriniOku();
// The extra card types of [Gisemo] "1. Eklenecek Kart Turu" .. "5. ..." that are set;
// also reads "i. Gisemo Aktif" and "i. Gisemo Urun Kodu" so that their rows exist.
QStringList EklenecekKartTurleri();
void GisemoUrunAyarlariniOku();

// The password key of a card type: "Ucretsiz Kart Sifresi" for "Ücretsiz", else
// type + " Kart Sifresi".
QString KartTuruSifreAnahtari(const QString& kartTuru);
