#pragma once
// The filter panel of a report: seven criteria rows (a column of the report and one or
// two values), a free SQL condition and a hotel list, from which it builds the condition
// the viewer wraps around the report SQL. The value editors of a row fit its column
// (date, number, check box, currency, lookup list, text) and start from the defaults the
// report designer wrote as expressions.
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/data/Field.h"
#include "reporttool/filter/FixFilterCriteria.h"
#include "reporttool/definition/FilterWhere.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class SqlDialect;
class TDDSet;
class ReportGridColumn;
class ReportGridView;
class TNrvReportDesigner;

class TfrmFilter : public QWidget, public FilterWhere {
  Q_OBJECT
 public:
  static constexpr int kRows = 7;
  explicit TfrmFilter(QWidget* parent = nullptr);
  ~TfrmFilter() override;

  TNrvReportDesigner* Designer() const { return FDesigner; }
  void PrepareFilter(TNrvReportDesigner* ADesigner);
  QString GetWhere() override;
  void AssingSettings(TfrmFilter* AMaster);
  void CopyFrom(TfrmFilter* Source);
  void FreeAll();
  // Opens the query; an error is shown in a plain message box (false then).
  bool OpenQ(TDDSet* query);

  // The editors of row's first (last = false) or last value; nullptr when the row has none.
  QWidget* RowEditor(int row, bool last) const;
  // A value panel by name ignoring case ("EDeger3", "edeger3s").
  QWidget* ValuePanel(int row, bool last) const;
  // An editor's value as the condition takes it (empty when unset).
  static QString EditorText(const QWidget* editor);
  static void SetEditorText(QWidget* editor, const QString& text);
  // Literals in this dialect instead of the connection's (the SQL Server texts in tests).
  void SetLiteralDialect(const SqlDialect* d) { FDialect = d; }

  // ---- components ---------------------------------------------------------------------
  QLabel* lblAlanAdi;
  QLabel* lblIlkDeger;
  QLabel* lblSonDeger;
  QLabel* lblReportTitle;
  QToolButton* SpeedButton1;
  QComboBox* TableCB[kRows];
  QWidget* EDeger[kRows];
  QWidget* EDegers[kRows];
  QPushButton* BtnCopy[kRows];
  QPushButton* butOp[kRows];  // butOp[0] is cxButton1 (before the free condition)
  QLineEdit* txtEkKosul;
  QLineEdit* txtOtelAdi;
  QProgressBar* mnuProgress;
  std::unique_ptr<TDDSet> Q;

  QList<TFixFilterCriteria> FixedFilterCriteria;
  // Field name -> the grid column showing it (nullptr: a field without a column).
  QMap<QString, ReportGridColumn*> FFields;
  // The result's fields in order (what the field boxes list).
  QStringList FFieldOrder;
  ReportGridView* FGridView() const;

 public slots:
  void butOp1Click();
  void BtnCopyClick(int row);
  void repFieldsPropertiesEditValueChanged(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildRowEditors(int row);
  QWidget* makeEditor(const QString& field, const ReportGridColumn* col, QWidget* panel);
  void applyDefault(QWidget* editor, const QString& expression);
  bool browseValues(QLineEdit* editor, bool up);
  QString rowCondition(int row, QString* error);
  TFieldType fieldType(const QString& field) const;

  TNrvReportDesigner* FDesigner = nullptr;
  std::shared_ptr<ReportGridView> FGridView_;
  bool FQLimited = true;
  bool FFilling = false;
  const SqlDialect* FDialect = nullptr;
};
