// The pads over the cabinet's script back end: button edges, knob cursors
// in a range, detent steps with their rest and quiet re-zeroing, the table
// of 24, the knob-step lookup, the index forms and the headphones.
#include <memory>
#include <vector>

#include "device-card-unit.h"
#include "device-jrma.h"
#include "gamedata-cabinet-hooks.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "pads-fixture.h"
#include "play-auto-play.h"
#include "play-field.h"
#include "play-objects.h"
#include "play-work.h"

namespace {

using pads_test::PadsTest;

class judge_Pads : public PadsTest {};

TEST_F(judge_Pads, HeldButtonIsPressedOnlyInItsFirstFrame) {
  // BringUp already runs frame 0 of the script, so pass n of the loop reads script frame n. Board
  // button 5 arrives as bit 2.
  BringUp("2 button 5 down\n5 button 5 up\n");
  cPadButton pad;
  std::string pressed, held, released;
  for (int frame = 1; frame < 7; ++frame) {
    Frames(1);
    pressed += pad.IsPressed(2) ? '1' : '.';
    held += pad.IsHeld(2) ? '1' : '.';
    released += (pad.GetReleased() & 2) ? '1' : '.';
  }
  EXPECT_EQ(pressed, ".1....");
  EXPECT_EQ(held, ".111..");
  EXPECT_EQ(released, "....1.");
}

TEST_F(judge_Pads, ButtonBitsFollowTheBoardNumbering) {
  BringUp("1 button 4 down\n1 button 9 down\n1 button 3 down\n1 button 2 down\n");
  Frames(1);
  // The bits do not follow the board's numbers: button 4, for one, is bit 1. The previous bits are
  // still 0 because nothing was down in the frame that BringUp ran.
  EXPECT_EQ(GetButtonBits(), 1u | 32u | 64u | 256u);
  EXPECT_EQ(GetPreviousButtonBits(), 0u);
}

TEST_F(judge_Pads, VolWrapsOrStopsAtItsBounds) {
  // 12 angle units are a board delta of 3.
  const struct {
    bool wrap;
    int32_t start, to, expected;
  } cases[] = {
      {true, 127, 512, 3},    // past max: min + 3
      {false, 127, 512, 127}, // stops at max
      {true, 1, 488, 125},    // 1 - 3 wraps by the range
      {false, 1, 488, 0},
  };
  // Each case brings the cabinet up again, so its script starts at frame 0 with the knob at 500.
  // The pad is made after that and sees just the one move of 12 units.
  for (const auto &c : cases) {
    DestroyIODevices();
    BringUp("0 knob 0 500\n1 knob 0 " + std::to_string(c.to) + "\n");
    cPadVol pad(0, 0, 127, 1, c.wrap);
    pad.SetPosition(c.start);
    Frames(1);
    EXPECT_EQ(pad.GetPosition(), c.expected) << c.wrap << " " << c.start;
    EXPECT_EQ(pad.GetPreviousPosition(), c.start);
  }
}

TEST_F(judge_Pads, VolBoundsFromFractions) {
  // The fractions are taken of the last argument, 100, and the position starts at the minimum.
  cPadVol pad(0, 0.25, 0.75, 100);
  EXPECT_EQ(pad.GetMin(), 25);
  EXPECT_EQ(pad.GetMax(), 75);
  EXPECT_EQ(pad.GetPosition(), 25);
  // A bound moved past the other one takes it along: minimum 90 lifts the maximum to 90, then
  // maximum 10 pulls the minimum down to 10. With both at 10, the position can only be 10,
  // whatever the fraction.
  pad.SetMin(0.9);
  EXPECT_EQ(pad.GetMax(), 90);
  pad.SetMax(0.1);
  EXPECT_EQ(pad.GetMin(), 10);
  pad.SetPositionFraction(0.5);
  EXPECT_EQ(pad.GetPosition(), 10);
}

TEST_F(judge_Pads, DisablingClearsOnlyTheVolDelta) {
  BringUp("0 knob 0 500\n1 knob 0 540\n");
  cPadVol vol(0, 0, 127, 2, false);
  cPadButton button;
  Frames(1);
  // 40 angle units are a board delta of 10, doubled by the pad's factor of 2. Disabling then
  // clears the delta at once, without another frame.
  ASSERT_EQ(vol.GetDelta(), 20);
  vol.SetEnabled(false);
  EXPECT_EQ(vol.GetDelta(), 0);
  EXPECT_FALSE(vol.IsEnabled());
  button.SetEnabled(false);
  EXPECT_FALSE(button.IsEnabled());
}

// Each case turns the knob in steps of frames; the steps the pad reports
// per frame are compared.
TEST_F(judge_Pads, TickVolCountsDetentSteps) {
  const struct {
    const char *what;
    std::vector<int32_t> angles;  // one per frame from 500
    std::vector<int32_t> steps;
  } cases[] = {
      {"128 units", {628}, {1}},
      {"255 units, rest kept", {755, 815}, {1, 1}},
      {"127 units", {627}, {0}},
      {"back 128", {372}, {-1}},
      {"jump of 342", {842}, {0}},
      {"jump of 342 re-anchors", {842, 970}, {0, 1}},
  };
  // The step threshold is 128 units. In the case with a kept rest, the second move of 60 units is
  // too small for a step by itself, so it counts only because the remainder of the first 255 is
  // carried over. A jump of 342 gives no step but becomes the new base, from which 970 is 128
  // further on.
  for (const auto &c : cases) {
    std::string script = "0 knob 0 500\n";
    // Entry i is due in frame i + 2: BringUp runs frame 0, and frame 1 passes before the pad is
    // made, so the pad's base is 500.
    for (size_t i = 0; i < c.angles.size(); ++i)
      script += std::to_string(i + 2) + " knob 0 " + std::to_string(c.angles[i]) + "\n";
    DestroyIODevices();
    BringUp(script);
    Frames(1);
    cPadTickVol pad(0, 1);
    std::vector<int32_t> seen;
    for (size_t i = 0; i < c.angles.size(); ++i) {
      Frames(1);
      seen.push_back(pad.GetSteps());
    }
    EXPECT_EQ(seen, c.steps) << c.what;
  }
}

// The knob moves 100 units, too few for a step, then 50 more. After one frame the two add up to
// 150 and give a step; after 62 still frames the first 100 are forgotten without being reported,
// and 50 alone give none.
TEST_F(judge_Pads, StillKnobReZeroesItsBase) {
  for (bool wait : {true, false}) {
    int32_t still = wait ? 62 : 1;
    std::string script =
        "0 knob 1 500\n2 knob 1 600\n" + std::to_string(2 + still) + " knob 1 650\n";
    DestroyIODevices();
    BringUp(script);
    Frames(1);
    cPadTickVol pad(1, 1);
    int32_t total = 0;
    // Runs frames 2 to still + 3, so the second move at frame 2 + still falls inside the loop.
    for (int32_t f = 0; f < still + 2; ++f) {
      Frames(1);
      total += pad.GetSteps();
    }
    EXPECT_EQ(total, wait ? 0 : 1) << "waited " << still;
  }
}

TEST_F(judge_Pads, DisabledTickVolReportsNoSteps) {
  BringUp("0 knob 0 500\n2 knob 0 700\n");
  Frames(1);
  cPadTickVol pad(0, 0);
  pad.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(pad.GetSteps(), 0);
}

// Pads enter the table when they are made and leave it when deleted. The one past the end exists
// but gets no updates, so its state stays 0 while the last one in the table sees the button.
// Deleting pad 3 lowers the count: the extra pad does not move into the free slot.
TEST_F(judge_Pads, TwentyFifthPadIsNeverUpdated) {
  BringUp("1 button 4 down\n");
  std::vector<std::unique_ptr<cPadButton>> pads;
  for (int i = 0; i < kPadTableSize + 1; ++i) pads.push_back(std::make_unique<cPadButton>());
  EXPECT_EQ(GetRegisteredPadCount(), kPadTableSize);
  Frames(1);
  EXPECT_EQ(pads[kPadTableSize - 1]->GetState(), 1u);
  EXPECT_EQ(pads[kPadTableSize]->GetState(), 0u);
  pads[3].reset();
  EXPECT_EQ(GetRegisteredPadCount(), kPadTableSize - 1);
}

TEST_F(judge_Pads, KnobPadLookupAndLevels) {
  EXPECT_EQ(cPadTickVol(0, 5).GetStepSize(), 85);
  EXPECT_EQ(cPadTickVol(0, 2).GetStepSize(), 170);
  EXPECT_EQ(GetKnobPad(0, 0), nullptr);
  InputReset();
  // Only the pads made by InputReset count here; the temporaries above left the table at the end
  // of their statements.
  EXPECT_EQ(GetRegisteredPadCount(), 6);
  // A knob and level outside the table fall back to the first pad rather than to null.
  EXPECT_EQ(GetKnobPad(3, 7), GetKnobPad(0, 0));
  EXPECT_NE(GetKnobPad(1, 2), GetKnobPad(0, 2));
  EXPECT_EQ(GetKnobPad(1, 2)->GetStepSize(), 170);
  InputShutdown();
  EXPECT_EQ(GetRegisteredPadCount(), 0);
  EXPECT_EQ(GetKnobPad(0, 0), nullptr);
}

// Indices 2 to 8 in cells of 64 give 128 to 512. With wrap the position starts half a cell in, at
// 160, which is still index 2. Without wrap both bounds move out by half a cell, 32, and the
// position starts at the lower one.
TEST_F(judge_Pads, IvolRangeWithAndWithoutWrap) {
  cPadIvol wrapped(0, 2, 8, 64, true);
  EXPECT_EQ(wrapped.GetMin(), 128);
  EXPECT_EQ(wrapped.GetMax(), 512);
  EXPECT_EQ(wrapped.GetPosition(), 160);
  EXPECT_EQ(wrapped.GetIndex(), 2);
  cPadIvol clamped(0, 2, 8, 64, false);
  EXPECT_EQ(clamped.GetMin(), 96);
  EXPECT_EQ(clamped.GetMax(), 544);
  EXPECT_EQ(clamped.GetPosition(), 96);
}

int g_headphoneWrites = 0;
void CountHeadphoneWrite(int32_t) { ++g_headphoneWrites; }
bool InGame() { return true; }

TEST_F(judge_Pads, UnpluggingSetsTheHeadphoneSettingOnce) {
  CreateAllGameData();
  CabinetDeviceHooks hooks = {};
  hooks.apply_headphone_setting = CountHeadphoneWrite;
  SetCabinetDeviceHooks(&hooks);
  GetPlayerSettingRecord()->headphone = 5;
  // The counter is a global, so it is zeroed here, after the setting is in place; from then on it
  // counts writes caused by the switch.
  g_headphoneWrites = 0;
  SetInputInGameQuery(InGame);
  BringUp("1 button 10 down\n3 button 10 up\n");
  Frames(1);
  EXPECT_TRUE(IsHeadphonePlugged());
  EXPECT_EQ(GetPlayerSettingRecord()->headphone, 5);
  // Runs frames 2 to 6. The switch opens at frame 3, and the unplugged frames after it must not
  // write the setting again.
  Frames(5);
  EXPECT_FALSE(IsHeadphonePlugged());
  EXPECT_EQ(GetPlayerSettingRecord()->headphone, 0);
  EXPECT_EQ(g_headphoneWrites, 1);
  SetCabinetDeviceHooks(nullptr);
  DestroyAllGameData();
}

TEST_F(judge_Pads, HeadphoneVolumeNeedsTheSwitchAndALevelBelowTen) {
  BringUp("1 button 10 down\n");
  const struct {
    bool held;
    int32_t level, applied;
  } cases[] = {{true, 5, 5}, {true, 10, 1}, {true, 0, 1}, {true, -3, 1}, {false, 5, 1}};
  for (const auto &c : cases) {
    Frames(1);
    // This case removes the devices instead of releasing the switch. It has to stay last, since
    // the loop never brings them back.
    if (!c.held) DestroyIODevices();
    SetHeadphoneVolume(c.level);
    EXPECT_EQ(GetHeadphoneVolume(), c.applied) << c.held << " " << c.level;
  }
}

// The 3D debug view marks a bent bed only while the keypad's key 3 and the
// recorder switch are both held.
TEST_F(judge_Pads, DebugMorphChangeNeedsKeyThreeAndTheRecorderSwitch) {
  BringUp("2 keypad 3 down\n4 button 11 down\n6 keypad 3 up\n8 keypad 3 down\n");
  CCardUnitDevice *unit = GetCardUnitDevice();
  ASSERT_NE(unit, nullptr);
  // The unit may refuse at first, so enabling is tried up to ten times; the keypad lines of the
  // script depend on it.
  for (int tries = 0; tries < 10 && !unit->EnableCardUnit(); ++tries) {
  }
  ResetMorphWeights();
  SetMorphWeight(1, 0.5f);
  std::string seen;
  for (int frame = 1; frame < 10; ++frame) {
    Frames(1);
    // Both keys are still held in frame 9, so the last dot comes from the cleared change flag
    // alone.
    if (frame == 9) ClearMorphChanged();
    seen += IsMorphChangedForDebug() ? '1' : '.';
  }
  EXPECT_EQ(seen, "...11..1.");
  // The morph weights and the flag outlive the fixture, so they are put back for the tests that
  // follow.
  ResetMorphWeights();
  ClearMorphChanged();
}

// The cabinet's auto-start switch (the input's auxiliary value) arms full
// auto-play and toggles it between none and all, within 9000 frames first
// and 4200 after; not in a demo play, and never without the switch.
TEST_F(judge_Pads, TheAuxiliaryValueTogglesAutoPlayOutsideDemoMode) {
  BringUp("");
  const struct {
    bool aux, demo;
    int32_t armed;
    bool toggles;
  } cases[] = {{true, false, kAutoPlayAll, true}, {true, true, kAutoPlayAll, false}, {false, false, 0, false}};
  cGameSceneWork *work = GetGameSceneWork();
  for (const auto &c : cases) {
    SetAutoPlayMask(0);
    SetAutoStartInput(c.aux);
    work->demoMode = c.demo;
    // Arming looks only at the switch: in a demo play the mask is set to all as well, but it then
    // stays unchanged.
    cGameScreen::ArmAuxiliaryAutoPlay();
    EXPECT_EQ(GetAutoPlayMask(), c.armed) << c.aux << c.demo;
    cGameScreen screen;
    // The screen owns this work and deletes it along with itself.
    screen.work = new cGSWork;
    screen.work->state = cGSWork::kEnded;
    int32_t toggles = 0, mask = GetAutoPlayMask();
    // The frames cover the longest first wait plus the longest second one, so at least two changes
    // must show.
    for (int frame = 0; frame < 9000 + 4200; ++frame) {
      screen.Update();
      if (GetAutoPlayMask() != mask) ++toggles;
      mask = GetAutoPlayMask();
    }
    if (c.toggles) {
      EXPECT_GE(toggles, 2);
    } else {
      EXPECT_EQ(toggles, 0) << c.aux << c.demo;
    }
  }
  SetAutoStartInput(false);
  SetAutoPlayMask(0);
  work->demoMode = false;
}

}  // namespace
