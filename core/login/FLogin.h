#pragma once
// The login dialog. Opened modally by the main form on its first show; it upgrades the
// user table, makes the first user of an empty table, checks the user code and password
// (optionally first against the SOAP login service) and sets the logged-in user, rights
// group, level, language, branch and folders in the data module and on the company
// connection. A temporary password, and the first user while it has none, force the
// password change. Closing it without a successful login ends the program; "&Vazgeç",
// Escape and the close box ask first ("Program Kapanacaktır ; Emin misiniz ?").
//
// The company login derives from it: the handlers it extends are virtual, and the login
// sequence of BtnOkClick runs after its own company choice.
#include <QDialog>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TDDSet;
class TFormML;

class TFLogin : public QDialog {
  Q_OBJECT
 public:
  explicit TFLogin(QWidget* parent = nullptr);
  ~TFLogin() override;

  TFormML* ML;
  QLineEdit* EUserKodu;
  QLineEdit* ESifre;
  QComboBox* DBLLang;  // items: LANGNAME, data: LANGCODE
  QLabel* lblKodu;
  QLabel* lblPwd;
  QLabel* lblDil;
  QPushButton* BtnOk;
  QPushButton* btnCancel;
  TDDSet* tlangCode;  // LANGCODE, LANGNAME of the setup database

  // Upper-case edits without the web login, normal case with it.
  void UserKoduSifreCharCaseAyarla();
  // The language code chosen in DBLLang ("" when none).
  QString SecilenDil() const;

 public slots:
  virtual void FormCreate();
  virtual void FormShow();
  virtual void FormClose();
  // Enter moves to the next field and in the last one logs in; Enter on a button presses
  // it; Alt+F4 is swallowed. True when the key was used.
  virtual bool FormKeyDown(QKeyEvent* e);
  // The login sequence. A refusal raises (its text is shown by the event guard) or shows
  // its error box; the dialog stays open for another try.
  virtual void BtnOkClick();
  virtual void btnCancelClick();
  virtual void EUserKoduEnter();
  virtual void EUserKoduExit();
  void DBLLangPropertiesChange();

  // Every way to cancel (the button, Escape, the close box, reject()) asks the question.
  void reject() override;
  void done(int r) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The web check of the login: true when the service let the user in.
  virtual bool WebKontrol(const QString& code, const QString& password);
  // The web session of the typed code, and of a different logged-in user, is closed.
  void WebOturumlariniKapat(const QString& code);
  // Language list of the setup database (shown only where the setup database exists).
  void DilListesiniAc();

 private:
  void girisSirasi();
  void ilkKullanici();
  void sifreyiDegistirt();
  void kullaniciyiBirak();

  bool created_ = false;
  bool tabloHazir_ = false;  // the user table could be prepared
  bool upperCase_ = true;
  bool closing_ = false;
  TDDSet* qUser = nullptr;   // the user row of the attempt
  TDDSet* qGrup = nullptr;   // its group row
};
