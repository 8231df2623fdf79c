#pragma once
// Services that the data module's start-up and the configuration store call but that
// belong to later parts of the framework. Each does nothing until its owner installs it,
// so the callers stay unchanged when the service arrives.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TNorvaneDB;
class TDDSet;
class TDDTransaction;

// A column of a grid for TSRSablonuYarat: field, caption, pixel width, numeric.
struct TSRKolon {
  QString FieldName;
  QString Caption;
  int Width = 0;
  bool Numeric = false;
};

struct LaterServices {
  // File reports (RaporlarKur): the data module's report routines. The datasets are given
  // in order (first = frDB); a missing one is nullptr or left out.
  std::function<void(const QString& file, TDDSet* ds)> FR3RaporAl;
  std::function<void(const QString& file, const QList<TDDSet*>& ds, bool printDirectly, bool email)> FR3RaporAlDetay;
  std::function<void(const QString& file, const QList<TDDSet*>& ds, bool pageByPage, const QString& printer)>
      FR3RaporYazdir;
  std::function<void(const QString& file, const QList<TDDSet*>& ds)> FR3RaporAlDonustur;
  std::function<bool(const QString& files, const QString& folder, const QString& version)> RaporFtpGuncelle;
  std::function<void(const QString& file, const QString& version)> MenuRaporuCalistir;
  std::function<void(const QString& file)> MenuRaporuAc;
  std::function<void(const QList<TSRKolon>& columns, const QString& file, const QString& title)> TSRSablonuYarat;
  // FTP download of report files (the FTP client): paths under the home joined by ";";
  // asks its own password and confirmation; true when it ran.
  std::function<bool(const QString& files)> FtpDosyaIndir;

  // Status bar of the main form (panel index, text).
  std::function<void(const QString& text, int panel)> DurumYaz;
  // SQL trace window.
  std::function<void(const QString& text)> SQLIzle;
  std::function<bool()> SQLIzlemeAktif;
  std::function<void()> DilDeposunuHazirla;     // language tables of the setup database
  std::function<void()> KlasorleriHazirla;      // report, Tsr and Users folders
  std::function<void(const QString& file)> YerellestirmeDosyasi;  // grid texts from DB\Turkce.ini
  // Translation into the user's language (phrase dictionary when phrase is set); a text
  // without a translation comes back unchanged. Identity until the dictionary is installed.
  std::function<QString(const QString& text, bool phrase)> DilCevir;
  // The login's temporary password; the password change refuses it as a new password.
  std::function<QString()> GeciciSifre;
  // Cached-update transactions: a dataset joins or leaves a transaction's dataset list
  // (setting eTransaction), and asks whether the transaction is read-only.
  std::function<void(TDDTransaction* tr, TDDSet* ds)> TransactionAddDataSet;
  std::function<void(TDDTransaction* tr, TDDSet* ds)> TransactionRemoveDataSet;
  std::function<bool(TDDTransaction* tr)> TransactionReadOnly;
  // The language dictionary's lookup (phrase or word dictionary); DilCevir stands on it.
  std::function<QString(const QString& text, bool phrase)> TranslateText;
  // Audit row in LOG: table, record number, operation, change text.
  std::function<void(const QString& table, const QString& recordNo, const QString& operation, const QString& change)>
      LogYaz;
  // Form bases (TFormML, TFSimple) and the small services of the data module.
  std::function<void(QWidget* form)> TranslateForm;                       // captions of a form
  std::function<QString(const QString& caption)> ReverseTranslate;        // Turkish source of a caption
  std::function<void(const QString& key, const QString& text, bool phrase)> AddOrUpdateWord;
  std::function<void()> ShowLangDict;                                     // language dictionary form
  std::function<bool()> SistemSifresiSor;                                 // true: right system password
  std::function<void(const QString& caption, const QString& filter)> YetkiEditoruAc;  // rights editor, modal
  std::function<void(QWidget* form)> FormSekmesiniSil;                    // the form's tab on the main form
  std::function<QWidget*(QWidget* dateEditor)> SemsiTarihSecici;          // solar picker standing in for an editor
  std::function<void(const QString& formName)> YardimGoster;              // help form on a form's file
  // Check-list chooser: ticks in and out; true on OK.
  std::function<bool(const QStringList& items, QList<bool>& ticked)> KodSecimFormu;
  std::function<bool(QString& connectionString)> BaglantiCumlesiEditoru;  // true when changed
  // Data-source dialog TFDYSec: sets the connection settings and opens DB itself.
  std::function<void()> VeriKaynagiSec;
  // Timing trace of the output dialogs: every statement of DB (does nothing while off).
  std::function<void(const QString& sql)> TimingTraceSQL;
  // Schema routines: the login line, and the table modules a new company database gets (front office, sales,
  // point of sale; the setup database and its module).
  std::function<void()> DurumSatiriniYaz;
  std::function<void(TNorvaneDB& db)> SirketTabloModulleri;
  std::function<void()> KurulumVeritabaniYarat;
  std::function<void()> KurulumTabloModulu;
};

LaterServices& Later();
