/*
 * Builds a temporary home with demo cards, starts the program block on it and turns the calls of a
 * test into key presses. SetUp makes the home, the dialog host and the printer but not the
 * program, so a test can change settings or the printer before it calls Start. Dialog answers are
 * queued before the key press that opens the dialog, and they run in order as the dialogs come.
 */
#include "tests/desk/DeskFixture.h"

#include <QApplication>
#include <QProcess>

#include "core/dialogs/FSifreGir.h"
#include "core/login/LoginState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/sql/SqlLiterals.h"
#include "desk/DemoHome.h"
#include "tests/support/LoginScript.h"
#include "tests/support/SifreYaz.h"

void DeskFixture::SetUp() {
  home = std::make_unique<TempHome>();
  QString err;
  ASSERT_TRUE(DemoHome::AddCards(home->companyDb(), &err)) << err.toStdString();
  host = std::make_unique<ScriptedDialogHost>();
  printer = std::make_unique<PdfFilePrinterBackend>(prints.path());
}

void DeskFixture::TearDown() {
  // The program goes first because it works with the printer, the host and the home; the home goes
  // last because it holds the database.
  program.reset();
  printer.reset();
  host.reset();
  home.reset();
}

bool DeskFixture::Start(bool firstLogin) {
  BeforeStart();
  program = std::make_unique<ProgramBlock>();
  program->Create();
  // The login answers must be queued before show(), which brings up the login.
  if (firstLogin)
    QueueFirstLogin(*host, QStringLiteral("S1"));
  else
    QueueLoginAsS(*host, QStringLiteral("S1"));
  program->kart->show();
  k = program->kart.get();
  EXPECT_TRUE(GirisYapildi);
  // An answer left over from the login would be given to the test's first dialog.
  EXPECT_EQ(host->pending(), 0u);
  host->clear();
  return GirisYapildi && k;
}

void DeskFixture::Setting(const QString& section, const QString& key, const QString& value) const {
  // Deleting first leaves one row for the setting whether or not the start-up data had it.
  SqlExec(Db(), QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME='GISEMO' AND SECTIONSTR=") + SQLTirnak(section) +
                    QStringLiteral(" AND KEYNAME=") + SQLTirnak(key));
  SqlExec(Db(), QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES('GISEMO',") +
                    SQLTirnak(section) + QLatin1Char(',') + SQLTirnak(key) + QLatin1Char(',') + SQLTirnak(value) +
                    QLatin1Char(')'));
}

void DeskFixture::Type(QLineEdit* e, const QString& text, Qt::KeyboardModifiers mods) {
  e->setFocus(Qt::TabFocusReason);
  // Select and Backspace empty the field even when text is empty.
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(e, c.toLatin1(), mods);
    } else {
      // A letter beyond ASCII arrives as text, as a Turkish keyboard layout sends it.
      QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(c), mods);
      QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(c), mods);
    }
  }
}

void DeskFixture::Press(QPushButton* b) {
  // A hidden or disabled button would swallow the key and the test would fail later, far from the
  // cause.
  ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
  b->setFocus(Qt::TabFocusReason);
  QTest::keyClick(b, Qt::Key_Space);
}

void DeskFixture::KartNo(const QString& text) {
  Type(k->EKartNo, text);
  QTest::keyClick(k->EKartNo, Qt::Key_Return);
}

namespace {
void showActive(QDialog* d) {
  d->show();
  d->activateWindow();
  QTest::qWaitForWindowActive(d);
}
}  // namespace

void DeskFixture::Yes() {
  host->answer([](QDialog* d) {
    showActive(d);
    QWidget* f = QApplication::focusWidget();
    // Enter goes to the focused widget if it belongs to this dialog, else to the dialog itself.
    QTest::keyClick(f && f->window() == d ? f : d, Qt::Key_Return);
    return d->result();
  });
}

void DeskFixture::No() {
  host->answer([](QDialog* d) {
    showActive(d);
    auto* no = d->findChild<QPushButton*>(QStringLiteral("btnNo"));
    EXPECT_NE(no, nullptr) << "not a question: " << DialogHost::describe(d).toStdString();
    // Returning 0 after the recorded failure ends the dialog instead of leaving it waiting.
    if (!no) return 0;
    no->setFocus(Qt::TabFocusReason);
    QTest::keyClick(no, Qt::Key_Space);
    return d->result();
  });
}

void DeskFixture::Password(const QString& text) { SifreYaz(*host, text); }

QString PdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}
