/*
 * Checks three process-wide states that tests replace or reset: the clock, the printer backend in
 * use and the request to end the program. Each outlives a single test, so the tests put it back:
 * the clock is unpinned with a null date-time, the backend goes with its scope, and the end
 * request is cleared by a reset. The cases on ending the program also tell a request made inside
 * the message loop from one made before any loop runs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/os/Clock.h"
#include "platform/print/PrinterBackend.h"
#include "platform/ui/ProgramEnd.h"

// Sunday is 1 and Saturday 7, unlike QDate::dayOfWeek(), where Monday is 1 and Sunday 7. Friday 1
// January 2027 is therefore 6 here and 5 in Qt.
TEST(Clock, PinnedDateGivesSundayOneWeekdays) {
  struct Case {
    QDate date;
    int weekday;
  } cases[] = {{{2026, 12, 13}, 1}, {{2026, 12, 14}, 2}, {{2026, 12, 19}, 7}, {{2027, 1, 1}, 6}};
  for (const Case& c : cases) {
    Clock::set(QDateTime(c.date, QTime(9, 30)));
    EXPECT_EQ(Clock::today(), c.date);
    EXPECT_EQ(Clock::dayOfWeek(), c.weekday) << c.date.toString().toStdString();
  }
  Clock::set({});
  EXPECT_FALSE(Clock::isSet());
  EXPECT_EQ(Clock::today(), QDate::currentDate());
}

TEST(PrinterBackend, PdfBackendWritesFilesAndFailsOnDemand) {
  QTemporaryDir dir;
  {
    PdfFilePrinterBackend pdf(dir.path());
    // Constructing the backend is enough to make it the current one; once the block ends, the
    // system backend must be back.
    EXPECT_EQ(&PrinterBackend::instance(), &pdf);
    // Only the next start fails, with a null job and this text as its error; the one after it
    // works again.
    pdf.failNext(1, QStringLiteral("kağıt yok"));
    QString error;
    EXPECT_EQ(PrinterBackend::instance().start(QStringLiteral("Kasa"), QStringLiteral("Dekont"), &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("kağıt yok"));

    auto job = PrinterBackend::instance().start(QStringLiteral("Kasa"), QStringLiteral("../Dekont"), &error);
    ASSERT_NE(job, nullptr);
    {
      // The painter lives in its own block because painting has to end before the job is finished.
      QPainter p(job->device());
      p.drawText(100, 100, QStringLiteral("Bakiye 25,00"));
    }
    EXPECT_TRUE(job->finish(&error)) << error.toStdString();
    // The refused start leaves no file, yet its printer name is still recorded, hence one file and
    // two names.
    ASSERT_EQ(pdf.files().size(), 1);
    EXPECT_TRUE(pdf.files()[0].startsWith(dir.path() + QStringLiteral("/"))) << "no way out of the folder";
    EXPECT_GT(QFileInfo(pdf.files()[0]).size(), 0);
    EXPECT_EQ(pdf.requestedPrinters(), QStringList({"Kasa", "Kasa"}));
  }
  EXPECT_NE(dynamic_cast<SystemPrinterBackend*>(&PrinterBackend::instance()), nullptr);
}

// A request made outside the program's message loop (a test's, a start-up's) is recorded
// only: an event loop run afterwards still runs its events.
TEST(ProgramEnd, ARequestOutsideTheMessageLoopCutsNoLaterLoopShort) {
  ProgramEnd::reset();
  ProgramEnd::request(QStringLiteral("test"));
  // Delivers what the request may have posted now, before the loop below exists.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(ProgramEnd::requested());
  ProgramEnd::reset();
  QEventLoop loop;
  bool ran = false;
  QTimer::singleShot(0, &loop, [&] {
    ran = true;
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a bound, never reached when it works
  loop.exec();
  EXPECT_TRUE(ran);
}

// In the message loop a request leaves it (and any loop nested in it).
TEST(ProgramEnd, ARequestInTheMessageLoopLeavesIt) {
  ProgramEnd::reset();
  // A zero timer fires only once the loop is running, so the request is made from inside it; its 3
  // comes back as the loop's result, while a timeout would give 99.
  QTimer::singleShot(0, [] { ProgramEnd::request(QStringLiteral("kapat"), 3); });
  QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });  // a bound
  EXPECT_EQ(ProgramEnd::runMessageLoop(), 3);
  ProgramEnd::reset();
}

// The first reason wins: a second request neither replaces it nor clears the state.
TEST(ProgramEnd, RequestIsKeptUntilReset) {
  ProgramEnd::reset();
  EXPECT_FALSE(ProgramEnd::requested());
  ProgramEnd::request(QStringLiteral("login cancelled"));
  ProgramEnd::request(QStringLiteral("second"));
  EXPECT_TRUE(ProgramEnd::requested());
  EXPECT_EQ(ProgramEnd::reason(), QStringLiteral("login cancelled"));
  ProgramEnd::reset();
  EXPECT_FALSE(ProgramEnd::requested());
}
