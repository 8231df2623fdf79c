// Shared main of every test executable: a QApplication on the offscreen platform,
// so widgets, dialogs and the SQL drivers work without a display.
#include <gtest/gtest.h>

#include "desk/Kurulum.h"
#include "platform/ui/GisemoApplication.h"
#include "platform/ui/ProgramEnd.h"

namespace {
// Each test starts without a program end another one asked for.
class ProgramEndReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ProgramEnd::reset(); }
};
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  GisemoApplication app(argc, argv);
  // The higher libraries fill their hooks as in the program.
  KutuphaneleriKur();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramEndReset);
  return RUN_ALL_TESTS();
}
