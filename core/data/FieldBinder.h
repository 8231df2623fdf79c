#pragma once
// Links edit controls to fields of a dataset: each shows the current row's value, and a
// change made by the user puts the dataset into edit state and writes the field. A line
// edit hands its text over when editing finishes or the dataset posts; combos, check
// boxes and date edits write at once.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TDBLookupComboBox;
class TDDSet;
class TField;

class FieldBinder : public QObject {
  Q_OBJECT
 public:
  explicit FieldBinder(TDDSet* dataSet, QObject* parent = nullptr);
  ~FieldBinder() override;

  TDDSet* dataSet() const { return ds_; }

  void bind(QLineEdit* edit, const QString& fieldName);
  // A memo: typed text is pending until the dataset posts.
  void bind(QPlainTextEdit* memo, const QString& fieldName);
  // A combo whose items carry data (itemData) binds the data, otherwise the item text (an
  // editable combo also takes typed text).
  void bind(QComboBox* combo, const QString& fieldName);
  // checked/unchecked: the values written and recognised; unset means the field's Boolean.
  void bind(QCheckBox* box, const QString& fieldName, const QVariant& checked = {}, const QVariant& unchecked = {});
  // QDateEdit included. With a special value text, the minimum date stands for NULL.
  void bind(QDateTimeEdit* edit, const QString& fieldName);
  // A lookup box: the key of the chosen list row.
  void bind(TDBLookupComboBox* box, const QString& fieldName);
  void unbind(QWidget* control);

  // Writes v into the control's field as a choice of the user would: the dataset goes
  // into edit state through its checks, and a refusal shows the row's value again. True
  // when the value was written.
  bool SetValue(QWidget* control, const QVariant& v);

  // The binder a control is bound to (nullptr when none) and the name of its field, for
  // code that acts on the focused control (the form's keys).
  static FieldBinder* of(const QWidget* control);
  QString fieldNameOf(const QWidget* control) const;

  // Shows the current row again in every control.
  void refresh();
  // Writes pending line-edit text into the fields (the dataset calls it before posting).
  void flush();

 private:
  enum class Kind { Line, Combo, Check, DateTime, Lookup, Memo };
  struct Binding {
    Kind kind;
    QPointer<QWidget> widget;
    QString field;
    QVariant checked, unchecked;
    bool pending = false;
  };

  TField* fieldOf(const Binding& b) const;
  void show(Binding& b);
  bool beginEdit();
  QVariant valueOf(const Binding& b) const;
  void write(Binding& b);
  void assign(Binding& b, const QVariant& v);
  void choose(QWidget* w);
  Binding* find(QWidget* w);
  void add(Binding b);

  QPointer<TDDSet> ds_;
  std::vector<Binding> bindings_;
  int hookId_ = 0;
  bool showing_ = false;
};
