#pragma once
// Program-wide state of the data module unit: set at start-up, changed afterwards only by
// the login, the data-source dialog and the company login.
#include <QString>

extern QString ProgramKodu;             // "GISEMO": PROGNAME of this program's settings
extern int RastgeleSayi;
extern QString KurulumInstanceAdi;      // default SQL Server instance name
extern QString RPRKlasorAdi, FR3KlasorAdi, FRFKlasorAdi;
extern QString SecilenBaglantiCumlesi;  // set by the data-source dialog and company login
extern QString SecilenVeritabani;
extern int KullaniciSeviyesi;

// Connection settings read from "Database.ini".
extern bool SQLServerModu;
extern QString SunucuAdi, LoginAdi, Sifre, SifreBolumu, VeritabaniAdi;
extern bool ProgramTarihiGeceDegissin;
extern QString AccessDosyaBolumu;

extern QString WindowsKullanicisi;
extern QString HostAdi;
// The first IPv4 address of the machine (loopback's when it has no other), read from the
// network interfaces when first asked, not at start.
QString IPAdresi();
extern int ListeCiktiTuru;
extern bool KonfigurasyonGoster;
extern QString MenuDosyasi;
extern QString AnaParaBirimi;
extern QString ProgramDili;
extern bool CeviriAktif;
extern bool SifrelerSifreli;
extern QString OtelKodu;
extern QString RaporStandartUnvan2;
extern bool RaporSQLFiltreliGoster;
extern QString OzelYetkinizYokMesaji;
extern bool YetkiKontrolAktif;
extern bool ParametreleriHafizadaTut;
extern QString ListelerdeStdKayitSayisi;
extern bool LogTutmaAktif;
extern bool FormAdiKaydetModu;
extern bool MizanBakiyeFarkli;
extern bool EkranCiktisiKilitli;
extern bool MDISistemAktif;
extern bool UzunSQLLogAktif;
extern int UzunSQLAltLimit;
extern bool SemsiTakvimAktif;
extern QString SubeID, SubeKodu, SubeAdi;
// The user's branch list (USER.SKODU, a comma list of branch codes), set by the login.
extern QString KullaniciSubeleri;
extern QString RaporKosullari, RaporBasligi, AktifRaporDosyasi;

// The skin chosen at start-up (a Qt style name or one of the named themes).
extern QString AktifTema;
