#include "desk/ProgramBlock.h"
#include "platform/ui/ProgramEnd.h"

#include <QApplication>

#include "core/dialogs/QtCevirisi.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "desk/DM.h"
#include "desk/GisemoIzin.h"
#include "desk/GisemoKart.h"
#include "desk/GisemoKartTuru.h"
#include "platform/ui/ActionGuard.h"
#include "reports/RaporlarKur.h"

ProgramBlock::ProgramBlock() = default;

ProgramBlock::~ProgramBlock() {
  // Forms first, the data modules last: destroying FSDM closes the company database.
  kartTuru.reset();
  izin.reset();
  kart.reset();
  dm.reset();
  sdm.reset();
}

void ProgramBlock::Create() {
  RaporlarKur();
  ProgramKodu = QStringLiteral("GISEMO");
  QApplication::setApplicationName(QStringLiteral("gisemo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Norvane Gisemo Servis"));
  QtCevirisiniYukle();

  sdm = std::make_unique<TFSDM>();
  order_ << sdm->objectName();
  Guarded([this] { sdm->DataModuleCreate(); });

  dm = std::make_unique<TFDM>();
  order_ << dm->objectName();
  kart = std::make_unique<TFGisemoKart>();
  order_ << kart->objectName();
  izin = std::make_unique<TFGisemoIzin>();
  order_ << izin->objectName();
  kartTuru = std::make_unique<TFGisemoKartTuru>();
  order_ << kartTuru->objectName();
}

int ProgramBlock::Run() {
  if (ProgramEnd::requested()) return 0;
  kart->show();
  if (ProgramEnd::requested()) return 0;  // the main form's first show ended the program
  return QApplication::exec();
}
