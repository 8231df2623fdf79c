#pragma once
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

// A two-column property editor: categories and rows of caption and value, each value
// with its in-place editor (read-only text, text, fixed list, list with free text, text
// with an ellipsis button). Image lists show their item texts and carry the values.
class PropertyInspector : public QTreeWidget {
  Q_OBJECT
 public:
  enum TEditKind { ekReadOnly, ekText, ekFixedList, ekFreeList, ekEllipsis };
  explicit PropertyInspector(QWidget* parent = nullptr);

  QTreeWidgetItem* AddCategory(const QString& caption);
  // A row at the end of the category (top level without one), or after the row `after`.
  // items: the texts of a list; values: what they stand for (the texts when empty).
  QTreeWidgetItem* AddRow(const QString& caption, const QString& value, TEditKind edit, const QStringList& items = {},
                          QTreeWidgetItem* category = nullptr, QTreeWidgetItem* after = nullptr,
                          const QStringList& values = {});
  void RemoveRow(const QString& caption);
  void ClearRows();
  QTreeWidgetItem* Row(const QString& caption) const;
  QStringList Captions() const;  // every row, in order (categories left out)
  QString Value(const QString& caption) const;  // the text shown
  QWidget* Editor(const QString& caption) const;
  // Sets a row's text as if typed into its editor and posts it (fires OnChange).
  bool SetValue(const QString& caption, const QString& text);

  // The posted text of a row and what its list item stands for (the text without a list).
  std::function<void(const QString& caption, const QString& text, const QString& value)> OnChange;
  std::function<void(const QString& caption)> OnButton;

 private:
  void post(QTreeWidgetItem* item);
};
