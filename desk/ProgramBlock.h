#pragma once
// The program's entry: prepares the framework, creates the two data modules and the
// desk's three forms in their fixed order, and runs the message loop.
#include <QStringList>
#include <functional>
#include <memory>

class TFSDM;
class TFDM;
class TFGisemoKart;
class TFGisemoIzin;
class TFGisemoKartTuru;

class ProgramBlock {
 public:
  ProgramBlock();
  ~ProgramBlock();

  // Steps 2 to 7 of the start-up; an exception from the data module's start-up is shown
  // once and creation goes on. When the start-up ended the program (no data source was
  // chosen) no form is made.
  void Create();
  // Shows the main form and runs the message loop; returns the exit code (that of the
  // program's end when it was requested).
  int Run();

  // Names of the objects in the order they were created.
  const QStringList& creationOrder() const { return order_; }

  // Run once the data modules are made, before the first form (the first text measured).
  std::function<void()> FormlardanOnce;

  std::unique_ptr<TFSDM> sdm;
  std::unique_ptr<TFDM> dm;
  std::unique_ptr<TFGisemoKart> kart;
  std::unique_ptr<TFGisemoIzin> izin;
  std::unique_ptr<TFGisemoKartTuru> kartTuru;

 private:
  QStringList order_;
};
