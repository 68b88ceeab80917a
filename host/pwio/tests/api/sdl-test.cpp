// The SDL back end without a display: the keyboard through the layer's
// keyboard seam (nothing can press SDL's own keys on the offscreen
// driver), a virtual game controller through SDL itself.
#include <SDL.h>

#include <cstring>

#include "pwio-fixture.h"

namespace {

using namespace pwio_test;

uint8_t g_keys[SDL_NUM_SCANCODES];
const uint8_t *fake_keyboard(int *count) {
  *count = SDL_NUM_SCANCODES;
  return g_keys;
}

class SdlBackEnd : public PwioTest {
 protected:
  void SetUp() override {
    std::memset(g_keys, 0, sizeof g_keys);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    PwioTest::TearDown();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void bring_up_sdl(const char *key_map = nullptr) {
    LayerSetup setup;
    setup.backend = PWIO_BACKEND_SDL;
    setup.keyboard = fake_keyboard;
    setup.key_map = key_map;
    bring_up(setup);
  }
};

TEST_F(SdlBackEnd, KeysReachTheStatusBufferThatFrame) {
  bring_up_sdl();
  g_keys[SDL_SCANCODE_D] = 1;
  g_keys[SDL_SCANCODE_F1] = 1;
  g_keys[SDL_SCANCODE_W] = 1;
  Frame f = frame();
  EXPECT_EQ(f.fresh, 1);
  EXPECT_TRUE(bit(f.status, 13, 0x04));
  EXPECT_TRUE(bit(f.status, 5, 0x20));
  EXPECT_EQ(word(f.status, 20) >> 6, 8);
  g_keys[SDL_SCANCODE_D] = 0;
  EXPECT_FALSE(bit(frame().status, 13, 0x04));
}

TEST_F(SdlBackEnd, BadMapEntryIsLoggedAndItsDefaultWorks) {
  bring_up_sdl("BT-A key Nowhere\nFX-L key Tab\n");
  EXPECT_EQ(log_lines(),
            std::vector<std::string>{"key map line 1: unknown key 'Nowhere' for BT-A, default kept"});
  g_keys[SDL_SCANCODE_D] = 1;
  g_keys[SDL_SCANCODE_TAB] = 1;
  Frame f = frame();
  EXPECT_TRUE(bit(f.status, 13, 0x04));
  EXPECT_TRUE(bit(f.status, 15, 0x10));
}

TEST_F(SdlBackEnd, VirtualPadButtonsAndStickReachTheBoard) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick *joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  bring_up_sdl();
  frame();  // the layer finds the pad
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_Y, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  Frame f = frame();
  EXPECT_TRUE(bit(f.status, 15, 0x20));  // BT-D
  EXPECT_TRUE(bit(f.status, 5, 0x10));   // SERVICE
  EXPECT_EQ(word(f.status, 22) >> 6, 16);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
  EXPECT_EQ(word(frame().status, 22) >> 6, 0);
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
