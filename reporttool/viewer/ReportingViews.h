#pragma once
// The list of a report's five saved grid views ("Rapor Görünümleri"): each row the view's
// caption and a check where the view holds a saved layout. The viewer fills it and reads
// the focused row back; the dialog has no behaviour of its own.
#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;
class QTableWidget;
class TFormML;

class TFReportingViews : public QDialog {
  Q_OBJECT
 public:
  explicit TFReportingViews(QWidget* parent = nullptr);

  void SetRows(const QStringList& captions, const QList<bool>& held, int focused);
  int FocusedRow() const;
  // Runs the dialog; the focused row (0-based) on OK, -1 on cancel.
  static int Choose(const QStringList& captions, const QList<bool>& held, int focused, QWidget* parent = nullptr);

  TFormML* ML;
  QTableWidget* cxGrid1;
  QPushButton* btnTamam;
  QPushButton* btnVazgec;
};
