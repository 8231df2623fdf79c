// TFStdDev: what the list does with its data beyond editing: file exports of the grid in
// front, the list preview and its printout, printing through the report choosers, the
// text-report output and the column layouts kept per user.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolBar>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/export/ExcelAktarim.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/textreport/TextReport.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/analysis/AnalizDosyaAdi.h"
#include "platform/os/BenzersizDosya.h"
#include "forms/std/DDSetRowSource.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridPrintWriter.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Clock.h"
#include "platform/os/FileOpener.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

// The file name of a caption that leaves nothing once made safe (as the analysis forms).
const QString kBosAd = QStringLiteral("Analiz");

// Runs a step when the scope ends, however it ends.
template <class F>
struct Sonunda {
  // The step is held by value and usually captures locals by reference, so a guard has to be
  // declared after everything its step touches. Locals are destroyed in reverse order, which keeps
  // those captures alive when the step runs.
  F f;
  ~Sonunda() {
    try {
      // A destructor is noexcept by default, so an exception leaving it would end the program,
      // even while another error is unwinding. A failing cleanup step is therefore dropped, and
      // the caller sees the first error.
      f();
    } catch (...) {
    }
  }
};
// Lets a guard be written as Sonunda x{lambda}; a lambda's type has no name to put in the angle
// brackets, so F must be deduced.
template <class F>
Sonunda(F) -> Sonunda<F>;

// A dataset's after-scroll handler kept aside while a print reads the list.
struct KaydirmaBekletici {
  // Not owned, and may be null, in which case holding and giving back do nothing. The dataset has
  // to outlive this object.
  TDDSet* ds;
  TDDSet::TDataSetNotifyEvent kept;
  explicit KaydirmaBekletici(TDDSet* d) : ds(d) {
    if (ds) {
      kept = ds->AfterScroll;
      ds->AfterScroll = nullptr;
    }
  }
  ~KaydirmaBekletici() {
    // Puts back exactly what was found, overwriting a handler assigned in the meantime. Nested
    // holders work: the inner one keeps and restores an empty handler, the outer one restores the
    // real one.
    if (ds) ds->AfterScroll = kept;
  }
};

// folder + base + "." + ext, numbered " (2)", " (3)" ... when taken, and reserved.
QString benzersizAyir(const QString& folder, const QString& base, const QString& ext) {
  return AnalizDosyaAdi::BenzersizAyir(folder, base, ext);
}

}  // namespace

// ---------------------------------------------------------------- actions

void TFStdDev::ciktiAksiyonlariKur() {
  // AYazdir and AListele exist before this method and only get their trigger connected here; the
  // export and layout actions below are created through aksiyon.
  connect(AYazdir, &QAction::triggered, this, [this] { Guarded([&] { AYazdirExecute(); }); });
  connect(AListele, &QAction::triggered, this, [this] { Guarded([&] { AListeleExecute(); }); });
  AExceleGonder = aksiyon("AExceleGonder", QStringLiteral("Listeyi Excel e Gonder"), &TFStdDev::AExceleGonderExecute);
  ATextGonder = aksiyon("ATextGonder", QString::fromUtf8("Listeyi Text Olarak Gönder"), &TFStdDev::ATextGonderExecute);
  AHTMLGonder = aksiyon("AHTMLGonder", QString::fromUtf8("Listeyi HTML Gönder"), &TFStdDev::AHTMLGonderExecute);
  AXMLGonder = aksiyon("AXMLGonder", QString::fromUtf8("Listeyi XML e Gönder"), &TFStdDev::AXMLGonderExecute);
  ANrvExcel = aksiyon("ANrvExcel", QString::fromUtf8("Norvane Excele Gönder"), &TFStdDev::ANrvExcelExecute);
  AFormTasKaydet = aksiyon("AFormTasKaydet", QString::fromUtf8("Kolon Tasarımını Kaydet"), &TFStdDev::AFormTasKaydetExecute);
  AKolonTasSifirla = aksiyon("AKolonTasSifirla", QString::fromUtf8("Kolon Tasarımını Sil"), &TFStdDev::AKolonTasSifirlaExecute);
  ADYazdir = aksiyon("ADYazdir", QStringLiteral("Yazdyr"), &TFStdDev::ADYazdirExecute);
  ADexcel = aksiyon("ADexcel", QStringLiteral("Excel"), &TFStdDev::ADexcelExecute);
  // Caption-less mnemonics would clash with the record actions' keys.
  for (QAction* a : {AExceleGonder, ATextGonder, AHTMLGonder, AXMLGonder, ANrvExcel, AFormTasKaydet, AKolonTasSifirla,
                     ADYazdir, ADexcel})
    a->setShortcut(QKeySequence());

  auto* gonder = new QMenu(QString::fromUtf8("Gönder"), this);
  gonder->setObjectName(QStringLiteral("mnuGonder"));
  for (QAction* a : {AExceleGonder, ATextGonder, AHTMLGonder, AXMLGonder, ANrvExcel}) gonder->addAction(a);
  gonder->addSeparator();
  gonder->addAction(AFormTasKaydet);
  gonder->addAction(AKolonTasSifirla);
  BMBarCaption->addAction(gonder->menuAction());
  BMBarSmlStd->addAction(ADYazdir);
  BMBarSmlStd->addAction(ADexcel);
  // The two detail actions show only while Sayfa() is 2. currentChanged is not emitted for the
  // page already in front, so the lambda is also called once by hand to set the starting state.
  auto detaydaGoster = [this] {
    const bool detay = Sayfa() == 2;
    ADYazdir->setVisible(detay);
    ADexcel->setVisible(detay);
  };
  connect(PC, &QTabWidget::currentChanged, this, detaydaGoster);
  detaydaGoster();
}

// ---------------------------------------------------------------- file names

QString TFStdDev::ExcelDosyaAdi(const QString& caption, const QDate& day, int random, bool xls) {
  // Both slashes become underscores and the caption is cut to 25 characters before the numbers are
  // added, so a long title cannot push them out. "Stok/Cari" on day 5 of month 3 with random 7
  // gives "Stok_Cari_<year>_3_5_7.xlsx"; day and month are not zero padded. The extension is added
  // after the cleaning, which therefore never sees it.
  QString n = caption;
  n.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  n = n.left(25);
  return BenzersizDosya::Temizle(QStringLiteral("%1_%2_%3_%4%5").arg(n).arg(day.year()).arg(day.month()).arg(day.day()).arg(random), kBosAd) +
         (xls ? QStringLiteral(".xls") : QStringLiteral(".xlsx"));
}

QString TFStdDev::disaAktarimKlasoru() const {
  // Made again each time: the folder may have gone, or another user logged in.
  KullaniciKlasoruHazirla();
  // Thrown while the callers are still building their path, so no file name has been reserved yet
  // and nothing needs removing.
  if (KullaniciKlasoru.isEmpty()) throw EError(QString::fromUtf8("Kullanıcı klasörü bulunamadı"));
  return KullaniciKlasoru;
}

// ---------------------------------------------------------------- file exports

TDDSet* TFStdDev::gridVeriSeti(DataGrid* grid) const {
  // Null for a missing grid and also for a grid whose model is not a DDSetModel; callers have to
  // accept both.
  auto* m = grid ? qobject_cast<DDSetModel*>(grid->model()) : nullptr;
  return m ? m->dataSet() : nullptr;
}

// The grid must not be null. The field list follows the visible columns, the same ones the
// exporter and the print writer are given, so hidden columns are not asked for.
std::unique_ptr<GridRowSource> TFStdDev::tumSatirlar(DataGrid* grid) const {
  QStringList fields;
  for (const GridColumn& c : grid->visibleColumns()) fields << c.fieldName;
  // The whole result again from the server; a list with computed columns gives the rows
  // its model reaches.
  if (auto rows = DDSetRowSource::create(gridVeriSeti(grid), fields)) return rows;
  return grid->rowSource(DataGrid::RowScope::All);
}

// Expects a path already reserved by benzersizAyir and an active grid, which each export action
// checks first. The format arrives as the integer value of a GridExportFormat and is cast back
// unchecked.
void TFStdDev::disaAktar(int format, const QString& path) {
  DataGrid* grid = AktifGrid();
  const GridExportFormat kind = static_cast<GridExportFormat>(format);
  // Turns true only after the exporter reports success. The removing guard stands ahead of the
  // settings and row reading, so an exception from either also takes the reserved file away.
  bool done = false;
  Sonunda birak{[&] {
    if (!done) QFile::remove(path);  // the reserved name goes with a failed export
  }};
  GridExportOptions options;
  options.title = windowTitle();
  // Grid number formats are used for workbooks only, and only when the setting holds something
  // other than "0"; a missing setting reads as "0" and leaves them off.
  options.useGridFormats =
      kind == GridExportFormat::Xlsx &&
      ConfigOku(QStringLiteral("Excel"), QStringLiteral("Sayi Formati Griddeki Gibi Olsun"), QStringLiteral("0")) !=
          QLatin1String("0");
  BekleGoster(QString::fromUtf8("Liste aktarılıyor"));
  // Declared after the removing guard, so on failure the wait window closes first and the file is
  // removed afterwards.
  Sonunda kapat{[] { BekleKapat(); }};
  auto rows = tumSatirlar(grid);
  QString error;
  const GridExportProgress progress = [](qint64 n, qint64 total) {
    // The message changes once per 10000 rows, to keep the window from slowing the export. With
    // 25000 rows it shows "10000 / 25000" and "20000 / 25000"; with a total of zero or less, only
    // the count. Row 0 is excluded because 0 % 10000 is 0 too.
    if (n > 0 && n % 10000 == 0)
      BekleMesajiDegistir(total > 0 ? QStringLiteral("%1 / %2").arg(n).arg(total) : QString::number(n));
    return true;
  };
  if (!GridExporter::exportFile(kind, path, grid->visibleColumns(), *rows, options, progress, &error))
    throw EError(QString::fromUtf8("Dosya yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(path), error));
  // Set before the file is opened, so trouble in the opening program does not delete a finished
  // export.
  done = true;
  SonDisaAktarim = path;
  FileOpener::instance().open(path);
}

void TFStdDev::AExceleGonderExecute() {
  if (!AktifGrid()) return;
  // Only an explicit "0" selects the .xls name; a missing setting reads as empty and gives .xlsx.
  const bool xls =
      ConfigOku(QStringLiteral("Excel"), QStringLiteral("XLSX Formatinda Olsun"), QString()) == QLatin1String("0");
  const QString name = ExcelDosyaAdi(windowTitle(), Clock::today(), int(QRandomGenerator::global()->bounded(100)), xls);
  const QString ext = QFileInfo(name).suffix();
  // The name is split again because the reserving step places its number between base and
  // extension. completeBaseName keeps all up to the last dot, so a caption such as "A.B" stays
  // whole and only the final part counts as the extension.
  const QString path = benzersizAyir(disaAktarimKlasoru(), QFileInfo(name).completeBaseName(), ext);
  // An ".xls" name holds the same workbook; spreadsheet programs read it by its content.
  disaAktar(int(GridExportFormat::Xlsx), path);
}

void TFStdDev::ATextGonderExecute() {
  if (!AktifGrid()) return;
  // Unlike the workbook name, this one has no date or random part: a second export of the same
  // list differs only by the number the reserving step adds.
  disaAktar(int(GridExportFormat::TextTab), benzersizAyir(disaAktarimKlasoru(), BenzersizDosya::Temizle(windowTitle(), kBosAd), QStringLiteral("txt")));
}

void TFStdDev::AHTMLGonderExecute() {
  if (!AktifGrid()) return;
  disaAktar(int(GridExportFormat::Html), benzersizAyir(disaAktarimKlasoru(), BenzersizDosya::Temizle(windowTitle(), kBosAd), QStringLiteral("html")));
}

void TFStdDev::AXMLGonderExecute() {
  if (!AktifGrid()) return;
  disaAktar(int(GridExportFormat::Xml), benzersizAyir(disaAktarimKlasoru(), BenzersizDosya::Temizle(windowTitle(), kBosAd), QStringLiteral("xml")));
}

void TFStdDev::listeyeAktar(TDDSet* ds, bool tumAlanlar) {
  // A form without a detail dataset comes here with null from the detail actions and leaves
  // quietly.
  if (!ds) return;
  const QString title = mnuFormCaption->text();
  if (tumAlanlar) {
    ExceleAktar(ds, title);
    return;
  }
  ListeExceleAktar(ds, title);
}

void TFStdDev::ANrvExcelExecute() {
  DataGrid* grid = AktifGrid();
  TDDSet* ds = gridVeriSeti(grid);
  if (!ds) return;
  // Fields whose column the user hid stay out; each field gets its own visibility back,
  // so a field hidden by design does not appear in the next list.
  BekleImleci();
  // Holds each field with the visibility it had. It is declared before the guard that reads it, so
  // it still exists when the guard restores the fields, also after a failed export.
  std::vector<std::pair<TField*, bool>> kept;
  Sonunda geri{[&] {
    for (auto& [f, v] : kept) f->Visible = v;
    BeklemeBitir();
  }};
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    // Remembered before it is changed, so there is no moment when a hidden field lacks its old
    // value.
    kept.emplace_back(f, f->Visible);
    // A field with no column in the grid keeps its own visibility; only a field whose column
    // exists and is hidden is switched off. The grid is not null here, since a null grid gives no
    // dataset and has returned above.
    if (grid->columnIndex(f->FieldName()) >= 0 && !grid->isColumnVisible(f->FieldName())) f->Visible = false;
  }
  listeyeAktar(ds, false);
}

void TFStdDev::ADexcelExecute() { listeyeAktar(tDetay, false); }

void TFStdDev::BtnDExcelClick() {
  // Covers no dataset, a closed one and an empty one. This button passes true and takes the
  // ExceleAktar way, while ADexcel exports the same dataset through ListeExceleAktar.
  if (!tDetay || !tDetay->Active() || tDetay->IsEmpty()) HataGoster(QStringLiteral("Gönderilecek Kayıt Yok ! "));
  listeyeAktar(tDetay, true);
}

// ---------------------------------------------------------------- list preview

void TFStdDev::dxStdPrinterBeforePreview(GridPrintOptions& link) {
  const QString size =
      PCConfigOku(QStringLiteral("Sistem"), QStringLiteral("Liste Yazdir Kagit Boyutu(A4,A5,Letter,Custom)"), QStringLiteral("A4"));
  // Custom sizes are stored in thousandths of a millimetre: 210000 becomes 210.0 mm. Text that is
  // not a number, zero and negative values fall back to the default. The conversion expects a
  // point as decimal separator, so a value with a comma also falls back.
  auto binde = [](const QString& key, const QString& def) {
    bool ok = false;
    const double v = PCConfigOku(QStringLiteral("Sistem"), key, def).trimmed().toDouble(&ok);
    return (ok && v > 0 ? v : def.toDouble()) / 1000.0;
  };
  // The names are compared exactly, case included. A value matching none of the four leaves the
  // paper size that the options already had.
  if (size == QLatin1String("A4")) link.paperMm = QSizeF(210, 297);
  else if (size == QLatin1String("A5")) link.paperMm = QSizeF(148, 210);
  else if (size == QLatin1String("Letter")) link.paperMm = QSizeF(215.9, 279.4);
  else if (size == QLatin1String("Custom"))
    link.paperMm = QSizeF(binde(QStringLiteral("Liste Yazdir Kagit Boyutu Yatay"), QStringLiteral("210000")),
                          binde(QStringLiteral("Liste Yazdir Kagit Boyutu Dikey"), QStringLiteral("297000")));
}

void TFStdDev::AListeleExecute() {
  if (!YetkiListele) return;
  // Lives to the end of the method, so the list's after-scroll handler stays off while the rows
  // are read and for as long as the preview is open.
  KaydirmaBekletici bekle(tGrid);
  DataGrid* grid = AktifGrid();
  if (!grid) return;
  GridPrintOptions link;
  link.landscape = true;
  link.marginMm = 12.7;
  link.titleFont = rpt::Font{QStringLiteral("Arial"), 14};
  link.headerRight = YaziciUstBaslik.isEmpty()
                         ? Clock::now().toString(QStringLiteral("dd.MM.yyyy  HH:mm"))
                         : YaziciUstBaslik;
  link.footerRight = YaziciAltBaslik;
  // Called after the defaults are set and before the writer is built from them, so it can change
  // any of them and the writer sees the final values.
  dxStdPrinterBeforePreview(link);
  GridPrintWriter writer(link);
  GridExportOptions options;
  options.title = windowTitle();
  QString error;
  {
    // The inner block releases the rows and ends the wait cursor before the modal preview opens.
    // The writer stays outside it because the preview takes its report.
    BekleImleci();
    Sonunda bitir{[] { BeklemeBitir(); }};
    auto rows = tumSatirlar(grid);
    if (!GridExporter::write(writer, grid->visibleColumns(), *rows, options, {}, &error))
      throw EError(QString::fromUtf8("Liste hazırlanamadı: ") + error);
  }
  rpt::ReportPreview preview(writer.report(), this);
  preview.setObjectName(QStringLiteral("dxStdCPLink1"));
  preview.setWindowTitle(windowTitle());
  DialogHost::instance().exec(&preview);
}

// ---------------------------------------------------------------- printing

void TFStdDev::AYazdirExecute() {
  if (!YetkiYazdir) return;
  // 1. A list with rows prints the focused row when none is selected.
  if (tGrid && tGrid->Active() && !tGrid->IsEmpty() && cxStdGrid->selectedCount() == 0) {
    // RecNo counts from 1 and grid rows from 0, so record 5 is row 4; qMax turns a RecNo of 0 into
    // row 0. The current index is read after this, so it reflects the row just set.
    if (cxStdGrid->currentRow() < 0) cxStdGrid->setCurrentRow(qMax(0, tGrid->RecNo() - 1));
    const QModelIndex ix = cxStdGrid->view()->currentIndex();
    if (ix.isValid() && cxStdGrid->view()->selectionModel())
      cxStdGrid->view()->selectionModel()->select(ix, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // 2. The record page stores its record and stays open.
  if (Sayfa() == 1) {
    // The flag holds only during this save and is cleared even when the save throws. In that case
    // the exception leaves the method and nothing is printed.
    KaydettenSonraKapatma = true;
    Sonunda sifirla{[this] { KaydettenSonraKapatma = false; }};
    AKaydetExecute();
  }
  // 3. The datasets hold still while the chooser reads them.
  TDDSet* rec = tRec();
  // Kept in locals so that the datasets disabled here are the very ones enabled at the end, even
  // if the members point elsewhere by then.
  TDDSet* detay = tDetay;
  TDDSet* liste = tGrid;
  for (TDDSet* d : {liste, rec, detay})
    if (d) d->DisableControls();
  QApplication::processEvents();
  // Filled only on the file chooser's way; on the stored designs' way it stays null and resetting
  // it does nothing. A pointer is used so that the handler can be given back at a chosen point.
  std::unique_ptr<KaydirmaBekletici> bekle;
  // Called by hand on both ways out, after success and before rethrowing. The page is refreshed by
  // PCChange while the controls are still disabled, and the list's controls come back before its
  // scroll handler, so enabling them does not fire it.
  auto sonra = [&] {
    // 6. The chooser is kept for the next print only where the computer says so.
    if (PCConfigOku(QStringLiteral(" Sistem"), PC->objectName() + QStringLiteral(" RaporSecDb Kullan"), QStringLiteral("1")) !=
            QLatin1String("1") &&
        Later().RaporSecBirak)
      Later().RaporSecBirak();
    PCChange();
    if (liste) liste->EnableControls();
    bekle.reset();
    if (rec) rec->EnableControls();
    if (detay) detay->EnableControls();
  };
  try {
    // metaObject is virtual, so a derived form that declares its own meta-object gets its own name
    // here, and with it its own setting and stored designs.
    const QString cls = QString::fromLatin1(metaObject()->className());
    // 4. The stored designs of the form.
    if (ConfigOku(QStringLiteral(" Sistem"), cls + QStringLiteral(" RaporSecDb Kullan"), QStringLiteral("0")) ==
        QLatin1String("1")) {
      if (Later().RaporSecDBGoster) Later().RaporSecDBGoster(cls, this, tDBG, TDBD, nullptr);
      else KuruluDegil(QString::fromUtf8("Kayıtlı rapor tasarımları"));
    } else {
      // 5. The file chooser on the form's design folder.
      const QString sub = QStringLiteral("RPRTSR/") + objectName();
      // A special folder wins at each print; otherwise a folder already set is kept, and only an
      // empty one gets the default. For a form named "FStok" with special folder "Ozel" the
      // relative path is "RPRTSR/FStok/Ozel", without it "RPRTSR/FStok".
      if (!FOzelYazdirDizin.isEmpty()) {
        RaporDizin = ProgramKlasoru(sub + QLatin1Char('/') + FOzelYazdirDizin);
      } else if (RaporDizin.isEmpty()) {
        RaporDizin = ProgramKlasoru(sub);
      }
      QDir().mkpath(RaporDizin);
      bekle = std::make_unique<KaydirmaBekletici>(liste);
      {
        RaporSecimi secim;
        secim.form = this;
        secim.folder = RaporDizin;
        secim.frDB = liste;
        secim.frDB2 = rec;
        secim.frDB3 = detay;
        // findChild gives null when the form has no such dataset, so this entry may be empty, as
        // may the list, record and detail ones.
        secim.frDB4 = findChild<TDDSet*>(QStringLiteral("QBAKIYE"));
        secim.listView = cxStdGrid->view();
        if (rec) secim.recordView = cxStdRGrid->view();
        secim.gridMode = !cxStdGrid->footerVisible();
        // Filled by the reports library, which every program with list forms links.
        Later().RaporSecGoster(secim);
      }
    }
  } catch (...) {
    sonra();
    throw;
  }
  sonra();
}

void TFStdDev::ADYazdirExecute() { AYazdirExecute(); }

void TFStdDev::ReportClick() {
  // The output type form is looked up by name at run time; if it is not registered, the user is
  // told so and nothing is printed.
  if (!FormKayitli(QStringLiteral("TFLCTuru"))) return KuruluDegil(QString::fromUtf8("Çıktı türü seçimi"));
  QPointer<QWidget> ref;
  const int r = FormModalAc(QStringLiteral("TFLCTuru"), ref, 0);
  // Results 0 and 2 both stop without a message; 0 is also the default passed to the call above.
  if (r == 2 || r == 0) return;
  if (!tGrid || !tGrid->Active() || tGrid->IsEmpty()) HataGoster(QString::fromUtf8("Yazdırılacak Kayıt Yok ! "));
  const QString caption = mnuFormCaption->text();
  if (!EvetHayirSor(caption + QLatin1Char(' ') + DilCevir(QString::fromUtf8("Yazdırılacaktır. Emin misiniz ? ")))) return;
  tGrid->DisableControls();
  // Enables the list again when the output throws as well, so the grid is not left frozen.
  Sonunda ac{[this] { tGrid->EnableControls(); }};
  RaporBasligi = caption;
  // The output's name is the first eight characters of the form's name plus ".Lst": "FStokListesi"
  // gives "FStokLis.Lst". A shorter name is used whole.
  ListeCiktisiAl(objectName().left(8) + QStringLiteral(".Lst"), tGrid, tGrid);
}

// ---------------------------------------------------------------- column layouts

void TFStdDev::AFormTasKaydetExecute() { ListeAlanlariniKaydet(); }

void TFStdDev::ListeAlanlariniKaydet() {
  if (ConfigOku(QStringLiteral("Genel"), QString::fromUtf8("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0")) ==
          QLatin1String("1") &&
      !SistemSifresiSor())
    return;
  // With no layout file assigned there is nowhere to store, so the method ends without an error.
  if (TnmFile2.isEmpty()) return;
  QDir().mkpath(QFileInfo(TnmFile2).absolutePath());
  IniFile ini(TnmFile2);
  ini.load();  // sections of other views stay
  for (const auto& [grid, view] : {std::pair<DataGrid*, const char*>{cxStdGrid, "DBG"}, {cxStdDGrid, "DBD"}, {cxStdRGrid, "RDBD"}}) {
    // A view is stored only if its grid has a model and columns; the detail and record grids also
    // need TSD and TSR. A skipped view keeps its earlier section, because the file was loaded
    // first and is written back whole.
    const bool has = grid && grid->model() && !grid->columns().isEmpty() &&
                     (grid == cxStdGrid || (grid == cxStdDGrid ? TSD != nullptr : TSR != nullptr));
    if (has) grid->saveLayout(ini, QString::fromLatin1(view));
  }
  if (!ini.save()) throw EError(QString::fromUtf8("Kolon tasarımı kaydedilemedi: ") + ini.errorString());
  // The list's columns as shown, for the report templates made from them.
  QString lines;
  // One "field=caption" line per visible column of the main list, in the grid's order, each ended
  // by a carriage return and line feed.
  for (const GridColumn& c : cxStdGrid->visibleColumns()) lines += c.fieldName + QLatin1Char('=') + c.displayCaption() + QStringLiteral("\r\n");
  // The list goes beside the layout file, with ".ini" added to the full name. QSaveFile writes to
  // a temporary file and replaces the old one at commit, so a failed write leaves the previous
  // list intact. The layout itself is already saved by then.
  QSaveFile f(TnmFile2 + QStringLiteral(".ini"));
  if (!f.open(QIODevice::WriteOnly) || f.write(lines.toUtf8()) < 0 || !f.commit())
    throw EError(QString::fromUtf8("Kolon listesi kaydedilemedi: ") + QDir::toNativeSeparators(f.fileName()));
}

void TFStdDev::AKolonTasSifirlaExecute() {
  // A layout file that does not exist is no error. A failed delete throws before any grid is
  // touched, so the columns on screen stay as they were.
  if (!TnmFile2.isEmpty() && QFileInfo::exists(TnmFile2) && !QFile::remove(TnmFile2))
    throw EError(QString::fromUtf8("Kolon tasarımı silinemedi: ") + QDir::toNativeSeparators(TnmFile2));
  // The columns as the form designs them: made again from the fields.
  for (DataGrid* g : {cxStdGrid, cxStdRGrid, cxStdDGrid}) {
    // Skips a missing grid and one not fed by a DDSetModel, whose columns could not be made again
    // from dataset fields.
    if (!g || !qobject_cast<DDSetModel*>(g->model())) continue;
    g->setGroupFields({});
    g->setSummaries({});
    g->setSortKeys({}, g == cxStdGrid);
    g->setColumns({});
  }
  // Has to follow the loop: the grids have no columns left until the fields are read again here.
  AlanlariOku();
}
