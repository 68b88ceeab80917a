// The device checks on the script board: the hub's rows, the input
// check's ways out, coin hold and extended view, the lamp check's cursor,
// AUTO cycle and switch-off, the coin blocker, the calibration record and
// the IC card check's reads.
#include <map>

#include "device-buttons.h"
#include "device-card-unit.h"
#include "device-table.h"
#include "gamedata-cabinet-blob.h"
#include "io/camera-check.h"
#include "support/camera-sprite.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

constexpr int32_t kInputBtB = kInputBtA + 1;

class DeviceCheckTest : public MenuTest {
 protected:
  // The lamp check's 25 states as drawn this frame.
  std::vector<bool> LampStates() const {
    std::vector<bool> on(25, false);
    // The first 18 states stand three to a row from y 172, the other seven one to a row below
    // them. State 17 is at (690, 292), state 18 at (600, 316).
    for (int32_t i = 0; i < 25; ++i) {
      int32_t x = i < 18 ? 600 + 45 * (i % 3) : 600;
      int32_t y = i < 18 ? 172 + 24 * (i / 3) : 100 + 24 * (i - 9);
      const Print *state = At(x, y);
      // A state that is not drawn counts as off, the same as one showing OFF.
      on[i] = state && state->text == "ON";
    }
    return on;
  }
  // The last value the trace shows for each "call argument"; the
  // blocker's last call as "blocker".
  std::map<std::string, std::string> LastOutputs() const {
    // Later lines overwrite earlier ones, so only the final value of each output is left. Opening
    // and closing the blocker are different calls; they share one key here so that the later of
    // the two wins.
    std::map<std::string, std::string> last;
    for (const TraceLine &line : TraceLines()) {
      if (line.call.find("coin_blocker") != std::string::npos)
        last["blocker"] = line.call;
      else
        last[line.call + " " + line.argument] = line.value;
    }
    return last;
  }
};

// Row 9 of the input check: COIN MECH.
constexpr int32_t kCoinRowY = 100 + 24 * 9;

// The first button is held from frame 8 for ten frames and the second joins at 12. Frame 11
// therefore sees one button alone, with START already pressed at 4, and frame 15 sees both. The
// fixture is rebuilt after each pair so that the next starts on a fresh cabinet.
TEST_F(DeviceCheckTest, TheInputCheckIsLeftByEitherPairAndStartOnlyClears) {
  const struct {
    int32_t first, second;
  } pairs[] = {{kInputTest, kInputService}, {kInputFxL, kInputFxR}};
  for (const auto &pair : pairs) {
    StartCabinet(InputScript().Press(4, kInputStart).Press(8, pair.first, 10).Press(12, pair.second, 4));
    StartMenu(kIoInputCheckMenuId);
    RunFrames(11);
    EXPECT_TRUE(IsRunning(kIoInputCheckMenuId)) << "START and one button of the pair";
    RunFrames(4);
    EXPECT_FALSE(IsRunning(kIoInputCheckMenuId)) << pair.first;
    TearDown();
    SetUp();
  }
}

TEST_F(DeviceCheckTest, AKnobSweptWholeIsOkUntilStartClearsIt) {
  InputScript script;
  // One position a frame from frame 3 to 34: 16, 48 and so on up to 1008, the middle of each of 32
  // steps that are 32 wide.
  for (int32_t cell = 0; cell < 32; ++cell) script.Knob(3 + cell, 0, 32 * cell + 16);
  script.Press(50, kInputStart);
  StartCabinet(script);
  StartMenu(kIoInputCheckMenuId);
  // Frame 45 lies after the end of the sweep and before START at 50; the ten frames run later go
  // past that press.
  RunFrames(45);
  const Print *ok = At(872, 100 + 24 * 10);
  ASSERT_NE(ok, nullptr) << "every cell of VOLUME L reached";
  EXPECT_TRUE(ok->IsGreen());
  // Only knob 0 was turned, so the row below must not show OK.
  EXPECT_EQ(At(872, 100 + 24 * 11), nullptr);
  RunFrames(10);
  EXPECT_EQ(At(872, 100 + 24 * 10), nullptr);
  EXPECT_TRUE(IsRunning(kIoInputCheckMenuId));
}

TEST_F(DeviceCheckTest, ACoinShowsForItsHoldAndThirtyFramesMore) {
  constexpr int32_t kHold = 5;
  StartCabinet(InputScript().Press(10, kInputCoinMech, kHold), {.trace = true});
  StartMenu(kIoInputCheckMenuId);
  RunFrames(2);
  int32_t on_frames = 0;
  // The window reaches frame 82, while a coin at 10 should show for 5 + 30 = 35 frames, so the
  // whole display falls inside it and a longer one would be counted too.
  for (int32_t frame = 0; frame < 80; ++frame) {
    RunFrames(1);
    const Print *state = At(600, kCoinRowY);
    ASSERT_NE(state, nullptr);
    on_frames += state->text == "ON";
  }
  EXPECT_EQ(on_frames, kHold + 30);
  StopMenus();
  // The devices are updated once more after the menu has stopped, so that the trace read next
  // covers what the menu left behind.
  UpdateIODevices();
  EXPECT_EQ(LastOutputs()["blocker"], "jrma_control_coin_blocker_close") << "open while it ran";
}

// EX button 3 is down for three frames from frame 10. Frame 8 shows the short view, frame 12 the
// extended one with the button ON, and frame 32 the same view with it OFF, which proves that the
// release does not close it.
TEST_F(DeviceCheckTest, TheExtendedViewOpensAtTheFirstExButtonAndStays) {
  StartCabinet(InputScript().Press(10, kInputExButton1 + 2, 3), {.trace = true});
  StartMenu(kIoInputCheckMenuId);
  RunFrames(8);
  EXPECT_NE(Find("COIN MECH"), nullptr);
  EXPECT_EQ(Find("HEADPHONE"), nullptr);
  EXPECT_EQ(Find("EX ANALOG 2"), nullptr);
  RunFrames(4);
  ASSERT_NE(Find("EX BUTTON 3"), nullptr);
  EXPECT_EQ(At(600, 100 + 24 * 27)->text, "ON");
  EXPECT_FALSE(Find("EX BUTTON 3")->IsWhite()) << "extended labels are pink";
  RunFrames(20);
  EXPECT_NE(Find("HEADPHONE"), nullptr) << "stays open";
  EXPECT_EQ(At(600, 100 + 24 * 27)->text, "OFF");
  UpdateIODevices();
  // The lit value has to be looked for in the whole trace, because LastOutputs keeps only the 0
  // that followed it.
  EXPECT_NE(Trace().find("jrma_control_led_bright 0x40000 255"), std::string::npos);
  EXPECT_EQ(LastOutputs()["jrma_control_led_bright 0x40000"], "0") << "its lamp followed it";
}

// The cursor walks single lamps, not rows, and starts on ALL. B goes to AUTO, then to lamps 0, 1,
// 2 and 3, which makes five presses; A wraps round to lamp 24 and reaches lamp 18 on the seventh.
// Lamp 3 is the first of the second row of three, hence row 4.
TEST_F(DeviceCheckTest, LampCursorsLightTheirLampAndRow) {
  const struct {
    int32_t button, presses;
    int32_t row, lamp;
    const char *output, *value;
  } cases[] = {
      {kInputBtB, 5, 4, 3, "jrma_control_led_bright 0x8", "255"},  // WING RIGHT UP red
      {kInputBtA, 7, 9, 18, "jrma_control_button_led 6", "1"},     // START BUTTON
  };
  for (const auto &c : cases) {
    InputScript script;
    for (int32_t k = 0; k < c.presses; ++k) script.Press(4 + 3 * k, c.button);
    StartCabinet(script, {.trace = true});
    StartMenu(kIoLampCheckMenuId);
    // The last press falls at 4 + 3 * (presses - 1), so this leaves six frames for the cursor, the
    // lamp and the trace to settle: 22 frames for five presses, the last of them at 16.
    RunFrames(4 + 3 * c.presses + 3);
    for (int32_t row = 0; row < 16; ++row) {
      const Print *label = At(100, 100 + 24 * row);
      ASSERT_NE(label, nullptr) << row;
      EXPECT_EQ(label->IsRed(), row == c.row) << c.lamp << " row " << row;
    }
    std::vector<bool> states = LampStates();
    for (int32_t i = 0; i < 25; ++i) EXPECT_EQ(states[i], i == c.lamp) << c.lamp << " state " << i;
    EXPECT_EQ(LastOutputs()[c.output], c.value);
    TearDown();
    SetUp();
  }
}

// The 27 steps of 50 frames take 1350 frames, and with the lead-in they end shortly before START
// at frame 1400. Changing the step length or the number of steps means moving that press as well.
TEST_F(DeviceCheckTest, AutoLightsEachLampThenAllFiftyFramesEachAndLeavingSwitchesOff) {
  StartCabinet(InputScript().Press(4, kInputBtB).Press(1400, kInputStart), {.trace = true});
  StartMenu(kIoLampCheckMenuId);
  RunFrames(2);
  std::vector<bool> all(25, true);
  EXPECT_EQ(LampStates(), all) << "ALL first";
  ASSERT_TRUE(RunUntilPrinted("AUTO", 20));
  // The AUTO label can be on screen before the cursor is on it, so the cycle is timed from the
  // frame in which it turns red.
  for (int32_t frames = 0; frames < 20 && !Find("AUTO")->IsRed(); ++frames) RunFrames(1);
  ASSERT_TRUE(Find("AUTO")->IsRed());
  // Half a step of offset puts each sample in the middle of its 50 frames, where a frame or two of
  // delay does not matter.
  RunFrames(25);
  for (int32_t step = 0; step <= 26; ++step) {
    // Steps 0 to 24 light one lamp each, step 25 lights them all, and step 26 is back at lamp 0,
    // which shows that the cycle repeats.
    std::vector<bool> expected(25, step == 25);
    if (step < 25) expected[step] = true;
    if (step == 26) expected[0] = true;
    EXPECT_EQ(LampStates(), expected) << "step " << step;
    RunFrames(50);
  }
  for (int32_t frames = 0; frames < 200 && IsRunning(kIoLampCheckMenuId); ++frames) RunFrames(1);
  EXPECT_FALSE(IsRunning(kIoLampCheckMenuId));
  UpdateIODevices();
  // The blocker's entry holds the name of a call instead of a level; its key lacks the prefix, so
  // the filter leaves it out.
  for (const auto &[output, value] : LastOutputs())
    if (output.find("jrma_control") == 0) {
      EXPECT_EQ(value, "0") << output;
    }
}

// A and TEST both flip the blocker, and SERVICE leaves. Each state is read two frames before the
// next press, at frames 8, 18, 28 and 38.
TEST_F(DeviceCheckTest, TheMechanismCheckFlipsTheBlockerAndClosesItOnLeaving) {
  StartCabinet(InputScript().Press(10, kInputBtA).Press(20, kInputTest).Press(30, kInputBtA)
                   .Press(40, kInputService),
               {.trace = true});
  StartMenu(kIoMechanismCheckMenuId);
  const struct {
    int32_t until;
    const char *shown;
  } steps[] = {{8, "OPEN"}, {18, "CLOSE"}, {28, "OPEN"}, {38, "CLOSE"}};
  int32_t frame = 0;
  for (const auto &step : steps) {
    // The table gives frames counted from the start of the menu, so only the difference from the
    // last stop is run.
    RunFrames(step.until - frame);
    frame = step.until;
    ASSERT_NE(At(600, 100), nullptr);
    EXPECT_EQ(At(600, 100)->text, step.shown) << frame;
    EXPECT_EQ(At(600, 100)->IsRed(), std::string(step.shown) == "CLOSE");
  }
  RunFrames(6);
  EXPECT_FALSE(IsRunning(kIoMechanismCheckMenuId));
  UpdateIODevices();
  EXPECT_EQ(LastOutputs()["blocker"], "jrma_control_coin_blocker_close");
  // The last call is a close, so the earlier opening can be found only in the full trace.
  EXPECT_NE(Trace().find("jrma_control_coin_blocker_open"), std::string::npos);
}

// One script drives both the hub and the check it calls. TEST and SERVICE overlap from frame 12 to
// leave the check, and the next press waits until 30, when the hub has control again. The stops at
// frames 8, 22, 36 and 40 each fall between two presses.
TEST_F(DeviceCheckTest, TheHubCallsItsChecksAndSkipsTheSpacers) {
  StartCabinet(InputScript()
                   .Press(4, kInputStart)                 // INPUT CHECK
                   .Press(10, kInputTest, 6)
                   .Press(12, kInputService, 2)           // back
                   .Press(30, kInputBtB)                  // LAMP CHECK
                   .Press(34, kInputBtB)                  // EXIT, past the spacers
                   .Press(38, kInputStart));
  StartMenu(kIoTestMenuId);
  RunFrames(8);
  EXPECT_TRUE(IsRunning(kIoInputCheckMenuId));
  ASSERT_NE(Find("INPUT CHECK"), nullptr) << "the check's subtitle";
  RunFrames(14);
  EXPECT_FALSE(IsRunning(kIoInputCheckMenuId));
  EXPECT_NE(Find("I/O CHECK"), nullptr);
  RunFrames(14);
  ASSERT_NE(Find("EXIT"), nullptr);
  EXPECT_TRUE(Find("EXIT")->IsRed());
  RunFrames(4);
  EXPECT_FALSE(IsRunning(kIoTestMenuId));
}

TEST_F(DeviceCheckTest, FactorySettingsSaveAnAllZeroIoRecord) {
  uint8_t stored[16];
  // The store is filled with a non-zero pattern first, so zeros read back later can only come from
  // the menu's save.
  std::fill(stored, stored + 16, 0x5a);
  ASSERT_TRUE(SaveCabinetBlob("io", stored, sizeof stored));
  StartCabinet(InputScript()
                   .Press(4, kInputBtB)     // FACTORY SETTINGS, past the empty row
                   .Press(8, kInputStart)
                   .Press(12, kInputBtB)    // SAVE AND EXIT
                   .Press(16, kInputStart));
  StartMenu(kIoCalibrationMenuId);
  ASSERT_TRUE(RunUntilPrinted("NOW SAVING", 30));
  for (int32_t frames = 0; frames < 200 && IsRunning(kIoCalibrationMenuId); ++frames) RunFrames(1);
  EXPECT_FALSE(IsRunning(kIoCalibrationMenuId));
  uint8_t read[16];
  // The buffer starts as 0xff so that the zeros must come from the load and not from the array
  // itself.
  std::fill(read, read + 16, 0xff);
  ASSERT_TRUE(LoadCabinetBlob("io", read, sizeof read));
  EXPECT_EQ(std::vector<uint8_t>(read, read + 16), std::vector<uint8_t>(16, 0));
}

// The number in brackets follows the kind of card: 2 for a FeliCa card, 1 for the other. Before
// the touch at frame 6 the check shows dashes and the prompt.
TEST_F(DeviceCheckTest, TheCardCheckShowsTheKindAndReadsAgain) {
  const struct {
    bool felica;
    const char *shown;
  } cards[] = {{true, "OK[2]"}, {false, "OK[1]"}};
  for (const auto &card : cards) {
    StartCabinet(InputScript().Card(6, "0123456789ABCDEF", card.felica));
    StartMenu(kIcCardCheckMenuId);
    RunFrames(2);
    EXPECT_NE(Find("---"), nullptr);
    EXPECT_NE(Find("TOUCH THE IC CARD TO THE IC CARD READER."), nullptr);
    ASSERT_TRUE(RunUntilPrinted(card.shown, 60)) << card.shown;
    EXPECT_TRUE(Find(card.shown)->IsGreen());
    CCardUnitDevice *reader = GetCardUnitDevice();
    // The count starts at the frame in which the result appears and stops when the reader is busy
    // again; the limit of 60 keeps a reader that never restarts from hanging the test.
    int32_t idle = 0;
    for (; idle < 60 && !reader->IsBusy(); ++idle) RunFrames(1);
    EXPECT_GE(idle, 40) << "the result stays 40 frames";
    EXPECT_LE(idle, 43) << "then the reader reads again";
    TearDown();
    SetUp();
  }
}

// The abort replaces the touch prompt with a red ABORTED, and the menu stays for about 120 more
// frames before it returns; the bounds allow a few frames either way.
TEST_F(DeviceCheckTest, StartAbortsTheCardCheck) {
  StartCabinet(InputScript().Press(10, kInputStart));
  StartMenu(kIcCardCheckMenuId);
  ASSERT_TRUE(RunUntilPrinted("ABORTED", 20));
  EXPECT_TRUE(Find("ABORTED")->IsRed());
  EXPECT_EQ(Find("TOUCH THE IC CARD TO THE IC CARD READER."), nullptr);
  int32_t shown = 0;
  for (; shown < 200 && IsRunning(kIcCardCheckMenuId); ++shown) RunFrames(1);
  EXPECT_GE(shown, 118);
  EXPECT_LE(shown, 123);
}

// Without a camera the chain still makes its texture: the check shows it,
// half size under the status line, until START.
TEST_F(DeviceCheckTest, TheCameraCheckShowsTheChainsTextureAndLeavesOnStart) {
  StartCabinet(InputScript().Press(10, kInputStart));
  StartMenu(kIoCameraCheckMenuId);
  RunFrames(8);
  EXPECT_NE(Find("CAMERA CHECK"), nullptr);
  // The sprite is reached through the concrete scene type, so the cast is checked before Preview
  // is called. This has to happen before START at frame 10 ends the menu.
  auto *check = dynamic_cast<CIOCameraCheckTestMenuScene *>(Process(kIoCameraCheckMenuId));
  ASSERT_NE(check, nullptr);
  ExpectCameraSprite(check->Preview(), 100, 124, 0.5f);
  RunFrames(4);
  EXPECT_FALSE(IsRunning(kIoCameraCheckMenuId));
}

}  // namespace
}  // namespace testmenu_test
