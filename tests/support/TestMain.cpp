// Shared main of every test executable: a QApplication on the offscreen platform,
// so widgets, dialogs and the SQL drivers work without a display.
#include <gtest/gtest.h>

#include "platform/ui/GisemoApplication.h"
#include "reports/RaporlarKur.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  GisemoApplication app(argc, argv);
  RaporlarKur();
  return RUN_ALL_TESTS();
}
