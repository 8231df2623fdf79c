#pragma once
// The dialog that asks a report's filter, and with it the output kind, before the report
// runs ("Raporu Yenile"). With the output kinds shown, "&Raporla" opens the viewer while the
// dialog stays open for the next run; otherwise "Tamam" takes the filter back.
#include <QDialog>

#include "reporttool/definition/NrvReportTypes.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;
class TFormML;
class TfrmFilter;
class TNrvReportDesigner;

class TFReportingToolFilter : public QDialog {
  Q_OBJECT
 public:
  explicit TFReportingToolFilter(QWidget* parent = nullptr);
  ~TFReportingToolFilter() override;

  // Runs the dialog on the frame's definition; true when it closed with OK, and then the
  // frame holds the dialog's entries.
  static bool ShowFilterForm(TfrmFilter* filter, bool showFormats, QWidget* parent = nullptr);

  // The output kind of a radio item and back (the items run 1, 4, 2, 5, 3, 6 by digit).
  static TNrvReportTypes KindOfItem(int item);
  static int ItemOfKind(TNrvReportTypes kind);
  TNrvReportTypes SelectedKind() const;

  TFormML* ML;
  TfrmFilter* frmFilter1;
  TfrmFilter* FFilter = nullptr;
  QWidget* pnlOkCancel;
  QPushButton* btnTamam;
  QPushButton* btnVazgec;
  QWidget* pnlReportFormats;
  QGroupBox* rbOption;
  QRadioButton* rbItems[6];
  QPushButton* btnTasarla;
  QPushButton* btnRaporla;
  QPushButton* btnKapat;

 public slots:
  void btnRaporlaClick();
  void btnTasarlaClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void prepare(TfrmFilter* filter, bool showFormats);
};
