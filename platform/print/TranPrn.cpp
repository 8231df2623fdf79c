#include "platform/print/TranPrn.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

#include "platform/print/RawPrinter.h"
#include "platform/ui/DialogHost.h"

TTranPrn::TTranPrn(QObject* parent) : QObject(parent) {}

bool TTranPrn::report(const TNotifyEvent& event, const QString& text, const QString& reason) {
  lastError_ = text;
  lastReason_ = reason;
  if (event) {
    event(this);
  } else if (DefaultMessage) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text);
    if (!reason.isEmpty()) box.setInformativeText(reason);
    DialogHost::instance().exec(&box);
  }
  return false;
}

bool TTranPrn::Print() {
  if (printing_) return report(OnOpenPrinterError, QStringLiteral("Error:OpenPrinter!"),
                               QStringLiteral("Önceki yazdırma sürüyor."));
  printing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{printing_};
  sent_ = total_ = 0;
  lastError_.clear();
  lastReason_.clear();

  if (OnBeforePrint) OnBeforePrint(this);
  const QString jobName = DocumentName.isEmpty() ? FileName : DocumentName;
  QString why;
  std::unique_ptr<RawPrintJob> job = RawPrinterBackend::instance().open(PrinterName, jobName, &why);
  if (!job) return report(OnOpenPrinterError, QStringLiteral("Error:OpenPrinter!"), why);

  QFile in(FileName);
  if (FileName.isEmpty() || !in.open(QIODevice::ReadOnly))
    return report(OnOpenFileError, QStringLiteral("Error:OpenFile!"), in.errorString());
  total_ = in.size();

  if (!job->start(&why)) return report(OnStartDocPrinterError, QStringLiteral("Error:StartDocPrinter!"), why);

  QByteArray block;
  while (!in.atEnd()) {
    QCoreApplication::processEvents();
    block = in.read(kBlockSize);
    if (block.isEmpty() && in.error() != QFileDevice::NoError) {
      job->abort();
      return report(OnWritePrinterError, QStringLiteral("Error:WritePrinter!"), in.errorString());
    }
    if (OnAfterReadByte) OnAfterReadByte(this);
    if (!job->write(block, &why)) {
      job->abort();
      return report(OnWritePrinterError, QStringLiteral("Error:WritePrinter!"), why);
    }
    sent_ += block.size();
  }
  in.close();
  if (!job->finish(&why)) return report(OnWritePrinterError, QStringLiteral("Error:EndDocPrinter!"), why);
  if (OnAfterPrint) OnAfterPrint(this);
  return true;
}
