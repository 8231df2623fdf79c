#pragma once
// The band above the rows that names the grouping columns; a button per column takes it
// out of the grouping.
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLabel;

class GroupByBox : public QWidget {
  Q_OBJECT
 public:
  explicit GroupByBox(QWidget* parent = nullptr);
  // Fields with the captions shown for them.
  void setGroups(const QStringList& fields, const QStringList& captions);

 signals:
  void ungroupRequested(const QString& field);

 private:
  QHBoxLayout* layout_;
  QLabel* hint_;
  QList<QWidget*> chips_;
};
