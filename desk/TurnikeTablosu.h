#pragma once
// What the two turnstile definition forms share: their tables belong to the turnstile
// service, so a company database without one is told by name; the grid's own editing on a
// dataset (Insert appends, Ctrl+Delete deletes after a question, Escape undoes the row).
#include <QObject>
#include <QString>

#include "platform/grid/GridColumn.h"
#include "platform/grid/GridOwner.h"

class DataGrid;
class TDDSet;
class TLookupSutunlari;

// Refuses (error box) when the table is missing, naming it.
void TurnikeTablosuVarMi(const QString& table);
// A dataset on the table, on the company connection.
TDDSet* TurnikeVeriSeti(QObject* owner, const QString& name, const QString& table);
// A grid column of a definition form.
GridColumn TurnikeSutunu(const char* field, const QString& caption, GridColumnKind kind = GridColumnKind::Text,
                         bool readOnly = false);

class TTurnikeIzgarasi : public QObject, public GridOwner {
  Q_OBJECT
 public:
  TTurnikeIzgarasi(DataGrid* grid, TDDSet* ds, TLookupSutunlari* lookups = nullptr);
  GridGroupRows groupRows(const GridGroupRequest&) override { return {}; }
  QVariantList summaries(const GridSummaryItems&) override { return {}; }
  QList<QPair<QVariant, QString>> lookupItems(const QString& field) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  DataGrid* grid_;
  TDDSet* ds_;
  TLookupSutunlari* lookups_;
};
