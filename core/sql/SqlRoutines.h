#pragma once
// The shared SQL routines of the data module. Each runs its text on one of FSDM's scratch
// datasets (q, q2, q3, q5, q6, qL, qRapor, qRaporTarih), where the caller reads the rows
// afterwards; a text that does not lead with SELECT runs as a command instead. Failures
// are routed per routine: the error route (HataIsle), an information box, the status bar
// or the SQL trace.
//
// A lost connection is never passed off as an empty result: the connection is closed (its
// next use reconnects), the user is told, and the operation ends with EBaglantiKoptu.
#include <QDateTime>
#include <QString>
#include <exception>
#include <memory>

#include "platform/ui/Errors.h"

class TDDSet;
class TNorvaneDB;

// The silent abort that ends an operation after a lost connection was reported.
class EBaglantiKoptu : public EAbort {};

// A lookup whose query failed. Its error went the error route (logged, and with the error
// box on shown, which already ended the operation); with the box off this ends it, so no
// caller reads the missing answer as 0 or "".
class ESorguHatasi : public EAbort {
 public:
  explicit ESorguHatasi(QString message) : message_(std::move(message)) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// SELECT at character 1, 2 or 3 of the text (upper-cased first unless caseSensitive).
bool SelectIleBasliyor(const QString& sql, bool caseSensitive = false);
// True for a single SELECT statement (no second statement, no SELECT ... INTO), the only
// SQL stored or designed texts may run.
bool TekSelectMi(const QString& sql);
// A WHERE condition written by a person that keeps the statement one SELECT: no statement
// separator, no comment cutting the rest off, its parentheses closed.
bool TekKosulMu(const QString& kosul);
// CONFIG [Raporlar] "Zaman Asimi Suresi" in seconds (default 300, 0 for none). A value that
// is not a whole number gives 300 and says so on the status bar.
int KomutZamanAsimi();
// A failure that means the connection is gone: the connection class of the engine's error,
// or a message holding "Bağlantı ".
bool BaglantiKoptuMu(const std::exception& e);
// The database a connection names: its default database, else the file name of the
// connection string's "Data Source=", else "".
QString BaglantiVeritabaniAdi(const TNorvaneDB& db);

// db null: FSDM->DB throughout.
void SQLCalistir(const QString& sql, TNorvaneDB* db = nullptr);        // rows in q
void SQLCalistirSessiz(const QString& sql, TNorvaneDB* db = nullptr);  // rows in q; failures quiet
void SQLCalistirL(const QString& sql, TNorvaneDB* db = nullptr);       // rows in qL
// On FSDM->DB; the SELECT test is case-sensitive; a failing command raises to the caller.
void SQLCalistir2(const QString& sql);  // rows in q2
void SQLCalistir3(const QString& sql);  // rows in q3
void SQLCalistir5(const QString& sql);  // rows in q5, no time-out
void SQLCalistir6(const QString& sql);  // rows in q6, no time-out

// Always open; true when a row came back.
bool SQLKayitVar(const QString& sql, TNorvaneDB* db = nullptr);  // qRapor
bool SQLKayitVarSessiz(const QString& sql);                       // qRapor; failure on the status bar
bool SQLKayitVarPTarih(const QString& sql);                       // qRaporTarih
// Opens sql on ds; a null ds first becomes a new dataset owned by FSDM (also when the
// open then fails). true when a row came back.
bool SQLAc(TDDSet*& ds, const QString& sql, TNorvaneDB* db = nullptr);

// A new open query owned by the caller; failures raise.
std::unique_ptr<TDDSet> SQLSorguAc(const QString& sql, TNorvaneDB* db = nullptr);
// Executes sql and returns the rows affected; failures raise.
int SQLSorguCalistir(const QString& sql, TNorvaneDB* db = nullptr);

// First field of the first row through SQLCalistirL. A query that fails (or a text that
// runs as a command and so answers nothing) raises: with the error box on, after its one
// box, the silent abort; with it off ESorguHatasi. Only a query that ran answers.
QString SQLLookup(const QString& sql, TNorvaneDB* db = nullptr);         // "" without a row
QDateTime SQLLookupTarih(const QString& sql, TNorvaneDB* db = nullptr);  // null without a row
double SQLLookupFloat(const QString& sql);                                // 0 without a row or NULL
int SQLLookupInt(const QString& sql);                                     // likewise

// SQL trace into the main form's memo "mmoSQL" (or "mmoSQLError" for errors, see SQLIzle),
// written only while SQLIzlemeAktif is set; off at start.
extern bool SQLIzlemeAktif;
void SQLIzle(const QString& text, bool hata = false);
