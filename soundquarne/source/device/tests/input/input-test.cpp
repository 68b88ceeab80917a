// The input functions over the device table: neutral answers without it,
// button and knob numbering, the key pad, acceleration, the FX pair, the
// input switch's masks and the output shortcuts.
#include <functional>

#include "device-card-unit.h"
#include "device-fixture.h"
#include "device-input-switch.h"
#include "device-input.h"
#include "device-knob-steps.h"

namespace {

using namespace device_test;

// The knob steps read as the board's movement, as a reader the shell
// installs would hand them on.
int32_t BoardMovementSteps(int32_t knob, int32_t) {
  return GetJRMADevice()->GetKnobMovement((uint32_t)knob);
}

class Inputs : public DeviceTest {
 protected:
  void SetUp() override { SetKnobStepReader(BoardMovementSteps); }
  void TearDown() override {
    SetKnobStepReader(nullptr);
    DeviceTest::TearDown();
  }
};

TEST_F(Inputs, EveryQueryIsNeutralBeforeTheTableExists) {
  BringUp("0 button 0 down\n0 button 3 down\n0 knob 0 500\n", false);
  UpdateIODevices();
  const struct {
    const char *name;
    std::function<int()> query;
    int neutral;
  } queries[] = {
      {"IsButtonHeld", [] { return IsButtonHeld(0); }, 0},
      {"IsButtonPressed", [] { return IsButtonPressed(3); }, 0},
      {"IsButtonRepeat", [] { return IsButtonRepeat(3); }, 0},
      {"IsStartHeld", [] { return IsStartHeld(); }, 0},
      {"IsStartPressed", [] { return IsStartPressed(); }, 0},
      {"IsEitherFxHeld", [] { return IsEitherFxHeld(); }, 0},
      {"IsEitherFxPressed", [] { return IsEitherFxPressed(); }, 0},
      {"IsBothFxHeld", [] { return IsBothFxHeld(); }, 0},
      {"IsFxPairPressed", [] { return IsFxPairPressed(); }, 0},
      {"IsAnyBtHeld", [] { return IsAnyBtHeld(); }, 0},
      {"IsAnyBtPressed", [] { return IsAnyBtPressed(); }, 0},
      {"GetKnobPosition", [] { return GetKnobPosition(0); }, 0},
      {"GetKnobMovement", [] { return GetKnobMovement(0); }, 0},
      {"GetKnobMovementQuarter", [] { return GetKnobMovementQuarter(0); }, 0},
      {"GetKnobDelta", [] { return GetKnobDelta(kKnobEither, 0, true); }, 0},
      {"IsKnobTurnedUp", [] { return IsKnobTurnedUp(kKnobEither, 0); }, 0},
      {"IsKnobTurnedDown", [] { return IsKnobTurnedDown(kKnobEither, 0); }, 0},
      {"IsKeyHeld", [] { return IsKeyHeld(0); }, 0},
      {"IsKeyPressed", [] { return IsKeyPressed(0); }, 0},
      {"GetPressedKey", [] { return GetPressedKey(false); }, kNoKey},
      {"IsAnyTenKeyPressed", [] { return IsAnyTenKeyPressed(); }, 0},
      {"GetCardId", [] { return (int)std::string(GetCardId()).size(); }, 0},
      {"GetCardCode", [] { return (int)std::string(GetCardCode()).size(); }, 0},
      {"GetCardType", [] { return GetCardType(); }, 0},
      {"GetCardTypeCode", [] { return GetCardTypeCode(); }, 0},
      {"GetCardReaderState", [] { return GetCardReaderState(); }, 0},
      {"IsCardUnsupported", [] { return IsCardUnsupported(); }, 1},
      {"GetInputAuxValue", [] { return GetInputAuxValue(); }, 0},
  };
  SetAutoStartInput(true);
  ConsumeServicePress();
  ResetDeviceOutputs();
  SetLedColorScaled(0, 255, 255, 255, 1.0f, false);
  SetCoinBlocker(true);
  SetCoinCounterLock(true);
  for (const auto &q : queries) EXPECT_EQ(q.query(), q.neutral) << q.name;
  EXPECT_EQ(Trace(), "");
}

TEST_F(Inputs, ButtonsOutsideOneToSixteenReadTest) {
  BringUp("0 button 0 down\n0 button 16 down\n");
  UpdateIODevices();
  const struct {
    int button;
    bool held;
  } cases[] = {{17, true}, {-1, true},  {1000, true}, {0, true},
               {16, true}, {15, false}, {1, false}};
  for (const auto &c : cases) {
    EXPECT_EQ(IsButtonHeld(c.button), c.held) << c.button;
    EXPECT_EQ(IsButtonPressed(c.button), c.held) << c.button;
  }
}

TEST_F(Inputs, KnobsOutsideOneToThreeReadVolL) {
  BringUp("0 knob 0 100\n0 knob 1 200\n0 knob 3 300\n");
  UpdateIODevices();
  const int cases[][2] = {{0, 100}, {1, 200}, {3, 300}, {4, 100}, {-1, 100}};
  for (const auto &c : cases) EXPECT_EQ(GetKnobPosition(c[0]), c[1]) << c[0];
}

TEST_F(Inputs, PressedKeyIsTheLowestNewKey) {
  BringUp("");
  CCardUnitDevice *unit = GetCardUnitDevice();
  const uint16_t kDoubleZeroBit = 0x1000, kBlankBit = 0x0001, kThreeBit = 0x0002, kZeroBit = 0x0100,
                 kNineBit = 0x0008;
  const struct {
    uint16_t keys;
    int digit, any;
  } cases[] = {
      {kDoubleZeroBit | kBlankBit, kNoKey, kKeyDoubleZero},
      {kBlankBit, kNoKey, kKeyBlank},
      {kBlankBit | kThreeBit, 3, 3},
      {kNineBit | kThreeBit | kDoubleZeroBit, 3, 3},
      {kZeroBit, 0, 0},
      {0, kNoKey, kNoKey},
  };
  for (const auto &c : cases) {
    unit->ApplyKeyWord(0);
    unit->ApplyKeyWord(c.keys);
    EXPECT_EQ(GetPressedKey(true), c.digit) << c.keys;
    EXPECT_EQ(GetPressedKey(false), c.any) << c.keys;
    EXPECT_EQ(IsAnyTenKeyPressed(), c.digit != kNoKey) << c.keys;
    unit->ApplyKeyWord(c.keys);
    EXPECT_EQ(GetPressedKey(false), kNoKey) << "held " << c.keys;
  }
  unit->ApplyKeyWord(kBlankBit);
  EXPECT_TRUE(IsKeyHeld(12));
  EXPECT_TRUE(IsKeyPressed(40));
}

TEST_F(Inputs, CardQueriesOfTheDisabledReaderSayNoCard) {
  BringUp("0 card 012E4CD8A1B2C3D4 felica\n");
  UpdateIODevices();
  EXPECT_STREQ(GetCardId(), "");
  EXPECT_STREQ(GetCardCode(), "");
  EXPECT_FALSE(GetCardReaderState());
  EXPECT_FALSE(IsCardUnsupported());
  EXPECT_EQ(GetCardType(), 1);
  EXPECT_EQ(GetCardTypeCode(), 1);
}

TEST_F(Inputs, KnobDeltaAcceleratesLargerSteps) {
  const struct {
    int from, to, plain, accelerated;
  } cases[] = {
      {500, 501, 1, 1},   {500, 499, -1, -1}, {500, 502, 2, 3},    {500, 503, 3, 4},
      {500, 497, -3, -4}, {500, 504, 4, 8},   {500, 495, -5, -10}, {1020, 2, 6, 12},
  };
  for (const auto &c : cases) {
    DestroyIODevices();
    BringUp("0 knob 1 " + std::to_string(c.from) + "\n1 knob 1 " + std::to_string(c.to) + "\n");
    Frames(2);
    EXPECT_EQ(GetKnobDelta(kKnobVolR, 0, false), c.plain) << c.from << " to " << c.to;
    EXPECT_EQ(GetKnobDelta(kKnobVolR, 2, true), c.accelerated) << c.from << " to " << c.to;
    EXPECT_EQ(GetKnobDelta(kKnobVolL, 0, true), 0);
    EXPECT_EQ(GetKnobDelta(kKnobEither, 0, true), c.accelerated);
    EXPECT_EQ(IsKnobTurnedUp(kKnobVolR, 0), c.plain > 0);
    EXPECT_EQ(IsKnobTurnedDown(kKnobVolR, 0), c.plain < 0);
    EXPECT_EQ(IsKnobTurnedUp(kKnobEither, 0), c.plain > 0);
    EXPECT_FALSE(IsKnobTurnedUp(kKnobVolL, 0));
  }
}

// Either knob turning counts for knob 3, even while the other turns the
// other way.
TEST_F(Inputs, EitherKnobTurnsBothWays) {
  BringUp("0 knob 0 500\n0 knob 1 500\n1 knob 0 510\n1 knob 1 480\n");
  Frames(2);
  EXPECT_TRUE(IsKnobTurnedUp(kKnobEither, 0));
  EXPECT_TRUE(IsKnobTurnedDown(kKnobEither, 0));
  EXPECT_EQ(GetKnobDelta(2, 0, false), -10);
}

TEST_F(Inputs, FxPairNeedsOneHeldAndTheOtherNew) {
  const struct {
    const char *script;
    const char *seen;  // per frame: IsFxPairPressed
  } cases[] = {
      {"0 button 8 down\n2 button 9 down\n", "..1.."},
      {"0 button 9 down\n3 button 8 down\n", "...1."},
      {"1 button 8 down\n1 button 9 down\n", ".1..."},
      {"0 button 8 down\n1 button 8 up\n2 button 9 down\n", "....."},
  };
  for (const auto &c : cases) {
    DestroyIODevices();
    BringUp(c.script);
    std::string seen;
    for (int f = 0; f < 5; ++f) {
      UpdateIODevices();
      seen += IsFxPairPressed() ? '1' : '.';
    }
    EXPECT_EQ(seen, c.seen) << c.script;
  }
}

TEST_F(Inputs, ServicePressCanBeConsumed) {
  BringUp("0 button 1 down\n");
  UpdateIODevices();
  ASSERT_TRUE(IsButtonPressed(kInputService));
  ConsumeServicePress();
  EXPECT_FALSE(IsButtonPressed(kInputService));
  EXPECT_FALSE(IsButtonHeld(kInputService));
}

TEST_F(Inputs, InputSwitchPublishesTestServiceAndCoin) {
  const struct {
    int button;
    uint32_t bit, packed;
  } cases[] = {{0, kSwitchTestBit, 0x1}, {1, kSwitchServiceBit, 0}, {2, kSwitchCoinBit, 0x400}};
  for (const auto &c : cases) {
    DestroyIODevices();
    BringUp("0 button " + std::to_string(c.button) + " down\n0 button 5 down\n");
    CInputSwitchDevice *inputs = GetInputSwitchDevice();
    Frames(2);
    EXPECT_EQ(inputs->GetPressedMask(), c.bit) << c.button;
    EXPECT_EQ(inputs->GetHeldMask(), c.bit) << c.button;
    EXPECT_TRUE(inputs->IsHeldBitSet(c.bit)) << c.button;
    EXPECT_EQ(inputs->GetPackedPressed(), c.packed) << c.button;
    EXPECT_EQ(inputs->GetThirdMask(), 0u);
    EXPECT_FALSE(inputs->IsThirdBitSet(c.bit));
    UpdateIODevices();
    EXPECT_EQ(inputs->GetPressedMask(), 0u) << c.button;
    EXPECT_EQ(inputs->GetHeldMask(), c.bit) << c.button;
  }
}

TEST_F(Inputs, ScaledLedColorsClampOrBoost) {
  const struct {
    float scale;
    bool boost;
    const char *trace;
  } cases[] = {
      {0.5f, false, "0 jrma_control_led_bright 0x1 100\n0 jrma_control_led_bright 0x2 50\n"},
      {1.5f, false, "0 jrma_control_led_bright 0x1 200\n0 jrma_control_led_bright 0x2 100\n"},
      {1.5f, true, "0 jrma_control_led_bright 0x1 255\n0 jrma_control_led_bright 0x2 150\n"},
      {-2.0f, true, ""},
  };
  for (const auto &c : cases) {
    DestroyIODevices();
    BringUp("");
    SetLedColorScaled(0, 200, 100, 0, c.scale, c.boost);
    EXPECT_EQ(Trace(), c.trace) << c.scale << " " << c.boost;
  }
}

TEST_F(Inputs, OutputShortcutsReachTheBoard) {
  BringUp("0 button 4 down\n");
  UpdateIODevices();
  GetJRMADevice()->UpdateButtonLamps(0, 0);
  GetJRMADevice()->SetLedColor(6, 9, 0, 0x80);
  SetCoinBlocker(true);
  SetCoinCounterLock(false);
  ResetDeviceOutputs();
  EXPECT_EQ(Trace(),
            "1 jrma_control_button_led 0 1\n"
            "1 jrma_control_led_bright 0x40000 9\n"
            "1 jrma_control_button_led 7 1\n"
            "1 jrma_control_coin_blocker_open 0\n"
            "1 jrma_lock_coincounter 0\n"
            "1 jrma_lock_coincounter 1\n"
            "1 jrma_control_led_bright 0x40000 0\n"
            "1 jrma_control_button_led 7 0\n"
            "1 jrma_control_button_led 0 0\n");
}

}  // namespace
