// Runs a window test program: brings up the window system as the program's entry does, with one
// application object whose main window the tests set, then runs the tests.
#include <gtest/gtest.h>

#include "platform/framework.h"
#include "platform/seam/seam.h"

namespace {
CWinApp testApp;
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!seam::Start(argc, argv)) {
    return 1;
  }
  const int status = RUN_ALL_TESTS();
  seam::Stop();
  return status;
}
