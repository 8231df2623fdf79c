#include "desk/ProgramBlock.h"
#include "platform/ui/ProgramEnd.h"

#include <QApplication>

#include "core/dialogs/QtCevirisi.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/dm/VeriKaynagi.h"
#include "core/msg/ErrorRoute.h"
#include "desk/DM.h"
#include "desk/GisemoIzin.h"
#include "desk/GisemoKart.h"
#include "desk/GisemoKartTuru.h"
#include "desk/Kurulum.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {

// A failed start-up is printed on stderr, appended to the error log and shown once.
void BaslangicHatasi(const std::exception& e) {
  Guarded([&] { BaslangicHatasiniBildir(HataMetni(e)); });
}

}  // namespace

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
  ProgramKodu = QStringLiteral("GISEMO");
  QApplication::setApplicationName(QStringLiteral("gisemo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Norvane Gisemo Servis"));
  QtCevirisiniYukle();
  KutuphaneleriKur();
#ifndef NDEBUG
  LaterDenetle(BagliKutuphaneler());
#endif

  sdm = std::make_unique<TFSDM>();
  order_ << sdm->objectName();
  try {
    sdm->DataModuleCreate();
  } catch (const EAbort&) {
    // its box has been shown
  } catch (const std::exception& e) {
    // Told once; nothing runs on a data module that was not made (unreadable settings).
    BaslangicHatasi(e);
    if (!ProgramEnd::requested()) ProgramEnd::request(QStringLiteral("start-up"), 1);
  }
  // The program ends without a company database: no form is made on nothing.
  if (ProgramEnd::requested()) return;

  dm = std::make_unique<TFDM>();
  order_ << dm->objectName();
  if (FormlardanOnce) FormlardanOnce();
  kart = std::make_unique<TFGisemoKart>(nullptr, TFGisemoKart::Yapim::GiristenSonra);
  order_ << kart->objectName();
  izin = std::make_unique<TFGisemoIzin>();
  order_ << izin->objectName();
  kartTuru = std::make_unique<TFGisemoKartTuru>();
  order_ << kartTuru->objectName();
}

int ProgramBlock::Run() {
  if (ProgramEnd::requested() || !kart) return ProgramEnd::exitCode();
  kart->show();
  // The main form's first show ended the program.
  if (ProgramEnd::requested()) return ProgramEnd::exitCode();
  return ProgramEnd::runMessageLoop();
}
