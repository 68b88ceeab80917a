// The application in a window on SDL's offscreen driver: frames are
// presented, pushed key events and a virtual game controller's button
// reach the cabinet's inputs within a frame, knob keys from the game
// configuration turn their knob and the window's close ends the loop; in
// a play, keys pushed as the chips arrive judge them, and the close leaves
// the play with nothing stored.
#include <SDL.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app-main.h"
#include "d3d9lite/host_device.h"
#include "device-input.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamedata-stage-result.h"
#include "play-note-data.h"
#include "play-timing.h"
#include "play-work.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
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
  // As the window manager sends it for the main window.
  static void PushWindowClose() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(GetMainWindow());
    Push(close);
  }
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

    PushWindowClose();
    app.MainLoop();
    EXPECT_TRUE(IsQuitRequested());
    app.Term();
    SetApp(nullptr);
  }
  EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
  ClearQuitRequest();
}

// The flows up to the music select as stubs, which then hands music 101's
// first chart over at once (--play) to the play.
const std::vector<StubSceneRow> kToThePlay = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0},
    {28, 0, 0, 0, -1}, {41, 0, 0}, {30, 0, 0}, {8, 0, 0}};

// The default key map's BT-A..D and FX-L, FX-R keys, by lane.
const SDL_Keycode kLaneKeys[6] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k, SDLK_c, SDLK_m};
const SDL_Scancode kLaneScancodes[6] = {SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_J,
                                        SDL_SCANCODE_K, SDL_SCANCODE_C, SDL_SCANCODE_M};
// The judgement table's columns of the lanes, and its rows of the chips'
// criticals and errors.
const int32_t kLaneColumns[6] = {3, 4, 5, 6, 7, 8};
enum { kChipCriticalRow = 0, kChipErrorRow = 8 };
constexpr int32_t kChipsPressed = 8;

const std::vector<NoteRecord> &LaneNotes(const cNoteData &notes, int lane) {
  return lane < 4 ? notes.bt[lane] : notes.fx[lane - 4];
}

int32_t TallyOfLanes(const cGameSceneWork &work, int row) {
  int32_t sum = 0;
  for (int32_t column : kLaneColumns) sum += work.tallies[row][column];
  return sum;
}

// The sound's clock moves a frame's worth each frame, so that the play's
// tick steps once a frame: a key pushed in the frame before the one the
// chip is judged in (its tick and the cabinet's judgement offset) is read
// in that frame. The window then closes mid-play, with nothing stored.
TEST_F(WindowRunTest, PushedKeysJudgeThePlaysChipsAndACloseMidPlayStoresNothing) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  app_test::PlaceDemoMusic();
  config.headless = false;
  config.recording_executor = false;
  config.render_scale = 0.25f;
  config.sound.nullClock = "manual";
  config.play_music = 101;
  UseStubScenes(kToThePlay);
  int32_t pressed = 0, criticals = 0, errors = 0;
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    cGameSceneWork *work = GetGameSceneWork();
    size_t next[6] = {};
    std::vector<int> down;  // the lanes whose keys went down last frame
    const int32_t offset = GetButtonJudgeOffset();
    int settled = -1;
    for (int frame = 0; frame < 20000; ++frame) {
      app.RunFrame();
      for (int lane : down) Push(Key(SDL_KEYUP, kLaneKeys[lane], kLaneScancodes[lane]));
      down.clear();
      if (settled == 0) break;
      if (settled > 0) --settled;
      const cNoteData *notes = work->noteData;
      if (!notes || !notes->IsLoaded() || work->playTick < 0) continue;
      for (int lane = 0; lane < 6; ++lane) {
        const std::vector<NoteRecord> &list = LaneNotes(*notes, lane);
        while (next[lane] < list.size() &&
               (list[next[lane]].length != 0 || list[next[lane]].tick + offset <= work->playTick))
          ++next[lane];
        if (next[lane] == list.size() || list[next[lane]].tick + offset != work->playTick + 1) continue;
        Push(Key(SDL_KEYDOWN, kLaneKeys[lane], kLaneScancodes[lane]));
        down.push_back(lane);
        ++pressed;
      }
      // Past the near window of the last presses, every chip come by then
      // has been judged.
      if (settled < 0 && pressed >= kChipsPressed) settled = 12;
    }
    criticals = TallyOfLanes(*work, kChipCriticalRow);
    errors = TallyOfLanes(*work, kChipErrorRow);
    PushWindowClose();
    app.MainLoop();
    EXPECT_EQ(GetStageResultGameData()->GetStageCount(), 0) << "a play closed mid-way stored a stage";
    EXPECT_EQ(GetMusicRecordGameData()->CountMusicsPlayedThisCredit(), 0);
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  EXPECT_GE(pressed, kChipsPressed) << Logged();
  EXPECT_EQ(criticals, pressed);
  EXPECT_EQ(errors, 0);
  app_test::ExpectLoggedInOrder(Logged(), {"MusicSelect: hand-over mid101-0", "I:CGameScene: Game Attach 101 0",
                                           "I:CGameScene: CGameScene::OnDetach",
                                           "I:App: shutdown: graphics objects alive: 0"});
  EXPECT_EQ(Logged().find("CGameScene: stage"), std::string::npos);
  EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
}

}  // namespace
