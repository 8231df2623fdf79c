#pragma once
// One raw job on an opened printer: start() the spool document, write() the bytes, then
// finish(); abort() drops whatever was sent. A job destroyed unfinished is aborted.
class RawPrintJob {
 public:
  virtual ~RawPrintJob() = default;
  virtual bool start(QString* error) = 0;
  virtual bool write(const QByteArray& bytes, QString* error) = 0;
  virtual bool finish(QString* error) = 0;
  virtual void abort() = 0;
};
