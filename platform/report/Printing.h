#pragma once
// Printing of prepared reports. Every job goes through the program's printer backend, so
// a test prints into PDF files or makes the printer fail.
#include <QString>

#include "platform/report/Exports.h"

class QWidget;

namespace rpt {

class PreparedReport;

struct PrintOptions {
  QString printer;  // empty: the default printer
  int fromPage = 0, toPage = 0;  // 1-based; 0: every page
  int copies = 1;
  QString documentName;
};

// false with *error when the printer could not be used or the job failed.
// A stop through progress drops the job unsent.
bool printReport(const PreparedReport& r, const PrintOptions& o, QString* error,
                 const Export::PageProgress& progress = {});

// The print dialog (printer, pages, copies), run through the dialog host; false when the
// user cancels. o carries the preselection in and the choice out.
bool askPrintOptions(PrintOptions* o, int pageCount, QWidget* parent = nullptr);

}  // namespace rpt
