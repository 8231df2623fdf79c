#pragma once
// The change log: rows of table LOG (who, when, what) and the view LOGLISTESI that the
// change-log viewer reads. Secret values never reach it: password columns and password
// settings are masked by the helpers below.
#include <QDate>
#include <QString>
#include <QVariant>

class SqlDialect;
class TNorvaneDB;

// One LOG row as it is stored. Texts longer than their columns are cut to fit, so an
// audit row never fails on length (inside a transaction that would undo the change).
struct LogSatiri {
  QDate Tarih;          // date only
  QString Saat;         // time as text
  QString Kullanici;    // [USER]
  QString Islem;
  QString Tablo;        // [TABLE]
  QString KayitNo;
  QString Degisiklik;
  QString Icerik1;
  bool IcerikYaz = false;  // write ICERIK1 too
};

// Inserts the row on db, inside whatever transaction db has open: the dataset writes the
// row of an edit or delete in the transaction of the change, so the row exists exactly
// when the change does. Raises EDatabaseError on failure.
void LogSatiriYaz(TNorvaneDB& db, const LogSatiri& row);

// The row of a caller's own event on FSDM->DB (operation cut to 25 characters, quotes
// removed from the change text, cut to 100). A failure is shown in the information box
// with the statement; the caller goes on.
void LogYaz(const QString& table, const QString& recordNo, const QString& operation, const QString& change);
// The same row on the caller's connection and transaction; a failure raises.
void LogYaz(TNorvaneDB& db, const QString& table, const QString& recordNo, const QString& operation,
            const QString& change);
// The row LogYaz writes, with today's date and the current time.
LogSatiri LogYazSatiri(const QString& table, const QString& recordNo, const QString& operation, const QString& change,
                       const QString& user, const QString& computer);

// First 15 characters of the user code + "(" + first 15 of the computer name + ")".
QString LogKullanicisi(const QString& user, const QString& computer);
// The time in the locale's long time format, without a time-zone part (SAAT holds 11).
QString LogSaati(const QTime& t);

// Column names that hold secrets (passwords): SIFRE, PAROLA, PASSWORD, PASSWD, PSWD, PWD
// anywhere in the name, letter case and Turkish letters aside.
bool GizliAlan(const QString& column);
// CONFIG keys of password settings (same words in the key name).
bool GizliAyar(const QString& keyName);
// The value as the log may show it: "*****" for a non-empty secret; a connection string
// with its password masked.
QString LogDegerMaskele(const QString& column, const QString& value);
// For a row of CONFIG: VALUESTR of a secret setting is a secret too, by the settings' own
// rule (GizliAyarMi: the listed secrets and the password words). A null section (the row does
// not carry it): a secret under any section that lists secrets; a null key: always hidden.
QString LogDegerMaskele(const QString& column, const QString& value, const QString* configSection,
                        const QString* configKey);
// The same with the key alone (section not known).
QString LogDegerMaskele(const QString& column, const QString& value, const QString& configKey);
// Whether an old and a new field value differ for the log. Money (Para) compares as
// money; other decimals by their exact value in any representation (12.50 = "12.5")
// when one side is a number or the caller says the field is numeric; texts as written.
bool LogDegerDegisti(const QVariant& oldValue, const QVariant& newValue, bool numericField = false);
// Text of a value for the log; decimals exact, NULL as "".
QString LogDegerMetni(const QVariant& v);

// The SELECT body of LOGLISTESI for a dialect (SQL Server: with WITH(NOLOCK)).
QString LogListesiGovdesi(const SqlDialect& d);
// The view LOGLISTESI, version "4", once (gate 'LOGLISTESI 4 Olusturuldu'); its rows are
// known by LOGID, so lists over it read in windows. true when made now.
bool LogListesiYarat(TNorvaneDB& db);
