#pragma once
// TFLangDict ("Langauge Dictionary"): the editor of the language dictionary LANGDICT of the
// setup database, one column per language. Its menu registers the texts of forms and data
// modules, exchanges translations with the family's remote dictionary (dbNORVANE), sends
// untranslated entries to the machine translation service, saves the table to an ADO XML
// file and reads one back, and merges entries whose keys fold alike.
#include <QList>

#include "core/data/DDSet.h"
#include "forms/std/StdDev.h"

class QMenu;

class TFLangDict : public TFStdDev {
  Q_OBJECT
 public:
  explicit TFLangDict(QWidget* parent = nullptr);

  TDDSet* tServer = nullptr;
  QMenu* Dier1 = nullptr;  // "Diğer"
  QAction *FormdakiKelimeleriEkle1 = nullptr, *SunucudanBul1 = nullptr, *AnaFormdakiKelimeleriEkle1 = nullptr,
          *DataModldekiKelimeleriEkle1 = nullptr, *XMLOlarakSakla1 = nullptr, *XMLdenGncelle1 = nullptr,
          *FixDictonary1 = nullptr, *SeiliOlanlarGoogledanevir1 = nullptr,
          *Seillikelimelerisunucudagncelle1 = nullptr;

  void FormdakiKelimeleriEkle1Click();
  void AnaFormdakiKelimeleriEkle1Click();
  void DataModldekiKelimeleriEkle1Click();
  void XMLOlarakSakla1Click();
  void XMLdenGncelle1Click();
  void FixDictonary1Click();
  void SeiliOlanlarGoogledanevir1Click();
  void Seillikelimelerisunucudagncelle1Click();
  void SunucudanBul1Click();

  // The widest key the remote dictionary holds.
  static constexpr int kUzakAnahtarGenisligi = 300;

 private:
  // The rows the user selected (the focused one when none), in the grid's order.
  QList<TDDSet::TBookmark> seciliSatirlar() const;
  void kelimeDiliDenetle() const;
  void listeyiYenile();
  QAction* menuOgesi(QWidget* menu, const char* name, const char* caption, void (TFLangDict::*fn)());
};
