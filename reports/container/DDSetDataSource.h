#pragma once
// The report engine reads the program's datasets through this adapter: fields by name,
// the dataset's own cursor, numbers of decimal fields as exact decimals. A detail link
// (the master's field against a field of this dataset) shows only the rows of the
// master's current row, the way detail queries of the report routines are bound.
#include <QPointer>

#include "core/data/DDSet.h"
#include "platform/report/DataSource.h"

class TDDSetDataSource : public QObject, public rpt::DataSource {
  Q_OBJECT
 public:
  // openWhenClosed: a closed dataset is opened when the report reads it; otherwise it
  // reads as empty.
  explicit TDDSetDataSource(TDDSet* ds, bool openWhenClosed = true);

  TDDSet* dataSet() const { return ds_; }
  void setMasterLink(TDDSet* master, const QString& masterField, const QString& detailField);

  QStringList fieldNames() const override;
  int fieldIndex(const QString& name) const override;
  QVariant value(int field) const override;
  void first() override;
  void next() override;
  bool eof() const override;
  int count() const override;
  quint64 generation() const override { return generation_; }

 private:
  bool matches() const;
  void skipToMatch();
  void ensureOpen() const;

  QPointer<TDDSet> ds_;
  bool openWhenClosed_;
  QPointer<TDDSet> master_;
  QString masterField_, detailField_;
  quint64 generation_ = 1;
};
