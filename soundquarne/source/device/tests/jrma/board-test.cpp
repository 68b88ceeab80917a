// The game I/O board's inputs: frame counters over fresh and missing
// status buffers, repeat, knob movement across the wrap point, coins, the
// recorder's hold on the amplifier, and a board that goes away.
#include "device-fixture.h"

namespace {

using namespace device_test;

class BoardInputs : public DeviceTest {};

// Runs frames and records, per frame, whether the input was pressed and
// held.
std::string PressedHeld(CJRMADevice *board, int input, int frames) {
  std::string seen;
  for (int f = 0; f < frames; ++f) {
    UpdateIODevices();
    seen += board->IsInputPressed(input) ? 'P' : board->IsInputHeld(input) ? 'H' : '.';
  }
  return seen;
}

TEST_F(BoardInputs, CountersCarryOverFramesWithoutNewStatus) {
  struct Case {
    const char *script;
    const char *seen;  // per frame: Pressed, Held, . off
  } cases[] = {
      {"0 button 4 down\n2 nostatus\n3 nostatus\n", "PHHHH"},
      // Released during the missing frame: seen only with the next buffer.
      {"0 button 4 down\n2 nostatus\n2 button 4 up\n", "PHH.."},
      {"1 nostatus\n1 button 4 down\n", "..PHH"},
  };
  for (const Case &c : cases) {
    DestroyIODevices();
    BringUp(c.script);
    EXPECT_EQ(PressedHeld(Board(), kInputBtA, 5), c.seen) << c.script;
  }
}

TEST_F(BoardInputs, HeldButtonRepeatsAfter18FramesThenEvery12) {
  BringUp("0 button 5 down\n");
  std::vector<int> repeats;
  for (int counter = 1; counter <= 50; ++counter) {
    UpdateIODevices();
    if (Board()->IsInputRepeat(kInputBtA + 1)) repeats.push_back(counter);
  }
  EXPECT_EQ(repeats, (std::vector<int>{1, 18, 30, 42}));
}

TEST_F(BoardInputs, KnobMovementCountsOnlyJumpsAcrossTheWrapPoint) {
  struct Case {
    int from, to, movement, quarter;
  } cases[] = {
      {1000, 20, 44, 11},  {500, 700, 0, 0},     {20, 1000, -44, -11},
      {500, 470, -30, -7}, {500, 599, 99, 24},   {972, 20, 0, 0},
      {973, 20, 71, 17},   {50, 1000, -74, -18}, {51, 1000, 0, 0},
  };
  for (const Case &c : cases) {
    DestroyIODevices();
    BringUp("0 knob 0 " + std::to_string(c.from) + "\n1 knob 0 " + std::to_string(c.to) + "\n");
    Frames(2);
    EXPECT_EQ(Board()->GetKnobPosition(kKnobVolL), c.to);
    EXPECT_EQ(Board()->GetKnobMovement(kKnobVolL), c.movement) << c.from << " to " << c.to;
    EXPECT_EQ(Board()->GetKnobMovementQuarter(kKnobVolL), c.quarter) << c.from << " to " << c.to;
  }
}

TEST_F(BoardInputs, IndexesOutOfRangeReadTheLastKnobOrOff) {
  BringUp("0 knob 3 700\n0 coin 1\n0 button 16 down\n");
  Frames(1);
  EXPECT_EQ(Board()->GetKnobPosition(7), 700);
  EXPECT_EQ(Board()->GetKnobPosition(3), 700);
  EXPECT_TRUE(Board()->IsInputHeld(kInputSpare));
  // Slot 17 holds the coin stock, not an input.
  EXPECT_EQ(Board()->GetCoinStock(), 1);
  EXPECT_FALSE(Board()->IsInputHeld(17));
  EXPECT_FALSE(Board()->IsInputPressed(17));
  EXPECT_FALSE(Board()->IsInputHeld(-1));
}

TEST_F(BoardInputs, CoinStockChangeHoldsForOneFrame) {
  BringUp("1 coin 2\n3 coin 1\n");
  std::string changed;
  for (int f = 0; f < 5; ++f) {
    UpdateIODevices();
    changed += Board()->HasCoinStockChanged() ? std::to_string(Board()->GetCoinStock()) : ".";
  }
  EXPECT_EQ(changed, ".2.3.");
}

TEST_F(BoardInputs, RecorderSilencesTheThirdChannelButKeepsItsLevel) {
  BringUp("2 button 11 down\n5 button 11 up\n");
  Board()->SetVolume(10, 10, 10);
  Frames(4);
  Board()->SetVolume(10, 10, 20);
  int levels[kVolumeChannelCount];
  Board()->GetVolume(levels);
  EXPECT_EQ(levels[2], 20);
  Frames(2);
  Board()->SetVolume(40, -1, 10);
  Board()->GetVolume(levels);
  EXPECT_EQ(levels[0], kVolumeLevelMax);
  EXPECT_EQ(levels[1], 0);
  EXPECT_EQ(Board()->GetRecorderCount(), 1);
  EXPECT_EQ(Trace(),
            "0 jrma_req_volume_control 27 22 96 20\n"
            "2 jrma_req_volume_control 27 96 96 20\n"
            "5 jrma_req_volume_control 27 10 96 20\n"
            "6 jrma_req_volume_control 4 22 96 96\n");
}

TEST_F(BoardInputs, TheAuxVolumeLevelSetsOnlyTheThirdChannel) {
  BringUp("");
  const struct {
    int32_t level, third;
  } cases[] = {{0, 0}, {1, 3}, {5, 15}, {10, kVolumeLevelMax}, {11, kVolumeLevelMax}, {-3, 0}};
  for (const auto &c : cases) {
    Board()->SetVolume(12, 7, 20);
    SetAuxVolumeLevel(c.level);
    int levels[kVolumeChannelCount];
    Board()->GetVolume(levels);
    EXPECT_EQ(levels[0], 12) << c.level;
    EXPECT_EQ(levels[1], 7) << c.level;
    EXPECT_EQ(levels[2], c.third) << c.level;
  }
}

TEST_F(BoardInputs, HeadphonePressesAreCounted) {
  BringUp("0 button 10 down\n3 button 10 up\n5 button 10 down\n");
  Frames(8);
  EXPECT_EQ(Board()->GetHeadphoneCount(), 2);
}

TEST_F(BoardInputs, InactiveBoardFreezesInputsAndDropsOutputs) {
  BringUp("0 button 4 down\n");
  Frames(2);
  pw_io_end(0);
  Frames(3);
  EXPECT_TRUE(Board()->IsInputHeld(kInputBtA));
  EXPECT_FALSE(Board()->IsInputPressed(kInputBtA));
  EXPECT_FALSE(Board()->IsInputRepeat(kInputBtA));
  Board()->SetButtonLamp(0, true);
  Board()->SetLedColor(0, 1, 2, 3);
  Board()->SetCoinBlocker(true);
  char version[kVersionTextSize] = "unchanged";
  EXPECT_FALSE(Board()->GetFirmwareVersion(version));
  EXPECT_STREQ(version, "unchanged");
  EXPECT_EQ(Trace(), "");
}

TEST_F(BoardInputs, FirmwareVersionIsThreeNumbers) {
  BringUp("");
  char version[kVersionTextSize] = {};
  ASSERT_TRUE(Board()->GetFirmwareVersion(version));
  uint8_t bytes[3];
  ASSERT_TRUE(pw_io_get_version(kJrmaBoardNumber, bytes));
  EXPECT_EQ(std::string(version), std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                                      std::to_string(bytes[2]));
}

}  // namespace
