#pragma once
// Writing a deleted record back into its table from the content its change-log row holds
// (one line per field: the name padded to 12, ": ", the value as the dataset's text, each
// line ended by CR; a value keeps its own line breaks). The table must exist in the
// database of the connection; only its real columns are written, with typed, bound values;
// an identity key is left to the table, any other key comes back as it was. Masked secrets
// and columns the log leaves out (passwords, memos, blobs) are not written and named.
#include <QHash>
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
  // How the log may hold a column of the table.
  enum class Tur {
    Deger,     // its value is listed
    Gizli,     // listed, always masked or empty: never written back
    Listesiz,  // never listed (memo, blob, SIFRESI): a line of it is no line of this log
  };
  struct Sutun {
    Tur tur = Tur::Deger;
    bool metin = false;  // a text, whose value may run over several lines
  };
  struct Cozum {
    QList<Alan> alanlar;    // the values told apart, each with all its lines
    QStringList belirsiz;   // fields whose value cannot be told apart from another's
  };
  // The content read against the table's columns (by TField::NameKey). A line is a field's
  // own only when the text before its first ":" names a column; any other line belongs to
  // the value above it. A line that may be a line of a text above it (its name on two
  // lines, a column the log never lists, a secret with a value, a line without the dataset's
  // shape in a log that has it) makes that text and the named field belirsiz: neither is
  // given a value.
  static Cozum IcerikCoz(const QString& icerik, const QHash<QString, Sutun>& sutunlar);

  struct Sonuc {
    QStringList yazilmayan;  // columns the log gives no value for
    QStringList belirsiz;    // columns left empty: their logged value cannot be told apart
  };
  // Inserts the row in one transaction. A table that does not exist or a value that does
  // not fit its column raises EError naming it, before anything is written; a failed write
  // (a record restored twice hits its own key) raises its error and writes nothing.
  static Sonuc GeriYaz(TNorvaneDB& db, const QString& table, const QString& icerik);
};
