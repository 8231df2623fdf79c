/*
 * Starts the desk program or, on request, only makes a demo home. The command line is read before
 * any application object exists, so a wrong argument, the help and the demo home end without a
 * display. The normal path prepares the home folder, makes it the current folder and hands over to
 * ProgramBlock, whose Run gives the exit code.
 */
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QScopeGuard>
#include <cstdio>

#include "desk/DemoHome.h"
#include "desk/IlkBoyama.h"
#include "desk/KomutSatiri.h"
#include "desk/ProgramBlock.h"
#include "platform/os/Paths.h"
#include "platform/ui/GisemoApplication.h"
#include "platform/ui/StartWarmup.h"

namespace {

// Needs no display: runs before any window system is touched. Exit code 3: the home
// already holds a database and was left as it was.
int makeDemoHome(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString home = Paths::resolveHome(QCoreApplication::arguments());
  QString error;
  bool refused = false;
  QString feePassword, systemPassword;
  if (!DemoHome::Make(home, &error, &refused, &feePassword, true, &systemPassword)) {
    fprintf(stderr, "gisemo: %s\n", qPrintable(error));
    return refused ? 3 : 1;
  }
  fprintf(stdout, "gisemo: demo home ready in %s\n", qPrintable(home));
  // Told once, to the one who installs; only its digest is stored.
  if (qEnvironmentVariable("GISEMO_KART_UCRETI_IPTAL_SIFRESI").trimmed().isEmpty())
    fprintf(stdout, "gisemo: card fee cancel password (Kart Ucreti Iptal Sifresi): %s\n", qPrintable(feePassword));
  // The password is printed only when the environment variable is unset or blank.
  if (qEnvironmentVariable("GISEMO_SISTEM_SIFRESI").trimmed().isEmpty())
    fprintf(stdout, "gisemo: system password (Sistem Sifresi, opens Ayarlar / Parametreler): %s\n",
            qPrintable(systemPassword));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const KomutSatiri line = KomutSatiri::Oku(args);
  if (!line.hata.isEmpty()) {
    fprintf(stderr, "gisemo: %s\n\n%s", qPrintable(line.hata), qPrintable(KomutSatiri::Yardim()));
    // Exit code 2 marks a bad command line, apart from 1 for a failure.
    return 2;
  }
  if (line.yardim) {
    fputs(qPrintable(KomutSatiri::Yardim()), stdout);
    return 0;
  }
  if (line.demoHome) return makeDemoHome(argc, argv);

  StartWarmup warmup;
  GisemoApplication app(argc, argv);
  // Declared after app, so on every return below the warm-up is waited for while the application
  // still exists.
  const auto warmupDone = qScopeGuard([&] { warmup.wait(); });
  warmup.applicationReady();
  IlkBoyama::Kur();
  const QString home = Paths::resolveHome(args);
  if (!Paths::ensureFolder(home) || !Paths::isWritableFolder(home)) {
    const QString msg = QStringLiteral("Program klasörü oluşturulamıyor ya da yazılamıyor:\n%1").arg(home);
    fprintf(stderr, "gisemo: %s\n", qPrintable(msg));
    QMessageBox::critical(nullptr, QStringLiteral("Norvane Gisemo Servis"), msg);
    return 1;
  }
  Paths::setHome(home);
  QDir::setCurrent(home);

  // Declared last and so destroyed first: the forms and data modules go while app is still alive.
  ProgramBlock program;
  // Must be set before Create, which calls it between the data modules and the first form.
  program.FormlardanOnce = [&warmup] { warmup.fontConfigReady(); };
  program.Create();
  return program.Run();
}
