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
  // When the widgets, menus and lists are made. The program's own form makes them after a
  // successful login, before it first appears: the login does not need them, and a
  // cancelled login makes none. Until then only the title and the status bar (where the
  // login writes its line) exist, and the members below are null.
  enum class Yapim { Hemen, GiristenSonra };
  explicit TFGisemoKart(QWidget* parent = nullptr, Yapim yapim = Yapim::Hemen);
  ~TFGisemoKart() override;
  // The form of a class opened by name; a form no library has registered yet is named.
  void FormunuAc(const QString& formClass, const QString& filter = {});

  QStatusBar* SB = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* EKartNo = nullptr;
  QPushButton* btnKontrol = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* EAd = nullptr;
  QLineEdit* ESoyad = nullptr;
  QLineEdit* txtTel = nullptr;
  QComboBox* CbKartTuru = nullptr;
  QLabel* LRezKisiId = nullptr;
  QLabel* LBakiye = nullptr;
  QLabel* LAnlikKart = nullptr;
  QPushButton* btnKaydet = nullptr;
  QPushButton* btnAnlik = nullptr;
  QPushButton* btnBul = nullptr;
  QPushButton* btnHarcamalar = nullptr;
  TUrunKutulari* DBG = nullptr;
  TDDSet* TUrunler = nullptr;
  QLineEdit* ETutar = nullptr;
  QComboBox* cbOdemeSekli = nullptr;
  QComboBox* txtDepozit = nullptr;
  QPushButton* btnParaYukle = nullptr;
  QPushButton* btnIade = nullptr;
  QPushButton* btnKasaHesap = nullptr;
  QAction* DekontDizayn1 = nullptr;
  QAction* Parametreler1 = nullptr;
  QAction* KartBazndalemler1 = nullptr;
  QAction* BugnYaplanYklemeler1 = nullptr;
  QAction* mKartlemleri1 = nullptr;
  QAction* mAnalizler = nullptr;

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
  // The widgets, menus and lists, once; on a form already on its way to the screen they
  // are shown and laid out at once.
  void Kur();
  void FormuKur();
  void MenuKur();
  void BilgiTemizle();
  void LoadCardInfo();
  void UpdateButtons();
  // The whole card number selected, so the next scan replaces it.
  void KartNoSec();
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
