// Shared main of every test executable: a QApplication on the offscreen platform,
// so widgets, dialogs and the SQL drivers work without a display.
#include <gtest/gtest.h>

#include "desk/Kurulum.h"
#include "platform/ui/GisemoApplication.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  GisemoApplication app(argc, argv);
  // The higher libraries fill their hooks as in the program.
  KutuphaneleriKur();
  return RUN_ALL_TESTS();
}
