/*
 * Sends a prepared report to a printer and asks the user how to print it. askPrintOptions fills a
 * PrintOptions from a dialog, and printReport takes one, starts a job at the printer backend,
 * paints the pages through Export::paint and finishes the job. Painting has to succeed before the
 * job is finished, and a failure at either step ends with false and the reason in *error.
 */
#include "platform/report/Printing.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/print/PrinterBackend.h"
#include "platform/report/Exports.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/DialogHost.h"

namespace rpt {

bool printReport(const PreparedReport& r, const PrintOptions& o, QString* error, const Export::PageProgress& progress) {
  if (r.pageCount() == 0) {
    if (error) *error = QStringLiteral("Raporda yazdırılacak sayfa yok");
    return false;
  }
  QString err;
  std::unique_ptr<PrintJob> job =
      PrinterBackend::instance().start(o.printer, o.documentName.isEmpty() ? r.title : o.documentName, &err);
  // The backend may give no reason of its own, in which case a general text stands in for it.
  if (!job) {
    if (error) *error = err.isEmpty() ? QStringLiteral("Yazıcı kullanılamıyor") : err;
    return false;
  }
  int copies = std::max(1, o.copies);
  // The printer gets the copy count only for native output and when it can repeat pages itself. It
  // is set before painting starts, since it belongs to the whole job.
  if (QPrinter* p = job->printer();
      p && copies > 1 && p->outputFormat() == QPrinter::NativeFormat && p->supportsMultipleCopies()) {
    p->setCopyCount(copies);
    copies = 1;  // the printer makes the copies
  }
  const PreparedReport* toPaint = &r;
  PreparedReport repeated;
  int from = o.fromPage, to = o.toPage;
  if (copies > 1) {
    // Copies the device does not make itself are further pages of the same job.
    repeated = r;
    // The copy keeps fonts and images because the page items refer to them by position; only the
    // pages are laid out anew.
    repeated.pages.clear();
    // Brings the range into the report: for 5 pages, from 2 and to 0 means pages 2 to 5, and from
    // 9 means page 5 alone. Two copies of 2 to 5 make 8 pages in the order 2 3 4 5 2 3 4 5.
    const int a = from <= 0 ? 1 : std::min(from, r.pageCount());
    const int b = to <= 0 ? r.pageCount() : std::clamp(to, a, r.pageCount());
    for (int c = 0; c < copies; ++c)
      for (int i = a; i <= b; ++i) repeated.pages.push_back(r.pages[i - 1]);
    toPaint = &repeated;
    // The repeated pages already hold just the range, so applying it again would cut pages out of
    // the copies.
    from = to = 0;
  }
  if (!Export::paint(*toPaint, job->device(), &err, from, to, progress)) {
    if (error) *error = err;
    // Leaving here destroys the job without calling finish.
    return false;
  }
  if (!job->finish(&err)) {
    if (error) *error = err;
    return false;
  }
  return true;
}

bool askPrintOptions(PrintOptions* o, int pageCount, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setObjectName(QStringLiteral("TRptPrintDialog"));
  dlg.setWindowTitle(QStringLiteral("Yazdır"));
  auto* printers = new QComboBox(&dlg);
  printers->setObjectName(QStringLiteral("cbYazici"));
  const QStringList names = PrinterBackend::instance().printers();
  printers->addItems(names);
  const QString pick = o->printer.isEmpty() ? PrinterBackend::instance().defaultPrinter() : o->printer;
  // A printer name that is not in the list leaves the combo box at its own first choice.
  if (const int i = names.indexOf(pick); i >= 0) printers->setCurrentIndex(i);
  // Both radio buttons are children of the dialog, which makes them exclude each other.
  auto* all = new QRadioButton(QStringLiteral("&Tüm sayfalar"), &dlg);
  all->setObjectName(QStringLiteral("rbTumu"));
  auto* range = new QRadioButton(QStringLiteral("&Sayfalar"), &dlg);
  range->setObjectName(QStringLiteral("rbAralik"));
  auto* from = new QSpinBox(&dlg);
  from->setObjectName(QStringLiteral("seIlk"));
  auto* to = new QSpinBox(&dlg);
  to->setObjectName(QStringLiteral("seSon"));
  // The range comes before the values, so a stored page beyond the end is cut to the last page. It
  // starts at 1 even for a report without pages.
  for (QSpinBox* s : {from, to}) s->setRange(1, std::max(1, pageCount));
  from->setValue(o->fromPage > 0 ? o->fromPage : 1);
  to->setValue(o->toPage > 0 ? o->toPage : std::max(1, pageCount));
  (o->fromPage > 0 ? range : all)->setChecked(true);
  auto* copies = new QSpinBox(&dlg);
  copies->setObjectName(QStringLiteral("seKopya"));
  copies->setRange(1, 99);
  copies->setValue(std::max(1, o->copies));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Yazıcı:"), printers);
  form->addRow(all);
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(range);
  rangeRow->addWidget(from);
  rangeRow->addWidget(to);
  form->addRow(rangeRow);
  form->addRow(QStringLiteral("Kopya:"), copies);
  auto* buttons = new QDialogButtonBox(&dlg);
  QPushButton* ok = buttons->addButton(QStringLiteral("&Yazdır"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnYazdir"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnVazgec"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  auto* lay = new QVBoxLayout(&dlg);
  lay->addLayout(form);
  lay->addWidget(buttons);
  // On cancel *o has not been touched yet.
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  o->printer = printers->currentText();
  o->copies = copies->value();
  if (range->isChecked()) {
    // A range typed backwards is turned round: 7 and 3 print pages 3 to 7.
    o->fromPage = std::min(from->value(), to->value());
    o->toPage = std::max(from->value(), to->value());
  } else {
    o->fromPage = o->toPage = 0;
  }
  return true;
}

}  // namespace rpt
