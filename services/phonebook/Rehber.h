#pragma once
// TFRehber ("Rehber"): the phone book shared by the family's programs, a standard list on
// REHBER with a record page of summary, addresses and notes, and the commands that print
// labels and envelopes, send SMS to the selected rows, mail them, and copy the accounting
// module's account cards that the book lacks.
#include <QDateTime>

#include "forms/std/StdDev.h"

class FieldBinder;
class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFRehber : public TFStdDev {
  Q_OBJECT
 public:
  explicit TFRehber(QWidget* parent = nullptr);

  // The family's module code of this program; the account import is hidden for module 1.
  static constexpr int AktifModulKodu = 0;

  QTabWidget* PCRehber = nullptr;
  QGroupBox *GBOzet = nullptr, *GBIsAdresi = nullptr, *GBEvAdresi = nullptr;
  QComboBox *DBGrup = nullptr, *DBCins = nullptr, *DBYazisma = nullptr;
  QPlainTextEdit *DBNotlar = nullptr, *DBGorusmeler = nullptr;
  QPushButton *btnWeb = nullptr, *btnEmail = nullptr, *btnGrup = nullptr;
  QMenu* AdresYazdir1 = nullptr;  // "&1 Adres Yazdır"
  QAction *EtiketBas1 = nullptr, *KucukZarfBas1 = nullptr, *BuyukZarfBas1 = nullptr;
  QAction *ASMSGonder = nullptr, *ACariEkle = nullptr, *AEMailAt = nullptr;

  void FormShow() override;

  // Commands.
  void EtiketBas1Click();
  void KucukZarfBas1Click();
  void BuyukZarfBas1Click();
  void ASMSGonderExecute();
  void ACariEkleExecute();
  void AEMailAtExecute();
  void btnWebClick();
  void btnEmailClick();
  void btnGrupClick();

  // The selected list rows, from the last selected to the first.
  QList<int> SeciliSatirlar() const;
  // A list row's value of a field (empty when it has none).
  QString SatirDegeri(int row, const QString& field) const;
  // Focuses a list row.
  void SatiraGit(int row);

  // The group list again from "TelGrup.txt" when the file changed since it was read.
  void GrupListesiniYenile(bool always = false);

  // The account import's statement.
  static QString CariEkleSQL();

 protected:
  bool event(QEvent* e) override;

 private:
  QLineEdit* alan(QWidget* parent, const QString& field);
  void kayitSayfasiniKur();
  void komutlariKur();
  void adresYazdir(const QString& question, const QString& report);
  QString grupDosyasi() const;
  FieldBinder* binder_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  QDateTime grupOkundu_;
};

// Registers TFRehber and TFSendSMS for the openers.
void RehberKaydet();
