/*
 * Describes the REHBER columns once and derives both the table definition and the list's column
 * text from that description. A column added to the list therefore reaches both, unless
 * RehberListeAlani leaves it out of the second.
 */
#include "services/phonebook/RehberTablosu.h"

#include <QStringList>

const QList<RehberAlani>& RehberAlanlari() {
  // Built on the first call and then shared by reference. Names are ASCII and read with
  // fromLatin1, but labels hold UTF-8 bytes and need fromUtf8. Size 0 stands on the integer and
  // date columns, which have no text length.
  static const QList<RehberAlani> alanlar = {
    {"COUNTER", ColumnType::Integer, 0, "Counter"},
    {"ADISOYADI", ColumnType::Text, 50, "Adı Soyadı"},
    {"DYERI", ColumnType::Text, 15, "D.Yeri"},
    {"BABAADI", ColumnType::Text, 15, "Baba Adı"},
    {"DTARIHI", ColumnType::DateTime, 0, "D. Tarihi"},
    {"CINSIYETI", ColumnType::Text, 20, "Cins."},
    {"YAZISMA", ColumnType::Text, 2, "Yazış Adr."},
    {"NOT", ColumnType::Text, 1500, "Notlar"},
    {"FIRMA", ColumnType::Text, 100, "Firma"},
    {"ISADRES", ColumnType::Text, 55, "İş Adresi"},
    {"ISADRES2", ColumnType::Text, 40, "İş Adresi"},
    {"ISADRES3", ColumnType::Text, 20, "İş Adresi 2"},
    {"ISPKODU", ColumnType::Text, 7, "İş PKodu"},
    {"VD", ColumnType::Text, 25, "Vergi D"},
    {"EMAIL", ColumnType::Text, 50, "E Mail"},
    {"ISTEL", ColumnType::Text, 20, "İş Tel"},
    {"ISTEL2", ColumnType::Text, 14, "İş Tel 2"},
    {"ISTEL3", ColumnType::Text, 14, "İş Tel 3"},
    {"ISFAXNO", ColumnType::Text, 14, "İş Fax No"},
    {"CEPTEL", ColumnType::Text, 14, "Cep Tel"},
    {"EVADRES", ColumnType::Text, 40, "Ev Adresi"},
    {"EVADRES2", ColumnType::Text, 40, "Ev Adresi 2"},
    {"EVADRES3", ColumnType::Text, 20, "Ev Adresi 3"},
    {"EVPKODU", ColumnType::Text, 7, "Ev P.Kodu"},
    {"EVTEL", ColumnType::Text, 14, "Ev Tel"},
    {"EVFAX", ColumnType::Text, 14, "Ev Fax"},
    {"GRUBU", ColumnType::Text, 10, "Grubu"},
    {"GOREVI", ColumnType::Text, 15, "Görevi"},
    {"ARACTEL", ColumnType::Text, 14, "Araç Tel"},
    {"VDNO", ColumnType::Text, 15, "VD No"},
    {"NOTLAR", ColumnType::Text, 2000, "Notlar 2"},
    {"WEB", ColumnType::Text, 100, "Web Adresi"},
    {"OzelKod1", ColumnType::Text, 15, ""},
    {"OzelKod2", ColumnType::Text, 15, ""},
    {"ADRESTUR", ColumnType::Text, 50, ""},
    {"FIRMAID", ColumnType::Integer, 0, ""},
  };
  return alanlar;
}

TableDef RehberTablosu() {
  TableDef t;
  t.name = QStringLiteral("REHBER");
  for (const RehberAlani& a : RehberAlanlari()) {
    ColumnDef c = makeColumn(QString::fromLatin1(a.name), a.type, a.size);
    // True only on the first pass, so whichever row stands first becomes the identity and primary
    // key. A row put above COUNTER would take that role from it.
    if (t.columns.isEmpty()) {
      c.identity = true;
      c.notNull = true;
      t.primaryKey = {c.name};
    }
    t.columns << c;
  }
  return t;
}

// Excludes by name, whatever the case, so a column name that is not in the table at all also gives
// true.
bool RehberListeAlani(const QString& column) {
  return column.compare(QLatin1String("ADRESTUR"), Qt::CaseInsensitive) != 0 &&
         column.compare(QLatin1String("FIRMAID"), Qt::CaseInsensitive) != 0;
}

QString RehberListeKolonlari() {
  QStringList out;
  for (const RehberAlani& a : RehberAlanlari()) {
    const QString n = QString::fromLatin1(a.name);
    if (!RehberListeAlani(n)) continue;
    // Only the exact name NOT is bracketed, so NOTLAR stays bare: the text runs
    // "...,YAZISMA,[NOT],FIRMA,...".
    out << (n == QLatin1String("NOT") ? QStringLiteral("[NOT]") : n);
  }
  return out.join(QLatin1Char(','));
}
