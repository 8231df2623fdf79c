#pragma once
// The column chooser: a list of every column with a check box for its visibility.
// Space toggles, Escape or Enter closes.
#include <QWidget>

#include "platform/grid/GridColumn.h"

class QListWidget;

class ColumnChooser : public QWidget {
  Q_OBJECT
 public:
  explicit ColumnChooser(QWidget* parent = nullptr);
  // Columns in the order shown, with their visibility.
  void setColumns(const QList<GridColumn>& columns);
  QListWidget* list() const { return list_; }

 signals:
  void visibilityChanged(const QString& field, bool visible);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidget* list_;
  bool filling_ = false;
};
