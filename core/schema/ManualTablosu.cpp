/*
 * Builds the description of the MANUAL table anew on each call and touches no database; the key is
 * numbered by the database itself, and SAYFANO is described with 18 digits and none after the
 * point.
 */
#include "core/schema/ManualTablosu.h"

TableDef ManualTablosu() {
  TableDef t;
  t.name = QStringLiteral("MANUAL");
  ColumnDef id = makeColumn(QStringLiteral("KONUID"), ColumnType::Integer);
  id.identity = true;
  id.notNull = true;
  ColumnDef sayfa = makeColumn(QStringLiteral("SAYFANO"), ColumnType::Decimal);
  sayfa.precision = 18;
  sayfa.scale = 0;
  t.columns = {id,
               makeColumn(QStringLiteral("KONUNO"), ColumnType::Text, 15),
               makeColumn(QStringLiteral("KONU"), ColumnType::Text, 255),
               sayfa,
               makeColumn(QStringLiteral("METIN"), ColumnType::Memo),
               makeColumn(QStringLiteral("RESIM"), ColumnType::Blob)};
  t.primaryKey = {QStringLiteral("KONUID")};
  return t;
}
