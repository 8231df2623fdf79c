#pragma once
// Copies a file unchanged to a named raw printer (the raw text output and the data module
// use it). The file goes in blocks as a job (the loading form shows the share sent; "Durdur"
// stops it); a failed or stopped write aborts the printer's job so nothing partial reaches
// the printer. The events are called on the caller's thread.
#include <QObject>
#include <QString>
#include <functional>

class TTranPrn : public QObject {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(TTranPrn* sender)>;

  explicit TTranPrn(QObject* parent = nullptr);

  QString FileName;
  QString PrinterName;
  QString DocumentName;
  bool DefaultMessage = true;

  TNotifyEvent OnBeforePrint;
  TNotifyEvent OnAfterPrint;
  TNotifyEvent OnAfterReadByte;  // once per block read
  TNotifyEvent OnOpenPrinterError;
  TNotifyEvent OnOpenFileError;
  TNotifyEvent OnStartDocPrinterError;
  TNotifyEvent OnWritePrinterError;  // also the failed end of the document

  // Copies FileName to PrinterName; false after reporting the failure. A call while a print
  // of this component runs is refused with the open-printer failure.
  bool Print();

  bool Printing() const { return printing_; }
  // Progress of the running (or last) print, in bytes.
  qint64 BytesSent() const { return sent_; }
  qint64 BytesTotal() const { return total_; }
  // The last error text ("Error:OpenPrinter!" ...) and the backend's reason behind it.
  QString LastError() const { return lastError_; }
  QString LastReason() const { return lastReason_; }

  static constexpr qint64 kBlockSize = 64 * 1024;

 private:
  bool report(const TNotifyEvent& event, const QString& text, const QString& reason);
  bool printing_ = false;
  qint64 sent_ = 0, total_ = 0;
  QString lastError_, lastReason_;
};
