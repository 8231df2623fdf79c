/*
 * Defines the program-wide variables with the values they have until start-up or login sets them,
 * including the page headings declared in SayfaBasliklari.h. Texts without a value here start as
 * null strings, which also count as empty.
 */
#include "core/dm/SDMState.h"
#include "core/dm/SayfaBasliklari.h"
#include "platform/os/Host.h"

QString ProgramKodu;
int RastgeleSayi = 0;
QString KurulumInstanceAdi = QStringLiteral("KAVROSQL");
QString RPRKlasorAdi = QStringLiteral("RPR"), FR3KlasorAdi = QStringLiteral("FR3"), FRFKlasorAdi = QStringLiteral("FRF");
QString SecilenBaglantiCumlesi;
QString SecilenVeritabani;
int KullaniciSeviyesi = 0;

// While this is on, KurulumVeritabaniKullanilir answers true without looking for a file.
bool SQLServerModu = true;
QString SunucuAdi, LoginAdi, Sifre, SifreBolumu, VeritabaniAdi;
bool ProgramTarihiGeceDegissin = true;
QString AccessDosyaBolumu;

QString WindowsKullanicisi;
QString HostAdi;
QString IPAdresi() {
  // Looked up once and kept, so an address that changes while the program runs is not noticed.
  static const QString adres = Host::firstIPv4();
  return adres;
}
int ListeCiktiTuru = 0;
bool KonfigurasyonGoster = false;
QString MenuDosyasi;
QString AnaParaBirimi;
QString ProgramDili;
bool CeviriAktif = false;
bool SifrelerSifreli = false;
QString OtelKodu;
QString RaporStandartUnvan2;
bool RaporSQLFiltreliGoster = false;
QString OzelYetkinizYokMesaji;
// Switches read at start-up are off until their setting has been read; the rights check
// and the settings cache are on from the first start-up read.
bool YetkiKontrolAktif = true;
bool ParametreleriHafizadaTut = true;
// The count is kept as text, so code that calculates with it must convert it first.
QString ListelerdeStdKayitSayisi = QStringLiteral("1000");
bool LogTutmaAktif = false;
bool FormAdiKaydetModu = false;
bool MizanBakiyeFarkli = false;
bool EkranCiktisiKilitli = false;
bool MDISistemAktif = false;
bool UzunSQLLogAktif = false;
int UzunSQLAltLimit = 3;
bool SemsiTakvimAktif = false;
QString SubeID, SubeKodu, SubeAdi;
QString KullaniciSubeleri;
QString RaporKosullari, RaporBasligi, AktifRaporDosyasi;
QString SayfaBasligi1, SayfaBasligi2;
QString AktifTema;
