#pragma once
// The solar date picker that stands in for a date editor when the solar calendar is on:
// it shows its date as a solar date ("1404/12/24") and takes one typed the same way
// (Persian digits and "-" or "." between the parts too). Enter or leaving the field takes
// the text; Up and Down move a day; Escape gives the typed text up (unchanged, it leaves
// Escape to the form). A text that is no solar date is refused with a message and the
// date stays. Its user property is the Gregorian QDate.
#include <QDate>
#include <QLineEdit>

class TSemsiTarihSecici : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)
 public:
  explicit TSemsiTarihSecici(QWidget* parent = nullptr);

  QDate date() const { return date_; }
  void setDate(const QDate& d);
  // Takes the typed text; false (after the message) when it is no solar date.
  bool commit();
  // "1404/12/24" (also "1404-12-24", "1404.12.24", Persian digits) to its QDate; invalid
  // when the text is no date or the day does not exist.
  static QDate parse(const QString& text);

 signals:
  void dateChanged(const QDate& date);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void showDate();
  QDate date_;
  bool committing_ = false;
};

// The hook's maker: a picker for the date editor, carrying its date.
QWidget* SemsiTarihSeciciYarat(QWidget* dateEditor);
