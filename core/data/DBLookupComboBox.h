#pragma once
// A combo box that picks its value from the rows of another dataset (the list source):
// each row of the list, as the list's local filter leaves it, is an item showing the list
// field and carrying the key field. The box is bound to its own dataset and field through a
// FieldBinder; a key that is not among the items still shows, as the box's text.
#include <QComboBox>
#include <QPointer>
#include <QVariant>
#include <functional>

class QKeyEvent;
class TDDSet;

class TDBLookupComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TDBLookupComboBox(QWidget* parent = nullptr);

  void SetListSource(TDDSet* list);
  TDDSet* ListSource() const { return list_; }
  void SetKeyField(const QString& name);
  QString KeyField() const { return keyField_; }
  // Empty: the key field is shown.
  void SetListField(const QString& name);
  QString ListField() const { return listField_; }

  // The column header of the drop-down list.
  void SetListHeaderVisible(bool on);
  bool ListHeaderVisible() const;

  // The key the box holds (NULL: none); setting it selects its item when listed.
  QVariant KeyValue() const { return key_; }
  void SetKeyValue(const QVariant& key);

  // Reads the list source's rows again.
  void ReloadList();

  // Run when the box is entered and before its list opens.
  std::function<void()> OnInitPopup;
  // The box's own key handler, asked before the box and the form's shortcuts; true when it
  // used the key.
  std::function<bool(QKeyEvent*)> OnKeyDown;

  void showPopup() override;

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void listeDegisti();
  void anahtariGoster();
  QString metniBul(const QVariant& key) const;

  QPointer<TDDSet> list_;
  QString keyField_, listField_;
  QVariant key_;
  bool loading_ = false;
  bool loaded_ = false;
  QList<QMetaObject::Connection> listConns_;
};
