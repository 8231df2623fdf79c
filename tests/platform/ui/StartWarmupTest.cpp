// The start-up's warm-up threads: whatever the main thread reaches first, they end, leave
// no connection of their own behind, and what they loaded serves the main thread.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstring>
#include <link.h>

#include <fontconfig/fontconfig.h>

#include "platform/ui/StartWarmup.h"

namespace {

// Whether the process has the SQLite driver plugin loaded.
bool driverLoaded() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "libqsqlite")) *static_cast<bool*>(out) = true;
        return 0;
      },
      &found);
  return found;
}

TEST(StartWarmup, LoadsTheDriverOnlyOnceTheApplicationCameAndLeavesNothing) {
  const bool loadedBefore = driverLoaded();
  for (const bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "application ready" : "ended before");
    {
      StartWarmup w;
      if (ready) w.applicationReady();
      w.wait();
      w.wait();  // again (the destructor does too): nothing left to wait for
    }
    // Told to stop before the application object, it skips what needs one.
    if (!loadedBefore) EXPECT_EQ(driverLoaded(), ready);
    EXPECT_FALSE(QSqlDatabase::connectionNames().contains(QStringLiteral("gisemo-warmup")));
  }
  // The main thread's own connection afterwards.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("after-warmup"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(q.next());
  }
  QSqlDatabase::removeDatabase(QStringLiteral("after-warmup"));
}

// The main thread's wait for fontconfig's configuration: it returns in every order of the
// calls (before and after the application object, after the threads ended, twice), and the
// configuration is there when it does.
TEST(StartWarmup, TheWaitForTheFontConfigurationReturnsInEveryOrder) {
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    StartWarmup w;
    if (order == 1) w.applicationReady();
    if (order == 2) w.wait();
    w.fontConfigReady();
    w.fontConfigReady();
    EXPECT_NE(FcConfigGetCurrent(), nullptr);
  }
}

}  // namespace
