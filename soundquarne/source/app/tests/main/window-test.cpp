// The application in a window on SDL's offscreen driver: frames are
// presented, pushed key and pad events reach the input within a frame,
// knob keys turn their knob and the window's close ends the loop.
#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "app-input.h"
#include "app-main.h"
#include "d3d9lite/host_device.h"
#include "support/platform-fixture.h"

namespace {

const char kWindowGameConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <sound><backend __type="str">null</backend></sound>
  <keymap>
    <button_0 __type="str">T</button_0>
    <button_4 __type="str">D</button_4>
    <knob_0_left __type="str">Q</knob_0_left>
    <knob_0_right __type="str">W</knob_0_right>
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
    ClearQuitRequest();
  }

  static void Push(const SDL_Event &event) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event *>(&event)), 1); }
  static SDL_Event Key(uint32_t type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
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

    struct Case {
      SDL_Event down, up;
      int32_t button;
    };
    SDL_Event pad_down{}, pad_up{};
    pad_down.type = SDL_CONTROLLERBUTTONDOWN;
    pad_up.type = SDL_CONTROLLERBUTTONUP;
    pad_down.cbutton.button = pad_up.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    const Case cases[] = {
        {Key(SDL_KEYDOWN, SDLK_t), Key(SDL_KEYUP, SDLK_t), kButtonTest},
        {Key(SDL_KEYDOWN, SDLK_d), Key(SDL_KEYUP, SDLK_d), kButtonBtA},
        {pad_down, pad_up, kButtonBtA},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.button);
      Push(c.down);
      app.RunFrame();
      EXPECT_TRUE(IsButtonPressed(c.button));
      EXPECT_TRUE(IsButtonHeld(c.button));
      Push(c.up);
      app.RunFrame();
      EXPECT_FALSE(IsButtonHeld(c.button));
    }

    int32_t knob = GetKnobPosition(0);
    Push(Key(SDL_KEYDOWN, SDLK_w));
    app.RunFrame();
    app.RunFrame();
    Push(Key(SDL_KEYUP, SDLK_w));
    app.RunFrame();
    EXPECT_GT(GetKnobPosition(0), knob);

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
