// The program's entry: brings up the window system, then hands over to the one application
// object. The program takes no command line; only its name goes on to the window system.
#include <cstdlib>

#include "application.h"
#include "backend.h"

int main(int argc, char* argv[]) {
  if (!backend::Start(argc, argv)) {
    return EXIT_FAILURE;
  }
  const int status = AfxWinMain();
  backend::Stop();
  return status;
}
