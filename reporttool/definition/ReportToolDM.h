#pragma once
// The report tool's report objects: the design the default print design is built into,
// the designer, the page setups of the grid, pivot and spreadsheet printouts, and the
// builder of a print design from a report's grid view. One instance, made on first use.
#include <QObject>
#include <QVariant>
#include <memory>

#include "reporttool/definition/GridPageSetup.h"

class ReportGridView;
class TNrvReportDesigner;
namespace rpt {
class PreparedReport;
class Report;
class ReportDesigner;
}  // namespace rpt

class TfReportToolDM : public QObject {
  Q_OBJECT
 public:
  explicit TfReportToolDM(QObject* owner = nullptr);
  ~TfReportToolDM() override;

  std::unique_ptr<rpt::Report> frx;
  std::unique_ptr<rpt::Report> frx2;
  // The page setups of the grid (A4 landscape, margins 8000, header/footer 6350), pivot and
  // spreadsheet printouts.
  GridPageSetup CompPrinterLink1, CompPrinterLink2, CompPrinterLink3;
  int FFRReportType = 0;  // 0 laser, 1 dot matrix
  TNrvReportDesigner* FDesigner = nullptr;
  ReportGridView* DBG = nullptr;  // the view the design is built from (the caller's)

  // Builds the print design into frx from DBG; with AForDesign stores it into the
  // definition and opens the designer on it. False (nothing built) when DBG shows no
  // column, after saying so.
  bool ACreateFRDesingExecute(TNrvReportDesigner* ADesigner, int AFRReportType, bool AForDesign);
  void SetReportDesign(TNrvReportDesigner* ADesigner) { FDesigner = ADesigner; }
  // The designer's save: replaces the definition's design and marks it changed; with
  // saveAs, writes the design to a file the user chooses and leaves the definition as it is
  // (false on cancel, *error empty).
  bool frxDesigner1SaveReport(const rpt::Report& r, bool saveAs, QString* error);
  // "ReportFilterText" and "FirmaUnvanı" are empty texts; true when answered.
  bool frxGetValue(const QString& name, QVariant* value) const;
  // Opens the designer modally on frx (through the dialog host).
  void Design();
  // Lays frx out over the definition's data ("MasterDataSet"); false with *error.
  bool Prepare(rpt::PreparedReport* out, QString* error);
  // The laid-out report as a dot-matrix printer takes it: the engine's text export in the
  // printer's code page (CP857 unless named).
  static QByteArray DotMatrixText(const rpt::PreparedReport& r, const QString& codePage = QStringLiteral("IBM857"));

 private:
  void build(TNrvReportDesigner& def, ReportGridView& view, bool dotMatrix);
};

// The one instance (its owner the application).
TfReportToolDM* fReportToolDM();
