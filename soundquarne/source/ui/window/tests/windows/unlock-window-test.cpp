// The music unlock window over a music of the game data store.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "gamehelper-jacket.h"
#include "gamehelper-music-font.h"
#include "tl2d-movie-clip.h"
#include "ui-music-unlock-window.h"
#include "windows/window-fixture.h"
#include "words/sjis.h"

namespace ui_window_test {
namespace {

// The stored music and each notice carry this one id, which is how the window finds the title and
// levels the tests expect.
constexpr int32_t kMusic = 1200;

class UnlockWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    CreateAllGameData();
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = kMusic;
    music.version = 4;
    // With 2 here, difficulty index 3 is expected to show icon kind 4, so changing it shifts the
    // icon checked for slot 2.
    music.inf_ver = 2;
    // Levels 0-based: 5, 12, 18 and 18 shown; no fifth difficulty.
    const int32_t levels[5] = {4, 11, 17, 17, -1};
    std::copy(levels, levels + 5, music.level);
    snprintf(music.title_name, sizeof music.title_name, "%s", "TITLE");
    snprintf(music.title_escaped, sizeof music.title_escaped, "%s", "TITLE");
    GetMusicInfo()->AddMusic(music);
  }
  void TearDown() override {
    // The window is a fixture member, so its destructor runs only after TearDown. It is released
    // first, while the game data, packages and engine set up for it still stand.
    window.Release();
    // Both keep device textures of this test's engine.
    GetIndividualJacketLoader().ReleaseAll();
    ReleaseMusicFontSet();
    DestroyAllGameData();
    WindowTest::TearDown();
  }
  // The difficulties are 0-based indices into the five show flags and are not range checked, so
  // they must lie in 0 to 4. {0, 3} gives the flags 1, 0, 0, 1, 0.
  static MusicUnlockNotice Notice(std::initializer_list<int> difficulties, int32_t kind) {
    MusicUnlockNotice notice = {0, kMusic, {0, 0, 0, 0, 0}, kind};
    for (int d : difficulties) notice.show[d] = 1;
    return notice;
  }
  // Runs until idle (at most `limit` frames); the frames run.
  int RunToIdle(int limit) {
    int frames = 0;
    // The frames == 0 term runs one frame even if the window is idle on entry. Reaching the limit
    // also just returns, so callers check IsIdle themselves.
    while (frames < limit && (frames == 0 || !window.IsIdle())) {
      RunOne([&] {
        window.Update();
        window.Draw();
      });
      ++frames;
    }
    return frames;
  }
  TL2D::CMovieClip *Clip(const char *path) { return TL2D::CreateMovieClip(window.GetLayer(), path); }

  CMusicUnlockWindow window;
};

TEST_F(UnlockWindowTest, NoticeFillsTwoSlotsAndItsMessage) {
  PressStartAt(-1);
  ASSERT_TRUE(window.Create(30));
  window.GetQueue() = {Notice({0, 3}, kUnlockAvailable)};
  window.Start();
  RunOne([&] { window.Update(); });
  struct Slot {
    const char *icon, *tens, *ones;
  } slots[] = {{"diff_1_usr", "diff1_10_usr", "diff1_01_usr"}, {"diff_2_usr", "diff2_10_usr", "diff2_01_usr"}};
  // Slots count from 1 and are packed: difficulties 0 and 3 land in slots 1 and 2, leaving slot 3
  // empty. Stored level 4 is shown as 5, hence the digits 0 and 5.
  EXPECT_EQ(window.GetSlotTextures(1), (UnlockSlotTextures{"moni_01_nov", "level_no_00_i_eab", "level_no_05_i_eab"}));
  // The fourth difficulty of edition 2 shows display kind 4; level 18.
  EXPECT_EQ(window.GetSlotTextures(2),
            (UnlockSlotTextures{UnlockDifficultyIcon(4), "level_no_01_i_eab", "level_no_08_i_eab"}));
  EXPECT_EQ(window.GetSlotTextures(3), UnlockSlotTextures{});
  for (const Slot &slot : slots)
    for (const char *path : {slot.icon, slot.tens, slot.ones}) EXPECT_TRUE(Clip(path)->IsVisible()) << path;
  for (const char *path : {"diff_3_usr", "diff3_01_usr", "diff3_10_usr", "diff_4_usr", "diff4_01_usr", "diff4_10_usr"})
    EXPECT_FALSE(Clip(path)->IsVisible()) << path;
  EXPECT_EQ(window.GetText(1)->GetText(), ui_test::Sjis("[c:4b4b4b]新しい楽曲がインプットできるようになりました"));
  EXPECT_STREQ(window.GetText(0)->GetText(), "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22][c:4b4b4b]TITLE");
  EXPECT_EQ(WindowVoices(), (std::vector<WindowVoice>{{59, false, false}}));
}

TEST_F(UnlockWindowTest, MessagesByKind) {
  EXPECT_EQ(UnlockMessage(kUnlockPublished), ui_test::Sjis("[c:]新しい楽曲のインプット条件が公開されました"));
  EXPECT_EQ(UnlockMessage(kUnlockDone), ui_test::Sjis("新しい楽曲がインプットされました"));
  // Kind 1 has no message and gives an empty string, while icon kind 9 falls back to the icon that
  // difficulty 0 shows.
  EXPECT_STREQ(UnlockMessage(1), "");
  EXPECT_STREQ(UnlockDifficultyIcon(9), "moni_01_nov");
}

TEST_F(UnlockWindowTest, QueueOfThreeRunsThreeCyclesThenIdles) {
  PressStartAt(-1);
  ASSERT_TRUE(window.Create(30));
  EXPECT_TRUE(window.IsIdle());
  window.GetQueue() = {Notice({0}, kUnlockPublished), Notice({1}, kUnlockAvailable), Notice({2}, kUnlockDone)};
  window.Start();
  // Half way through the first cycle a Start changes nothing.
  for (int i = 0; i < 50; i++) RunOne([&] { window.Update(); });
  EXPECT_FALSE(window.IsIdle());
  window.Start();
  // Index 0 after the second Start shows that the running cycle was not moved on to the next
  // notice.
  EXPECT_EQ(window.GetIndex(), 0);
  // RunToIdle counts only its own frames, so the 50 already run are added before the total is held
  // between 480 and 540.
  int frames = 50 + RunToIdle(2000);
  EXPECT_TRUE(window.IsIdle());
  EXPECT_EQ(window.GetShownNotices(), (std::vector<int32_t>{0, 1, 2}));
  // Each cycle: 20 frames in, 120 waiting, 20 closing to the last frame,
  // give or take the step changes.
  EXPECT_GT(frames, 3 * 160);
  EXPECT_LT(frames, 3 * 180);
  std::vector<WindowVoice> voices;
  for (int n = 0; n < 3; n++) voices.insert(voices.end(), {{59, false, false}, {93, false, false}});
  EXPECT_EQ(WindowVoices(), voices);
  EXPECT_FALSE(window.GetLayer()->IsVisible());
}

// START held from the start: both animations at twice the speed, and its
// press ends the wait.
TEST_F(UnlockWindowTest, StartHeldDoublesTheSpeed) {
  ASSERT_TRUE(window.Create(30));
  window.GetQueue() = {Notice({0}, kUnlockAvailable)};
  struct Case {
    // The second script never lifts the button, unlike PressStartAt, which lets go one frame
    // later, so START stays down through the whole cycle.
    const char *script;
    float speed;
  } cases[] = {{"", 1.0f}, {"0 button 3 down\n", 2.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.speed);
    // Resetting first destroys the old cabinet before the next is built; assignment alone would
    // have both alive at once.
    cabinet_.reset();
    cabinet_ = std::make_unique<ui_test::ScriptedCabinet>();
    cabinet_->BringUp(c.script);
    window.Start();
    std::vector<float> opening;
    for (int i = 0; i < 5; i++) RunOne([&] {
        window.Update();
        opening.push_back(window.GetLayer()->GetPlaySpeed());
      });
    // Only the fifth sample is checked. Even at double speed five frames cover about 10 of the
    // opening's 20, so the window is still opening.
    EXPECT_FLOAT_EQ(opening.back(), c.speed);
    int frames = RunToIdle(400);
    EXPECT_TRUE(window.IsIdle()) << window.GetLayer()->GetRootClip()->GetCurrentFrame() << " " << frames;
  }
}

}  // namespace
}  // namespace ui_window_test
