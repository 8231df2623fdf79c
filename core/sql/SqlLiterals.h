#pragma once
// Literals for SQL composed as text. The date, time and number forms follow the engine of
// the connection (SQL Server's texts, or the ISO text the SQLite files store).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class Para;
class SqlDialect;
class TNorvaneDB;

// The text with every single quote doubled, wrapped in single quotes.
QString SQLTirnak(const QString& text);

// The dialect literals are written in: db's when it is connected; otherwise (db null:
// FSDM->DB) the company connection's, else the engine the connection settings name.
const SqlDialect& LiteralDialect(const TNorvaneDB* db = nullptr);

// The date part: '2020-05-12' on SQL Server, '2020-05-12 00:00:00' on SQLite.
QString SQLTarih(const QDate& d, const SqlDialect& dialect);
QString SQLTarih(const QDate& d);
QString SQLTarih(const QDateTime& dt);
// SQL Server: the value in the caller's (Delphi-style) format, quoted; SQLite: 'HH:mm:ss'.
QString SQLSaat(const QString& format, const QDateTime& value, const SqlDialect& dialect);
QString SQLSaat(const QString& format, const QDateTime& value);
QString SQLSaat(const QString& format, const QTime& value);
// SQL Server: '05.12.2020 14:30:00' (month first); SQLite: '2020-05-12 14:30:00'.
QString SQLTarihSaat(const QDateTime& dt, const SqlDialect& dialect);
QString SQLTarihSaat(const QDateTime& dt);
// Shortest general form with a point as decimal separator: 2.5, 0.1, 1000.
QString SQLSayi(double v);
QString SQLSayi(qint64 v);
QString SQLSayi(int v);
// Money as written in SQL on every engine: "1234.56" (exact; no float on the way).
QString SQLSayi(const Para& v);
// A number a person typed, as an SQL number: the Turkish form first ("1.000" is 1000,
// "1.000,50" 1000.50, "12,5" 12.5), else the SQL form with a point ("12.55", "-0.5"); digits
// only and exact. A number value (integer, double, Para) gives its own literal. nullopt for
// a text that is no number ("abc", "1 OR 1=1", "12,3,4").
std::optional<QString> SQLSayiMetni(const QVariant& typed);
