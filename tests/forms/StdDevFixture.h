#pragma once
// What the standard form tests share: a fresh home whose data module is open for user KASA
// at level 4 on the tabbed main form, a fixed clock, no rights rows and an empty card table
// KART; each test adds its own tables and rows, and the forms it opened go at the end.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QPointer>
#include <QTest>
#include <memory>

#include "core/dm/FSDM.h"
#include "core/forms/FormOpeners.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

// Runs the deletes posted so far (forms and datasets let go with deleteLater).
void flushDeletes();

class StdDevFixture : public ::testing::Test {
 protected:
  explicit StdDevFixture(const QDateTime& now = QDateTime(QDate(2026, 3, 15), QTime(10, 0))) : now_(now) {}
  void SetUp() override;
  void TearDown() override;

  QString db() const { return home.companyDb(); }
  // A USERD row giving KASA the flags (comma-separated columns) on the form.
  void grant(const QString& form, const QString& flags);
  template <class T>
  T* ac() {
    QPointer<T> ref;
    FormAc(ref);
    EXPECT_TRUE(ref) << host.texts().join(" | ").toStdString();
    if (!ref) return nullptr;
    ref->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ref));
    return ref;
  }
  // A key to the form's focused widget, or to the form when the focus is elsewhere.
  static void tus(QWidget* form, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;

 private:
  QDateTime now_;
};
