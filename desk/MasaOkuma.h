#pragma once
// The desk's own statements on the program's connection, straight from the engine (no
// dataset: the desk reads a row's values once). A value takes its place through deger(): on SQLite
// a "?" with the value bound, so the text is the same for every card and the connection
// keeps the statement prepared; on SQL Server its literal, since a bound Unicode text
// against the front office's varchar columns can keep the server from seeking an index.
// The values are bound in the order deger() is called: place them one statement at a time,
// before composing the text (the operands of a + have no fixed order).
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

class Para;
class TNorvaneDB;
class TSqlCursor;

class MasaOkuma {
 public:
  MasaOkuma();  // FSDM's connection, connected
  QString deger(const QString& text);
  QString deger(qint64 n);
  QString deger(const Para& p);   // as SQLSayi writes it
  QString tarih(const QDate& d);  // as SQLTarih writes it
  bool bagli() const { return bagli_; }
  // "SELECT CIN.KNO FROM CIN WHERE ODANO=<OdaNo>", the stay subquery of every card read.
  QString konaklama();
  // Runs sql with the values placed so far; the first row goes to row. False without a
  // row. A failure raises (a lost connection is closed first).
  bool ilkSatir(const QString& sql, const std::function<void(const TSqlCursor&)>& row);
  // Runs a command with the values placed so far.
  void calistir(const QString& sql);

 private:
  TNorvaneDB& db_;
  bool bagli_;
  QVariantList degerler_;
};
