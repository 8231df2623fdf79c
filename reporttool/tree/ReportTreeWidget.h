#pragma once
// The report tree's visible widget.
#include <QFont>
#include <QIcon>
#include <QTreeWidget>
#include <functional>
#include <memory>

// The visible tree: drops land only on categories outside the dragged branch.
class ReportTreeWidget : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ReportTreeWidget(QWidget* parent = nullptr);
  std::function<bool(QTreeWidgetItem* target)> OnDropOn;
  // One icon per kind and one bold font for categories, shared by every node.
  struct TNodeLook {
    QIcon report, category;
    QFont bold;
  };
  const TNodeLook& NodeLook();

 protected:
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  std::unique_ptr<TNodeLook> look_;
};
