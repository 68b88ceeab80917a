// The caution and the operator's notice on the real dispatcher over the
// content's manifests: a continued play passes the caution, the light's
// pulse, which last boots bring the notice, and the notice's blinking
// frame, which never fills its primitive however long it stays.
#include <gtest/gtest.h>

#include <memory>

#include "app-dispatcher.h"
#include "card-out-fixture.h"
#include "caution-scene.h"
#include "gamehelper-cabinet.h"

namespace caution_test {

using card_out_test::kCallerId;
using card_out_test::kNoReturn;
using card_out_test::MakeCaller;
using card_out_test::Plan;

// Set by the constructor and cleared by the destructor below, so it is null whenever no notice
// exists. The cases only look through it.
CConfigFileVersionCheckScene *g_notice = nullptr;
// Outlasts a case, so each case that starts the notice sets it first. -1 stands for a last boot
// that is not known.
int32_t g_lastBootMajor = -1;

class WatchedNotice : public CConfigFileVersionCheckScene {
 public:
  WatchedNotice() { g_notice = this; }
  ~WatchedNotice() override { g_notice = nullptr; }
};

CProcess *MakeNotice() { return new WatchedNotice; }

const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kTable[] = {
    {kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
    {kCautionProcessId, 4, CreateCautionScene, "CAUTION", kNoIds, kNoIds},
    {kConfigVersionCheckProcessId, 4, MakeNotice, "CONFIG_VERISON_CHECK", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class CautionTest : public card_out_test::CardOutTest {
 protected:
  void SetUp() override {
    CardOutTest::SetUp();
    // The lambda reads the variable at each call, so a case may still change the major after
    // SetUp.
    SetLastBootMajorSource([] { return g_lastBootMajor; });
    ResetConfigVersionNotice();
  }
  void TearDown() override {
    // The scenes go before the source they read and before the base fixture's teardown.
    dispatcher_.reset();
    SetLastBootMajorSource(nullptr);
    SetGameEndSaved(0);
    CardOutTest::TearDown();
  }
  void Start(int32_t target) {
    // The plan is filled before the caller is posted, and kNoReturn marks that nothing has
    // returned yet. On a second Start the old dispatcher is destroyed by the assignment, still
    // ahead of the new caller's creation.
    Plan() = {target, 0, kNoReturn};
    dispatcher_ = std::make_unique<CDispatcher>(kTable);
    ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
  }
  void Step() {
    dispatcher_->RunFrame();
    Frame();
  }
  // Gives the frame, counted from 1, in which the target returned, or -1 when the limit ran out.
  // An upper bound alone would accept that -1, so callers also check for more than 0.
  int RunUntilReturned(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (Plan().returned != kNoReturn) return frame;
    }
    return -1;
  }

  std::unique_ptr<CDispatcher> dispatcher_;
};

TEST_F(CautionTest, AContinuedPlayPassesTheCaution) {
  Start(kCautionProcessId);
  const int played = RunUntilReturned(600);
  EXPECT_GT(played, 200) << "both layers play to their last frame";
  SetGameEndSaved(1);
  Start(kCautionProcessId);
  const int passed = RunUntilReturned(600);
  EXPECT_GT(passed, 0);
  EXPECT_LT(passed, 10);
  EXPECT_EQ(Plan().returned, 0);
}

TEST(CautionLightTest, TheRedPulsesBetween55And255EveryFifteenFrames) {
  // Each starts at the opposite extreme, so the first sample replaces both. Fifteen whole frames
  // need not hit the exact peaks, hence the margins of 5 below.
  int32_t low = 255, high = 0;
  for (int32_t frame = 0; frame < 15; ++frame) {
    low = std::min(low, CautionLightRed(frame));
    high = std::max(high, CautionLightRed(frame));
    EXPECT_EQ(CautionLightRed(frame), CautionLightRed(frame + 15));
  }
  EXPECT_EQ(CautionLightRed(0), 155);
  EXPECT_GE(low, 55);
  EXPECT_LE(high, 255);
  EXPECT_LT(low, 60);
  EXPECT_GT(high, 250);
}

TEST(ConfigVersionNoticeRuleTest, OnlyAnOlderMajorOfAKnownLastBootBringsTheNotice) {
  struct Row {
    bool pending;
    int32_t major;
    bool notice;
  } rows[] = {{true, 3, true}, {true, 4, false}, {true, -1, false}, {false, 3, false}};
  for (const Row &row : rows)
    EXPECT_EQ(IsConfigVersionResetNotice(row.pending, row.major), row.notice) << row.pending << " " << row.major;
}

TEST_F(CautionTest, WithNothingToTellTheNoticeReturnsAtOnce) {
  // 4 is not an older major and -1 is unknown; neither brings the notice.
  for (int32_t major : {4, -1}) {
    ResetConfigVersionNotice();
    g_lastBootMajor = major;
    Start(kConfigVersionCheckProcessId);
    const int frames = RunUntilReturned(20);
    EXPECT_GT(frames, 0) << major;
    EXPECT_LT(frames, 10) << major;
    EXPECT_FALSE(IsConfigVersionNoticeShown());
  }
}

// Frames 0 to 39 show no frame, 40 to 79 its three quads; the notice
// stays (only TEST leaves it) and its primitive never fills.
TEST_F(CautionTest, TheNoticeBlinksItsFrameAndStays) {
  g_lastBootMajor = 3;
  Start(kConfigVersionCheckProcessId);
  while (g_notice == nullptr || g_notice->GetNoticeFrames() == 0) Step();
  ASSERT_TRUE(g_notice->IsNoticeDue());
  EXPECT_TRUE(IsConfigVersionNoticeShown());
  // The count is checked before the step here and after it in the next loop, so counts up to 39
  // must show nothing and 41 to 80 three quads. Count 40 itself is not checked.
  while (g_notice->GetNoticeFrames() < 40) {
    EXPECT_EQ(g_notice->GetQuadCount(), 0) << g_notice->GetNoticeFrames();
    Step();
  }
  while (g_notice->GetNoticeFrames() < 80) {
    Step();
    EXPECT_EQ(g_notice->GetQuadCount(), 3) << g_notice->GetNoticeFrames();
  }
  // 2000 frames are 25 more blinks of 80 frames; quads that piled up from blink to blink would
  // pass 3.
  for (int frame = 0; frame < 2000; ++frame) Step();
  EXPECT_LE(g_notice->GetQuadCount(), 3);
  EXPECT_EQ(Plan().returned, kNoReturn);
}

}  // namespace caution_test
