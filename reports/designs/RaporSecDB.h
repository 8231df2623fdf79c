#pragma once
// TFRaporSecDB ("Rapor Seç"): the report designs stored for one form class in the setup
// database's REPORTS. It previews, prints or mails the chosen design with the form's
// datasets and selected rows; users of level 5 and above design, create, copy, rename and
// delete designs and fetch the family's designs; a default design and a pinned printer
// are kept per form and computer; Alt+U sends a design to the family's service.
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class DataGrid;
class DDSetModel;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class TDDSet;
class TFFastReport5;
class TFormML;
class TNorvaneDB;
struct QMetaObject;

namespace rpt {
class Report;
}

class TFRaporSecDB : public QDialog {
  Q_OBJECT
 public:
  explicit TFRaporSecDB(QWidget* parent = nullptr);
  ~TFRaporSecDB() override;

  // The chooser of AClassName's designs, non-modal (it frees itself when closed), over
  // the sender's datasets.
  static TFRaporSecDB* Show(const QString& AClassName, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2 = nullptr,
                            TDDSet* tFR3 = nullptr);
  static TFRaporSecDB* Show(const QMetaObject* AClass, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2 = nullptr,
                            TDDSet* tFR3 = nullptr);
  // The same, modally through the dialog host.
  static int ShowModal(const QString& AClassName, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2 = nullptr,
                       TDDSet* tFR3 = nullptr);
  static int ShowModal(const QMetaObject* AClass, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2 = nullptr,
                       TDDSet* tFR3 = nullptr);
  // The design of that name on the screen; the designer on a new design of that name when
  // there is none.
  static void PreviewReport(const QString& AReportName, const QString& AClass, QWidget* ASender);
  static void PreviewReport(const QString& AReportName, const QStringList& ARecordIDs, const QString& AClass,
                            QWidget* ASender);

  TFormML* ML;
  TDDSet* TReports;
  DDSetModel* ReportsModel;
  DataGrid* gridReport;
  QComboBox* CBPrinter;
  QWidget* TasPanel;
  QMenu* PopupMenu1;

  QAction* Onizle;           // "&Ekran"
  QAction* Yazici;           // "&Yazıcı"
  QAction* EMail;            // "E-&Mail"
  QAction* Tasarim;          // "Tasarla"
  QAction* YeniRapor;        // "Yeni Rapor"
  QAction* Kopyala;          // "Kopyala"
  QAction* YenidenAdlandir;  // "Ad Değiştir"
  QAction* RaporSil;         // "Rapor Sil"
  QAction* Guncelle;         // "Güncelle"
  QAction* PrnYaziciSabitle; // "Seçilen Yazıcıyı Sabitle"
  QAction* AUpload;          // "Upload", Alt+U
  QAction* SilinenleriGoster;  // "Silinen Raporları Göster/Gizle"
  QAction* VarsayilanAta;      // "Varsayılan Olarak Ata"

  QString FClassName;
  QPointer<QWidget> FSender;
  QStringList FRecordIds;
  QDate FFilterDate1, FFilterDate2;
  TDDSet* FtFR = nullptr;
  TDDSet* FtFR2 = nullptr;
  TDDSet* FtFR3 = nullptr;
  // [Rapor Seç] "Form Adı bazinda Yazici Sabitlensin", read at creation.
  bool FormBazindaYazici = false;

  // The preview and the design containers.
  TFFastReport5* OnizlemeKabi() const { return preview_.get(); }
  TFFastReport5* TasarimKabi() const { return design_.get(); }

  // The current row's UUID in the kept form; empty without a row.
  QString AktifUuid() const;
  QString AktifRaporAdi() const;

  // ---- the algorithms
  void HazirlaVeAc(const QString& AClassName, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2, TDDSet* tFR3);
  void OpenReports();
  // Save from the designer; false keeps the designer open (cancel of the name included).
  bool frxDesigner1SaveReport(const rpt::Report& r, QString* error, bool farkliKaydet = false);
  // The save itself, needing no chooser (a preview that outlived its chooser saves through
  // it too): into the row *uuid of class cls, or, when there is none or the save is under a
  // new name (farkliKaydet), into a new row under a name asked for (*uuid then names it, so
  // the next save goes there). False on cancel.
  static bool TasarimKaydet(const QString& cls, QString* uuid, const rpt::Report& r, QWidget* parent,
                            QString* error, bool farkliKaydet = false);
  // Both saves of a designer run on c go through frxDesigner1SaveReport.
  void KaydetmeyiBagla(TFFastReport5* c);
  // "SELECT * FROM REPORTS R ..." on the setup connection, at the row of uuid when there.
  std::unique_ptr<TDDSet> OpenReportsQuery(const QString& uuid, const QString& name, const QString& cls);
  static bool ReportNameExists(const QString& name, const QString& cls);
  // Asks a name (caption, starting text) until one is free for the class; empty on cancel.
  QString IsimSor(const QString& caption, const QString& start);
  static QString IsimSor(QWidget* parent, const QString& cls, const QString& caption, const QString& start);
  // Asks a free name and writes it with write inside one write transaction that checks the
  // name again; asks anew while the name is taken. The name written, empty on cancel.
  using IsimYazici = std::function<void(TNorvaneDB* db, const QString& name)>;
  QString IsimleYaz(const QString& caption, const QString& start, const IsimYazici& write);
  static QString IsimleYaz(QWidget* parent, const QString& cls, const QString& caption, const QString& start,
                           const IsimYazici& write);
  QString YaziciAnahtari() const;
  void YaziciyiGeriYukle();
  // Loads a stored design into a container; raises EError naming a design that cannot be read.
  static void TasarimiYukle(TFFastReport5* c, TDDSet* row);

 public slots:
  void OnizleExecute();
  void TasarimExecute();
  void YeniRaporExecute();
  void KopyalaExecute();
  void YenidenAdlandirExecute();
  void RaporSilExecute();
  void PrnYaziciSabitleExecute();
  void SilinenleriGosterExecute();
  void VarsayilanAtaExecute();
  void AUploadExecute();
  void GuncelleExecute();
  void EylemleriGuncelle();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build();
  void output(QAction* kind);
  void yeniTasarim(const QString& name);
  void reopenAt(const QString& uuid, int recNo);
  std::unique_ptr<TFFastReport5> preview_;
  std::unique_ptr<TFFastReport5> design_;
  QString designUuid_;  // the row the designer's design belongs to; empty for a new one
  QString printerBefore_;
};
