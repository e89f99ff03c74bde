#include <gtest/gtest.h>

#include "ui/centring.h"

namespace {

TEST(CenteredOrigin, RoundsHalfTheSpareRoomTowardZero) {
  const int cases[][3] = {
      // client, icon, origin
      {35, 32, 2},   {34, 32, 1},    {32, 32, 0},
      {31, 32, 0},   {30, 32, 0},  // -1 / 2 truncates to 0, not -1
      {29, 32, -1},  {0, 32, -15},   {1, 32, -15},
      {-1, 32, -16}, {640, 32, 304},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CenteredOrigin(c[0], c[1]), c[2]) << c[0] << " - " << c[1];
  }
}

}  // namespace
