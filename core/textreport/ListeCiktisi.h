#pragma once
// One run of a text layout: the layout's lines L, the finished report, the slot table of
// the band, the three total levels and the counters, all for one call of ListeCiktisiAl.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/textreport/LayoutSlot.h"
#include "platform/decimal/Para.h"

class TDDSet;
class TField;

class TListeCiktisi {
 public:
  TListeCiktisi(const QString& layoutName, TDDSet* d1, TDDSet* d2, const QString& printer);

  // Runs the layout and sends it to the output kind; false when it was opened for design.
  bool Calistir();

  // The layout filled (no output): for callers that show or print the lines themselves.
  QStringList Doldur();

  static constexpr int kEnFazlaYuva = 200;

  // Loads "TSR/" + N (case ignored); raises "%s Form Dosyasi Bulunamadi".
  static QStringList ListeDizayniOku(const QString& layoutName);

 private:
  // One slot of the band template, read once per band.
  struct BantYuvasi {
    TYuva y;
    enum Tur { Alan, SiraNo, Formul, CiftFormul } tur = Alan;
    bool grup = false, altGrup = false;
    bool toplamGoster = false;     // "+", "~", "$" or "€": shown in group totals
    bool genelGoster = false;      // "+", "~" or "$": shown in the grand total
    THiza hiza = THiza::Sol;
    int ondalik = 0;               // decimals of the row values
    int toplamOndalik = 0;         // decimals of the totals (without the currency rule)
    bool ba = false;               // debit/credit marker
    int f1 = 0, f2 = 0;            // formula operands (1-based slot numbers)
    QChar op;
    QString ad;
    int alan = -1;                 // field index in D2, -1 missing
    bool alanPara = false;         // currency field or "$"/"€" in the name
    bool alanSayi = false;
    bool saat = false;             // "SAAT"/"TIME" name
    bool tarihAlani = false;
    bool gunAlani = false;         // ":D": the date without its time
  };
  struct Seviye {
    std::vector<Para> v;
  };

  void satirIsle(QString line);
  void sqlCalistir(const QString& statement);
  QString sabitAlanlariDoldur(const QString& line);
  QString sabitDeger(const TYuva& y, int markLength, bool* numeric, int* decimals, bool* money);

  void bantIsle(const QString& bandLine);
  void bantYuvalariniHazirla(const QString& tmpl);
  QString satirDegeri(int k, bool ilkSatir);
  void grupSonuYaz(bool sonunda);
  void altGrupSonuYaz(bool sonunda, const QString& kelime);
  void toplamlariSifirla();
  QString toplamSatiri(const std::vector<Para>& toplam, bool grand, bool eksiSatir) const;
  QString toplamYaz(int k, Para v) const;
  void ekle(const QString& line);  // split at "é"
  int sablonUzunlugu() const;

  void cikti();
  void ekranCiktisi();
  void dosCiktisi();
  void dosyaCiktisi();
  void xmlCiktisi();
  void ekranIICiktisi();
  void excelCiktisi();

  QString N_, U_, P_;
  TDDSet* D1_;
  TDDSet* D2_;
  int K_ = 0;
  QStringList out_;              // the finished lines
  bool yaziciHatasiGosterildi_ = false;

  // The band being worked.
  QString T_;                    // template: the band line, braces blanked
  int bantUzunlugu_ = 0;         // band line length (up to "é")
  int suslu_ = 0;                // position of "{"
  bool e_ = false;               // "é" in the band
  std::vector<BantYuvasi> yuvalar_;
  int grupYuva_ = -1, altGrupYuva_ = -1;
  Seviye genel_, grup_, alt_, satir_;
  int sayac_ = 0, grupSayac_ = 0, altSayac_ = 0;
  QString oncekiGrup_, oncekiAlt_;
  QString grupDegeri_, altDegeri_;
  bool sonAlanPara_ = false;
  bool mizan_ = false;           // ledger layouts: only 3-character KODU rows add
  bool sorulmadi_ = true;
  bool mizanSatiri_ = false;     // the row's KODU has 3 characters
  bool koyu_ = false;            // bold rows from the "Font" field
  QString koyuAc_, koyuKapa_;
};
