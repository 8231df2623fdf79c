#pragma once
// A printer taking whole text lines, the way a text file assigned to a printer does: each
// call prints one line in the current font and weight, a form feed ends the page, and a line
// that would not fit on the page starts a new one by itself, so no line is lost.
#include <QFont>
#include <QString>
#include <memory>

#include "platform/print/PrinterBackend.h"

class QPainter;

// The printer and orientation chosen in the printer setup, kept for the run.
struct PrinterSetup {
  QString printer;  // empty: the default printer
  bool landscape = false;
  static PrinterSetup& current();
};

// A fixed-pitch font of that name and size; a name the machine lacks ("Courier") gives the
// monospace family fontconfig finds for it.
QFont SabitFont(const QString& family, int pointSize, bool fixedPitch = true);

class LinePrinter {
 public:
  LinePrinter();
  ~LinePrinter();

  // Starts a job through the printer backend; false with *error when it cannot start.
  bool begin(const QString& printer, const QString& title, bool landscape, QString* error);
  void setFont(const QFont& font);
  void setBold(bool bold);
  void setPointSize(int size);
  bool bold() const { return font_.bold(); }

  void writeLine(const QString& text);
  // Ends the job; false with *error when the output could not be delivered.
  bool end(QString* error);

  int pages() const { return pages_; }
  // The lines of the current font (plain or bold, whichever is taller) one page holds
  // between the printer's margins; 0 before begin().
  int linesPerPage() const;

 private:
  void newPage();
  std::unique_ptr<PrintJob> job_;
  std::unique_ptr<QPainter> painter_;
  QFont font_;
  double top_ = 0, bottom_ = 0, left_ = 0, y_ = 0;
  int pages_ = 0;
  bool pageUsed_ = false;
};
