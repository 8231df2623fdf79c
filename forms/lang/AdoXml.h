#pragma once
// The XML persistence format of ADO recordsets, so dictionary files go both ways with the
// family's other installations: a schema (s:Schema, one s:AttributeType per column) and the
// rows (rs:data, one z:row each, a column's value as an attribute; a NULL is left out).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TDDSet;

class TAdoXml {
 public:
  struct Kolon {
    QString ad;
    QString tur;  // "int", "i2", "string", ...
    int uzunluk = 0;
    bool otomatik = false;
  };
  QVector<Kolon> kolonlar;
  // One entry per column; an invalid QVariant is a NULL.
  QVector<QVector<QVariant>> satirlar;

  int kolon(const QString& ad) const;
  // The rows of the dataset from its first to its last, each field a column.
  static TAdoXml VeriSetinden(TDDSet& ds);
  // Writes the file whole or not at all; raises EError naming the file.
  void Yaz(const QString& dosya) const;
  // Reads a file of the format (a byte order mark and CRLF lines of Windows included);
  // anything else raises EError naming the file.
  static TAdoXml Oku(const QString& dosya);
  // A value as the file writes it (invariant numbers, ISO dates, True/False), typed by its
  // column's data type; a text that is no such value raises EError.
  static QVariant Deger(const QString& metin, const QString& tur);
};
