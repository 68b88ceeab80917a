// The generator's draw result over packages 101 and 102 as the manifest
// lays them out: where the cards stand, the gauge of a type already at
// its maximum, the START that jumps to the send-out only before it
// begins, and the LEDs of the blink mode.
#include "popups/popups-fixture.h"
#include "result-generator-get.h"
#include "tl2d-layer.h"

namespace result_popups_test {
namespace {

// Covers the draw result from its placement and LED rules up to a complete run. The first two
// tests call plain functions and need no fixture; the others create the component, fill it with
// cards, start it and step it with Frame. Cards and power go in before Start, and the outcome is
// read from layer frames, recorded sounds and state queries. RunToCardOut gives the frame count at
// which the send-out is reached.
TEST(GeneratorRulesTest, CardsStandInCentredRowsOfThree) {
  const int32_t kFour[][2] = {{-300, -210}, {0, -210}, {300, -210}, {0, 170}};
  for (int32_t b = 0; b < 4; ++b) {
    EXPECT_EQ(GeneratorCardPosition(b, 4).x, kFour[b][0]) << b;
    EXPECT_EQ(GeneratorCardPosition(b, 4).y, kFour[b][1]) << b;
  }
  EXPECT_EQ(GeneratorCardPosition(0, 1).x, 0);
  EXPECT_EQ(GeneratorCardPosition(0, 1).y, 0);
  // Five cards leave two for the second row, 300 apart around the centre, so indices 3 and 4 stand
  // at -150 and 150.
  EXPECT_EQ(GeneratorCardPosition(4, 5).x, 150);
  EXPECT_EQ(GeneratorCardPosition(3, 5).x, -150);
}

TEST(GeneratorRulesTest, TheBlinkModeStepsThroughEightColoursEveryEightFrames) {
  std::vector<int32_t> seen;
  for (int32_t counter = 0; counter < 64; ++counter) {
    GeneratorLed led = GeneratorLedColor(kGeneratorLedBlink, counter);
    ASSERT_TRUE(led.set);
    // Packs the colour into bits, red 1, green 2 and blue 4, to compare it with the step number:
    // counter 17 is step 2, green alone.
    int32_t c = (led.r ? 1 : 0) | (led.g ? 2 : 0) | (led.b ? 4 : 0);
    EXPECT_EQ(c, counter / 8) << counter;
    for (uint8_t v : {led.r, led.g, led.b}) EXPECT_TRUE(v == 0 || v == 255);
  }
  EXPECT_TRUE(GeneratorLedColor(kGeneratorLedWhite, 0).set);
  EXPECT_FALSE(GeneratorLedColor(kGeneratorLedWhite, 1).set);
  EXPECT_FALSE(GeneratorLedColor(kGeneratorLedNone, 5).set);
  GeneratorLed wheel = GeneratorLedColor(kGeneratorLedWheel, 90);  // half way from green to cyan
  EXPECT_EQ(wheel.r, 63);
  EXPECT_EQ(wheel.g, 127);
  EXPECT_EQ(wheel.b, 0);
}

class GeneratorGetTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    ASSERT_TRUE(get_.Create(40));
  }
  void TearDown() override {
    get_.Release();
    PopupsTest::TearDown();
  }
  void AddCards(int32_t count) {
    ASSERT_TRUE(get_.ResetCards());
    for (int32_t i = 0; i < count; ++i) ASSERT_TRUE(get_.AddCard(i, i, i % 4, 10, true));
  }
  // The frames until the send-out begins.
  int32_t RunToCardOut(bool skipEarly, bool skipLate) {
    TL2D::CLayer *main = get_.GetLayer(0);
    int32_t cardOut = main->GetLabelFrame("cardout_in");
    for (int32_t i = 0; i < 2000 && main->GetCurrentFrame() < cardOut; ++i) {
      Frame(get_);
      if (skipEarly && get_.IsSkippable()) get_.RequestSkip();
    }
    // frames_ is a running count that this method does not restart, so a caller comparing two runs
    // has to zero it between them.
    int32_t at = frames_;
    if (skipLate) get_.RequestSkip();
    return at;
  }
  CResultGeneratorGet get_;
};

TEST_F(GeneratorGetTest, WithoutCardsNothingStarts) {
  get_.Start();
  Frame(get_);
  EXPECT_TRUE(get_.IsIdle());
  AddCards(5);
  EXPECT_FALSE(get_.AddCard(9, 9, 0, 1, true));  // five at most
}

TEST_F(GeneratorGetTest, ATypeAtItsMaximumShowsMaxAndNoGain) {
  AddCards(2);
  get_.SetPower({100, 250, 60});  // 50 stored this round and 60 gained: full
  get_.Start();
  // Both values are held at the maximum of 100, so the two cards of 10 add nothing.
  EXPECT_EQ(get_.GetPowerBefore(), 100);
  EXPECT_EQ(get_.GetPowerAfter(), 100);
  TL2D::CLayer *gauge = get_.GetLayer(2);
  EXPECT_EQ(gauge->GetCurrentFrame(), gauge->GetLabelFrame("max"));
}

TEST_F(GeneratorGetTest, StartBeforeTheSendOutJumpsToItAndAfterItDoesNothing) {
  AddCards(3);
  get_.Start();
  int32_t plain = RunToCardOut(false, false);
  get_.Release();
  ASSERT_TRUE(get_.Create(40));
  sounds_.clear();
  frames_ = 0;
  AddCards(3);
  get_.Start();
  int32_t jumped = RunToCardOut(true, false);
  EXPECT_LT(jumped, plain - 30);
  EXPECT_GE(FirstFrameOf(66), 0);
  // After the send-out began a skip changes nothing.
  sounds_.clear();
  get_.RequestSkip();
  EXPECT_FALSE(get_.IsSkippable());
  for (int32_t i = 0; i < 5; ++i) Frame(get_);
  // The early jump played sound 66; with the record cleared since, a negative frame means it did
  // not play again.
  EXPECT_LT(FirstFrameOf(66), 0);
}

TEST_F(GeneratorGetTest, TheDrawRunsThroughTheGaugeToIdleWithTheLedsSet) {
  AddCards(4);
  get_.SetPower({100, 10, 0});
  get_.Start();
  EXPECT_EQ(get_.GetPowerBefore(), 10);
  // Each of the four cards adds 10 to the 10 already there: 10 + 4 * 10 = 50, below the maximum of
  // 100.
  EXPECT_EQ(get_.GetPowerAfter(), 50);
  bool busy = false, gauge = false, blinked = false;
  // Idle ends the loop only once busy has been seen, so an idle reading before the draw gets going
  // cannot pass for its end.
  for (int32_t i = 0; i < 3000 && !(busy && get_.IsIdle()); ++i) {
    Frame(get_);
    busy = busy || get_.IsBusy();
    gauge = gauge || get_.IsGaugeShown();
    blinked = blinked || get_.GetLedMode() == kGeneratorLedBlink;
  }
  EXPECT_TRUE(busy && get_.IsIdle());
  EXPECT_TRUE(gauge);
  EXPECT_TRUE(blinked);
  EXPECT_EQ(get_.GetLedMode(), kGeneratorLedWheel);
  EXPECT_FALSE(get_.IsVisible());
  for (int32_t voice : {89, 141, 65, 93}) EXPECT_GE(FirstFrameOf(voice), 0) << voice;
}

}  // namespace
}  // namespace result_popups_test
