/*
 * Turns a report's visible grid columns into a print design, lets the user edit it and lays it out
 * over the report's data. frx is the working design throughout: ACreateFRDesingExecute builds it,
 * Design edits it and Prepare runs the engine on it. The definition in FDesigner holds the stored
 * copy as XML, which a plain save replaces, while a save-as goes to a file. The caller sets DBG
 * before building, and Prepare needs a definition in FDesigner.
 */
#include "reporttool/definition/ReportToolDM.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QStringEncoder>

#include "core/msg/Messages.h"
#include "core/util/Utils.h"
#include "platform/report/Engine.h"
#include "platform/report/Exports.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reports/container/DDSetDataSource.h"
#include "reports/container/FileReports.h"

TfReportToolDM::TfReportToolDM(QObject* owner)
    : QObject(owner), frx(std::make_unique<rpt::Report>()), frx2(std::make_unique<rpt::Report>()) {
  setObjectName(QStringLiteral("fReportToolDM"));
  CompPrinterLink2.Landscape = false;
  CompPrinterLink3.Landscape = false;
}

// Defined here because the header only forward-declares rpt::Report, and unique_ptr needs the full
// type to delete it.
TfReportToolDM::~TfReportToolDM() = default;

TfReportToolDM* fReportToolDM() {
  static QPointer<TfReportToolDM> dm;
  // The application owns the instance; once it is deleted the QPointer reads null, so a stale
  // pointer is not returned.
  if (!dm) dm = new TfReportToolDM(QCoreApplication::instance());
  return dm;
}

bool TfReportToolDM::frxGetValue(const QString& name, QVariant* value) const {
  // Upper-casing makes the match ignore case; the dotless ı becomes a plain I, so "FirmaUnvanı"
  // turns into FIRMAUNVANI.
  const QString up = name.toUpper();
  if (up == QLatin1String("REPORTFILTERTEXT") || up == QStringLiteral("FIRMAUNVANI") ||
      up == QStringLiteral("FIRMAUNVANı").toUpper()) {
    *value = QString();
    return true;
  }
  return false;
}

bool TfReportToolDM::ACreateFRDesingExecute(TNrvReportDesigner* ADesigner, int AFRReportType, bool AForDesign) {
  // Both fields are set before the checks, so they hold the new values even when the method
  // returns false.
  FFRReportType = AFRReportType;
  FDesigner = ADesigner;
  if (!ADesigner || !DBG) return false;
  bool anyVisible = false;
  for (int i = 0; i < DBG->ColumnCount(); ++i) anyVisible = anyVisible || DBG->Columns(i)->Visible;
  if (!anyVisible) {
    MesajGoster(QStringLiteral("Raporda görünür sütun yok."));
    return false;
  }
  build(*ADesigner, *DBG, AFRReportType == 1);
  if (AForDesign) {
    // Stored before the designer opens, so the default design stays in the definition even if the
    // user closes without saving.
    ADesigner->FastReportDesign = rpt::ReportXml::write(*frx);
    ADesigner->SetDesigned(true);
    Design();
  }
  return true;
}

bool TfReportToolDM::frxDesigner1SaveReport(const rpt::Report& r, bool saveAs, QString* error) {
  if (saveAs) {
    // A copy of the design as a file of its own; the definition keeps its stored design.
    QString name = FDesigner ? FDesigner->ReportCaption().trimmed() : QString();
    // Slashes would turn the caption into a path, so "A/B" becomes "A_B"; an empty name or one
    // starting with a dot becomes "Rapor".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name = QStringLiteral("Rapor");
    QString file = FR3TasarimYolu(name + QStringLiteral(".fr3"));
    KaydetDosyasiSor(QStringLiteral("Rapor Tasarımı (*.fr3)|*.fr3"), QString::fromUtf8("Farklı Kaydet"), file);
    // An empty file name means cancel: false with an empty error lets the caller tell it from a
    // failed write.
    if (file.isEmpty()) {
      if (error) error->clear();
      return false;
    }
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".fr3");
    return rpt::ReportXml::save(r, file, error);
  }
  if (!FDesigner) return true;
  FDesigner->FastReportDesign = rpt::ReportXml::write(r);
  FDesigner->SetDesigned(true);
  return true;
}

void TfReportToolDM::Design() {
  rpt::ReportDesigner d(frx.get());
  d.setDataFields({{QStringLiteral("MasterDataSet"), DBG ? [this] {
                      QStringList f;
                      for (int i = 0; i < DBG->ColumnCount(); ++i) f << DBG->Columns(i)->FieldName;
                      return f;
                    }()
                                                         : QStringList()}});
  // frx takes the edited design first, so a later Prepare lays out what was saved.
  d.onSave = [this](const rpt::Report& r, QString* err) {
    *frx = r;
    return frxDesigner1SaveReport(r, false, err);
  };
  d.allowSaveAs([this](const rpt::Report& r, QString* err) { return frxDesigner1SaveReport(r, true, err); });
  DialogHost::instance().exec(&d);
}

bool TfReportToolDM::Prepare(rpt::PreparedReport* out, QString* error) {
  // error must point to a string, since this path writes to it directly.
  if (!FDesigner) {
    *error = QStringLiteral("Rapor tanımı yok.");
    return false;
  }
  rpt::Engine engine;
  engine.setDataSource(QStringLiteral("MasterDataSet"), FDesigner->GetFRDataSet());
  engine.onGetValue = [this](const QString& name, QVariant* v) { return frxGetValue(name, v); };
  engine.loadPicture = [](const QString& file) { return QImage(file); };
  if (!engine.prepare(*frx, out, error)) return false;
  if (out->title.isEmpty()) out->title = FDesigner->ReportCaption();
  return true;
}

QByteArray TfReportToolDM::DotMatrixText(const rpt::PreparedReport& r, const QString& codePage) {
  QStringEncoder enc(codePage.toLatin1().constData());
  if (!enc.isValid()) enc = QStringEncoder("IBM857");
  return enc.encode(rpt::Export::plainText(r));
}
