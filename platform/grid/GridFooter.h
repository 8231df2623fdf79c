#pragma once
// The list footer: one summary text under each column that has one, following the
// columns as they move, resize and scroll.
#include <QHash>
#include <QWidget>

class QTableView;

class GridFooter : public QWidget {
  Q_OBJECT
 public:
  explicit GridFooter(QTableView* view, QWidget* parent = nullptr);
  // Texts by logical column; replaces all.
  void setTexts(const QHash<int, QString>& texts, const QHash<int, QString>& tips = {});
  QString text(int logical) const { return texts_.value(logical); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QRect cellRect(int logical) const;
  QTableView* view_;
  QHash<int, QString> texts_;
  QHash<int, QString> tips_;
};
