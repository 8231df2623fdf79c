#pragma once
// A column of the older standard form's grids and the colours its definition names.
#include <QString>

// Colours as the definition and the grids name them ($BBGGRR).
namespace AdoRenk {
constexpr unsigned Pencere = 0xFFFFFF;
constexpr unsigned Siralama = 0xBBFFFF;
constexpr unsigned Lookup = 0x80FFFF;
constexpr unsigned Hesaplanan = 0xFFFF80;
constexpr unsigned YerTutucu = 0x8080FF;
constexpr unsigned Filtre = 0xC8FDFC;
constexpr unsigned Bordo = 0x000080;
constexpr unsigned Lacivert = 0x800000;
constexpr unsigned Mavi = 0xFF0000;
constexpr unsigned Beyaz = 0xFFFFFF;
constexpr unsigned Sari = 0x00FFFF;
}  // namespace AdoRenk

// One column of the three grids with the settings the definition gives it.
struct AdoKolon {
  QString alan;
  QString baslik;
  int genislik = 30;
  unsigned renk = AdoRenk::Pencere;
  unsigned baslikRenk = AdoRenk::Bordo;
  unsigned baslikYazi = AdoRenk::Beyaz;
  QString maske;          // "!99/99/0000;1;_" for dates
  bool sagaYasli = false;  // numbers: right-aligned titles
  QString mantiksal;      // "Evet;Hayır"
  bool elips = false;     // the record-page detail column with an ellipsis button
  bool yerTutucu = false;  // its field is missing
};
