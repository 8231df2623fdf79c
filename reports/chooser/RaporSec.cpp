/*
 * Lists the design files of one folder and sends the chosen one to the screen, a printer or mail.
 * Goster keeps a single form, gives it new views, folder and a fresh FFastReport3 container for
 * each showing, and runs it modally. An output button goes through cikti, which loads the design
 * with RaporuYukle, works out the rows to output and calls birCikti for each, moving the list's
 * current row first so that the linked datasets can follow. FFastReport3 is shared by all these
 * steps, so the design must be loaded before anything is prepared, and prepared before it is
 * printed or mailed as PDF.
 */
#include "reports/chooser/RaporSec.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/mail/MailGonder.h"
#include "core/util/Utils.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/Exports.h"
#include "platform/report/Picture.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"
#include "reports/container/FastReport3.h"

namespace {

// The QPointer clears itself when the form is deleted, by Birak or otherwise, so Aktif then
// returns nullptr and the next Goster makes a new form.
QPointer<TFRaporSec>& calisanSecici() {
  static QPointer<TFRaporSec> f;
  return f;
}

}  // namespace

TFRaporSec::TFRaporSec(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FRaporSec"));
  setWindowTitle(QStringLiteral("Rapor Seç"));
  BtnPost->hide();

  // The action is added to the form itself so that it can be triggered by shortcut without its
  // button. The slot runs through Guarded, like the button clicks below.
  auto act = [this](const char* name, const QString& text, void (TFRaporSec::*fn)()) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    addAction(a);
    connect(a, &QAction::triggered, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
    return a;
  };
  AdDegistir = act("AdDegistir", QStringLiteral("Ad Değiştir"), &TFRaporSec::AdDegistirExecute);
  RaporSil = act("RaporSil", QStringLiteral("Rapor Sil"), &TFRaporSec::RaporSilExecute);
  Kopyala = act("Kopyala", QStringLiteral("Kopyala"), &TFRaporSec::KopyalaExecute);
  Tasarla = act("Tasarla", QStringLiteral("Tasarla"), &TFRaporSec::TasarlaExecute);
  YeniRapor = act("YeniRapor", QStringLiteral("Yeni Rapor"), &TFRaporSec::YeniRaporExecute);
  PrnYaziciSabitle =
      act("PrnYaziciSabitle", QStringLiteral("Seçilen Yazıcıyı Sabitle"), &TFRaporSec::PrnYaziciSabitleExecute);

  auto dugme = [this](const char* name, const QString& text, QWidget* parent, void (TFRaporSec::*fn)()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
    return b;
  };
  // The button only mirrors its action: a click triggers it, and a change of the action copies the
  // enabled state. KlasorAyarla therefore switches the action and the button follows.
  auto eylemDugmesi = [](QAction* a, const char* name, QWidget* parent) {
    auto* b = new QPushButton(a->text(), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    return b;
  };

  auto* lay = new QVBoxLayout(Panel3);
  RFLB = new QListWidget(Panel3);
  RFLB->setObjectName(QStringLiteral("RFLB"));
  RFLB->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(RFLB, &QListWidget::currentRowChanged, this, [this](int) {
    // A file's own pin comes back with it; without one the printer stays as it is.
    Guarded([this] {
      if (!dosyaBazinda() || SeciliDosya().isEmpty()) return;
      if (!PCConfigOku(QStringLiteral("StdPrinter"), YaziciAnahtari(), QString()).isEmpty()) YaziciyiGeriYukle();
    });
  });
  lay->addWidget(RFLB, 1);

  auto* yazici = new QHBoxLayout;
  CBPrinter = new QComboBox(Panel3);
  CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
  yazici->addWidget(CBPrinter, 1);
  yazici->addWidget(eylemDugmesi(PrnYaziciSabitle, "btnYaziciSabitle", Panel3));
  lay->addLayout(yazici);

  auto* ciktilar = new QHBoxLayout;
  btnekran = dugme("btnekran", QStringLiteral("&Ekran"), Panel3, &TFRaporSec::btnekranClick);
  btnekran->setDefault(true);
  SBYazdir = dugme("SBYazdir", QStringLiteral("&Yazıcı"), Panel3, &TFRaporSec::SBYazdirClick);
  SBMail = dugme("SBMail", QStringLiteral("E-&Mail"), Panel3, &TFRaporSec::SBMailClick);
  for (QPushButton* b : {btnekran, SBYazdir, SBMail}) ciktilar->addWidget(b);
  lay->addLayout(ciktilar);

  // Holds the design and file commands in one widget, so KlasorAyarla can hide them together.
  TasPanel = new QWidget(Panel3);
  TasPanel->setObjectName(QStringLiteral("TasPanel"));
  auto* tas = new QHBoxLayout(TasPanel);
  tas->setContentsMargins(0, 0, 0, 0);
  btnUpload = dugme("btnUpload", QStringLiteral("&Upload"), TasPanel, &TFRaporSec::btnUploadClick);
  btnguncelle = dugme("btnguncelle", QStringLiteral("Güncelle"), TasPanel, &TFRaporSec::btnguncelleClick);
  tas->addWidget(btnUpload);
  tas->addWidget(btnguncelle);
  tas->addWidget(eylemDugmesi(AdDegistir, "btnAdDegistir", TasPanel));
  tas->addWidget(eylemDugmesi(RaporSil, "btnRaporSil", TasPanel));
  tas->addWidget(eylemDugmesi(Kopyala, "btnKopyala", TasPanel));
  tas->addWidget(eylemDugmesi(Tasarla, "btnTasarla", TasPanel));
  tas->addWidget(eylemDugmesi(YeniRapor, "btnYeniRapor", TasPanel));
  lay->addWidget(TasPanel);
  resize(520, 440);
}

TFRaporSec::~TFRaporSec() = default;

// ---------------------------------------------------------------- the run's chooser

TFRaporSec* TFRaporSec::Aktif() { return calisanSecici(); }

// Deleting is harmless when no chooser exists, and the QPointer is null afterwards.
void TFRaporSec::Birak() { delete calisanSecici().data(); }

void TFRaporSec::Goster(const RaporSecimi& secim) {
  QPointer<TFRaporSec>& f = calisanSecici();
  if (!f) {
    f = new TFRaporSec(nullptr);
    f->ML->CagiranSerbestBirakir = true;
  }
  f->DBG = secim.listView;
  f->RDBD = secim.recordView;
  f->GridModu = secim.gridMode;
  f->KlasorAyarla(secim.folder);
  // The container belongs to this showing: made with the form's datasets, gone after.
  delete FFastReport3;
  auto* c = new TFFastReport3(nullptr);
  // The datasets go to links 1 to 4 in this order; one that is null leaves its link as the new
  // container made it.
  TDDSet* ds[] = {secim.frDB, secim.frDB2, secim.frDB3, secim.frDB4};
  for (int k = 1; k <= 4; ++k)
    if (ds[k - 1]) c->Link(k)->SetDataSet(ds[k - 1]);
  // Deletes the container however this method is left, by an exception too. The comparison matters
  // because the container may have been replaced during the dialog; then c is no longer this
  // method's to delete.
  struct Temizle {
    TFFastReport3* c;
    ~Temizle() {
      if (FFastReport3 == c) delete c;
    }
  } temizle{c};
  // The chooser can be freed while the dialog is open, so it is touched afterwards only if this
  // pointer is still set.
  QPointer<TFRaporSec> ref = f;
  DialogHost::instance().exec(f);
  if (ref) ref->RFLB->setFocus();
}

void TFRaporSec::KlasorAyarla(const QString& folder) {
  // absolutePath gives no trailing slash, so one is added; SeciliDosya and the file commands
  // append bare names to klasor_ and rely on it.
  klasor_ = QDir(folder).absolutePath() + QLatin1Char('/');
  const QString home = QDir(Paths::home()).absolutePath() + QLatin1Char('/');
  // With the home "/srv/k/", the folder "/srv/k/RPRTSR/X/" becomes "RPRTSR/X/". The slash in the
  // comparison keeps "/srv/kx/" from passing as part of the home; a folder outside the home stays
  // absolute.
  setup_altdizin = klasor_.startsWith(home) ? klasor_.mid(home.size()) : klasor_;
  btnguncelle->setToolTip(setup_altdizin + QStringLiteral(" Dizinindeki dosyalar gunceller."));
  // Read before YaziciyiGeriYukle is called below, because the flag decides which key the printer
  // pin is looked up under.
  dosyaBazinda_ = ConfigOku(QStringLiteral("Rapor Seç"), QStringLiteral("Form Adı bazinda Yazici Sabitlensin"),
                            QStringLiteral("0")) == QLatin1String("1");
  ListeyiYenile();
  CBPrinter->clear();
  CBPrinter->addItems(PrinterBackend::instance().printers());
  // With no printer chosen, YaziciyiGeriYukle falls back to the default printer if it finds no
  // usable pin. It must be called here explicitly, as ListeyiYenile fills the list with its
  // signals blocked.
  CBPrinter->setCurrentIndex(-1);
  YaziciyiGeriYukle();
  // Below level 5 the design commands are gone, their shortcuts included.
  const bool tasarimci = KullaniciSeviyesi >= 5;
  TasPanel->setVisible(tasarimci);
  for (QAction* a : {AdDegistir, RaporSil, Kopyala, Tasarla, YeniRapor}) a->setEnabled(tasarimci);
  // These two have no action behind them, so they are switched directly; their slots check the
  // level again.
  for (QPushButton* b : {btnUpload, btnguncelle}) b->setEnabled(tasarimci);
}

void TFRaporSec::ListeyiYenile() {
  const QString kept = RFLB->currentItem() ? RFLB->currentItem()->text() : QString();
  const int keptRow = RFLB->currentRow();
  // Without the blocker, clearing and refilling would fire currentRowChanged for passing rows and
  // could load the pin of a file nobody chose.
  QSignalBlocker b(RFLB);
  RFLB->clear();
  QFileIconProvider icons;
  // Regular files only: the "SIL" folder of deleted designs stays out.
  const QFileInfoList files =
      QDir(klasor_).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : files) RFLB->addItem(new QListWidgetItem(icons.icon(fi), fi.fileName()));
  if (RFLB->count() == 0) return;
  const QList<QListWidgetItem*> same = kept.isEmpty() ? QList<QListWidgetItem*>() : RFLB->findItems(kept, Qt::MatchExactly);
  // The same name is selected again if it is still there, otherwise the same position within the
  // new range. After the last of five files is deleted, row 4 is bounded to row 3; with no earlier
  // selection, -1 becomes 0.
  RFLB->setCurrentRow(!same.isEmpty() ? RFLB->row(same.first()) : qBound(0, keptRow, RFLB->count() - 1));
}

QString TFRaporSec::SeciliDosya() const {
  const QListWidgetItem* it = RFLB->currentItem();
  return it ? klasor_ + it->text() : QString();
}

void TFRaporSec::FormShow() {
  TFSimple::FormShow();
  RFLB->setFocus();
}

bool TFRaporSec::FormKeyDown(QKeyEvent* e) {
  // Enter on the list (or anywhere but a button) is "&Ekran".
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
    // A focused button gets its own click, so Enter on "E-Mail" mails and does not open the
    // preview.
    if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
      b->click();
      return true;
    }
    btnekran->click();
    return true;
  }
  return TFSimple::FormKeyDown(e);
}

// ---------------------------------------------------------------- the design

bool TFRaporSec::RaporuYukle() {
  // Emptied first and set only after the file has loaded, so after a failed load it does not name
  // the previous design.
  AktifRaporDosyasi.clear();
  const QString path = SeciliDosya();
  if (path.isEmpty()) return false;
  // Goster normally has a container ready; one is made here for a call outside a showing.
  if (!FFastReport3) new TFFastReport3(nullptr);
  QString err;
  if (!FFastReport3->LoadFromFile(path, &err)) throw EError(err);
  AktifRaporDosyasi = path;
  rpt::Report& fr = FFastReport3->fr;
  const QString logo = Paths::local(QStringLiteral("LOGO/LOGO.JPG"));
  if (QFileInfo(logo).isFile())
    for (const char* n : {"LOGO", "Picture1"})
      if (auto* p = fr.find<rpt::Picture>(QString::fromLatin1(n))) {
        // The picture is pointed at the local logo and its embedded bytes are dropped, so it does
        // not carry two images.
        p->file = logo;
        p->data.clear();
      }
  if (auto* t = fr.find<rpt::Text>(QStringLiteral("Unvan1"))) {
    QString otel;
    OtelKoduGetir(otel);
    t->text = otel;
  }
  if (auto* t = fr.find<rpt::Text>(QStringLiteral("Unvan2"))) t->text = RaporStandartUnvan2;
  // Empty conditions or an empty heading leave the text drawn in the design, whereas "Unvan2"
  // above is overwritten even with an empty text. A design without one of these objects is simply
  // passed over.
  if (!RaporKosullari.isEmpty())
    if (auto* t = fr.find<rpt::Text>(QStringLiteral("Kosullar"))) t->text = RaporKosullari;
  if (!RaporBasligi.isEmpty())
    if (auto* t = fr.find<rpt::Text>(QStringLiteral("Baslik"))) t->text = RaporBasligi;
  return true;
}

// ---------------------------------------------------------------- outputs

void TFRaporSec::btnekranClick() { cikti(Cikti::Ekran); }
void TFRaporSec::SBYazdirClick() { cikti(Cikti::Yazici); }
void TFRaporSec::SBMailClick() { cikti(Cikti::Mail); }

QList<int> TFRaporSec::seciliSatirlar() {
  QList<int> rows;
  QAbstractItemView* v = DBG;
  if (!v || !v->model()) return rows;
  QItemSelectionModel* sel = v->selectionModel();
  if (sel)
    for (const QModelIndex& ix : sel->selectedRows()) rows << ix.row();
  // With at most one row selected, the current row decides: if row 2 is selected but the focus is
  // on row 5, the selection moves to 5 and only 5 is output. Two or more selected rows are taken
  // as they are.
  if (rows.size() <= 1 && v->model()->rowCount(v->rootIndex()) > 0 && v->currentIndex().isValid()) {
    const int cur = v->currentIndex().row();
    if (sel && !rows.contains(cur)) {
      sel->clearSelection();
      sel->select(v->model()->index(cur, 0, v->rootIndex()), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    rows = {cur};
  }
  // The selection model gives no promise of view order, so the rows are sorted here and each is
  // kept once.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void TFRaporSec::satiraOdaklan(int row) {
  // Only the current index moves below; NoUpdate leaves the selection alone, so a run over several
  // rows does not lose it.
  QAbstractItemView* v = DBG;
  if (!v || !v->selectionModel()) return;
  // The list follows its focused row and the detail its master.
  v->selectionModel()->setCurrentIndex(v->model()->index(row, 0, v->rootIndex()), QItemSelectionModel::NoUpdate);
}

void TFRaporSec::cikti(Cikti kind) {
  if (!RaporuYukle()) return;
  // Without a list view there are no rows to go through, and the report is output once over the
  // datasets as they stand.
  if (!DBG) {
    birCikti(kind, 1);
    return;
  }
  const QList<int> rows = seciliSatirlar();
  if (kind == Cikti::Ekran && !GridModu) {
    // All rows are loaded: one preview over the list.
    birCikti(kind, 1);
    return;
  }
  // The design is loaded once and prepared anew for each row. An exception from birCikti ends the
  // loop, so the rows after it are not output; an empty list outputs nothing.
  int sira = 0;
  for (int row : rows) {
    satiraOdaklan(row);
    birCikti(kind, ++sira);
  }
}

void TFRaporSec::birCikti(Cikti kind, int sira) {
  TFFastReport3* c = FFastReport3;
  // With no printer chosen the name is empty, and the print dialog is asked for in its place.
  c->PrinterName = CBPrinter->currentText();
  c->ShowPrintDialog = c->PrinterName.isEmpty();
  // The preview returns here without the explicit PrepareReport that printing and mailing need
  // below.
  if (kind == Cikti::Ekran) {
    c->ShowReport();
    return;
  }
  QString err;
  if (!c->PrepareReport(&err)) throw EError(err);
  if (kind == Cikti::Yazici) {
    bool cancelled = false;
    // A cancelled print is no error: the method returns quietly and cikti goes on with the next
    // row.
    if (!c->Print(&err, 0, 0, &cancelled) && !cancelled) throw EError(err);
    return;
  }
  mailGonder(sira);
}

void TFRaporSec::mailGonder(int sira) {
  TFFastReport3* c = FFastReport3;
  QString err;
  // The default is "1", so without a setting the container's own ExportMail does the work and the
  // PDF steps below are skipped.
  if (ConfigOku(QStringLiteral("Fast Report Mail"), QStringLiteral("Standart Bir Mail Programi Kullaniliyor"),
                QStringLiteral("1")) == QLatin1String("1")) {
    if (!c->ExportMail(&err)) throw EError(err);
    return;
  }
  const QString item = RFLB->currentItem() ? RFLB->currentItem()->text() : QStringLiteral("Rapor");
  // Colons are not allowed in Windows file names, so 14:05:09 is written as 14_05_09.
  const QString stamp = Clock::time().toString(QStringLiteral("HH:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('_'));
  // Rows mailed within one second keep their own files.
  const QString base = ExportKlasoru() + item + QLatin1Char('_') + stamp;
  QString pdf = base + QStringLiteral(".pdf");
  // For "Liste.fr3" the first file is "Liste.fr3_14_05_09.pdf"; if that exists, "_2" is put before
  // ".pdf", then "_3", until a name is free.
  for (int n = 2; QFileInfo::exists(pdf); ++n) pdf = base + QStringLiteral("_%1.pdf").arg(n);
  // Writes the pages birCikti has just prepared, so c->prepared must be there before this method
  // is called.
  if (!rpt::Export::pdf(*c->prepared, pdf, &err)) throw EError(err);
  TDDSet* d = c->frDB.DataSet();
  // The recipient comes from the first dataset's EMAIL field at its current row, which is why the
  // row is focused beforehand. A closed or empty dataset or a missing field gives an empty
  // address, and MailGonder is still called.
  TField* email = d && d->Active() ? d->FindField(QStringLiteral("EMAIL")) : nullptr;
  const QString to = email && !d->IsEmpty() ? email->AsString().trimmed() : QString();
  Q_UNUSED(sira)
  // Each row's mail is the first of its batch.
  MailGonder(to, QString(), QString(), 0, pdf, 1, true);
}
