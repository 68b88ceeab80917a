// The SDL back end under the input functions, without a display: keys
// through libpwio's keyboard seam (the offscreen driver has no keyboard of
// its own to press), a virtual game controller through SDL itself.
#include <SDL.h>

#include <cstring>

#include "device-fixture.h"
#include "device-input.h"

namespace {

using namespace device_test;

uint8_t g_keys[SDL_NUM_SCANCODES];
const uint8_t *FakeKeyboard(int *count) {
  *count = SDL_NUM_SCANCODES;
  return g_keys;
}

class SdlInputs : public DeviceTest {
 protected:
  void SetUp() override {
    std::memset(g_keys, 0, sizeof g_keys);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    DeviceTest::TearDown();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

TEST_F(SdlInputs, KeysArePressedAndTurnKnobsInTheirFrame) {
  BringUpSdl(FakeKeyboard, nullptr);
  UpdateIODevices();
  g_keys[SDL_SCANCODE_RETURN] = 1;
  g_keys[SDL_SCANCODE_J] = 1;
  g_keys[SDL_SCANCODE_P] = 1;
  UpdateIODevices();
  EXPECT_TRUE(IsStartPressed());
  EXPECT_TRUE(IsButtonPressed(kInputBtA + 2));
  EXPECT_EQ(GetKnobMovement(kKnobVolR), 8);
  UpdateIODevices();
  EXPECT_FALSE(IsStartPressed());
  EXPECT_TRUE(IsStartHeld());
}

TEST_F(SdlInputs, BadMapEntryIsLoggedAndItsDefaultWorks) {
  BringUpSdl(FakeKeyboard, "START key Nowhere\n");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("Nowhere"), std::string::npos) << LogLines()[0];
  g_keys[SDL_SCANCODE_RETURN] = 1;
  UpdateIODevices();
  EXPECT_TRUE(IsStartPressed());
}

TEST_F(SdlInputs, VirtualPadReachesButtonsAndKnobs) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick *joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  BringUpSdl(FakeKeyboard, nullptr);
  UpdateIODevices();  // the layer finds the pad
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  UpdateIODevices();
  EXPECT_TRUE(IsButtonPressed(kInputBtA));
  EXPECT_TRUE(IsButtonPressed(kInputFxR));
  EXPECT_TRUE(IsEitherFxPressed());
  EXPECT_EQ(GetKnobMovement(kKnobVolL), -16);
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
