/*
 * Lets the user pick a stored report design for a form class and preview, print, mail or edit it.
 * HazirlaVeAc opens the list for that class and prepares two containers, one for output and one
 * for the designer. Output and design both fetch the row afresh by its UUID, load its XML into a
 * container and go on from there. Saving ends in TasarimKaydet, which updates the row named by the
 * designer run's UUID or inserts a new one. That UUID string is shared state: it must be set or
 * cleared before a designer opens, because it decides which row a save writes to.
 */
#include "reports/designs/RaporSecDB.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/DialogCevir.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/util/Utils.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridView.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/ReportXml.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/designs/FastReport5.h"
#include "reports/designs/RaporTablosu.h"

namespace {

// Deleted designs are drawn struck out.
class RaporlarModeli : public DDSetModel {
 public:
  using DDSetModel::DDSetModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::FontRole && index.isValid()) {
      TDDSet* ds = dataSet();
      // With the dataset closed or the column absent the index is -1 and the row is drawn by the
      // base model. A null flag counts as 0, thus as not deleted.
      const int f = ds && ds->Active() ? ds->FieldNames().indexOf(QStringLiteral("DELETED")) : -1;
      if (f >= 0 && ds->RowValue(index.row(), f).toInt() != 0) {
        QFont font;
        font.setStrikeOut(true);
        return font;
      }
    }
    return DDSetModel::data(index, role);
  }
};

// Throws when there is no setup connection, so callers can use the result without a null check.
TNorvaneDB* kurulum() {
  if (!FSDM || !FSDM->DBSetup) throw EError(QStringLiteral("Kurulum veritabanı bağlantısı yok"));
  return FSDM->DBSetup;
}

}  // namespace

TFRaporSecDB::TFRaporSecDB(QWidget* parent) : QDialog(parent), ML(new TFormML(this)) {
  setObjectName(QStringLiteral("FRaporSecDB"));
  setWindowTitle(QStringLiteral("Rapor Seç"));
  FormBazindaYazici = ConfigOku(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"),
                                QStringLiteral("0")) == QLatin1String("1");
  TReports = new TDDSet(this);
  TReports->setObjectName(QStringLiteral("TReports"));
  if (FSDM) TReports->SetConnection(FSDM->DBSetup);
  TReports->eTableName = QStringLiteral("REPORTS");
  TReports->eColumns = QStringLiteral("UUID, REPORTNAME,DELETED,CREATED");
  // A filter that matches nothing stands here until HazirlaVeAc puts in the module and form class.
  TReports->eFilter = QStringLiteral("1=0");
  TReports->eOrder = QStringLiteral("REPORTNAME");
  TReports->LockType = ltReadOnly;
  // The check state is read at every open, so switching deleted designs on or off takes effect
  // with a reopen. The action is created in build, which must therefore run before the first open.
  // ISNULL makes rows with no flag count as not deleted.
  TReports->BeforeOpen = [this](TDDSet& ds) {
    ds.eFilterUser = SilinenleriGoster->isChecked() ? QString() : QStringLiteral(" ISNULL(DELETED,0) = 0 ");
  };
  // Each open lands on the default report of the form class, if one is set and listed. FClassName
  // must be in place before the open, and a caller wanting another row has to move there
  // afterwards, as reopenAt does.
  TReports->AfterOpen = [this](TDDSet& ds) {
    const QString def = RaporGuid(ConfigOku(FClassName, QStringLiteral("Varsayılan Rapor"), QString()));
    if (!def.isEmpty() && !ds.IsEmpty()) ds.Locate(QStringLiteral("UUID"), def, true);
  };
  // The printer box and the enabled actions depend on the current row, so both follow each move in
  // the list.
  TReports->AfterScroll = [this](TDDSet&) {
    YaziciyiGeriYukle();
    EylemleriGuncelle();
  };
  // Comes after the dataset is created, because the grid model is built on it and the action
  // states are read from it.
  build();
  // Escape leaves the chooser from any of its controls, the list included.
  ML->OnKeyDown = [this](QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier) return false;
    reject();
    return true;
  };
  ML->OnClose = [this] {
    if (FSDM) FSDM->RaporuMaileEmailAt.clear();
    ML->FormClose();
  };
}

TFRaporSecDB::~TFRaporSecDB() = default;

void TFRaporSecDB::build() {
  // Adding the action to the dialog itself makes its shortcut work even when no button or menu
  // shows it. AUpload relies on this.
  auto act = [this](const char* name, const QString& text) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    addAction(a);
    return a;
  };
  Onizle = act("Onizle", QStringLiteral("&Ekran"));
  Yazici = act("Yazici", QStringLiteral("&Yazıcı"));
  EMail = act("EMail", QStringLiteral("E-&Mail"));
  Tasarim = act("Tasarim", QStringLiteral("Tasarla"));
  YeniRapor = act("YeniRapor", QStringLiteral("Yeni Rapor"));
  Kopyala = act("Kopyala", QStringLiteral("Kopyala"));
  YenidenAdlandir = act("YenidenAdlandir", QStringLiteral("Ad Değiştir"));
  RaporSil = act("RaporSil", QStringLiteral("Rapor Sil"));
  Guncelle = act("Guncelle", QStringLiteral("Güncelle"));
  PrnYaziciSabitle = act("PrnYaziciSabitle", QStringLiteral("Seçilen Yazıcıyı Sabitle"));
  AUpload = act("AUpload", QStringLiteral("Upload"));
  AUpload->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
  AUpload->setShortcutContext(Qt::WindowShortcut);
  SilinenleriGoster = act("SilinenleriGoster", QStringLiteral("Silinen Raporları Göster/Gizle"));
  SilinenleriGoster->setCheckable(true);
  VarsayilanAta = act("VarsayilanAta", QStringLiteral("Varsayılan Olarak Ata"));

  // The commands can throw EError, and Qt does not support exceptions leaving a slot. Connect a
  // new command through this helper too, not directly.
  auto guard = [this](QAction* a, void (TFRaporSecDB::*fn)()) {
    connect(a, &QAction::triggered, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
  };
  // The three outputs share one method, which tells them apart by the action that sent the signal.
  for (QAction* a : {Onizle, Yazici, EMail}) guard(a, &TFRaporSecDB::OnizleExecute);
  guard(Tasarim, &TFRaporSecDB::TasarimExecute);
  guard(YeniRapor, &TFRaporSecDB::YeniRaporExecute);
  guard(Kopyala, &TFRaporSecDB::KopyalaExecute);
  guard(YenidenAdlandir, &TFRaporSecDB::YenidenAdlandirExecute);
  guard(RaporSil, &TFRaporSecDB::RaporSilExecute);
  guard(Guncelle, &TFRaporSecDB::GuncelleExecute);
  guard(PrnYaziciSabitle, &TFRaporSecDB::PrnYaziciSabitleExecute);
  guard(AUpload, &TFRaporSecDB::AUploadExecute);
  guard(SilinenleriGoster, &TFRaporSecDB::SilinenleriGosterExecute);
  guard(VarsayilanAta, &TFRaporSecDB::VarsayilanAtaExecute);

  auto* lay = new QVBoxLayout(this);
  gridReport = new DataGrid(this);
  gridReport->setObjectName(QStringLiteral("gridReport"));
  ReportsModel = new RaporlarModeli(TReports, this);
  gridReport->setModel(ReportsModel);
  GridColumn name;
  name.fieldName = QStringLiteral("REPORTNAME");
  name.caption = QStringLiteral("Rapor");
  name.width = 260;
  GridColumn created;
  created.fieldName = QStringLiteral("CREATED");
  created.caption = QStringLiteral("Oluşturma");
  created.kind = GridColumnKind::DateTime;
  created.displayFormat = QStringLiteral("dd.mm.yyyy ddd, hh:nn");
  created.width = 160;
  GridColumn deleted;
  deleted.fieldName = QStringLiteral("DELETED");
  deleted.kind = GridColumnKind::Bool;
  deleted.visible = false;
  gridReport->setColumns({name, created, deleted});
  gridReport->setEditable(false);
  gridReport->setFilterRowVisible(false);
  gridReport->setGroupByBoxVisible(false);
  gridReport->setFooterVisible(false);
  gridReport->header()->hide();
  gridReport->setEmptyText(QStringLiteral("<Hiç Rapor Tasarımı Yok>"));
  // Activating a row goes through the action and not straight to the method, so that the sender is
  // the preview action.
  connect(gridReport, &DataGrid::rowActivated, this, [this](int) { Onizle->trigger(); });
  // The list and the dataset's row follow each other through the grid's model.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(SilinenleriGoster);
  PopupMenu1->addAction(VarsayilanAta);
  gridReport->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gridReport->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(gridReport->view()->viewport()->mapToGlobal(p)); });
  lay->addWidget(gridReport, 1);

  // Makes a button that stands for an action: a click triggers the action, and later changes of
  // its enabled state are copied to the button. Enable or disable the action, not the button, or
  // the two drift apart.
  auto button = [this](QAction* a, const char* name, QWidget* parent) {
    auto* b = new QPushButton(a->text(), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt makes dialog buttons auto-default, and Enter would then press one of them; here Enter
    // belongs to the preview, see keyPressEvent.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    return b;
  };
  auto* printers = new QHBoxLayout;
  CBPrinter = new QComboBox(this);
  CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
  printers->addWidget(CBPrinter, 1);
  printers->addWidget(button(PrnYaziciSabitle, "btnYaziciSabitle", this));
  lay->addLayout(printers);

  auto* out = new QHBoxLayout;
  out->addWidget(button(Onizle, "btnEkran", this));
  out->addWidget(button(Yazici, "btnYazici", this));
  out->addWidget(button(EMail, "btnEMail", this));
  lay->addLayout(out);

  TasPanel = new QWidget(this);
  TasPanel->setObjectName(QStringLiteral("TasPanel"));
  auto* tas = new QHBoxLayout(TasPanel);
  tas->setContentsMargins(0, 0, 0, 0);
  tas->addWidget(button(Guncelle, "btnGuncelle", TasPanel));
  tas->addWidget(button(YenidenAdlandir, "btnAdDegistir", TasPanel));
  tas->addWidget(button(RaporSil, "btnRaporSil", TasPanel));
  tas->addWidget(button(Kopyala, "btnKopyala", TasPanel));
  tas->addWidget(button(Tasarim, "btnTasarla", TasPanel));
  tas->addWidget(button(YeniRapor, "btnYeniRapor", TasPanel));
  lay->addWidget(TasPanel);
  // Below level 5 the design commands are gone, shortcuts included.
  if (KullaniciSeviyesi < 5) {
    TasPanel->hide();
    for (QAction* a : {Guncelle, YenidenAdlandir, RaporSil, Kopyala, Tasarim, YeniRapor}) a->setEnabled(false);
  }
  resize(480, 420);
  EylemleriGuncelle();
}

// Output needs a current row; changing a design needs a row and level 5 or above. YeniRapor and
// Guncelle are not handled here because they need no row, and build has already settled them by
// level.
void TFRaporSecDB::EylemleriGuncelle() {
  const bool row = TReports->Active() && !TReports->IsEmpty();
  const bool designer = KullaniciSeviyesi >= 5;
  for (QAction* a : {Onizle, Yazici, EMail, VarsayilanAta}) a->setEnabled(row);
  for (QAction* a : {Tasarim, Kopyala, YenidenAdlandir, RaporSil}) a->setEnabled(row && designer);
}

// Passes the id through RaporGuid so that it can be compared as plain text with other ids treated
// the same way. An empty result means there is no current row.
QString TFRaporSecDB::AktifUuid() const {
  if (!TReports->Active() || TReports->IsEmpty()) return {};
  return RaporGuid(TReports->FieldByName(QStringLiteral("UUID"))->AsString());
}

QString TFRaporSecDB::AktifRaporAdi() const {
  if (!TReports->Active() || TReports->IsEmpty()) return {};
  return TReports->FieldByName(QStringLiteral("REPORTNAME"))->AsString();
}

// ---------------------------------------------------------------- opening

TFRaporSecDB* TFRaporSecDB::Show(const QString& AClassName, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2,
                                 TDDSet* tFR3) {
  auto* f = new TFRaporSecDB(nullptr);
  // Preparing can throw, for instance when the setup connection is missing. Nobody else holds the
  // dialog yet, so it is deleted here before the error goes on to the caller.
  try {
    f->HazirlaVeAc(AClassName, ASender, tFR, tFR2, tFR3);
  } catch (...) {
    delete f;
    throw;
  }
  f->show();
  f->activateWindow();
  return f;
}

TFRaporSecDB* TFRaporSecDB::Show(const QMetaObject* AClass, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2,
                                 TDDSet* tFR3) {
  return Show(QString::fromLatin1(AClass->className()), ASender, tFR, tFR2, tFR3);
}

int TFRaporSecDB::ShowModal(const QString& AClassName, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2, TDDSet* tFR3) {
  TFRaporSecDB f;
  // This dialog is destroyed when the function returns, unlike the heap one made by Show, so
  // closing it must not delete it as well.
  f.ML->CagiranSerbestBirakir = true;
  f.HazirlaVeAc(AClassName, ASender, tFR, tFR2, tFR3);
  return DialogHost::instance().exec(&f);
}

int TFRaporSecDB::ShowModal(const QMetaObject* AClass, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2, TDDSet* tFR3) {
  return ShowModal(QString::fromLatin1(AClass->className()), ASender, tFR, tFR2, tFR3);
}

// Sets up everything the commands rely on, and the order matters: the report table is made ready
// before it is queried, and the printer list and class name are filled in before the open, whose
// handlers use them.
void TFRaporSecDB::HazirlaVeAc(const QString& AClassName, QWidget* ASender, TDDSet* tFR, TDDSet* tFR2,
                               TDDSet* tFR3) {
  FtFR = tFR;
  FtFR2 = tFR2;
  FtFR3 = tFR3;
  FSender = ASender;
  RaporTablosuHazirla(kurulum());
  CBPrinter->clear();
  CBPrinter->addItems(PrinterBackend::instance().printers());
  // No printer is preselected. If none is restored for the report either, the name stays empty and
  // output asks with the print dialog.
  CBPrinter->setCurrentIndex(-1);
  FClassName = AClassName;
  TReports->eFilter = QStringLiteral(" MODULID = ") + QString::number(RaporModulKodu) +
                      QStringLiteral(" AND FORMCLASS = ") + SQLTirnak(AClassName);
  OpenReports();
  // The preview container: the sender's selected rows, else "0".
  if (FRecordIds.isEmpty()) {
    if (auto* std = qobject_cast<TFStdDev*>(ASender); std && std->cxStdGrid)
      FRecordIds = SeciliSatirDegerleri(std->cxStdGrid->view(), 0);
    if (FRecordIds.isEmpty()) FRecordIds = {QStringLiteral("0")};
  }
  // Two containers are needed because output gives the first one away, to its run or to the
  // preview window, while the second stays with the chooser for its designer runs.
  preview_.reset(TFFastReport5::PrepareForm(FRecordIds, FFilterDate1, FFilterDate2, FtFR, FtFR2, FtFR3));
  design_.reset(TFFastReport5::PrepareForm(FRecordIds, FFilterDate1, FFilterDate2, FtFR, FtFR2, FtFR3));
  for (TFFastReport5* c : {preview_.get(), design_.get()}) KaydetmeyiBagla(c);
}

// Closes first so that changed filters are applied. The refresh calls are repeated here so that an
// empty list also gets the right printer and action states, whether or not a scroll event came.
void TFRaporSecDB::OpenReports() {
  TReports->Close();
  TReports->Open();
  YaziciyiGeriYukle();
  EylemleriGuncelle();
}

// Reloads the list and returns to the design with this UUID. If it is not listed, the record
// number is used, capped at the count: after deleting the last of five rows, 5 becomes 4. With 0
// the list stays where the open left it.
void TFRaporSecDB::reopenAt(const QString& uuid, int recNo) {
  OpenReports();
  if (TReports->IsEmpty()) return;
  if (!uuid.isEmpty() && TReports->Locate(QStringLiteral("UUID"), RaporGuid(uuid), true)) return;
  if (recNo > 0) TReports->SetRecNo(qMin(recNo, TReports->RecordCount()));
}

void TFRaporSecDB::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  gridReport->view()->setFocus();
  // Records count from 1 and grid rows from 0, so record 3 is row 2.
  if (TReports->Active() && !TReports->IsEmpty()) gridReport->setCurrentRow(TReports->RecNo() - 1);
}

void TFRaporSecDB::closeEvent(QCloseEvent* e) { QDialog::closeEvent(e); }

void TFRaporSecDB::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Onizle->trigger();
    return;
  }
  QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- queries

std::unique_ptr<TDDSet> TFRaporSecDB::OpenReportsQuery(const QString& uuid, const QString& name, const QString& cls) {
  std::unique_ptr<TDDSet> q = SQLSorguAc(RaporSql::OpenReportsQuery(uuid, name, cls), kurulum());
  // When the UUID is not found the query stays on whatever row it opened on. Callers must
  // therefore compare the UUID of the row they get with the one they asked for, as output,
  // TasarimExecute and TasarimKaydet do.
  if (q && !RaporGuid(uuid).isEmpty() && !q->IsEmpty()) q->Locate(QStringLiteral("UUID"), RaporGuid(uuid), true);
  return q;
}

bool TFRaporSecDB::ReportNameExists(const QString& name, const QString& cls) {
  return SQLLookup(RaporSql::ReportNameExists(name, cls), kurulum()).toInt() != 0;
}

QString TFRaporSecDB::IsimSor(const QString& caption, const QString& start) {
  return IsimSor(this, FClassName, caption, start);
}

// Asks until the name is usable or the user cancels; an empty result means cancelled. The last
// entry is offered again after a refusal, so a long or taken name can be corrected without
// retyping.
QString TFRaporSecDB::IsimSor(QWidget* parent, const QString& cls, const QString& caption, const QString& start) {
  QString text = start;
  for (;;) {
    QInputDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("RaporIsmi"));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(DialogCevir(caption));
    dlg.setLabelText(DialogCevir(QStringLiteral("Lütfen rapor için bir isim girin.")));
    dlg.setTextValue(text);
    if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return {};
    text = dlg.textValue().trimmed();
    if (text.isEmpty()) continue;
    // Exactly 100 characters still pass; 101 are refused.
    if (text.size() > 100) {
      MesajGoster(QStringLiteral("Rapor ismi en çok 100 karakter olabilir."));
      continue;
    }
    if (!ReportNameExists(text, cls)) return text;
    MesajGosterFmt(QStringLiteral("\"%s\" ismide rapor zaten var. Lütfen farklı bir isim verin."), {text});
  }
}

// Fills the container from a stored row. The name and id are set after the XML is read, so the
// row's values win over those inside the XML. The description carries the UUID, which
// TasarimKaydet uses when it is given no id of its own.
void TFRaporSecDB::TasarimiYukle(TFFastReport5* c, TDDSet* row) {
  const QString name = row->FieldByName(QStringLiteral("REPORTNAME"))->AsString();
  const QString xml = row->FieldByName(QStringLiteral("XML"))->AsString();
  QString err;
  if (!rpt::ReportXml::read(xml.toUtf8(), &c->fr, &err, name)) {
    // A failed read may have filled part of the report, so it is emptied before the error is
    // raised.
    c->fr.makeEmpty();
    throw EError(QStringLiteral("\"%1\" rapor tasarımı okunamadı: %2").arg(name, err));
  }
  c->fr.name = name;
  c->fr.description = RaporGuid(row->FieldByName(QStringLiteral("UUID"))->AsString());
  c->FileName = name;
}

// ---------------------------------------------------------------- output

void TFRaporSecDB::OnizleExecute() { output(qobject_cast<QAction*>(sender())); }

void TFRaporSecDB::output(QAction* kind) {
  // A call that does not come from an action has no sender and is treated as a preview.
  if (!kind) kind = Onizle;
  const QString uuid = AktifUuid();
  std::unique_ptr<TDDSet> q = OpenReportsQuery(uuid, QString(), FClassName);
  // An empty UUID or a different row counts as not found, so another design is never printed in
  // place of the chosen one.
  const bool found = q && !q->IsEmpty() && !uuid.isEmpty() &&
                     RaporGuid(q->FieldByName(QStringLiteral("UUID"))->AsString()) == uuid;
  if (!found) {
    close();
    return;
  }
  // The container used for printing or mail belongs to the run and goes when it is done;
  // the screen's goes with its preview window.
  std::unique_ptr<TFFastReport5> c = std::move(preview_);
  // An earlier output has taken the prepared container, so a later one makes its own with the same
  // datasets, dates and ids.
  if (!c) c.reset(TFFastReport5::PrepareForm(FRecordIds, FFilterDate1, FFilterDate2, FtFR, FtFR2, FtFR3));
  close();
  TasarimiYukle(c.get(), q.get());
  // The preview's design button saves into this row.
  designUuid_ = uuid;
  AktifRaporDosyasi = c->fr.name;
  c->PrinterName = CBPrinter->currentText();
  // The print dialog is shown just when no printer is chosen in the box.
  c->ShowPrintDialog = c->PrinterName.isEmpty();
  QString err;
  if (kind == Yazici) {
    if (!c->PrepareReport(&err)) throw EError(err);
    bool cancelled = false;
    // Print also returns false when the user cancels; that is no error and ends quietly.
    if (!c->Print(&err, 0, 0, &cancelled) && !cancelled) throw EError(err);
  } else if (kind == EMail) {
    if (!c->PrepareReport(&err)) throw EError(err);
    if (!c->ExportMail(&err)) throw EError(err);
  } else {
    if (!c->PrepareReport(&err)) throw EError(err);
    // The preview window takes the container: it stays open, not modal, after the chooser
    // has gone, and its design button saves into the row without the chooser.
    QPointer<TFRaporSecDB> chooser = this;
    // Both handlers share this one string. After a save under a new name TasarimKaydet puts the
    // new UUID in it, and the next plain save goes to the new row, not to the original.
    auto row = std::make_shared<QString>(uuid);
    TFFastReport5* own = c.release();
    // The class name is copied and the chooser's members are not used, because the window may
    // still be saving after the chooser is gone.
    auto kaydet = [chooser, cls = FClassName, row, own](const rpt::Report& r, QString* e, bool farkli) {
      if (!TasarimKaydet(cls, row.get(), r, own->parentWidget(), e, farkli)) return false;
      if (chooser) chooser->reopenAt(*row, 0);
      return true;
    };
    // These replace the handlers from KaydetmeyiBagla, which hold a plain pointer to the chooser.
    // They have to be in place before the window is shown.
    own->OnSaveReport = [kaydet](const rpt::Report& r, QString* e) { return kaydet(r, e, false); };
    own->OnSaveReportAs = [kaydet](const rpt::Report& r, QString* e) { return kaydet(r, e, true); };
    own->ShowPreparedReportWindow();
  }
}

// ---------------------------------------------------------------- design

void TFRaporSecDB::TasarimExecute() {
  const QString uuid = AktifUuid();
  std::unique_ptr<TDDSet> q = OpenReportsQuery(uuid, QString(), FClassName);
  // If the row has gone since the list was loaded, nothing opens; the query might otherwise stand
  // on another design.
  if (!q || q->IsEmpty() || RaporGuid(q->FieldByName(QStringLiteral("UUID"))->AsString()) != uuid) return;
  if (!design_) design_.reset(TFFastReport5::PrepareForm(FRecordIds, FFilterDate1, FFilterDate2, FtFR, FtFR2, FtFR3));
  TasarimiYukle(design_.get(), q.get());
  // Bound again because the container may have been made just above, without handlers.
  KaydetmeyiBagla(design_.get());
  design_->PrinterName = CBPrinter->currentText();
  // Set before the designer opens, since a save from inside it writes to this row.
  designUuid_ = uuid;
  design_->DesignReport();
}

void TFRaporSecDB::YeniRaporExecute() { yeniTasarim(QString()); }

// Opens the designer on an empty report. Both the description and designUuid_ are cleared, because
// TasarimKaydet looks at each of them for a row to update; with either left over, the new design
// would overwrite the last one edited.
void TFRaporSecDB::yeniTasarim(const QString& name) {
  if (!design_) design_.reset(TFFastReport5::PrepareForm(FRecordIds, FFilterDate1, FFilterDate2, FtFR, FtFR2, FtFR3));
  KaydetmeyiBagla(design_.get());
  design_->FileName.clear();
  design_->NewReport();
  design_->fr.name = name;
  design_->fr.description.clear();
  designUuid_.clear();
  design_->DesignReport();
}

void TFRaporSecDB::KaydetmeyiBagla(TFFastReport5* c) {
  c->OnSaveReport = [this](const rpt::Report& r, QString* err) { return frxDesigner1SaveReport(r, err); };
  c->OnSaveReportAs = [this](const rpt::Report& r, QString* err) { return frxDesigner1SaveReport(r, err, true); };
}

// Saves for the chooser's own designer, then reloads the list at the saved row. designUuid_ may
// have changed during the save, and the new value is the one looked up.
bool TFRaporSecDB::frxDesigner1SaveReport(const rpt::Report& r, QString* error, bool farkliKaydet) {
  if (!TasarimKaydet(FClassName, &designUuid_, r, this, error, farkliKaydet)) return false;
  reopenAt(designUuid_, 0);
  return true;
}

// Takes all it needs as arguments, so it works with or without a chooser. True means stored, and
// designUuid then names the row written. False with an empty error text means the user cancelled;
// other failures come as exceptions.
bool TFRaporSecDB::TasarimKaydet(const QString& cls, QString* designUuid, const rpt::Report& r, QWidget* parent,
                                 QString* error, bool farkliKaydet) {
  TNorvaneDB* db = kurulum();
  // The design this designer run belongs to: the row it was opened on or saved as.
  const QString uuid = !designUuid->isEmpty() ? *designUuid : RaporGuid(r.description);
  // A save under a new name always makes a row of its own; the design it came from stays.
  bool isNew = uuid.isEmpty() || farkliKaydet;
  if (!isNew) {
    std::unique_ptr<TDDSet> q = SQLSorguAc(RaporSql::OpenReportsQuery(uuid, r.name, cls), db);
    if (q && !q->IsEmpty()) q->Locate(QStringLiteral("UUID"), uuid, true);
    // The id alone is not enough: if its row no longer exists, the design is inserted as a new
    // one, where an UPDATE would match no row and lose the work.
    isNew = !q || q->IsEmpty() || RaporGuid(q->FieldByName(QStringLiteral("UUID"))->AsString()) != uuid;
  }
  const QString xml = QString::fromUtf8(rpt::ReportXml::write(r));
  if (!isNew) {
    // Just the XML is replaced; the stored name, form class and module stay as they are.
    SQLSorguCalistir(QStringLiteral("UPDATE REPORTS SET XML=") + SQLTirnak(xml) + QStringLiteral(" WHERE UUID=") +
                         SQLTirnak(uuid),
                     db);
    *designUuid = uuid;
    return true;
  }
  // The id is made before the name is asked for, so that the insert and the value handed back to
  // the caller are the same.
  const QString g = YeniRaporGuid();
  // The insert is passed in as a function and runs with the name agreed there, which may differ
  // from r.name. It must use the connection and name it receives, not db and r.name.
  const QString name = IsimleYaz(parent, cls, QStringLiteral("Yeni Rapor"), r.name, [&](TNorvaneDB* w, const QString& n) {
    w->Exec(QStringLiteral("INSERT INTO REPORTS (UUID, REPORTNAME, MODULID, FORMCLASS, XML) VALUES (") + SQLTirnak(g) +
            QLatin1Char(',') + SQLTirnak(n) + QLatin1Char(',') + QString::number(RaporModulKodu) + QLatin1Char(',') +
            SQLTirnak(cls) + QLatin1Char(',') + SQLTirnak(xml) + QLatin1Char(')'));
  });
  if (name.isEmpty()) {
    // Cancelled: nothing saved, the designer stays open.
    if (error) error->clear();
    return false;
  }
  *designUuid = g;
  return true;
}
