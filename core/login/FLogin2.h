#pragma once
// The login with a company choice. It opens when the data source changed under a user the
// new database does not know. Beside the login it lists the companies of the setup
// database that the typed user may see and, when one is chosen, switches the company
// connection to it before logging in. The choice shows where the setup database can be
// used, for a user whose row allows working in several companies (COKLUCALISMA), or, for a
// code without a row, when a switch of the computer or of "Database.ini" turns it on.
#include "core/login/FLogin.h"

class QComboBox;
class QLabel;
class TDDSet;

class TFLogin2 : public TFLogin {
  Q_OBJECT
 public:
  explicit TFLogin2(QWidget* parent = nullptr);
  ~TFLogin2() override;

  QComboBox* DBLSIRKET;  // items: SIRKETADI, data: SIRKETID
  QLabel* lblSIRKET;
  TDDSet* tSIRKETLER;  // SIRKETLER of the setup database, by name

  // SIRKETID of the chosen company while the choice is shown; "" otherwise.
  QString SecilenSirket() const;

 public slots:
  void FormCreate() override;
  void FormShow() override;
  bool FormKeyDown(QKeyEvent* e) override;
  void BtnOkClick() override;
  void EUserKoduEnter() override;
  void EUserKoduExit() override;
  void DBLSIRKETExit();
  // Before the list drops down: the companies the typed user may see.
  void DBLSIRKETPropertiesInitPopup();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sirketleriAc();
  void secimiGoster(bool on);

  bool kullanilir_ = false;  // the setup database can be used
  TDDSet* qSirketSec = nullptr;
};
