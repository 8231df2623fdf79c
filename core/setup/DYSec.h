#pragma once
// TFDYSec, "Database Operations": points the program at an SQLite company file of the
// home's DB folder (page 0, in place of the Access page) or at a database on an SQL Server
// (page 1), or creates a new company database on either; writes the choice into
// "Database.ini", reconnects and checks the logged-in user against the new database. It
// opens modally, without a rights check, when no connection can be made.
//
// The "Create A New Database" group serves the page in front: a new file on page 0, a new
// database on the server on page 1.
#include <QDialog>
#include <QStringList>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TFormML;
class TNorvaneDB;

class TFDYSec : public QDialog {
  Q_OBJECT
 public:
  explicit TFDYSec(QWidget* parent = nullptr);
  ~TFDYSec() override;

  TFormML* ML;
  QTabWidget* PC;
  QListWidget* FLB;  // the SQLite files of DB/
  QGroupBox* gbSQLServer;
  QLabel* lblSQLServerName;
  QLabel* lblSQLServerUser;
  QLabel* lblSQLServerPsd;
  QLineEdit* ESQLServerName;
  QLineEdit* ESQLServerUser;
  QLineEdit* ESQLServerPsd;
  QPushButton* RServer;
  QTableWidget* dbg;  // column NAME
  QGroupBox* gbCreateNewDatabase;
  QLabel* lblYeniDBAdi;
  QLineEdit* EDBName;
  QPushButton* YSKur;
  QProgressBar* PB;
  QPushButton* BtnPost;
  QPushButton* BtnVazgec;
  TNorvaneDB* DBC;  // the server's master database, for the list

  // The file pattern of page 0.
  static QString DosyaMaskesi() { return QStringLiteral("*.sqlite"); }
  // The user databases of the server DBC points at. The real one opens DBC and asks
  // sysdatabases; tests stand in for a server here. An empty function restores it.
  using VeritabaniListesi = std::function<QStringList(TNorvaneDB& dbc)>;
  static void VeritabaniListesiAyarla(VeritabaniListesi fn);
  // The database list of page 1 is open (the server answered).
  bool ListeAcik() const { return listeAcik_; }

 public slots:
  void FormCreate();
  void FormShow();
  void RServerClick();
  void BtnPostClick();
  void BtnVazgecClick();
  void YSKurClick();
  void lblYeniDBAdiClick();
  void RGDBClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  bool veritabanlariniListele();  // RServerClick's work; true when the list is open
  void dosyaListesiniDoldur();
  void secimYap();
  void yeniVeritabaniYarat();
  void sunucuAyarlariniYaz(const QString& scrambled);
  void kullaniciyiDenetle();
  QStringList onBuroUyarisi();  // the missing front-office tables, named in a warning
  QStringList listedekiAdlar() const;

  bool listeAcik_ = false;
};
