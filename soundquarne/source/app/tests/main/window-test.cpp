// The application in a window on SDL's offscreen driver: frames are
// presented, pushed key events and a virtual game controller's button
// reach the cabinet's inputs within a frame, knob keys from the game
// configuration turn their knob and the window's close ends the loop.
#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "app-main.h"
#include "d3d9lite/host_device.h"
#include "device-input.h"
#include "support/platform-fixture.h"

namespace {

const char kWindowGameConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <sound><backend __type="str">null</backend></sound>
  <keymap>
    <button_0 __type="str">T</button_0>
    <button_4 __type="str">D</button_4>
    <knob_0_left __type="str">A</knob_0_left>
    <knob_0_right __type="str">S</knob_0_right>
  </keymap>
  <mounttable>
    <vfs name="game" fstype="fs" dst="/data" src="data" opt="posix=1"/>
    <vfs name="game" fstype="fs" dst="/prop" src="prop" opt="posix=1"/>
    <vfs name="game" fstype="fs" dst="/mnt/g_drive" src="g_drive" opt="posix=1"/>
  </mounttable>
</config>
)";

class WindowRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
    std::ofstream("game.xml") << kWindowGameConfig;
    ASSERT_TRUE(ReadGameConfig("game.xml", &config_));
    // SDL drops pad presses while no window has the keyboard focus, and
    // the offscreen window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ClearQuitRequest();
  }

  static void Push(const SDL_Event &event) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event *>(&event)), 1); }
  // As a keyboard sends it: the key and where it sits.
  static SDL_Event Key(uint32_t type, SDL_Keycode key, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    return event;
  }

  GameConfig config_;
};

TEST_F(WindowRunTest, PresentsTakesKeysAndPadAndCloses) {
  {
    CApp app(&config_);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    ASSERT_NE(GetMainWindow(), nullptr);
    for (int i = 0; i < 120; ++i) app.RunFrame();
    EXPECT_EQ(app.GetFrameCount(), 120);

    // A virtual game controller; the I/O layer opens it in its next frame.
    int pad_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(pad_index, 0) << SDL_GetError();
    SDL_Joystick *pad = SDL_JoystickOpen(pad_index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    app.RunFrame();

    struct Case {
      const char *name;
      SDL_Keycode key;
      SDL_Scancode scancode;  // SDL_SCANCODE_UNKNOWN: the pad's A
      int32_t button;
    };
    const Case cases[] = {
        {"T, the configuration's TEST", SDLK_t, SDL_SCANCODE_T, kInputTest},
        {"D, the configuration's BT-A", SDLK_d, SDL_SCANCODE_D, kInputBtA},
        {"Return, the default START", SDLK_RETURN, SDL_SCANCODE_RETURN, kInputStart},
        {"the pad's A, BT-A", 0, SDL_SCANCODE_UNKNOWN, kInputBtA},
    };
    auto press = [&](const Case &c, bool down) {
      if (c.scancode == SDL_SCANCODE_UNKNOWN) {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, down);
      } else {
        Push(Key(down ? SDL_KEYDOWN : SDL_KEYUP, c.key, c.scancode));
      }
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      press(c, true);
      app.RunFrame();
      EXPECT_TRUE(IsButtonPressed(c.button));
      EXPECT_TRUE(IsButtonHeld(c.button));
      press(c, false);
      app.RunFrame();
      EXPECT_FALSE(IsButtonHeld(c.button));
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(pad_index);

    int32_t knob = GetKnobPosition(kKnobVolL);
    Push(Key(SDL_KEYDOWN, SDLK_s, SDL_SCANCODE_S));
    app.RunFrame();
    app.RunFrame();
    Push(Key(SDL_KEYUP, SDLK_s, SDL_SCANCODE_S));
    app.RunFrame();
    EXPECT_EQ(GetKnobPosition(kKnobVolL), (knob + 16) % kKnobRange) << "8 a frame over two frames";

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(GetMainWindow());
    Push(close);
    app.MainLoop();
    EXPECT_TRUE(IsQuitRequested());
    app.Term();
    SetApp(nullptr);
  }
  EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
  ClearQuitRequest();
}

}  // namespace
