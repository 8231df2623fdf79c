/*
 * Draws a dataset's rows as a bar or pie chart with selectable category and value columns, and
 * prints it. FormShow takes the data module's query, splits its columns between the two lists and
 * draws; the lists, the tab and the redraw button lead back to GrafikCiz. What gets drawn hangs on
 * veri_: the query itself on the detail tab, or qOzet, a grouped sum run on the same connection,
 * on the summary tab. GrafikCiz picks bars or pie from the category values, and BtnYazdirClick
 * paints the same canvas onto a print job.
 */
#include "reports/chart/Grafik.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <cmath>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "core/sql/EkKosul.h"
#include "core/sql/TextRoutines.h"
#include "platform/charts/Charts.h"
#include "platform/print/PrinterBackend.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "platform/os/DeskLocale.h"

namespace {

// Every amount of the system is an exact decimal: those and large integers are values too.
bool sayiAlani(const TField* f) {
  const TFieldType t = f->FieldType();
  return IsIntegerFieldType(t) || IsFloatFieldType(t) || IsBcdFieldType(t);
}

// A date column: a date-time field, or on SQLite a text column holding the one stored date
// form ("yyyy-MM-dd[ HH:mm:ss]") in every row that has a value.
QDateTime isoTarih(const QVariant& v) {
  static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
  const QString s = v.toString().trimmed();
  if (!iso.match(s).hasMatch()) return {};
  // The length picks the format: "2024-03-05" has 10 characters, "2024-03-05 14:30" has 16, and
  // from 19 on the seconds are read and left(19) drops a fraction. A text that fits the pattern
  // but is no real day, such as "2024-02-31", comes back invalid, just like one that does not
  // match.
  QDateTime d = QDateTime::fromString(s.left(19), s.size() >= 19 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                  : s.size() >= 16 ? QStringLiteral("yyyy-MM-dd HH:mm")
                                                                   : QStringLiteral("yyyy-MM-dd"));
  return d;
}

// One row copied out of the dataset, so that GrafikCiz can sort and convert the values without
// touching the dataset's own order.
struct Nokta {
  QVariant x;
  double y = 0;
};

}  // namespace

TFGrafik::TFGrafik(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FGrafik"));
  setWindowTitle(QStringLiteral("Grafik"));
  resize(900, 600);

  auto* root = new QVBoxLayout(Panel3);
  auto* top = new QHBoxLayout;
  auto* lx = new QLabel(QStringLiteral("X Ekseni"), Panel3);
  cbXFields = new QComboBox(Panel3);
  cbXFields->setObjectName(QStringLiteral("cbXFields"));
  lx->setBuddy(cbXFields);
  auto* ly = new QLabel(QStringLiteral("Y Ekseni"), Panel3);
  cbYFields = new QComboBox(Panel3);
  cbYFields->setObjectName(QStringLiteral("cbYFields"));
  ly->setBuddy(cbYFields);
  tcDetayOzet = new QTabBar(Panel3);
  tcDetayOzet->setObjectName(QStringLiteral("tcDetayOzet"));
  tcDetayOzet->addTab(QStringLiteral("DETAY"));
  tcDetayOzet->addTab(QString::fromUtf8("ÖZET"));
  tcDetayOzet->setDrawBase(false);
  for (QWidget* w : {static_cast<QWidget*>(lx), static_cast<QWidget*>(cbXFields), static_cast<QWidget*>(ly),
                     static_cast<QWidget*>(cbYFields), static_cast<QWidget*>(tcDetayOzet)})
    top->addWidget(w);
  top->addStretch(1);
  root->addLayout(top);

  GChart = Charts::module().newCanvas(Panel3, DeskLocale());
  GChart->widget()->setObjectName(QStringLiteral("GChart"));
  Series1 = GChart->bars();
  Series2 = GChart->pie();
  root->addWidget(GChart->widget(), 1);

  // Has neither connection nor SQL yet; tcDetayOzetChange gives it both each time the summary tab
  // is chosen.
  qOzet = new TDDSet(this);
  qOzet->setObjectName(QStringLiteral("qOzet"));

  // The bottom band: draw again, print, close.
  BtnHazirla = new QPushButton(QString::fromUtf8("&Grafiği Hazırla"), Panel44);
  BtnHazirla->setObjectName(QStringLiteral("BtnHazirla"));
  BtnYazdir = new QPushButton(QString::fromUtf8("&Yazdır"), Panel44);
  BtnYazdir->setObjectName(QStringLiteral("BtnYazdir"));
  auto* band = static_cast<QHBoxLayout*>(Panel44->layout());
  // Both buttons go in at position 0, so the one inserted last stands first: BtnHazirla, then
  // BtnYazdir, then what the band already held.
  band->insertWidget(0, BtnYazdir);
  band->insertWidget(0, BtnHazirla);
  for (QPushButton* b : {BtnHazirla, BtnYazdir}) {
    b->setFixedHeight(32);
    b->setAutoDefault(false);
  }
  BtnPost->hide();
  BtnVazgec->setText(QStringLiteral("&Kapat"));

  // The signals are connected only now, after the tabs were added: adding the first tab already
  // emits currentChanged, which would otherwise run the tab handler on a half-built form.
  connect(BtnHazirla, &QPushButton::clicked, this, [this] { Guarded([this] { GrafikCiz(); }); });
  connect(BtnYazdir, &QPushButton::clicked, this, [this] { Guarded([this] { BtnYazdirClick(); }); });
  connect(cbXFields, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { GrafikCiz(); }); });
  connect(cbYFields, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { GrafikCiz(); }); });
  connect(tcDetayOzet, &QTabBar::currentChanged, this, [this](int i) { Guarded([this, i] { tcDetayOzetChange(i); }); });
}

TFGrafik::~TFGrafik() = default;

TDDSet* TFGrafik::anaVeri() const { return FSDM ? FSDM->q : nullptr; }

void TFGrafik::FormShow() {
  TFSimple::FormShow();
  // The order matters: veri_ must be set before the lists are filled from it, and the lists must
  // be filled before GrafikCiz reads the chosen names.
  veri_ = anaVeri();
  alanlariDoldur();
  setWindowState(windowState() | Qt::WindowMaximized);
  GrafikCiz();
  cbXFields->setFocus();
}

void TFGrafik::alanlariDoldur() {
  // Filling the lists moves their current index, and each move would draw. The blockers hold that
  // back, and FormShow draws once when both lists are ready.
  const QSignalBlocker bx(cbXFields), by(cbYFields);
  cbXFields->clear();
  cbYFields->clear();
  if (!veri_ || !veri_->Active()) return;
  for (int i = 0; i < veri_->FieldCount(); ++i) {
    const TField* f = veri_->Fields(i);
    (sayiAlani(f) ? cbYFields : cbXFields)->addItem(f->FieldName());
  }
  // An empty list gets index -1 and so an empty current text, which GrafikCiz takes as nothing to
  // draw and tcDetayOzetChange as nothing to sum.
  cbXFields->setCurrentIndex(cbXFields->count() ? 0 : -1);
  cbYFields->setCurrentIndex(cbYFields->count() ? 0 : -1);
}

QString TFGrafik::OzetSQL(const QString& sql, const QString& x, const QString& y, const SqlDialect& d) {
  QString ic = sql;
  const QList<qsizetype> order = SQLUstDuzeyKelimeYerleri(ic, QStringLiteral("ORDER"));
  // The text from the last ORDER found onward is cut, since some engines refuse ORDER BY inside a
  // derived table. With AD and TUTAR chosen, "SELECT AD,TUTAR FROM T ORDER BY AD" keeps "SELECT
  // AD,TUTAR FROM T" as the inner query.
  if (!order.isEmpty()) ic.truncate(order.last());
  const QString qx = d.quoteIdentifier(x), qy = d.quoteIdentifier(y);
  // The sum takes the value column's own name as its alias, so GrafikCiz finds it in qOzet by the
  // same list text as in the detail query.
  return QStringLiteral("SELECT ") + qx + QStringLiteral(",SUM(") + qy + QStringLiteral(") AS ") + qy +
         QStringLiteral(" FROM (") + ic.trimmed() + QStringLiteral(") AS TBL1 GROUP BY ") + qx;
}

void TFGrafik::tcDetayOzetChange(int index) {
  TDDSet* ana = anaVeri();
  if (index == 1) {
    const QString x = cbXFields->currentText(), y = cbYFields->currentText();
    if (!ana || x.isEmpty() || y.isEmpty()) {
      // Nothing to sum by: the detail stays.
      const QSignalBlocker b(tcDetayOzet);
      // sekme_ still holds the last tab that worked, because it is updated only at the end. The
      // blocker keeps this step back from entering the handler again.
      tcDetayOzet->setCurrentIndex(sekme_);
      return;
    }
    qOzet->Close();
    qOzet->SetConnection(ana->Connection());
    qOzet->CommandText = OzetSQL(ana->CommandText, x, y, ana->Connection()->dialect());
    try {
      qOzet->Open();
    } catch (const EAbort&) {
      // An abort puts the tab back and travels on to the caller without a message here; other
      // exceptions are reported below and end in this method.
      const QSignalBlocker b(tcDetayOzet);
      tcDetayOzet->setCurrentIndex(sekme_);
      throw;
    } catch (const std::exception& e) {
      // The chart keeps what it drew.
      {
        const QSignalBlocker b(tcDetayOzet);
        tcDetayOzet->setCurrentIndex(sekme_);
      }
      HataIsle(DilCevir(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ") + QString::fromUtf8(e.what()));
      return;
    }
    // Switched only after Open succeeded, so a failed summary leaves veri_ on the data it pointed
    // to before.
    veri_ = qOzet;
    // The sum keeps the chosen names; the lists still offer the query's fields.
  } else {
    veri_ = ana;
  }
  sekme_ = index;
  GrafikCiz();
}

void TFGrafik::GrafikCiz() {
  // Clearing comes before the checks below, so an early return leaves an empty chart and not the
  // previous one. The series pointers are then fetched from the canvas again.
  GChart->clear();
  Series1 = GChart->bars();
  Series2 = GChart->pie();

  TDDSet* d = veri_;
  const QString xName = cbXFields->currentText(), yName = cbYFields->currentText();
  TField* xf = d && d->Active() && !xName.isEmpty() ? d->FindField(xName) : nullptr;
  TField* yf = d && d->Active() && !yName.isEmpty() ? d->FindField(yName) : nullptr;
  if (!xf || !yf) {
    // No value to draw: an empty chart, no error.
    return;
  }

  QList<Nokta> rows;
  // Reading walks the dataset's own cursor. The controls are disabled so that attached views do
  // not follow every step, and the bookmark brings the cursor back to the row it stood on.
  const TDDSet::TBookmark bm = d->GetBookmark();
  d->DisableControls();
  d->First();
  while (!d->Eof()) {
    rows.push_back({xf->Value(), yf->AsFloat()});
    d->Next();
  }
  if (d->BookmarkValid(bm)) d->GotoBookmark(bm);
  d->EnableControls();

  bool tarih = IsDateTimeFieldType(xf->FieldType());
  if (!tarih && IsStringFieldType(xf->FieldType())) {
    // A text column counts as dates only when it has at least one value and every value parses.
    // Nulls are skipped, so a column of nulls alone becomes a pie; a single "abc" among dates
    // stops the loop and gives a pie too.
    bool any = false, all = true;
    for (Nokta& p : rows) {
      if (TField::VariantIsNull(p.x)) continue;
      const QDateTime d = isoTarih(p.x);
      if (!d.isValid()) {
        all = false;
        break;
      }
      any = true;
    }
    tarih = any && all;
    if (tarih)
      for (Nokta& p : rows) p.x = TField::VariantIsNull(p.x) ? QVariant() : QVariant(isoTarih(p.x));
  }

  const QLocale& tr = DeskLocale();
  if (tarih) {
    // Bars run in time order; the stable sort leaves rows with an equal date and time in the order
    // the query gave them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Nokta& a, const Nokta& b) { return a.x.toDateTime() < b.x.toDateTime(); });
    QStringList labels;
    QList<double> values;
    for (const Nokta& p : rows) {
      // The label has day and month only, so the same day of two different years collides as well.
      // Three rows with one label get none, one and two invisible marks.
      QString l = tr.toString(p.x.toDateTime().date(), QStringLiteral("dd MMM"));
      // A category axis takes each label once: a second row of a day gets an invisible mark.
      while (labels.contains(l)) l += QChar(0x200B);
      labels << l;
      values << p.y;
    }
    GChart->showBars(yName, QColor(0, 128, 255), labels, values);
  } else {
    // Slices run from the lowest signed amount to the highest, so negative amounts come first.
    std::stable_sort(rows.begin(), rows.end(), [](const Nokta& a, const Nokta& b) { return a.y < b.y; });
    // A slice is the size of its amount: collections are negative on the folio and still
    // take their share of the pie; the legend keeps the signed amount.
    double total = 0;
    for (const Nokta& p : rows) total += std::abs(p.y);
    QStringList slices, legend;
    QList<double> values;
    for (const Nokta& p : rows) {
      const QString x = p.x.toString();
      // Amounts of -50 and 150 make a total of 200 and shares of 25% and 75%, while the legend
      // shows -50 and 150 with two decimals. If all amounts are zero the share is set to 0, which
      // avoids dividing by zero.
      const double pct = total != 0 ? std::abs(p.y) * 100.0 / total : 0;
      slices << x + QStringLiteral(" ") + tr.toString(pct, 'f', 0) + QLatin1Char('%');
      values << std::abs(p.y);
      legend << x + QStringLiteral("  ") + tr.toString(p.y, 'f', 2);
    }
    GChart->showPie(slices, values, legend);
  }
}

void TFGrafik::BtnYazdirClick() {
  if (!Onayla(QString::fromUtf8("Grafik Yazdırılacaktır. Emin misiniz ?"))) return;
  QString error;
  std::unique_ptr<PrintJob> job = PrinterBackend::instance().start(QString(), QStringLiteral("Grafik"), &error);
  if (!job) HataGoster(error);
  QPagedPaintDevice* dev = job->device();
  // Landscape, 5 % of the page on every side.
  QPageLayout layout = dev->pageLayout();
  layout.setOrientation(QPageLayout::Landscape);
  // The page size is given upright, so it is transposed to match landscape: A4 becomes 297 x 210
  // mm, with margins of 14.85 mm left and right and 10.5 mm top and bottom. The unit is set to
  // millimetres before the margins, as they are read in the layout's unit.
  const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter).transposed();
  layout.setUnits(QPageLayout::Millimeter);
  layout.setMargins(QMarginsF(mm.width() * 0.05, mm.height() * 0.05, mm.width() * 0.05, mm.height() * 0.05));
  dev->setPageLayout(layout);
  {
    // The inner block ends the painter before finish is called on the job; the page layout had to
    // be set before the painter began.
    QPainter p(dev);
    // The paint rectangle is measured from the corner of the sheet, while the painter starts at
    // the margins. Moving its top left to 0,0 avoids counting the margins twice.
    const QRect target = layout.paintRectPixels(dev->logicalDpiX()).translated(-layout.paintRectPixels(dev->logicalDpiX()).topLeft());
    GChart->paint(&p, QRectF(target));
  }
  if (!job->finish(&error)) HataGoster(error);
}
