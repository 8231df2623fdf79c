#pragma once
// The desk's own statements on the program's connection, straight from the engine (no
// dataset: the desk reads a row's values once). The statements are composed as the system
// composes its SQL, values as literals (SQLTirnak, SQLSayi, SQLTarih), one text for every
// engine; on SQLite the connection lifts the literals into bound values itself, so the
// statement stays prepared from card to card.
#include <QDate>
#include <QString>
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
  // The connection is SQLite's (where FOLYOISL's key is drawn from the counter).
  bool bagli() const { return bagli_; }
  // "SELECT CIN.KNO FROM CIN WHERE ODANO=<OdaNo>", the stay subquery of every card read.
  QString konaklama();
  // Runs sql; the first row goes to row. False without a row. A failure raises (a lost
  // connection is closed first).
  bool ilkSatir(const QString& sql, const std::function<void(const TSqlCursor&)>& row);
  // Runs a command.
  void calistir(const QString& sql);

 private:
  TNorvaneDB& db_;
  bool bagli_;
};
