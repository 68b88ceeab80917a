// The game configuration's key map in the I/O layer's form, and an input
// file's keys reaching the developer keys and, through the key map, the
// cabinet's inputs in their frame.
#include <gtest/gtest.h>

#include <fstream>

#include "app-cabinet-input.h"
#include "app-input-script.h"
#include "app-virtual-keys.h"
#include "device-input.h"
#include "device-table.h"
#include "support/platform-fixture.h"

namespace {

// Checks the key map as text and then in effect. Both tests write this XML to game.xml and load it
// with ReadGameConfig. The first compares the text MakeBoardKeyMap builds and the complaints it
// logs; the second runs five frames over the board link, with the parsed script split in two:
// board_script, written to board.txt before the input is configured, and keys, played frame by
// frame.
const char kKeyMapConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <keymap>
    <button_0 __type="str">T</button_0>
    <button_3 __type="str">13</button_3>
    <button_9 __type="str">0x70</button_9>
    <button_10 __type="str">200</button_10>
    <knob_0_left __type="str">Q</knob_0_left>
    <knob_0_right __type="str">32</knob_0_right>
    <knob_1_left __type="str">O</knob_1_left>
    <knob_1_axis __type="str">righttrigger</knob_1_axis>
    <knob_2_mouse __type="s32">1</knob_2_mouse>
    <card __type="str">0x08</card>
  </keymap>
</config>
)";

class CabinetInputTest : public app_test::PlatformTest {};

TEST_F(CabinetInputTest, KeyMapInTheLayersForm) {
  std::ofstream("game.xml") << kKeyMapConfig;
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  // Codes may be decimal or hex: 13 becomes Return and 0x70 becomes F1. button_10 and the lone
  // knob_1_left key yield no line, while knob_1 still gets its axis.
  EXPECT_EQ(MakeBoardKeyMap(&config),
            "TEST key T\n"
            "START key Return\n"
            "FX-R key F1\n"
            "VOL-L keys Q Space\n"
            "VOL-R axis righttrigger\n"
            "VOL-EX1 mouse\n"
            "CARD key Backspace\n");
  EXPECT_TRUE(WaitLogged("keymap/button_10: key 200 has no name")) << Logged();
  EXPECT_TRUE(WaitLogged("keymap/knob_1: a knob needs both keys")) << Logged();
}

TEST_F(CabinetInputTest, FileKeyPressesTestInItsFrame) {
  std::ofstream("game.xml") << kKeyMapConfig;
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  const char kFile[] = "2 T down\n3 T up\n3 button 5 down\n";
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript(kFile, sizeof kFile - 1, &script, &error)) << error;
  std::ofstream("board.txt") << script.board_script;
  ASSERT_TRUE(ConfigureCabinetInput(&config, "board.txt"));
  ASSERT_TRUE(BeginBoardLink());
  CreateIODevices();
  VirtualKeysReset();
  std::vector<bool> test_pressed, bt_b_held, key_held;
  for (int32_t frame = 0; frame < 5; ++frame) {
    // This order carries a key through within one frame, from script to virtual keys to devices: T
    // down at 2 is TEST pressed at 2.
    PlayInputScript(script.keys, frame);
    VirtualKeysUpdate();
    UpdateIODevices();
    test_pressed.push_back(IsButtonPressed(kInputTest));
    bt_b_held.push_back(IsButtonHeld(kInputBtA + 1));
    key_held.push_back(GetKeyHeldFrames('T') > 0);
  }
  EXPECT_EQ(test_pressed, (std::vector<bool>{0, 0, 1, 0, 0}));
  // Button 5 goes down at 3 and has no up line, so it stays held to the last frame.
  EXPECT_EQ(bt_b_held, (std::vector<bool>{0, 0, 0, 1, 1}));
  EXPECT_EQ(key_held, (std::vector<bool>{0, 0, 1, 0, 0}));
  DestroyIODevices();
  EndBoardLink();
  VirtualKeysReset();
}

}  // namespace
