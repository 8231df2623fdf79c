#include "core/dm/VeriKaynagi.h"

#include <QDialog>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "core/data/NorvaneDB.h"
#include "core/dm/VeritabaniHatasi.h"
#include "core/setup/OnBuroTablolari.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "core/setup/DYSec.h"
#include "platform/ui/Errors.h"
#include "platform/ui/ProgramEnd.h"

namespace {
bool g_acik = false;
}  // namespace

int VeriKaynagiSec() {
  // A form registered under the class name stands in for the dialog (tests, another
  // program's own dialog); otherwise ours.
  const QString cls = QStringLiteral("TFDYSec");
  std::unique_ptr<QWidget> form;
  if (FormKayitli(cls)) {
    try {
      form.reset(FormYarat(cls));
    } catch (const EError&) {
      // A registration without a factory leaves the dialog to us.
    }
  }
  if (!form) form = std::make_unique<TFDYSec>();
  form->setObjectName(FormBilesenAdi(cls));
  struct Flag {
    bool before = g_acik;
    Flag() { g_acik = true; }
    ~Flag() { g_acik = before; }
  } flag;
  return FormuModalGoster(form.get());
}

bool VeriKaynagiAcik() { return g_acik; }

void VeriKaynagiSecVeyaCik(TNorvaneDB& db, const QString& neden, bool (*tryAgain)(TNorvaneDB&)) {
  for (;;) {
    VeriKaynagiSec();
    if (db.Connected() || (tryAgain && tryAgain(db))) return;
    // No data source: the program cannot work, and the user may still choose one.
    if (!Onayla(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"))) continue;
    const QString karar = QStringLiteral("Veri kaynağı seçilmedi; program kapatıldı.");
    fprintf(stderr, "gisemo: %s\n", qPrintable(karar));
    // One entry: a second one in the same second would replace the failure's.
    HataKaydet(neden + QStringLiteral("\r\n") + karar);
    ProgramEnd::request(QStringLiteral("data source"), 1);
    throw EAbort();
  }
}

bool SirketVeritabaniKullanilamaz(const EDatabaseError& e) {
  if (dynamic_cast<const ESirketVeritabaniDegil*>(&e)) return true;
  const SqlErrorClass c = e.errorClass();
  return c == SqlErrorClass::LostConnection || VeritabaniHatasi::Kalici(c);
}

void BaslangicHatasiniBildir(const QString& text) {
  fprintf(stderr, "gisemo: %s\n", qPrintable(text));
  HataKaydet(text);
  HataMesaji(text);
}
