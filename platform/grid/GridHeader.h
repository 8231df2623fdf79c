#pragma once
// Column header with the filter row under the captions: one editor per column, kept
// under its section as columns move, resize and scroll. Enter (or leaving a changed
// cell) hands the text on; Escape takes a change back; Down goes to the rows, except in
// date columns where Up and Down move the date by a day.
#include <QHeaderView>
#include <QMap>
#include <vector>

class QLineEdit;

class GridHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit GridHeader(QWidget* parent = nullptr);

  void setFilterRowVisible(bool on);
  bool filterRowVisible() const { return filterRow_; }
  // The editor of a column (logical index), nullptr when there is none.
  QLineEdit* filterEditor(int logical) const;
  // Sets a cell's text as applied (no signal).
  void setFilterText(int logical, const QString& text);
  QString filterText(int logical) const;
  // The hint the filter row shows once, in its first visible cell.
  void setFilterHint(const QString& hint);
  // Marks a cell whose text could not be read.
  void setFilterInvalid(int logical, bool invalid);
  void focusFilter(int logical);
  // Logical index of the filter cell that has the focus, -1 when none.
  int focusedFilter() const;
  // Keys sorted on, with their position: the first shows Qt's indicator, the others a number.
  void setSortKeys(const QMap<int, QPair<int, Qt::SortOrder>>& keys);
  void layoutFilterEditors();

  QSize sizeHint() const override;

 signals:
  void filterEdited(int logical, const QString& text);
  void filterLeft(int logical);  // Down from a filter cell

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void rebuildEditors();
  int captionHeight() const;
  void commit(int logical);
  void stepDate(int logical, int days);
  int nextVisible(int logical, int step) const;

  bool filterRow_ = false;
  QString filterHint_;
  std::vector<QLineEdit*> editors_;
  QStringList applied_;
  QMap<int, QPair<int, Qt::SortOrder>> sortKeys_;
};
