#pragma once
// The band under the rows that shows the filter in words, with buttons to edit (Ctrl+F)
// and clear it; editing opens the criteria builder in the band.
#include <QWidget>
#include <functional>

#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridColumn.h"

class FilterBuilder;
class QLabel;
class QToolButton;

class FilterBox : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { WhenFiltered, Always };

  explicit FilterBox(QWidget* parent = nullptr);
  void setMode(Mode m);
  Mode mode() const { return mode_; }
  void setCriteria(const FilterCriteria& criteria, const std::function<QString(const QString&)>& caption);
  QString text() const;
  FilterBuilder* builder() const { return builder_; }
  bool builderOpen() const;
  void openBuilder(const QList<GridColumn>& columns, const FilterCriteria& criteria, const QString& defaultField);
  void closeBuilder();

 signals:
  void applied(const FilterCriteria& criteria);
  void clearRequested();
  void editRequested();
  void builderClosed();

 private:
  void updateVisibility();

  Mode mode_ = Mode::WhenFiltered;
  bool filtered_ = false;
  QLabel* text_;
  QToolButton* edit_;
  QToolButton* clear_;
  FilterBuilder* builder_;
};
