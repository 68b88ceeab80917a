// The scene fade: alpha and colour per kind at steps 0, n/2 and n, the end
// test, kinds out of range and the last kind started.
#include "app-screen-fade.h"
#include "gtest/gtest.h"

namespace {

TEST(ScreenFadeTest, AlphaPerKind) {
  // Kinds 0 to 2 are black, 3 to 5 white, and 6 and 7 use 182, 0, 20. In each group the first runs
  // from 1 to 0 and the second from 0 to 1; 2 and 5 stay at 1 and are done at once.
  struct Case {
    int32_t kind;
    float at_start, at_half, at_end;
    uint8_t red, green, blue;
    bool done_at_start;
  } cases[] = {
      {0, 1.0f, 0.5f, 0.0f, 0, 0, 0, false},       {1, 0.0f, 0.5f, 1.0f, 0, 0, 0, false},
      {2, 1.0f, 1.0f, 1.0f, 0, 0, 0, true},        {3, 1.0f, 0.5f, 0.0f, 255, 255, 255, false},
      {4, 0.0f, 0.5f, 1.0f, 255, 255, 255, false}, {5, 1.0f, 1.0f, 1.0f, 255, 255, 255, true},
      {6, 1.0f, 0.5f, 0.0f, 182, 0, 20, false},    {7, 0.0f, 0.5f, 1.0f, 182, 0, 20, false},
  };
  const int32_t kSteps = 10;
  for (const Case &c : cases) {
    ScreenFade fade;
    ScreenFade_Init(&fade, 24);
    ScreenFade_Start(&fade, c.kind, kSteps);
    EXPECT_FLOAT_EQ(fade.alpha, c.at_start) << c.kind;
    EXPECT_EQ(ScreenFade_IsDone(&fade), c.done_at_start) << c.kind;
    EXPECT_EQ(fade.red, c.red);
    EXPECT_EQ(fade.green, c.green);
    EXPECT_EQ(fade.blue, c.blue);
    for (int i = 0; i < kSteps / 2; ++i) ScreenFade_Update(&fade);
    EXPECT_FLOAT_EQ(fade.alpha, c.at_half) << c.kind;
    // Makes 13 updates in all, 3 more than the fade has; the step stops at 10 and alpha keeps its
    // end value.
    for (int i = 0; i < kSteps / 2 + 3; ++i) ScreenFade_Update(&fade);
    EXPECT_EQ(fade.step, kSteps);
    EXPECT_FLOAT_EQ(fade.alpha, c.at_end) << c.kind;
    EXPECT_TRUE(ScreenFade_IsDone(&fade)) << c.kind;
    EXPECT_EQ(ScreenFade_LastKind(), c.kind);
    EXPECT_EQ(fade.priority, 24);
  }
}

TEST(ScreenFadeTest, NoneAndOutOfRange) {
  ScreenFade fade;
  ScreenFade_Init(&fade, 3);
  EXPECT_EQ(fade.kind, kScreenFadeNone);
  EXPECT_TRUE(ScreenFade_IsDone(&fade));
  // Just outside the valid 0..7. Such a start leaves no fade, which counts as done, and updating
  // it keeps alpha at 0.
  for (int32_t kind : {-1, 8, 9}) {
    ScreenFade_Start(&fade, kind, 5);
    EXPECT_EQ(fade.kind, kScreenFadeNone) << kind;
    EXPECT_TRUE(ScreenFade_IsDone(&fade));
    ScreenFade_Update(&fade);
    EXPECT_EQ(fade.alpha, 0.0f);
  }
  // A refused kind is also recorded as the last one, as none.
  EXPECT_EQ(ScreenFade_LastKind(), kScreenFadeNone);
}

TEST(ScreenFadeTest, NoStepsEndsAtOnce) {
  ScreenFade fade;
  ScreenFade_Init(&fade, 0);
  // With zero or fewer steps the fade goes straight to its end value: 1 for kind 1, and 0 for kind
  // 0 with -3.
  ScreenFade_Start(&fade, 1, 0);
  EXPECT_TRUE(ScreenFade_IsDone(&fade));
  EXPECT_FLOAT_EQ(fade.alpha, 1.0f);
  ScreenFade_Start(&fade, 0, -3);
  EXPECT_TRUE(ScreenFade_IsDone(&fade));
  EXPECT_FLOAT_EQ(fade.alpha, 0.0f);
}

}  // namespace
