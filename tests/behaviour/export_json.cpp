// Prints the behaviour table as JSON (`behaviour_scenarios --json`), for runners outside this
// build; the shape is described in README.md.
#include <cstdio>
#include <cstring>

#include "primitives.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--json") != 0) {
    std::fprintf(stderr, "usage: %s --json\n", argc > 0 ? argv[0] : "behaviour_scenarios");
    return 2;
  }
  std::fputs(behaviour::TableJson().c_str(), stdout);
  return 0;
}
