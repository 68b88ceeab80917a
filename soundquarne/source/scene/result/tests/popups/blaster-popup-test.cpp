// The blaster gate pop-up: its count rules and message texts, and the
// pop-up stepped a frame at a time over package 90 as the manifests lay
// it out: the count that reaches the gate and its get sequence's sounds,
// the missed gate that waits for its layout, red digits, the message, and
// what a skip shortens.
#include "gamehelper-bonus.h"
#include "popups/popups-fixture.h"
#include "result-blaster-popup.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"

namespace result_popups_test {
namespace {

TEST(BlasterRulesTest, CountStepsDigitsAndTexts) {
  const int32_t kSteps[][2] = {{0, 1}, {99, 1}, {150, 3}, {500, 11}, {1000, 21}, {1050, 21}};
  for (const auto &s : kSteps) EXPECT_EQ(BlasterCountStep(s[0]), s[1]) << s[0];
  const int32_t kDigits[] = {1, 2, 3, 4};
  for (int32_t i = 0; i < kBlasterDigits; ++i) EXPECT_EQ(BlasterDigitOf(1234, i), kDigits[i]);
  EXPECT_EQ(BlasterDigitOf(12345, 0), 2);
  // The event data's texts are never formats: only the first "%d" takes
  // the value, every other conversion stays as it stands.
  const char *const kTexts[][2] = {{"RATE %d%%", "RATE 150%"},
                                   {"%s %n %x", "%s %n %x"},
                                   {"%d and %d", "150 and %d"},
                                   {"", ""},
                                   {"100%", "100%"}};
  for (const auto &t : kTexts) EXPECT_EQ(FormatBlasterText(t[0], 150), t[1]) << t[0];
  const struct {
    const char *text;
    int32_t x, y;
    const char *rest;
  } kPrefixes[] = {{"100,-20,RATE UP", 100, -20, "RATE UP"}, {"RATE UP", 0, 0, "RATE UP"},
                   {"12,34", 0, 0, "12,34"}, {"7,RATE", 0, 0, "7,RATE"}};
  for (const auto &p : kPrefixes) {
    BlasterMessageText split = SplitBlasterMessagePosition(p.text);
    EXPECT_EQ(split.x, p.x) << p.text;
    EXPECT_EQ(split.y, p.y) << p.text;
    EXPECT_EQ(split.text, p.rest) << p.text;
  }
}

TEST(BlasterRulesTest, TheMessageNeedsARaisedRateAndItsText) {
  ClearResultTexts();
  std::string first, second;
  ASSERT_TRUE(SetResultText(2, "10,20,x%d"));
  BuildBlasterMessage(10, &first, &second);
  EXPECT_TRUE(first.empty());
  BuildBlasterMessage(15, &first, &second);
  EXPECT_EQ(first, "10,20,x150");
  EXPECT_EQ(second, first);  // text 3 is empty
  ASSERT_TRUE(SetResultText(3, "y%d"));
  BuildBlasterMessage(15, &first, &second);
  EXPECT_EQ(second, "y150");
  ASSERT_TRUE(SetResultText(3, "y"));  // one character is too short
  BuildBlasterMessage(15, &first, &second);
  EXPECT_EQ(second, first);
  ClearResultTexts();
}

class BlasterPopUpTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    const int32_t levels[5] = {3, 8, 13, 17, -1};
    AddMusic(kMusic, levels);
  }
  void Make(int32_t remaining, int32_t gain, int32_t rate = 10) {
    popUp_ = std::make_unique<CBlasterPopUp>(kMusic, 3, remaining, gain, rate, kTotal);
    ASSERT_TRUE(popUp_->Create(35));
  }
  // Runs until the pop-up is idle again; false when it never is.
  bool RunToIdle(int32_t limit = 3000) {
    for (int32_t i = 0; i < limit; ++i) {
      Frame(*popUp_);
      if (popUp_->IsIdle()) return true;
    }
    return false;
  }
  template <class Test>
  int32_t RunUntil(Test test, int32_t limit = 3000) {
    for (int32_t i = 0; i < limit; ++i) {
      if (test()) return frames_;
      Frame(*popUp_);
    }
    return -1;
  }
  void TearDown() override {
    popUp_.reset();
    PopupsTest::TearDown();
  }

  static constexpr int32_t kMusic = 30, kTotal = 1500;
  std::unique_ptr<CBlasterPopUp> popUp_;
};

TEST_F(BlasterPopUpTest, AGainOverTheRemainderReachesTheGateAndPlaysTheGetSequence) {
  Make(500, 800);
  EXPECT_TRUE(popUp_->IsReached());
  EXPECT_EQ(popUp_->GetGain(), 500);
  EXPECT_FALSE(popUp_->IsStarted());
  EXPECT_TRUE(popUp_->IsIdle());
  popUp_->Start();
  int32_t counting = RunUntil([&] { return popUp_->IsCounting(); });
  ASSERT_GE(counting, 0);
  EXPECT_TRUE(popUp_->IsClosable(false));
  EXPECT_TRUE(popUp_->IsClosable(true));  // the frame it became closable
  Frame(*popUp_);
  EXPECT_FALSE(popUp_->IsClosable(true));
  ASSERT_GE(RunUntil([&] { return popUp_->IsGetting(); }), 0);
  EXPECT_EQ(popUp_->GetDisplayed(), 0);
  for (int32_t i = 0; i < kBlasterDigits; ++i) EXPECT_EQ(popUp_->GetCounter(i).GetDigit(), 0);
  ASSERT_TRUE(RunToIdle());
  int32_t get = FirstFrameOf(134);
  ASSERT_GE(get, 0);
  const int32_t kCues[][2] = {{135, 70}, {136, 106}, {137, 178}, {124, 386}};
  for (const auto &c : kCues) EXPECT_EQ(FirstFrameOf(c[0]), get + c[1]) << c[0];
  EXPECT_EQ(FramesOf(138), (std::vector<int32_t>{get + 272, get + 288, get + 328, get + 346}));
  EXPECT_GE(FirstFrameOf(140), get);  // leaving "loopget"
  EXPECT_EQ(FirstFrameOf(89), 1);  // "in" on the first frame
  EXPECT_GE(FirstFrameOf(139), 0);
  for (int32_t i = 0; i < 2; ++i) EXPECT_FALSE(popUp_->GetLayer(i)->IsVisible());
}

// Gain 0: the count has nothing to take, and the pop-up waits for its
// layout 100 frames before "out" before the gate's "up" loop.
TEST_F(BlasterPopUpTest, AGainOfNothingWaitsForTheLayoutBeforeUp) {
  Make(800, 0);
  EXPECT_FALSE(popUp_->IsReached());
  popUp_->Start();
  ASSERT_GE(RunUntil([&] { return popUp_->IsCounting(); }), 0);
  EXPECT_EQ(popUp_->GetDisplayed(), 800);
  TL2D::CLayer *main = popUp_->GetLayer(0);
  int32_t outLead = main->GetLabelFrame("out") - 100;
  ASSERT_GT(outLead, main->GetCurrentFrame());
  while (popUp_->IsCounting()) {
    EXPECT_EQ(popUp_->GetDisplayed(), 800);
    int32_t frameBefore = main->GetCurrentFrame();
    Frame(*popUp_);
    if (!popUp_->IsCounting()) {
      EXPECT_GE(frameBefore, outLead);
    }
    ASSERT_LT(frames_, 2000);
  }
  TL2D::CLayer *side = popUp_->GetLayer(1);
  EXPECT_GE(side->GetCurrentFrame(), side->GetLabelFrame("up_loop"));
  ASSERT_TRUE(RunToIdle());
  // The missed gate's own cues, from its layout's "in".
  int32_t in = FirstFrameOf(60) - 2;
  EXPECT_EQ(FirstFrameOf(134), in + 32);
  EXPECT_EQ(FirstFrameOf(121), in + 85);
  EXPECT_EQ(FirstFrameOf(124), in + 200);
  EXPECT_EQ(FirstFrameOf(140), in + 225);
  EXPECT_GE(FirstFrameOf(93), 0);
}

TEST_F(BlasterPopUpTest, TheCountStepsByTheGainAndRedDigitsFromAThousandDown) {
  const struct {
    int32_t remaining, gain, step;
    bool red;
  } kCases[] = {{1000, 150, 3, true}, {1001, 500, 11, false}, {1400, 99, 1, false}};
  for (const auto &c : kCases) {
    Make(c.remaining, c.gain);
    EXPECT_EQ(popUp_->IsRed(), c.red) << c.remaining;
    for (int32_t i = 0; i < kBlasterDigits; ++i) EXPECT_EQ(popUp_->GetCounter(i).IsRed(), c.red);
    popUp_->Start();
    ASSERT_GE(RunUntil([&] { return popUp_->IsCounting(); }), 0);
    EXPECT_EQ(popUp_->GetDisplayed(), c.remaining - c.step) << c.gain;
    Frame(*popUp_);
    EXPECT_EQ(popUp_->GetDisplayed(), c.remaining - 2 * c.step) << c.gain;
    EXPECT_EQ(popUp_->GetCounter(3).GetDigit(), (c.remaining - 2 * c.step) % 10);
    popUp_.reset();
  }
}

TEST_F(BlasterPopUpTest, ARaisedRateFloatsTheMessageOverTheCount) {
  ClearResultTexts();
  ASSERT_TRUE(SetResultText(2, "40,60,RATE x%d%%"));
  ASSERT_TRUE(SetResultText(3, "40,60,BOOST %d"));
  Make(1500, 100, 10);
  EXPECT_EQ(popUp_->GetMessage(), nullptr);
  Make(1500, 100, 15);
  const BlasterMessageLine *message = popUp_->GetMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetText(0), "RATE x150%");
  EXPECT_EQ(message->GetText(1), "BOOST 150");
  EXPECT_EQ(message->GetX(), 40);
  EXPECT_EQ(message->GetY(), 60);
  EXPECT_FALSE(message->IsShown());
  popUp_->Start();
  ASSERT_GE(RunUntil([&] { return popUp_->IsCounting(); }), 0);
  Frame(*popUp_);
  EXPECT_TRUE(message->IsShown());
  std::vector<std::string> shown;
  for (int32_t i = 0; i < 20; ++i, Frame(*popUp_)) shown.push_back(message->GetShownText());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "BOOST 150"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "RATE x150%"), shown.end());
  ClearResultTexts();
}

// A skip asked for while counting changes nothing of the count; the get
// state then leaves at "loopget" instead of after 660 frames.
TEST_F(BlasterPopUpTest, ASkipShortensOnlyTheGetState) {
  int32_t countFrames[2] = {}, getFrames[2] = {};
  for (int32_t skip = 0; skip < 2; ++skip) {
    Make(300, 600);
    popUp_->Start();
    int32_t counting = RunUntil([&] { return popUp_->IsCounting(); });
    if (skip) {
      EXPECT_TRUE(popUp_->RequestSkip());
      EXPECT_FALSE(popUp_->RequestSkip());
    }
    int32_t getting = RunUntil([&] { return popUp_->IsGetting(); });
    int32_t out = RunUntil([&] { return popUp_->IsOut(); });
    ASSERT_GE(out, 0);
    countFrames[skip] = getting - counting;
    getFrames[skip] = out - getting;
    popUp_.reset();
  }
  EXPECT_EQ(countFrames[0], countFrames[1]);
  EXPECT_GE(getFrames[0], kBlasterGetFrames);
  EXPECT_LT(getFrames[1], kBlasterGetFrames);
}

}  // namespace
}  // namespace result_popups_test
