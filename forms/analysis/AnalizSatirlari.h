#pragma once
// The rows of an analysis query, taken from its dataset once it opened: the pivot, the
// chart and the detail list all read this one copy, so the three pages show the same rows
// and the dataset may close or re-run without pulling the rows from under them.
// Values are normalised by the field's kind: amounts as exact decimal text in the SQL form
// ("-1234.5"), integers as qint64, dates as QDate, date-times as QDateTime, times as QTime.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/grid/GridColumn.h"
#include "platform/pivot/PivotRowSource.h"

class TDDSet;

// The grid column kind that shows values of a pivot field kind.
GridColumnKind PivotAlanKolonTuru(PivotFieldKind kind);

class TAnalizSatirlari : public PivotRowSource {
 public:
  // Kinds the form names for its fields win over the kinds the driver reports (SQLite
  // reports a NUMERIC column of a view as text); captions likewise.
  void Yukle(const TDDSet& ds, const QHash<QString, PivotFieldKind>& kinds = {},
             const QHash<QString, QString>& captions = {});
  void Bosalt();

  int fieldCount() const override { return int(fields_.size()); }
  QString fieldName(int field) const override;
  PivotFieldKind fieldKind(int field) const override;
  QString fieldCaption(int field) const override;
  int rowCount() const override { return int(rows_.size()); }
  QVariant value(int row, int field) const override;

  // The grid column kind of a field (amounts: money).
  GridColumnKind kolonTuru(int field) const;
  // A value normalised for a kind; a value of a numeric field that is no number raises.
  static QVariant Normallestir(const QVariant& v, PivotFieldKind kind, const QString& fieldName);
  static PivotFieldKind AlanTuru(int fieldType);

 private:
  struct Alan {
    QString name, caption;
    PivotFieldKind kind;
  };
  QList<Alan> fields_;
  QList<QVariantList> rows_;
};
