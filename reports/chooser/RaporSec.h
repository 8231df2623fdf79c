#pragma once
// TFRaporSec ("Rapor Seç"): the design files of a standard list's folder. The chosen file
// goes to the screen, the printer or mail over the list's datasets, once per selected row
// (the list's current row is that row while its output is made). Users of level 5 and
// above also design, create, copy, rename and delete files, pin a printer and move the
// folder's files to and from the FTP server. One chooser lives for the run; the print
// action hands it folder, views and datasets anew each time (Goster).
#include <QList>
#include <QPointer>
#include <QString>

#include "core/forms/FSimple.h"

class QAbstractItemView;
class QAction;
class QComboBox;
class QListWidget;
class QPushButton;
class TDDSet;
class TFFastReport3;
namespace rpt {
class Report;
}
struct RaporSecimi;

class TFRaporSec : public TFSimple {
  Q_OBJECT
 public:
  explicit TFRaporSec(QWidget* parent = nullptr);
  ~TFRaporSec() override;

  // The print action's call: the run's chooser on the selection's folder, views and
  // datasets, shown modally through the dialog host with FFastReport3 made anew.
  static void Goster(const RaporSecimi& secim);
  // Frees the run's chooser.
  static void Birak();
  // The run's chooser (nullptr before the first print).
  static TFRaporSec* Aktif();

  QString setup_altdizin;  // the list folder relative to the home ("RPRTSR/<form>/")
  QPointer<QAbstractItemView> DBG;
  QPointer<QAbstractItemView> RDBD;
  bool GridModu = false;  // the list loads its rows page by page (its footer is off)

  QListWidget* RFLB;
  QPushButton* btnekran;
  QPushButton* SBYazdir;
  QPushButton* SBMail;
  QWidget* TasPanel;
  QPushButton* btnUpload;
  QPushButton* btnguncelle;
  QComboBox* CBPrinter;
  QAction* AdDegistir;
  QAction* RaporSil;
  QAction* Kopyala;
  QAction* Tasarla;
  QAction* YeniRapor;
  QAction* PrnYaziciSabitle;

  // The folder the list shows (absolute, with a trailing '/').
  QString Klasor() const { return klasor_; }
  void KlasorAyarla(const QString& folder);
  // The chosen file's full path; empty when none is chosen.
  QString SeciliDosya() const;
  // Loads the chosen file into FFastReport3; false when none is chosen.
  virtual bool RaporuYukle();
  // The StdPrinter key of the pin: per file with the flag on, else the computer's.
  QString YaziciAnahtari() const;
  void YaziciyiGeriYukle();
  // A rename answer that may be used in the folder, or the reason it may not.
  static QString AdHatasi(const QString& folder, const QString& answer, const QString& except = {});

 public slots:
  void FormShow() override;
  bool FormKeyDown(QKeyEvent* e) override;
  void btnekranClick();
  void SBYazdirClick();
  void SBMailClick();
  void TasarlaExecute();
  // The designer on c: saves into its file ("yeni": a name asked first), "Farklı Kaydet"
  // into a new file of the list's folder.
  void TasarimAc(TFFastReport3* c, bool yeni);
  bool YeniDosyayaKaydet(TFFastReport3* c, const rpt::Report& r, QString* err);
  void YeniRaporExecute();
  void KopyalaExecute();
  void AdDegistirExecute();
  void RaporSilExecute();
  void PrnYaziciSabitleExecute();
  void btnguncelleClick();
  void btnUploadClick();
  void ListeyiYenile();

 private:
  enum class Cikti { Ekran, Yazici, Mail };
  void cikti(Cikti kind);
  // Rows of the list view to output (view rows, in order); the focused row is selected
  // when at most one is.
  QList<int> seciliSatirlar();
  void satiraOdaklan(int row);
  void birCikti(Cikti kind, int sira);
  void mailGonder(int sira);
  bool dosyaBazinda() const;

  QString klasor_;
  bool dosyaBazinda_ = false;  // [Rapor Seç] "Form Adı bazinda Yazici Sabitlensin"
};
