#include "platform/print/TranPrn.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

#include "platform/job/ArkaIs.h"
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
  // The copy runs as a job (the loading form shows how much went, "Durdur" stops it); the
  // events are called here, on this thread, in their order.
  enum Asama { Tamam, Yazici, Dosya, Baslangic, Yazma, Bitis };
  Asama asama = Tamam;
  QString why;
  QPointer<TTranPrn> self(this);
  const bool ended = IsiCalistir(QStringLiteral("Yazıcıya gönderiliyor: ") + jobName, [&] {
    std::unique_ptr<RawPrintJob> job = RawPrinterBackend::instance().open(PrinterName, jobName, &why);
    if (!job) {
      asama = Yazici;
      return;
    }
    QFile in(FileName);
    if (FileName.isEmpty() || !in.open(QIODevice::ReadOnly)) {
      why = in.errorString();
      asama = Dosya;
      return;
    }
    const qint64 total = in.size();
    QMetaObject::invokeMethod(this, [this, total] { total_ = total; }, Qt::QueuedConnection);
    if (!job->start(&why)) {
      asama = Baslangic;
      return;
    }
    qint64 sent = 0;
    while (!in.atEnd()) {
      // Stopped: what went is dropped, nothing partial reaches the printer.
      if (IsDurduruldu()) {
        job->abort();
        why = QStringLiteral("İşlem durduruldu.");
        asama = Yazma;
        return;
      }
      const QByteArray block = in.read(kBlockSize);
      if (block.isEmpty() && in.error() != QFileDevice::NoError) {
        job->abort();
        why = in.errorString();
        asama = Yazma;
        return;
      }
      QMetaObject::invokeMethod(this, [self] {
        if (self && self->OnAfterReadByte) self->OnAfterReadByte(self);
      }, Qt::QueuedConnection);
      if (!job->write(block, &why)) {
        job->abort();
        asama = Yazma;
        return;
      }
      sent += block.size();
      QMetaObject::invokeMethod(this, [this, sent] { sent_ = sent; }, Qt::QueuedConnection);
      if (total > 0) IsIlerleme(int(sent * 100 / total));
    }
    in.close();
    if (!job->finish(&why)) asama = Bitis;
  });
  if (!ended && asama == Tamam) {
    asama = Yazma;
    why = QStringLiteral("İşlem durduruldu.");
  }
  switch (asama) {
    case Yazici: return report(OnOpenPrinterError, QStringLiteral("Error:OpenPrinter!"), why);
    case Dosya: return report(OnOpenFileError, QStringLiteral("Error:OpenFile!"), why);
    case Baslangic: return report(OnStartDocPrinterError, QStringLiteral("Error:StartDocPrinter!"), why);
    case Yazma: return report(OnWritePrinterError, QStringLiteral("Error:WritePrinter!"), why);
    case Bitis: return report(OnWritePrinterError, QStringLiteral("Error:EndDocPrinter!"), why);
    case Tamam: break;
  }
  if (OnAfterPrint) OnAfterPrint(this);
  return true;
}
