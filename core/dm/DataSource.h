#pragma once
// A named link from a dataset to the controls and grids that show it, as forms find it
// by its name on the data module.
#include <QObject>
#include <QPointer>

class TDDSet;

class TDataSource : public QObject {
  Q_OBJECT
 public:
  TDataSource(const QString& name, TDDSet* dataSet, QObject* owner);
  TDDSet* DataSet() const;
  void SetDataSet(TDDSet* dataSet);

 private:
  QPointer<TDDSet> dataSet_;
};
