#pragma once
// TFFastReport3: the invisible container every file-based report runs in. It carries the
// design, its data links ("frDB" ... "frDB7", "Subeler"), the detail queries, the report
// functions of category "Norvane", the variable "USER", the rules applied when a document
// begins, the designer and the mail export (the report as a PDF through the user's mail
// program). The report routines create it, bind their datasets, load a design from the
// "FR3" folder and show, print, design or mail it.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/report/Engine.h"
#include "platform/report/Report.h"

class TDDSet;
class TDDSetDataSource;
namespace rpt {
class ReportPreview;
}

// One column of a layout turned into a band report (Duzenle).
struct AlanR {
  QString KolonBaslik;                      // caption from the header line
  QString AlanAdi;                          // field of frDB's dataset; empty: not used
  QString Alignment = QStringLiteral("Left");  // "Left" or "Right"
  QString DFormat;                          // "###,###", "###,###.##" ... or empty
  int GenisLik = 0;                         // slot width, brackets included
  bool AltToplam = false;                   // a total is wanted
  QChar Tur;                                // the layout's type mark: 'D' a day, 'N' a number
};

// A report dataset link: the name designs use and the dataset bound to it.
class TfrxDBDataset {
 public:
  TfrxDBDataset(QString userName, bool openDataSource);
  ~TfrxDBDataset();
  QString UserName;
  // false: a closed dataset reads as empty instead of being opened for the report.
  bool OpenDataSource;
  void SetDataSet(TDDSet* ds);
  TDDSet* DataSet() const;
  // Only the rows whose detailField equals the master's masterField (detail queries).
  void SetMasterLink(TDDSet* master, const QString& masterField, const QString& detailField);
  rpt::DataSource* source() const;

 private:
  QPointer<TDDSet> ds_;
  std::unique_ptr<TDDSetDataSource> src_;
};

// The mail export's fields; "." marks a value that was not given.
struct TfrxMailExport {
  QString Address = QStringLiteral(".");
  QString Subject = QStringLiteral(".");
  QString FromMail = QStringLiteral(".");
  QString FromName = QStringLiteral(".");
  QString FromCompany = QStringLiteral(".");
  QString Text;
  // [MailServer] settings for the SMTP sending of a later step; the password is kept here
  // only, never shown or written anywhere.
  QString SmtpHost;
  int SmtpPort = 0;
  QString Login;
  QString Password;
  void Reset();
};

class TFFastReport3 : public QWidget {
  Q_OBJECT
 public:
  explicit TFFastReport3(QWidget* owner = nullptr);
  ~TFFastReport3() override;

  // Creates FFastReport3 when there is none, then sets its record id.
  static void PrepareForm(int ACurrentRecordId);

  rpt::Report fr;
  rpt::Engine engine;
  std::shared_ptr<rpt::PreparedReport> prepared;
  TfrxDBDataset frDB, frDB2, frDB3, frDB4, frDB5, frDB6, frDB7;
  TfrxDBDataset frDBSube;  // "Subeler"
  TfrxDBDataset frxDBDataset1, frxUserDataSet1;
  TDDSet* qFRD;
  TDDSet* QFRD2;
  TDDSet* QFRD3;
  TfrxMailExport frxMailExport1;
  int FCurrentRecordId = 0;
  QString TSRFile;
  QString FileName;     // the design file loaded or to be saved
  QString PrinterName;  // empty or "Default": the default printer
  bool ShowPrintDialog = true;
  // Set by frBeginDoc from [Rapor] "FR Rapor Görüntüleri Değiştirilebilsin".
  bool PreviewEditAllowed = false;
  // Host hooks: a save of the designer other than into FileName; after printing.
  std::function<bool(const rpt::Report& design, QString* error)> OnSaveReport;
  // A save under a new name; unset: the designer offers none.
  std::function<bool(const rpt::Report& design, QString* error)> OnSaveReportAs;
  std::function<void()> OnAfterPrint;

  // Link k = 1 .. 7 ("frDB" ... "frDB7").
  TfrxDBDataset* Link(int k);
  // Hands the links' datasets to the engine under their names.
  void bindLinks();

  bool LoadFromFile(const QString& path, QString* error);
  bool SaveToFile(const QString& path, QString* error);
  // The built-in template (VarsayilanRaporSablonu) named after the file.
  void NewReport();

  // ---- the text layout TSRFile (in "Tsr") as a band report on the template
  // Reads, finds the columns and builds the objects; then clears RaporKosullari and
  // RaporBasligi. Raises EError for a layout that is missing or has no field slot.
  void Duzenle();
  void DizayniOku();
  void AlanlariBelirle();
  void AlanlariYarat();
  void AlanlariSifirla();
  QStringList DizaynSatirlari;  // the layout's lines
  QList<AlanR> Alanlar;         // one per field slot of the detail line
  QString Baslik;               // the title line, trimmed
  QString GrupAlani;            // the field of the "^" slot, empty without one
  int SonAlan = -1;             // index of the last entry of Alanlar

  // Begins the document (frBeginDoc), binds the links and lays the report out; false with
  // *error when the design cannot be prepared (nothing is output then).
  bool PrepareReport(QString* error);
  int PageCount() const;
  // The prepared report in the preview, modally. With the edit switch its design button
  // opens the designer and shows the report again.
  void ShowPreparedReport();
  // The prepared report (PrepareReport first) in a preview window of its own, not modal:
  // the window takes this container and frees it when it closes, whatever closed before.
  // Its design button opens the designer and shows the report again in a new window.
  rpt::ReportPreview* ShowPreparedReportWindow();
  // Prepares and previews; a design that cannot be prepared raises EError with the reason.
  void ShowReport();
  // Prints the prepared report on PrinterName, through the print dialog when
  // ShowPrintDialog; false with *error (the user's cancel is true with *cancelled).
  bool Print(QString* error, int fromPage = 0, int toPage = 0, bool* cancelled = nullptr);
  // The prepared report as a PDF through the mail program (frxMailExport1SendMail).
  bool ExportMail(QString* error);
  // The designer, modally; its save writes FileName (or calls OnSaveReport). True when a
  // save happened.
  bool DesignReport();

  // ---- handlers
  void frBeginDoc();
  bool frGetValue(const QString& name, QVariant* value);
  void frPrintReport();
  // The mail export's send event with the produced files ("name=..." entries); the error
  // text, empty for success.
  QString frxMailExport1SendMail(const QStringList& files);
  // The same send for a mail export of another owner, its recipients read from d1, then d2
  // (either may be null); the export's fields are reset afterwards.
  static QString MailExportGonder(TfrxMailExport& mail, TDDSet* d1, TDDSet* d2, const QStringList& files);
  // Hands the message to the mail program; 0 for success, otherwise the code (*error why).
  static int SendMailMapi(const QString& subject, const QString& body, const QString& attachment,
                          const QString& senderName, const QString& senderAddress, const QString& recipientName,
                          QStringList recipients, QString* error = nullptr);

  // SetMailExportInfo(a, b, c, d) of the designs.
  void SetMailExportInfo(const QString& a, const QString& b, const QString& c, const QString& d);

 protected:
  // The function set a container registers: the file reports' or the stored designs'.
  enum class FonksiyonSeti { FR3, FR5 };
  TFFastReport3(QWidget* owner, FonksiyonSeti set);
  // Answers of the stored designs' own functions (GetRecordId(Index), GetRecordIds,
  // FilterStartDate/FilterEndDate: which 1 or 2).
  virtual QVariant RecordIdAt(int index) const;
  virtual QString RecordIdsText() const;
  virtual QDate FilterDate(int which) const;
  FonksiyonSeti Set() const { return set_; }

 private:
  void registerFunctions();
  // The preview's print and mail buttons on this container.
  void previewHooks(rpt::ReportPreview& pv);
  FonksiyonSeti set_ = FonksiyonSeti::FR3;
  std::unique_ptr<rpt::DataSource> openQuery(const rpt::Query& q, const QVariantMap& params, QString* error);
};

extern TFFastReport3* FFastReport3;

