#pragma once
// The pivot's customization window: the fields of each area in lists ("Kullanılmayan
// Alanlar", "Filtre Alanı", "Kolon Alanı", "Satır Alanı", "Veri Alanı"), moved by drag
// and drop or from the keyboard (Alt+S row, Alt+K column, Alt+V data, Alt+F filter,
// Alt+G or Delete hide, Ctrl+Up and Ctrl+Down reorder), the aggregate of a data field
// (Alt+Z), the date grouping of a date field (Alt+T), and the value list of the field's
// filter (Alt+D; Space checks and unchecks a value). Escape closes the window.
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class PivotModel;
enum class PivotArea;

class PivotFieldChooser : public QWidget {
  Q_OBJECT
 public:
  explicit PivotFieldChooser(PivotModel* model, QWidget* parent = nullptr);

  // The list of an area (Hidden: the unused fields).
  QListWidget* areaList(PivotArea area) const;
  // The field whose settings are shown: the current item of the list last in focus.
  QString currentField() const;
  void setCurrentField(const QString& name);

  // Moves the current field (the chooser's commands; errors are shown, not raised).
  void moveCurrent(PivotArea area);
  void shiftCurrent(int delta);
  // A field dropped on an area list before row index.
  void dropField(const QString& name, PivotArea area, int index);

 signals:
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // Escape closes
  void closeEvent(QCloseEvent* event) override;

 private:
  void populate();
  void showFieldSettings();
  void valuesChanged();
  void aggregateChosen(int index);
  void dateGroupChosen(int index);
  void checkAllValues();
  QListWidget* listOf(PivotArea area) const;
  PivotArea areaOfList(const QObject* list) const;

  PivotModel* model_;
  QListWidget* lists_[5] = {};  // by PivotArea
  QListWidget* lastList_ = nullptr;
  QString current_;
  QString valuesField_;  // the field lstValues_ shows
  QComboBox* cbAggregate_;
  QComboBox* cbDateGroup_;
  QListWidget* lstValues_;
  QPushButton* btnAllValues_;
  QLabel* lblField_;
  bool populating_ = false;
};
