#pragma once
#include <QString>

class QPagedPaintDevice;
class QPrinter;

// One print job: paint on device(), then finish(). A job that could not start says why.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual QPagedPaintDevice* device() = 0;
  // The QPrinter behind the device when there is one (page setup, copies); may be null.
  virtual QPrinter* printer() = 0;
  // Ends the job; false with *error when the output could not be delivered.
  virtual bool finish(QString* error) = 0;
};
