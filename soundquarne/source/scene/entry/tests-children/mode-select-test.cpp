// The mode select called on its own, the in-store matching mode chosen with
// the knob and START: a play nobody paid for ends with 1 and never
// matches; a paid one, in a cabinet without the shop's network, matches
// alone once the countdown runs out during the matching, and returns 0.
#include <gtest/gtest.h>

#include <string>

#include "children-support.h"
#include "play-pads.h"
#include "pwio-host.h"
#include "support/entry-credit.h"
#include "wbq.h"

namespace {

using entry_children_test::ChildTest;
using entry_children_test::g_run;

constexpr int32_t kNoMode = 7;

class ModeSelectSceneTest : public ChildTest {
 protected:
  void TearDown() override {
    wbq_term();
    ChildTest::TearDown();
  }
  // The knob turns one panel on, to the matching mode, then START is
  // pressed every 10 frames; with `startsAfterPaying` false no more once
  // the play is paid. The frames until the scene returned, -1 past the
  // limit; `paidAt` the frame the payment was traced.
  int ChooseMatching(int coins, bool startsAfterPaying, int *paidAt = nullptr) {
    entry_test::StartEntryCredit("wbq-mode-select", {}, coins);
    ScriptButtons("40 knob 0 40\n");
    Start(kCardEntryModeSelectId);
    int paid = -1;
    for (int frame = 1; frame <= 12000; ++frame) {
      if (frame >= 100 && frame % 10 == 0) {
        if (paid < 0 && Logged("CCardEntryModeSelectScene: paid type")) paid = frame;
        if (paid < 0 || startsAfterPaying) {
          EXPECT_EQ(pwio_host_script_add("0 button 3 down\n1 button 3 up\n"), PWIO_OK);
        }
      }
      // The pads read the board once a frame, as the shell's loop has them.
      InputUpdate();
      Step();
      if (g_run.returned != entry_children_test::kNoReturn) {
        if (paidAt != nullptr) *paidAt = paid;
        return frame;
      }
    }
    return -1;
  }
  // The scene's own lines go to the crash report's trace.
  static bool Logged(const std::string &text) {
    for (const std::string &line : ReadCrashTrace())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  static std::string Lines() {
    std::string lines;
    for (const std::string &line : ReadCrashTrace()) lines += line + "\n";
    return lines;
  }
};

TEST_F(ModeSelectSceneTest, AMatchingNobodyPaidForEndsWithOneAndNeverMatches) {
  ASSERT_GT(ChooseMatching(0, true), 0);
  EXPECT_EQ(g_run.returned, 1);
  EXPECT_TRUE(Logged("CoinConsume refused")) << Lines();
  EXPECT_FALSE(Logged("CCardEntryModeSelectScene: paid type"));
  EXPECT_FALSE(Logged("CCardEntryModeSelectScene: matching ends"));
  EXPECT_TRUE(Logged("CCardEntryModeSelectScene: returns 1"));
  EXPECT_EQ(work_->chosenMode, kNoMode) << "no play kind reaches the entry";
}

TEST_F(ModeSelectSceneTest, ACountdownRunningOutDuringAPaidMatchingEndsItAlone) {
  int paidAt = -1;
  const int frames = ChooseMatching(2, false, &paidAt);
  ASSERT_GT(frames, 0);
  ASSERT_GT(paidAt, 0);
  EXPECT_GT(frames - paidAt, 50 * 60) << "the minute's countdown, not a START, ended the matching";
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_TRUE(Logged("CCardEntryModeSelectScene: paid type 1, play kind 0"));
  EXPECT_TRUE(Logged("CCardEntryModeSelectScene: returns 0"));
  EXPECT_EQ(work_->chosenMode, kPlayModeMatching);
  EXPECT_EQ(work_->chosenKind, 0);
}

}  // namespace
