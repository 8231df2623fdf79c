#include "platform/print/LinePrinter.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

PrinterSetup& PrinterSetup::current() {
  static PrinterSetup s;
  return s;
}

QFont SabitFont(const QString& family, int pointSize, bool fixedPitch) {
  QFont f(family, pointSize > 0 ? pointSize : 9);
  f.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
  f.setFixedPitch(fixedPitch);
  return f;
}

LinePrinter::LinePrinter() = default;

LinePrinter::~LinePrinter() {
  if (painter_ && painter_->isActive()) painter_->end();
}

bool LinePrinter::begin(const QString& printer, const QString& title, bool landscape, QString* error) {
  job_ = PrinterBackend::instance().start(printer, title, error);
  if (!job_) return false;
  QPagedPaintDevice* dev = job_->device();
  // Narrow margins: a page holds as many lines as the old line printers' forms; never
  // narrower than the printer can print (a laser queue's hardware margins).
  QPageLayout now = dev->pageLayout();
  now.setUnits(QPageLayout::Millimeter);
  const QMarginsF least = now.minimumMargins();
  const QMarginsF want(qMax(5.0, least.left()), qMax(3.0, least.top()), qMax(5.0, least.right()),
                       qMax(3.0, least.bottom()));
  const QPageLayout layout(now.pageSize(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait, want,
                           QPageLayout::Millimeter, least);
  dev->setPageLayout(layout);
  if (QPrinter* p = job_->printer()) p->setFullPage(false);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(dev)) {
    if (error) *error = QStringLiteral("Yazıcıya çizilemedi.");
    job_.reset();
    return false;
  }
  top_ = 0;
  left_ = 0;
  bottom_ = painter_->viewport().height();
  y_ = top_;
  pages_ = 1;
  pageUsed_ = false;
  painter_->setFont(font_);
  return true;
}

void LinePrinter::setFont(const QFont& font) {
  font_ = font;
  if (painter_) painter_->setFont(font_);
}

void LinePrinter::setBold(bool bold) {
  font_.setBold(bold);
  if (painter_) painter_->setFont(font_);
}

void LinePrinter::setPointSize(int size) {
  font_.setPointSize(size > 0 ? size : 9);
  if (painter_) painter_->setFont(font_);
}

int LinePrinter::linesPerPage() const {
  if (!painter_) return 0;
  QFont plain = font_, bold = font_;
  plain.setBold(false);
  bold.setBold(true);
  const QFontMetricsF a(plain, painter_->device()), b(bold, painter_->device());
  const double height = qMax(a.height(), b.height()), step = qMax(a.lineSpacing(), b.lineSpacing());
  if (step <= 0 || bottom_ - top_ < height) return 0;
  // As writeLine places them: the first at the top, each next one a line spacing lower.
  return int((bottom_ - top_ - height) / step) + 1;
}

void LinePrinter::newPage() {
  job_->device()->newPage();
  ++pages_;
  y_ = top_;
  pageUsed_ = false;
}

void LinePrinter::writeLine(const QString& text) {
  if (!painter_) return;
  const QStringList parts = text.split(QLatin1Char('\f'));
  for (int k = 0; k < parts.size(); ++k) {
    if (k > 0) newPage();
    const QString& s = parts[k];
    if (k > 0 && k == parts.size() - 1 && s.isEmpty()) break;  // a trailing form feed prints no line
    const QFontMetricsF fm(painter_->font(), painter_->device());
    if (pageUsed_ && y_ + fm.height() > bottom_) newPage();
    if (!s.isEmpty()) painter_->drawText(QPointF(left_, y_ + fm.ascent()), s);
    y_ += fm.lineSpacing();
    pageUsed_ = true;
  }
}

bool LinePrinter::end(QString* error) {
  if (!job_) return false;
  if (painter_) painter_->end();
  painter_.reset();
  const bool ok = job_->finish(error);
  job_.reset();
  return ok;
}
