/*
 * Shows a prepared report in a dialog: a row of tool buttons above a print preview widget that
 * asks for its pages through paintRequested. The report is shared and read only, and the screen,
 * the exports and the printer all draw from it. Button clicks and menu choices run inside Guarded,
 * and page moves end in pageChanged, which rewrites the page label. The host's callbacks are set
 * after construction, so updateButtons has to be called once they are in place. A failed export or
 * print ends in showError, while a cancelled dialog ends quietly.
 */
#include "platform/report/ReportPreview.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/Exports.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Printing.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

namespace rpt {

namespace {

// One export choice of the menu. The key does three jobs: the kind given to exportTo, the file
// suffix, and the end of the action's object name, so "xlsx" gives act_xlsx. A new row also needs
// a branch in exportTo.
struct Kind {
  const char* key;
  const char* caption;
  const char* filter;
};
constexpr Kind kKinds[] = {
    {"pdf", "PDF dosyası", "PDF (*.pdf)"},         {"xlsx", "Excel dosyası", "Excel (*.xlsx)"},
    {"html", "HTML dosyası", "HTML (*.html)"},     {"csv", "CSV dosyası", "CSV (*.csv)"},
    {"txt", "Metin dosyası", "Metin (*.txt)"},     {"png", "Sayfa resimleri (PNG)", "PNG (*.png)"},
    {"jpg", "Sayfa resimleri (JPEG)", "JPEG (*.jpg)"},
};

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text, const QString& tip = {}) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(tip.isEmpty() ? text : tip);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

}  // namespace

// The report is dereferenced at once for the title, so it must not be null.
ReportPreview::ReportPreview(std::shared_ptr<const PreparedReport> report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
  setObjectName(QStringLiteral("TRptPreview"));
  setWindowTitle(report_->title.isEmpty() ? QStringLiteral("Önizleme") : report_->title);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(900, 700);
  // The preview widget gets only the raw pointer; printer_ keeps the ownership, so the printer has
  // to exist before the widget is made.
  printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  preview_ = new QPrintPreviewWidget(printer_.get(), this);
  preview_->setObjectName(QStringLiteral("preview"));
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { paintRequested(p); });
  // Keeps the label right when the page changes inside the widget, by scrolling for instance, and
  // not through the buttons.
  connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { pageChanged(); });

  auto* bar = new QHBoxLayout;
  // The slot holds its own copy of fn, because the connection outlives this constructor; bar is
  // captured by reference only for the calls made here.
  auto add = [&](QToolButton* b, std::function<void()> fn) {
    bar->addWidget(b);
    connect(b, &QToolButton::clicked, this, [fn = std::move(fn)] { Guarded(fn); });
    return b;
  };
  add(toolButton(this, QStringLiteral("btnYazdir"), QStringLiteral("&Yazdır")), [this] {
    // The callback is looked up at the click, so one set after construction still takes effect.
    if (onPrint) onPrint();
    else printWithDialog();
  });
  QToolButton* exp = toolButton(this, QStringLiteral("btnDisaAktar"), QStringLiteral("&Dışa Aktar"));
  auto* menu = new QMenu(exp);
  menu->setObjectName(QStringLiteral("mnuDisaAktar"));
  for (const Kind& k : kKinds) {
    QAction* a = menu->addAction(QString::fromUtf8(k.caption));
    a->setObjectName(QStringLiteral("act_") + QLatin1String(k.key));
    const QString key = QLatin1String(k.key);
    connect(a, &QAction::triggered, this, [this, key] { Guarded([&] { exportAs(key); }); });
  }
  exp->setMenu(menu);
  exp->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(exp);
  btnMail_ = add(toolButton(this, QStringLiteral("btnMail"), QStringLiteral("E-&Posta")), [this] {
    if (onMail) onMail();
  });
  btnTasarla_ = add(toolButton(this, QStringLiteral("btnTasarla"), QStringLiteral("&Tasarla")), [this] {
    if (onDesign) onDesign();
  });
  bar->addSpacing(12);
  add(toolButton(this, QStringLiteral("btnIlk"), QStringLiteral("|<"), QStringLiteral("İlk sayfa")), [this] { setCurrentPage(1); });
  // Stepping past an end needs no check here: on page 1 this asks for 0, which setCurrentPage
  // brings back to 1.
  add(toolButton(this, QStringLiteral("btnOnceki"), QStringLiteral("<"), QStringLiteral("Önceki sayfa")),
      [this] { setCurrentPage(currentPage() - 1); });
  lblSayfa_ = new QLabel(this);
  lblSayfa_->setObjectName(QStringLiteral("lblSayfa"));
  bar->addWidget(lblSayfa_);
  add(toolButton(this, QStringLiteral("btnSonraki"), QStringLiteral(">"), QStringLiteral("Sonraki sayfa")),
      [this] { setCurrentPage(currentPage() + 1); });
  add(toolButton(this, QStringLiteral("btnSon"), QStringLiteral(">|"), QStringLiteral("Son sayfa")),
      [this] { setCurrentPage(pageCount()); });
  bar->addSpacing(12);
  add(toolButton(this, QStringLiteral("btnBuyut"), QStringLiteral("+"), QStringLiteral("Büyüt")), [this] { preview_->zoomIn(); });
  add(toolButton(this, QStringLiteral("btnKucult"), QStringLiteral("-"), QStringLiteral("Küçült")), [this] { preview_->zoomOut(); });
  add(toolButton(this, QStringLiteral("btnGenislik"), QStringLiteral("Genişlik"), QStringLiteral("Sayfa genişliğine sığdır")),
      [this] { preview_->fitToWidth(); });
  add(toolButton(this, QStringLiteral("btnTumSayfa"), QStringLiteral("Tüm Sayfa"), QStringLiteral("Sayfayı sığdır")),
      [this] { preview_->fitInView(); });
  bar->addStretch(1);
  add(toolButton(this, QStringLiteral("btnKapat"), QStringLiteral("&Kapat")), [this] { reject(); });

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  lay->addLayout(bar);
  lay->addWidget(preview_, 1);
  // No callback can be set yet, so the mail and design buttons start hidden.
  updateButtons();
  pageChanged();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::updateButtons() {
  btnMail_->setVisible(static_cast<bool>(onMail));
  btnTasarla_->setVisible(static_cast<bool>(onDesign));
}

void ReportPreview::paintRequested(QPrinter* printer) {
  QString err;
  Export::paint(*report_, printer, &err);
}

int ReportPreview::pageCount() const { return report_->pageCount(); }

int ReportPreview::currentPage() const { return preview_->currentPage(); }

void ReportPreview::setCurrentPage(int page) {
  // With 3 pages, 0 becomes 1 and 4 becomes 3. The inner max keeps the upper bound at 1 for a
  // report without pages, since std::clamp is undefined when the upper bound is below the lower.
  preview_->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
  pageChanged();
}

double ReportPreview::zoom() const { return preview_->zoomFactor(); }

void ReportPreview::pageChanged() {
  // The page is shown as at least 1 even when the widget reports 0, so an empty report reads "1 /
  // 0".
  lblSayfa_->setText(QStringLiteral("%1 / %2").arg(std::max(1, currentPage())).arg(pageCount()));
}

// Picks the writer by kind, in upper or lower case; an unknown kind returns false with the kind
// named in the error.
bool ReportPreview::exportTo(const QString& kind, const QString& path, QString* error) {
  const QString k = kind.toLower();
  if (k == QLatin1String("pdf")) return Export::pdf(*report_, path, error);
  if (k == QLatin1String("xlsx")) return Export::xlsx(*report_, path, error);
  if (k == QLatin1String("html")) return Export::html(*report_, path, error);
  if (k == QLatin1String("csv")) return Export::csv(*report_, path, error);
  if (k == QLatin1String("txt")) return Export::text(*report_, path, error);
  if (k == QLatin1String("png") || k == QLatin1String("jpg")) {
    QString base = path;
    // The image writer takes the base path and the kind apart, so "rapor.png" is cut by 4
    // characters to "rapor". A path with another ending is passed on whole.
    if (base.endsWith(QLatin1Char('.') + k, Qt::CaseInsensitive)) base.chop(k.size() + 1);
    return Export::images(*report_, base, k, 150, nullptr, error);
  }
  if (error) *error = QStringLiteral("Bilinmeyen çıktı türü: ") + kind;
  return false;
}

void ReportPreview::exportAs(const QString& kind) {
  QString filter;
  for (const Kind& k : kKinds)
    if (kind == QLatin1String(k.key)) filter = QString::fromUtf8(k.filter);
  QFileDialog dlg(this, QStringLiteral("Dışa Aktar"));
  dlg.setObjectName(QStringLiteral("dlgDisaAktar"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setNameFilter(filter);
  dlg.setDefaultSuffix(kind);
  // Proposes a file in the home folder named after the report, or "Rapor.pdf" for an untitled
  // report exported as PDF.
  dlg.selectFile(QDir::home().filePath((report_->title.isEmpty() ? QStringLiteral("Rapor") : report_->title) +
                                       QLatin1Char('.') + kind));
  // The second test protects first() below, which needs a non-empty list.
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  QString err;
  if (!exportTo(kind, dlg.selectedFiles().first(), &err)) showError(err);
}

void ReportPreview::printWithDialog() {
  PrintOptions o;
  o.documentName = report_->title;
  // A false answer ends the job before anything is printed.
  if (!askPrintOptions(&o, pageCount(), this)) return;
  QString err;
  if (!printReport(*report_, o, &err)) showError(err);
}

void ReportPreview::showError(const QString& text) {
  QMessageBox box(QMessageBox::Critical, windowTitle(), text, QMessageBox::Ok, this);
  // The text may carry file names or pieces of XML; without this the box could take something that
  // looks like markup for rich text.
  box.setTextFormat(Qt::PlainText);
  DialogHost::instance().exec(&box);
}

}  // namespace rpt
