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

struct LaterServices {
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
  // Is this the login's temporary password? The password change refuses it as a new
  // password. A predicate, so the password itself never travels.
  std::function<bool(const QString& password)> GeciciSifre;
  // Loads the language dictionary of the logged-in user's language (ProgramDili).
  std::function<void()> LoadDictionary;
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
