#pragma once
// The pivot on screen: the arrangement in a table (merged header cells, totals in bold),
// groups opened and closed from the keyboard ('+', '-', Space or Enter on a group; Enter
// on a value asks for its rows), and the field chooser as a separate tool window.
#include <QWidget>

#include "platform/pivot/detail/PivotModel.h"

class QTableView;
class PivotFieldChooser;

class PivotView : public QWidget {
  Q_OBJECT
 public:
  explicit PivotView(QWidget* parent = nullptr);
  ~PivotView() override;

  PivotModel* model() const { return model_; }
  QTableView* table() const { return table_; }
  // The field chooser ("customization window"); created on first use.
  PivotFieldChooser* fieldChooser();
  void showCustomization(bool on);
  bool isCustomizationVisible() const;

 signals:
  // Enter or a double click on a value or a group that does not open: the source rows
  // behind it.
  void drillDown(const QList<int>& rows);
  // The chooser window was closed by its user.
  void customizationClosed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applySpans();
  void activate(const QModelIndex& index);

  PivotModel* model_;
  QTableView* table_;
  PivotFieldChooser* chooser_ = nullptr;
};
