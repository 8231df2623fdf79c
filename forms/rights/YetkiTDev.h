#pragma once
// TFYetkiTDev ("Yetki Tanımlama"): the rights rows of USERD for one form (the rights caption
// YetkiFormBasligi) and its main menu (caption + " Menu"), with bulk commands for all users
// or all rights groups. Rows are written under the form key (YetkiFormAnahtari); a code
// that has a row under any spelling of the caption gets no second one. Every saved change empties the rights cache, so a form opened
// afterwards in this run answers with the new rights.
#include "forms/std/StdDev.h"

class TFYetkiTDev : public TFStdDev {
  Q_OBJECT
 public:
  explicit TFYetkiTDev(QWidget* parent = nullptr);

  TDDSet* tUSER = nullptr;
  QAction *KullanclarEkle1 = nullptr, *GruplarEkle1 = nullptr, *HepsiniVer1 = nullptr, *mYetkileriAl1 = nullptr,
          *KullancTanmlarFormu1 = nullptr;

  void FormShow() override;
  void tDBGNewRecord() override;
  void tDBGAfterPost() override;
  void KullanclarEkle1Click();
  void GruplarEkle1Click();
  void HepsiniVer1Click();
  void mYetkileriAl1Click();
  void KullancTanmlarFormu1Click() {}
  void DBGMouseUp() {}

  // The statements of the bulk commands for a caption (menu: its " Menu" entry).
  static QString KullanicilariEkleSQL(const QString& caption, bool menu);
  static QString GruplariEkleSQL(const QString& text);

 private:
  void hakVer(bool on, const QString& emptyText);
  void topluCalistir(const QStringList& statements);
  void listeyiYenile();
};
