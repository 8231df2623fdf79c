/*
 * Fills a fixed drop-down from the raw printer backend.
 */
#include "forms/print/PrnComboBox.h"

#include "platform/print/RawPrinter.h"

TCustomPrnComboBox::TCustomPrnComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  Yenile();
}

void TCustomPrnComboBox::Yenile() {
  // Clearing also drops the user's choice, so a refill returns to the default printer.
  clear();
  addItems(RawPrinterBackend::instance().printers());
  const int at = findText(GetDefaultPrinter());
  setCurrentIndex(count() == 0 ? -1 : (at >= 0 ? at : 0));
}

QString TCustomPrnComboBox::GetDefaultPrinter() { return RawPrinterBackend::instance().defaultPrinter(); }
