#pragma once
// A row source held in memory: fields declared up front, rows appended as value lists.
#include <QList>
#include <QVariantList>

#include "platform/pivot/PivotRowSource.h"

class PivotMemorySource : public PivotRowSource {
 public:
  int addField(const QString& name, PivotFieldKind kind, const QString& caption = {});
  // One value per field in the order they were added; missing values are NULL.
  void addRow(const QVariantList& values);
  void clearRows();

  int fieldCount() const override;
  QString fieldName(int field) const override;
  PivotFieldKind fieldKind(int field) const override;
  QString fieldCaption(int field) const override;
  int rowCount() const override;
  QVariant value(int row, int field) const override;

 private:
  struct Field {
    QString name, caption;
    PivotFieldKind kind;
  };
  QList<Field> fields_;
  QList<QVariantList> rows_;
};
