/*
 * Gives each test the same process-wide state and puts neutral values back afterwards. SetUp opens
 * the data module before it writes the user, level and clock, so the fixture's values are the last
 * ones set. TearDown destroys the forms while that state still stands, and only then resets it.
 */
#include "tests/forms/StdDevFixture.h"

#include <QApplication>

#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/rights/Rights.h"
#include "forms/std/StdDev.h"
#include "platform/os/Clock.h"

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void StdDevFixture::SetUp() {
  sdm->DataModuleCreate();
  YetkiHafizaTemizle();
  sdm->UserG = QStringLiteral("KASA");
  sdm->User = QStringLiteral("KASA");
  KullaniciSeviyesi = 4;
  MDISistemAktif = true;
  Clock::set(now_);
  SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  SqlExec(db(), QStringLiteral("CREATE TABLE KART (KARTID INTEGER PRIMARY KEY, KODU TEXT COLLATE TURKISH_CI_AS, "
                               "ADI TEXT COLLATE TURKISH_CI_AS, TUTAR NUMERIC(18,2), TARIH DATETIME)"));
}

void StdDevFixture::TearDown() {
  QList<QPointer<TFStdDev>> forms;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TFStdDev*>(w)) forms << f;
  // Deleting one form can take others with it, so the list is gathered first and the guarded
  // pointers show which are still alive.
  for (const auto& f : forms) {
    if (!f) continue;
    // A form left with a pending change must not ask about it on the way out.
    if (TFormML* ml = f->ML) ml->OnCloseQuery = nullptr;
    delete f.data();
  }
  flushDeletes();
  YetkiHafizaTemizle();
  KullaniciSeviyesi = 0;
  Clock::set(QDateTime());
}

void StdDevFixture::grant(const QString& form, const QString& flags) {
  QString cols, vals;
  for (const QString& f : flags.split(',')) {
    // Flags "A,B" give the columns ",A,B" and the values ",1,1". At least one flag is needed,
    // since an empty text would leave a bare comma in the statement.
    cols += QLatin1Char(',') + f;
    vals += QStringLiteral(",1");
  }
  SqlExec(db(), QStringLiteral("INSERT INTO USERD (KODU,FORM%1) VALUES ('KASA','%2'%3)").arg(cols, form, vals));
  YetkiHafizaTemizle();
}

void StdDevFixture::tus(QWidget* form, Qt::Key key, Qt::KeyboardModifiers mods) {
  QWidget* target = QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget())
                        ? QApplication::focusWidget()
                        : form;
  QTest::keyClick(target, key, mods);
}
