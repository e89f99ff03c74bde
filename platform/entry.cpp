// The program's entry: brings up the window system, then hands over to the one application
// object. The program takes no command line; only its name goes on to the window system.
#include <cstdlib>

#include "platform/application.h"
#include "platform/seam/seam.h"

int main(int argc, char* argv[]) {
  if (!seam::Start(argc, argv)) {
    return EXIT_FAILURE;
  }
  const int status = AfxWinMain();
  seam::Stop();
  return status;
}
