/*
 * Loads, prepares, previews, prints and edits band reports. A design comes into fr from a file or
 * the default template; PrepareReport() binds the dataset links to the engine and turns fr into
 * the pages in prepared, which preview and printing read. Preparation must therefore succeed
 * before either of them. While preparing, the engine calls back into the container for host
 * functions, named values, pictures and the rows of queries stored in the design. Parsed designs
 * are kept in one cache for all containers, guarded by a mutex.
 */
#include "reports/container/FastReport3.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <mutex>

#include "core/config/Config.h"
#include "core/lang/LangDict.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "platform/os/Paths.h"
#include "platform/report/Evaluator.h"
#include "platform/report/Printing.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/container/BranchTable.h"
#include "reports/container/DDSetDataSource.h"
#include "reports/container/RaporSablonu.h"

// Taken by an FR3 container constructed while this is null, and cleared by that same container's
// destructor. Further containers leave it alone, and those of the FR5 set never take it.
TFFastReport3* FFastReport3 = nullptr;

// ------------------------------------------------------------------ links

TfrxDBDataset::TfrxDBDataset(QString userName, bool openDataSource)
    : UserName(std::move(userName)), OpenDataSource(openDataSource) {}

TfrxDBDataset::~TfrxDBDataset() = default;

// Each call builds a new adapter, so a master link set earlier is lost: call SetMasterLink() after
// this, not before. OpenDataSource decides whether the adapter may open a closed dataset.
void TfrxDBDataset::SetDataSet(TDDSet* ds) {
  ds_ = ds;
  src_ = ds ? std::make_unique<TDDSetDataSource>(ds, OpenDataSource) : nullptr;
}

TDDSet* TfrxDBDataset::DataSet() const { return ds_; }

void TfrxDBDataset::SetMasterLink(TDDSet* master, const QString& masterField, const QString& detailField) {
  // Without a dataset there is no adapter to hold the link, and the call does nothing.
  if (src_) src_->setMasterLink(master, masterField, detailField);
}

rpt::DataSource* TfrxDBDataset::source() const { return ds_ ? src_.get() : nullptr; }

void TfrxMailExport::Reset() {
  Text.clear();
  Address = Subject = FromMail = FromName = QStringLiteral(".");
}

// ------------------------------------------------------------------ SQL of designs

namespace {

// A design query's rows: the dataset it ran on and its adapter.
class QuerySource : public rpt::DataSource {
 public:
  // Opening on demand is off because openQuery() hands over a dataset it has already opened.
  explicit QuerySource(std::unique_ptr<TDDSet> ds) : ds_(std::move(ds)), src_(ds_.get(), false) {}
  QStringList fieldNames() const override { return src_.fieldNames(); }
  int fieldIndex(const QString& n) const override { return src_.fieldIndex(n); }
  QVariant value(int f) const override { return src_.value(f); }
  void first() override { src_.first(); }
  void next() override { src_.next(); }
  bool eof() const override { return src_.eof(); }
  int count() const override { return src_.count(); }
  quint64 generation() const override { return src_.generation(); }

 private:
  // Must stay declared before src_: src_ is built from ds_.get(), and members are destroyed in
  // reverse order, so the adapter goes before the dataset it reads.
  std::unique_ptr<TDDSet> ds_;
  TDDSetDataSource src_;
};

// A missing argument reads as an empty string, so a design may call with fewer arguments than
// declared.
QString text(const QVariantList& a, int i) { return i < a.size() ? a[i].toString() : QString(); }

}  // namespace

// ------------------------------------------------------------------ the container

TFFastReport3::TFFastReport3(QWidget* owner) : TFFastReport3(owner, FonksiyonSeti::FR3) {}

// Only frDB is created with opening switched off: if its dataset is closed, the report sees no
// rows. The other links open theirs when the report first reads them.
TFFastReport3::TFFastReport3(QWidget* owner, FonksiyonSeti set)
    : QWidget(owner),
      frDB(QStringLiteral("frDB"), false),
      frDB2(QStringLiteral("frDB2"), true),
      frDB3(QStringLiteral("frDB3"), true),
      frDB4(QStringLiteral("frDB4"), true),
      frDB5(QStringLiteral("frDB5"), true),
      frDB6(QStringLiteral("frDB6"), true),
      frDB7(QStringLiteral("frDB7"), true),
      frDBSube(QStringLiteral("Subeler"), true),
      frxDBDataset1(QStringLiteral("frxDBDataset1"), true),
      frxUserDataSet1(QStringLiteral("frxUserDataSet1"), true),
      set_(set) {
  setObjectName(set == FonksiyonSeti::FR3 ? QStringLiteral("FFastReport3") : QStringLiteral("FFastReport5"));
  // The container is a widget for the sake of ownership and dialog parents; this attribute keeps
  // it off the screen even if it is shown.
  setAttribute(Qt::WA_DontShowOnScreen);
  qFRD = new TDDSet(this);
  qFRD->setObjectName(QStringLiteral("qFRD"));
  QFRD2 = new TDDSet(this);
  QFRD2->setObjectName(QStringLiteral("QFRD2"));
  QFRD3 = new TDDSet(this);
  QFRD3->setObjectName(QStringLiteral("QFRD3"));
  if (FSDM) {
    for (TDDSet* q : {qFRD, QFRD2, QFRD3}) q->SetConnection(FSDM->DB);
  }
  // Bound but left closed, so creating a container runs no branch query; the link opens the table
  // when a design first reads it.
  frDBSube.SetDataSet(SubeTablosu(false));
  fr.makeEmpty();
  registerFunctions();
  engine.onGetValue = [this](const QString& name, QVariant* v) { return frGetValue(name, v); };
  engine.openQuery = [this](const rpt::Query& q, const QVariantMap& p, QString* e) { return openQuery(q, p, e); };
  engine.loadPicture = [](const QString& file) { return QImage(Paths::local(file)); };
  TranslateForm(this);
  if (set_ == FonksiyonSeti::FR3 && !FFastReport3) FFastReport3 = this;
}

TFFastReport3::~TFFastReport3() {
  if (FFastReport3 == this) FFastReport3 = nullptr;
}

// Makes sure the shared FR3 container exists, then stores the record number that GetRecordId
// answers in designs.
void TFFastReport3::PrepareForm(int ACurrentRecordId) {
  if (!FFastReport3) new TFFastReport3(nullptr);
  FFastReport3->FCurrentRecordId = ACurrentRecordId;
}

// Numbers start at 1: Link(1) is frDB and Link(7) is frDB7, anything outside 1 to 7 gives nullptr.
// The branch link has no number.
TfrxDBDataset* TFFastReport3::Link(int k) {
  TfrxDBDataset* all[] = {&frDB, &frDB2, &frDB3, &frDB4, &frDB5, &frDB6, &frDB7};
  return k >= 1 && k <= 7 ? all[k - 1] : nullptr;
}

void TFFastReport3::registerFunctions() {
  const QString cat = QStringLiteral("Norvane");
  // Declarations and descriptions go through fromUtf8 because the descriptions hold Turkish
  // letters; function names are plain Latin-1.
  auto add = [&](const char* name, const char* decl, const char* desc, std::function<QVariant(const QVariantList&)> fn) {
    engine.addFunction({QString::fromLatin1(name), QString::fromUtf8(decl), QString::fromUtf8(desc), cat, std::move(fn)});
  };
  add("SetMailExportInfo", "function SetMailExportInfo(a,b,c,d:string):string",
      "Mail ile export etmek için parametreleri belirler. Alıcı Mail Adresi, Konu, Gönderen Mail Adresi, Gönderen Adı",
      [this](const QVariantList& a) {
        SetMailExportInfo(text(a, 0), text(a, 1), text(a, 2), text(a, 3));
        return QVariant(QString());
      });
  add("Yaziyla", "function Yaziyla(Sayi:Extended):string", "Sayıyı yazıya çevirir.", [](const QVariantList& a) {
    // value(0) gives an invalid QVariant when no argument came, which converts to 0, so the call
    // needs no check of its own.
    return QVariant(Yaziyla(a.value(0).toDouble()));
  });
  // The two sets declare GetRecordId differently: FR3 without a parameter, FR5 with an optional
  // index. The list and date functions are known only to designs run in an FR5 container.
  if (set_ == FonksiyonSeti::FR3) {
    add("GetRecordId", "function GetRecordId:integer", "Seçili yada aktif kaydın kayıt numarasını verir.",
        [this](const QVariantList&) { return QVariant(FCurrentRecordId); });
  } else {
    // A design runs only what it may read: no statement-running function is offered.
    add("GetRecordId", "function GetRecordId(Index:integer=0):Variant",
        "Seçili yada aktif kaydın kayıt numarasını verir.",
        [this](const QVariantList& a) { return RecordIdAt(a.isEmpty() ? 0 : a[0].toInt()); });
    add("GetRecordIds", "function GetRecordIds:String", "Seçili yada aktif kaydın kayıt numarasını verir.",
        [this](const QVariantList&) { return QVariant(RecordIdsText()); });
    add("FilterStartDate", "function FilterStartDate:TDate", "Listede seçilen tarih aralığının ilk tarihini verir",
        [this](const QVariantList&) { return QVariant(FilterDate(1)); });
    add("FilterEndDate", "function FilterEndDate:TDate", "Listede seçilen tarih aralığının son tarihini verir",
        [this](const QVariantList&) { return QVariant(FilterDate(2)); });
    // Nothing in this program sets an accounting period: both answer the zero date.
    add("DonemBasiGetir", "function DonemBasiGetir:Variant", "Muhasebe Dönem Başı Getirir",
        [](const QVariantList&) { return QVariant(QDate(1899, 12, 30)); });
    add("DonemSonuGetir", "function DonemSonuGetir:Variant", "Muhasebe Dönem Sonu Getirir",
        [](const QVariantList&) { return QVariant(QDate(1899, 12, 30)); });
  }
  // Nothing in this program sets an active personnel period: the three answer 0.
  add("AktifDonemYil", "function AktifDonemYil:Variant", "Personel Aktif Yil Getirir",
      [](const QVariantList&) { return QVariant(0); });
  add("AktifDonemAy", "function AktifDonemAy:Variant", "Personel Aktif Ay Getirir",
      [](const QVariantList&) { return QVariant(0); });
  add("AktifDonemFirmaID", "function AktifDonemFirmaID:Variant", "Personel Aktif Firma Getirir",
      [](const QVariantList&) { return QVariant(0); });
  add("AktifUserID", "function AktifUserID:Variant", "Aktif User ID Getirir",
      [](const QVariantList&) { return QVariant(FSDM ? FSDM->UserID : QString()); });
  add("AktifSubeID", "function AktifSubeID:Variant", "Aktif Sube Bilgisi Getirir",
      [](const QVariantList&) { return QVariant(FSDM && FSDM->DB ? FSDM->DB->eSUBEID : QString()); });
}

// True means the name was answered here. For any other name the value stays untouched and false is
// returned. USER is answered even without a data module, then as an empty string.
bool TFFastReport3::frGetValue(const QString& name, QVariant* value) {
  if (name.compare(QLatin1String("USER"), Qt::CaseInsensitive) == 0) {
    *value = FSDM ? FSDM->User : QString();
    return true;
  }
  return false;
}

QVariant TFFastReport3::RecordIdAt(int) const { return FCurrentRecordId; }

QString TFFastReport3::RecordIdsText() const { return QString::number(FCurrentRecordId); }

QDate TFFastReport3::FilterDate(int) const { return {}; }

void TFFastReport3::frBeginDoc() {
  // The stored designs' preview always offers its design button.
  PreviewEditAllowed = set_ == FonksiyonSeti::FR5 ||
                       ConfigOku(QStringLiteral("Rapor"), QStringLiteral("FR Rapor Görüntüleri Değiştirilebilsin"),
                                 QStringLiteral("0")) == QLatin1String("1");
  // Must run before the engine prepares fr, since the bands are hidden in the design itself. Each
  // name is tried both as a band and as an object, and a design that has neither is left as it is.
  if (ConfigOku(QStringLiteral("Raporlar"), QStringLiteral("Raporlarda Sube Grup/Master/Footer Gorunmesin"),
                QStringLiteral("0")) == QLatin1String("1")) {
    for (const char* n : {"SubeFooter", "SubeMaster", "SubeHeader"}) {
      const QString name = QString::fromLatin1(n);
      if (rpt::Band* b = fr.findBand(name)) b->visible = false;
      if (rpt::Object* o = fr.findObject(name)) o->visible = false;
    }
  }
}

void TFFastReport3::frPrintReport() {
  if (OnAfterPrint) OnAfterPrint();
}

// Runs again before each preparation because SetDataSet() replaces the adapter: a source bound for
// an earlier run may no longer exist.
void TFFastReport3::bindLinks() {
  for (TfrxDBDataset* l : {&frDB, &frDB2, &frDB3, &frDB4, &frDB5, &frDB6, &frDB7, &frDBSube, &frxDBDataset1,
                           &frxUserDataSet1})
    engine.setDataSource(l->UserName, l->source());
  // The stored designs' container has no seventh link.
  if (set_ == FonksiyonSeti::FR5) engine.setDataSource(frDB7.UserName, nullptr);
}

std::unique_ptr<rpt::DataSource> TFFastReport3::openQuery(const rpt::Query& q, const QVariantMap& params,
                                                          QString* error) {
  // Checked before a dataset is created, so refused text never reaches the connection. The engine
  // gets nullptr and the reason in error.
  if (!TekSelectMi(q.sql)) {
    if (error) *error = QStringLiteral("tasarımdaki sorgu yalnızca tek bir SELECT olabilir");
    return nullptr;
  }
  auto ds = std::make_unique<TDDSet>();
  if (FSDM) ds->SetConnection(FSDM->DB);
  ds->LockType = ltReadOnly;
  ds->eAllowedUpdateKinds = {};
  ds->CommandText = q.sql;
  ds->eNotClrCT = true;
  for (auto it = params.begin(); it != params.end(); ++it) ds->ParamByName(it.key())->Value = it.value();
  // A failed Open() is turned into error text and nullptr instead of passing through the engine as
  // an exception; the dataset is freed on the way out.
  try {
    ds->Open();
  } catch (const EError& e) {
    if (error) *error = e.message();
    return nullptr;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return nullptr;
  }
  return std::make_unique<QuerySource>(std::move(ds));
}

namespace {

// The last designs read, by path, with the bytes they were read from: a receipt printed at
// every load is parsed once, and a file whose bytes changed (saved by the designer,
// fetched anew, copied by another desk) is read again.
struct OkunanTasarim {
  // The whole content is compared, not a time stamp or size, so a file replaced by another of the
  // same length is still noticed.
  QByteArray bytes;
  std::shared_ptr<const rpt::Report> report;
};

// The function-local static is built on first use. The map from okunanTasarimlar() may be touched
// only while this mutex is held.
std::mutex& tasarimKilidi() {
  static std::mutex m;
  return m;
}

QHash<QString, OkunanTasarim>& okunanTasarimlar() {
  static QHash<QString, OkunanTasarim> h;
  return h;
}

// Reads the design at path into r, parsing only when the cache has no entry with the same bytes.
// The file itself is read on every call; what a hit saves is the parsing.
bool tasarimOku(const QString& path, rpt::Report* r, QString* error) {
  QFile f(path);
  // A file that cannot be opened is left to ReportXml::load, so the caller gets its result and
  // error text.
  if (!f.open(QIODevice::ReadOnly)) return rpt::ReportXml::load(path, r, error);
  const QByteArray bytes = f.readAll();
  {
    std::lock_guard<std::mutex> lock(tasarimKilidi());
    auto it = okunanTasarimlar().constFind(path);
    if (it != okunanTasarimlar().constEnd() && it->bytes == bytes) {
      *r = *it->report;
      return true;
    }
  }
  // Parsing runs outside the lock, so a large design does not hold up other readers. Two threads
  // may then parse the same file, and the later insert simply replaces the earlier one. A design
  // that fails to parse is not cached.
  if (!rpt::ReportXml::read(bytes, r, error, path)) return false;
  std::lock_guard<std::mutex> lock(tasarimKilidi());
  // The cache keeps its own const copy, and a hit copies it out again. Changes to fr, such as
  // bands hidden by frBeginDoc(), therefore never reach the cached design.
  okunanTasarimlar().insert(path, OkunanTasarim{bytes, std::make_shared<const rpt::Report>(*r)});
  return true;
}

}  // namespace

bool TFFastReport3::LoadFromFile(const QString& path, QString* error) {
  if (!tasarimOku(path, &fr, error)) {
    // A failed read may have filled fr in part, so it is emptied rather than left half read.
    fr.makeEmpty();
    return false;
  }
  FileName = path;
  if (fr.name.isEmpty()) fr.name = QFileInfo(path).fileName();
  return true;
}

bool TFFastReport3::SaveToFile(const QString& path, QString* error) {
  // FileName changes only after a successful save; after a failure the container still points to
  // its former file.
  if (!rpt::ReportXml::save(fr, path, error)) return false;
  FileName = path;
  return true;
}

void TFFastReport3::NewReport() {
  VarsayilanRaporSablonu(fr);
  // The name comes from FileName, so set that before calling; with an empty FileName the design
  // stays unnamed.
  fr.name = QFileInfo(FileName).fileName();
}

// Prepares fr into a fresh PreparedReport and puts it in place only on success. On failure
// prepared is cleared, so that pages of an earlier run cannot be shown or printed as if they were
// the new ones.
bool TFFastReport3::PrepareReport(QString* error) {
  frBeginDoc();
  bindLinks();
  auto out = std::make_shared<rpt::PreparedReport>();
  QString err;
  bool ok = false;
  try {
    ok = engine.prepare(fr, out.get(), &err);
  } catch (const EError& e) {
    err = e.message();
  }
  if (!ok) {
    prepared.reset();
    if (error) {
      const QString file = fr.name.isEmpty() ? QFileInfo(FileName).fileName() : fr.name;
      *error = QStringLiteral("Rapor hazırlanamadı (%1): %2").arg(file, err);
    }
    return false;
  }
  prepared = std::move(out);
  // An untitled report takes the file name without its last extension: "FR3/Fis.v2.FR3" gives
  // "Fis.v2". Print() uses this title as the document name.
  if (prepared->title.isEmpty()) prepared->title = QFileInfo(FileName).completeBaseName();
  return true;
}

int TFFastReport3::PageCount() const { return prepared ? prepared->pageCount() : 0; }

void TFFastReport3::ShowPreparedReport() {
  if (!prepared) return;
  // Each pass shows one modal preview. The design button only sets the flag and closes the
  // preview; the designer opens after exec() has returned, then the report is prepared again and
  // the next pass shows the new pages. Closing the preview in any other way ends the loop.
  for (;;) {
    rpt::ReportPreview pv(prepared, this->parentWidget());
    bool redesign = false;
    previewHooks(pv);
    if (PreviewEditAllowed)
      pv.onDesign = [&] {
        redesign = true;
        pv.reject();
      };
    pv.updateButtons();
    DialogHost::instance().exec(&pv);
    if (!redesign) return;
    DesignReport();
    QString err;
    if (!PrepareReport(&err)) throw EError(err);
  }
}

void TFFastReport3::previewHooks(rpt::ReportPreview& pv) {
  pv.onPrint = [this] {
    QString err;
    bool cancelled = false;
    ShowPrintDialog = true;
    // Print() also returns false when the user cancels its dialog, which is no error; only a real
    // failure is thrown.
    if (!Print(&err, 0, 0, &cancelled) && !cancelled) throw EError(err);
  };
  pv.onMail = [this] {
    QString err;
    if (!ExportMail(&err)) throw EError(err);
  };
}

// Shows the pages in a window of its own and returns at once, unlike ShowPreparedReport(). The
// window deletes itself on closing and the container with it, so the container must be on the heap
// and the caller must not delete it or use it after that.
rpt::ReportPreview* TFFastReport3::ShowPreparedReportWindow() {
  if (!prepared) throw EError(QStringLiteral("Rapor hazırlanmadı"));
  auto* pv = new rpt::ReportPreview(prepared, nullptr);
  pv->setAttribute(Qt::WA_DeleteOnClose);
  // The container goes with its window: no owner elsewhere to outlive or to be outlived by.
  setParent(pv);
  hide();
  previewHooks(*pv);
  if (PreviewEditAllowed) {
    // Guards the closing call below: the pointer turns null if the old window is deleted while the
    // designer or the new preparation runs.
    QPointer<rpt::ReportPreview> ref = pv;
    pv->onDesign = [this, ref] {
      DesignReport();
      QString err;
      if (!PrepareReport(&err)) throw EError(err);
      // The new window takes the container before the old one goes.
      ShowPreparedReportWindow();
      if (ref) ref->close();
    };
  }
  pv->updateButtons();
  pv->show();
  pv->activateWindow();
  return pv;
}

void TFFastReport3::ShowReport() {
  QString err;
  if (!PrepareReport(&err)) throw EError(err);
  ShowPreparedReport();
}

// Returns true only after the pages were handed to the printer without error. A false result with
// cancelled set means the user closed the dialog, and error is then left unset; callers that show
// the dialog should pass cancelled to tell the two apart.
bool TFFastReport3::Print(QString* error, int fromPage, int toPage, bool* cancelled) {
  if (cancelled) *cancelled = false;
  if (!prepared) {
    if (error) *error = QStringLiteral("Rapor hazırlanmadı");
    return false;
  }
  rpt::PrintOptions o;
  // "Default" in any letter case becomes an empty printer name; any other name is passed on as it
  // stands.
  o.printer = PrinterName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0 ? QString() : PrinterName;
  o.fromPage = fromPage;
  o.toPage = toPage;
  o.documentName = prepared->title;
  if (ShowPrintDialog && !rpt::askPrintOptions(&o, prepared->pageCount(), parentWidget())) {
    if (cancelled) *cancelled = true;
    return false;
  }
  if (!rpt::printReport(*prepared, o, error)) return false;
  // OnAfterPrint runs from here, so it is called only for a print that succeeded, not for a
  // cancelled or failed one.
  frPrintReport();
  return true;
}

// Opens the designer on fr and returns whether it was saved. The pages in prepared are not renewed
// here; callers that go on to show the report call PrepareReport() afterwards.
bool TFFastReport3::DesignReport() {
  rpt::ReportDesigner dlg(&fr, parentWidget());
  QList<QPair<QString, QStringList>> fields;
  bindLinks();
  for (TfrxDBDataset* l : {&frDB, &frDB2, &frDB3, &frDB4, &frDB5, &frDB6, &frDB7, &frDBSube}) {
    rpt::DataSource* s = l->source();
    if (!s) continue;
    QStringList names;
    // Asking for field names may open a closed dataset, and that can fail. The link is then listed
    // without fields, and the designer still opens.
    try {
      names = s->fieldNames();
    } catch (const std::exception&) {
    }
    fields.append({l->UserName, names});
  }
  dlg.setDataFields(fields);
  QStringList functions = rpt::builtinDeclarations();
  for (const rpt::HostFunction& f : engine.functions()) functions << f.declaration;
  dlg.setFunctions(functions);
  // Prepares the design handed in by the designer into the designer's own output, so a trial run
  // leaves the container's prepared pages alone.
  dlg.previewer = [this](const rpt::Report& r, rpt::PreparedReport* out, QString* err) {
    frBeginDoc();
    bindLinks();
    return engine.prepare(r, out, err);
  };
  dlg.onSave = [this](const rpt::Report& r, QString* err) {
    // A handler set by the owner takes over saving completely, and FileName is then not needed.
    // Without one the design goes to FileName, and an empty name is reported as an error.
    if (OnSaveReport) return OnSaveReport(r, err);
    if (FileName.isEmpty()) {
      if (err) *err = QStringLiteral("Tasarımın dosya adı yok");
      return false;
    }
    return rpt::ReportXml::save(r, FileName, err);
  };
  // Save As is offered only when its handler is set before the designer opens.
  if (OnSaveReportAs) dlg.allowSaveAs([this](const rpt::Report& r, QString* err) { return OnSaveReportAs(r, err); });
  DialogHost::instance().exec(&dlg);
  return dlg.saved();
}
