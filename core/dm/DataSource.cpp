/*
 * Links a name to a dataset it does not own; DataSet() gives nullptr once that dataset is
 * destroyed.
 */
#include "core/dm/DataSource.h"

#include "core/data/DDSet.h"

TDataSource::TDataSource(const QString& name, TDDSet* dataSet, QObject* owner) : QObject(owner), dataSet_(dataSet) {
  setObjectName(name);
}

TDDSet* TDataSource::DataSet() const { return dataSet_.data(); }

void TDataSource::SetDataSet(TDDSet* dataSet) { dataSet_ = dataSet; }
