#include <gtest/gtest.h>

#include <cfenv>

#include "engine/core/base/platform.h"

namespace {

double third() {
  volatile double one = 1.0, three = 3.0;
  return one / three;
}

TEST(QacRoundModeTest, SwitchAndRestoreTheCallersMode) {
  int caller = std::fegetround();
  QacZTRRoundMode saved = QacZTRGetRoundMode();
  QacZTRSetRoundMode(QacZTRRoundUp);
  double up = third();
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  QacZTRSetRoundMode(QacZTRRoundDown);
  double down = third();
  EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
  EXPECT_LT(down, up);
  QacZTRSetRoundMode(saved);
  EXPECT_EQ(std::fegetround(), caller);
}

TEST(QacRoundModeTest, UnknownModesAndTowardZeroLeaveTheDirection) {
  struct Case {
    int direction;
    QacZTRRoundMode saved;
  } cases[] = {{FE_TONEAREST, QacZTRRoundNearest},
               {FE_UPWARD, QacZTRRoundUp},
               {FE_DOWNWARD, QacZTRRoundDown},
               {FE_TOWARDZERO, QacZTRRoundUnchanged}};
  for (const Case& c : cases) {
    std::fesetround(c.direction);
    EXPECT_EQ(QacZTRGetRoundMode(), c.saved);
    for (long mode : {0l, 4l, 17l, -1l}) {
      QacZTRSetRoundMode(mode);
      EXPECT_EQ(std::fegetround(), c.direction) << mode;
    }
  }
  // Restoring a saved toward-zero mode keeps what was set in between.
  std::fesetround(FE_TOWARDZERO);
  QacZTRRoundMode saved = QacZTRGetRoundMode();
  QacZTRSetRoundMode(QacZTRRoundUp);
  QacZTRSetRoundMode(saved);
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  std::fesetround(FE_TONEAREST);
}

}  // namespace
