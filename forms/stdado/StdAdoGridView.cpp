// TFStdAdo: a descendant's list shown in a grid view that sorts and filters by its own
// columns. The view's sort becomes the list's order and its filter joins the column
// conditions; both run through Filitrele, which stays the one place the list is read.
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/sql/SqlLiterals.h"
#include "forms/std/FilterCriteriaToSQL.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/ActionGuard.h"

void TFStdAdo::GridViewBagla(DataGrid* grid) {
  if (!grid) return;
  grid->setHeaderSorting(true);
  connect(grid, &DataGrid::sortChanged, this,
          [this](const GridSortKeys& keys) { Guarded([&] { GridDataControllerSortingChanged(keys); }); });
  connect(grid, &DataGrid::filterChanged, this,
          [this](const FilterCriteria& c) { Guarded([&] { GridDataControllerFilterChanged(c); }); });
}

void TFStdAdo::GridDataControllerSortingChanged(const GridSortKeys& keys) {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active()) Filitrele();
  QStringList parts;
  for (const GridSortKey& k : keys) {
    // Data fields only: a lookup or a calculated column is no column of the table.
    const TField* f = ds->FindField(k.field);
    if (!f || f->FieldKind != fkData) continue;
    parts << f->FieldName() + (k.order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString());
  }
  GridSirasi = parts.join(QStringLiteral(", "));
  Filitrele();
}

void TFStdAdo::GridDataControllerFilterChanged(const FilterCriteria& criteria) {
  TDDSet* ds = ListeVeriSeti();
  auto alanBul = [this, ds](const QString& name) -> std::optional<FiltreAlani> {
    TField* f = ds->FindField(name);
    if (!f || (f->FieldKind != fkData && f->FieldKind != fkLookup)) return std::nullopt;
    FiltreAlani a;
    a.Adi = f->FieldName();
    const TFieldType t = f->FieldType();
    if (t == ftTime) a.tur = FiltreAlani::Tur::Saat;
    else if (IsDateTimeFieldType(t)) a.tur = FiltreAlani::Tur::Tarih;
    else if (t == ftBoolean) a.tur = FiltreAlani::Tur::Mantiksal;
    else if (IsNumericFieldType(t)) a.tur = FiltreAlani::Tur::Sayi;
    if (f->FieldKind == fkLookup) {
      const AdoLookup* l = LookupBul(ds, f->FieldName());
      if (!l || !l->LookupDataSet) return std::nullopt;
      a.Lookup = true;
      a.tur = FiltreAlani::Tur::Metin;
      a.KeyFields = l->KeyFields;
      a.LookupTable = l->LookupDataSet->TableNameFind();
      a.LookupKeyFields = l->LookupKeyFields;
      a.LookupResultField = l->LookupResultField;
    }
    return a;
  };
  const SqlDialect& dialect = ds->Connection() ? ds->Connection()->dialect() : LiteralDialect();
  GridFiltresi = criteria.isEmpty() ? QString() : FilterCriteriaToSQL(dialect, alanBul, ds->TableNameFind()).Metin(criteria);
  Filitrele();
}
