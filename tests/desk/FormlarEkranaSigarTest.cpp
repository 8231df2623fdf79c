// Every form the program opens by class name fits the desk's 1366x768 screen: shown as
// its opener shows it, the whole window lies on the screen, and its smallest size (what
// its layout needs) fits too, so no button, grid or navigator is cut off. The check runs
// on an offscreen screen of that size: under another screen the test runs itself again
// on one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "desk/DemoHome.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

const QSize kMasaEkrani(1366, 768);

bool ekranMasaEkrani() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s && s->geometry().size() == kMasaEkrani;
}

// The host of the check: the form under test is shown and checked; any other dialog (a
// message, a question the form asks on its way) is answered "no" unseen.
class BakanHost : public DialogHost {
 public:
  BakanHost() : previous_(&DialogHost::instance()) { install(this); }
  ~BakanHost() override { install(previous_); }
  int exec(QDialog* dlg) override {
    if (dlg == target && check) {
      dlg->show();
      QTest::qWaitForWindowExposed(dlg);
      QCoreApplication::processEvents();
      check(dlg);
      checked = true;
    }
    return QDialog::Rejected;
  }
  QWidget* target = nullptr;
  std::function<void(QWidget*)> check;
  bool checked = false;

 private:
  DialogHost* previous_;
};

// Opens a form of the class as the openers do (a dialog modally through the host, which
// shows it; another form on its own) and checks the shown window.
void sigmaIcinGoster(const QString& cls, BakanHost& host, const std::function<void(QWidget*)>& check) {
  QWidget* w = FormYarat(cls);
  ASSERT_NE(w, nullptr) << cls.toStdString();
  QPointer<QWidget> guard(w);
  host.target = w;
  host.check = check;
  host.checked = false;
  if (qobject_cast<QDialog*>(w)) {
    FormuModalGoster(w);
  } else {
    w->show();
    QTest::qWaitForWindowExposed(w);
    QCoreApplication::processEvents();
    check(w);
    host.checked = true;
    w->close();
  }
  EXPECT_TRUE(host.checked) << cls.toStdString() << ": not shown";
  host.target = nullptr;
  delete guard.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(FormlarEkranaSigar, HerFormMasaEkraninaSigar) {
  if (!ekranMasaEkrani()) {
    // The same test on a screen of the desk's size.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath(QStringLiteral("ekran.json"));
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("{\"screens\": [{\"name\": \"Masa\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                           "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                .arg(kMasaEkrani.width())
                .arg(kMasaEkrani.height())
                .toUtf8());
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + conf);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FormlarEkranaSigar.*")});
    ASSERT_TRUE(p.waitForStarted(30000));
    ASSERT_TRUE(p.waitForFinished(600000));
    const QString out = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    return;
  }

  TempHome home;
  QString err;
  ASSERT_TRUE(DemoHome::AddCards(home.companyDb(), &err)) << err.toStdString();
  Clock::set(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
  auto sdm = std::make_unique<TFSDM>();
  sdm->DataModuleCreate();
  sdm->UserG = sdm->User = QStringLiteral("KASA");
  BakanHost host;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QStringList forms = KayitliFormlar();
  // The form catalogue and the phone book among them: the two that did not fit.
  ASSERT_TRUE(forms.contains(QStringLiteral("TFFORMLIST")) && forms.contains(QStringLiteral("TFREHBER")))
      << forms.join(',').toStdString();
  for (const QString& cls : forms) {
    SCOPED_TRACE(cls.toStdString());
    sigmaIcinGoster(cls, host, [&](QWidget* w) {
      const QRect frame = w->frameGeometry();
      EXPECT_TRUE(area.contains(frame)) << cls.toStdString() << " opens at " << frame.x() << "," << frame.y() << " "
                                        << frame.width() << "x" << frame.height();
      // Its smallest size with the window's frame.
      const QSize margins = frame.size() - w->size();
      const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint()) + margins;
      EXPECT_LE(least.width(), area.width()) << cls.toStdString();
      EXPECT_LE(least.height(), area.height()) << cls.toStdString() << " needs " << least.height();
    });
  }
  Clock::set(QDateTime());
}
