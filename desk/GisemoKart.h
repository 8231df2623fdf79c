#pragma once
// The desk's main form: cards looked up by number or name, named and instant cards, the
// product tiles that fill the amount, loads with the one-time card fee and their receipt,
// refunds that close a card, spendings, the cash report and the menus.
#include <QMainWindow>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class TDDSet;
class TUrunKutulari;
class Para;

class TFGisemoKart : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFGisemoKart(QWidget* parent = nullptr);
  ~TFGisemoKart() override;
  // The form of a class opened by name; a form no library has registered yet is named.
  void FormunuAc(const QString& formClass, const QString& filter = {});

  QStatusBar* SB;
  QMenuBar* MainMenu1;
  QLabel* Label1;
  QLineEdit* EKartNo;
  QPushButton* btnKontrol;
  QGroupBox* GroupBox1;
  QLineEdit* EAd;
  QLineEdit* ESoyad;
  QLineEdit* txtTel;
  QComboBox* CbKartTuru;
  QLabel* LRezKisiId;
  QLabel* LBakiye;
  QLabel* LAnlikKart;
  QPushButton* btnKaydet;
  QPushButton* btnAnlik;
  QPushButton* btnBul;
  QPushButton* btnHarcamalar;
  TUrunKutulari* DBG;
  TDDSet* TUrunler;
  QLineEdit* ETutar;
  QComboBox* cbOdemeSekli;
  QComboBox* txtDepozit;
  QPushButton* btnParaYukle;
  QPushButton* btnIade;
  QPushButton* btnKasaHesap;
  QAction* DekontDizayn1;
  QAction* Parametreler1;
  QAction* KartBazndalemler1;
  QAction* BugnYaplanYklemeler1;
  QAction* mKartlemleri1;
  QAction* mAnalizler;

 protected:
  void showEvent(QShowEvent* e) override;

 public slots:
  void FormShow();
  void btnKontrolClick();
  void btnKaydetClick();
  void btnAnlikClick();
  void btnBulClick();
  void DBGClick();
  void btnParaYukleClick();
  void btnIadeClick();
  void btnHarcamalarClick();
  void btnKasaHesapClick();
  void DekontDizayn1Click();
  void Parametreler1Click();
  void KartBazndalemler1Click();
  void BugnYaplanYklemeler1Click();
  void mKartlemleri1Click();
  void mAnalizlerClick();

 private:
  // Opens the login; false when the program ends instead.
  bool LoginAc();
  void FormuKur();
  void MenuKur();
  void BilgiTemizle();
  void LoadCardInfo();
  void UpdateButtons();
  void KartYap(bool anlik);
  void ParaYukle();
  void KartIade();
  void KartTurleriniKur();
  void TUrunlerBeforeOpen(TDDSet& ds);
  // A money amount typed on the screen (the Turkish way), 0 when it is none.
  static Para Tutar(const QString& text);
  // The card fee of the list or the setting: typed the Turkish way, else in the SQL form.
  static Para KartUcreti(const QString& text);
  // The loaded card's balance read again from the database.
  void BakiyeYenile();
  // A money operation; afterwards, however it ended, the loaded card shows the balance the
  // database holds.
  void ParaIslemi(const std::function<void()>& islem);
  bool shownOnce_ = false;
};

extern TFGisemoKart* FGisemoKart;
