// The entry of each backend's run of the behaviour suite: the application object the calculator
// runs under, the backend brought up as the program's entry does, then every scenario.
#include <gtest/gtest.h>

#include "calculator_holder.h"
#include "platform/seam/seam.h"

namespace behaviour {

HelpCountingApp& TheApp() {
  static HelpCountingApp app;
  return app;
}

}  // namespace behaviour

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  behaviour::TheApp();
  if (!seam::Start(argc, argv)) {
    return 1;
  }
  const int status = RUN_ALL_TESTS();
  seam::Stop();
  return status;
}
