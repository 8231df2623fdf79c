#pragma once
// Writing a deleted record back into its table from the content its change-log row holds
// (one line per field: the name padded to 12, ": ", the value as the dataset's text).
// The table must exist in the database of the connection; only its real columns are
// written, with typed, bound values; an identity key is left to the table, masked secrets
// and columns the log leaves out (passwords, memos, blobs) are not written and named.
#include <QList>
#include <QString>
#include <QStringList>

class TNorvaneDB;

class TLogGeriAl {
 public:
  struct Alan {
    QString name;
    QString value;
  };
  // The lines of the logged content that hold a ":".
  static QList<Alan> IcerikCoz(const QString& icerik);

  // Inserts the row in one transaction; the table's columns that were not restored come
  // back. A table that does not exist or a value that does not fit its column raises
  // EError naming it, before anything is written; a failed write raises its error.
  static QStringList GeriYaz(TNorvaneDB& db, const QString& table, const QString& icerik);
};
