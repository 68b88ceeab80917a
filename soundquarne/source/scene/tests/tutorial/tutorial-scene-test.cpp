// The tutorial play over the 2D engine's recording device with the
// content's tutorial packages and the board's script: the built-in music
// record, the movies the chart's events call, the auto-play switches, the
// skip with its fade, and the player's settings put back as they were.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-music-info.h"
#include "gamedata-tutorial-music.h"
#include "gamehelper-player.h"
#include "play-auto-play.h"
#include "play-work.h"
#include "scene-tutorial.h"
#include "support/entry-fixture.h"

namespace {

TEST(TutorialMusicRecordTest, TheBuiltInEntryIsReadOnce) {
  const MusicInfoData *record = GetTutorialMusicRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->music_id, 9001);
  EXPECT_EQ(record->bpm_max, 12000);
  EXPECT_EQ(record->bpm_min, 12000);
  EXPECT_EQ(record->GetLevelNumber(0), 1) << "novice difnum 1";
  EXPECT_EQ(record->GetLevelNumber(1), 0);
  EXPECT_EQ(record->limited[0], 3) << "novice limited 3";
  EXPECT_EQ(record->demo_pri, 0);
  EXPECT_EQ(record->volume, 70);
  EXPECT_EQ(record->bg_no, 75);
  EXPECT_STREQ(record->ascii, "tutorial");
  // A second call gives the record as it stands, reading nothing again.
  MusicInfoData *kept = const_cast<MusicInfoData *>(record);
  // The mark is written into the record itself. A second read of the entry would overwrite the
  // title, so finding it again shows that the first result is kept.
  std::strcpy(kept->title_name, "kept");
  EXPECT_EQ(GetTutorialMusicRecord(), record);
  EXPECT_STREQ(GetTutorialMusicRecord()->title_name, "kept");
}

// Runs the scene by hand: Attach scripts the board and attaches, Frames moves the scene, and
// events are sent straight to OnTutorialEvent instead of coming from a chart.
class TutorialSceneTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    CreateAllGameData();
    app_component_test::WriteCachedPackages(root, "tutorial", [](std::vector<layoutgen::Package> *out) {
      const layoutgen::Table table = entry_test::ContentTable();
      std::string error;
      ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/tutorial.xml", out, &error)) << error;
      for (layoutgen::Package &package : *out)
        package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
    });
  }
  void TearDown() override {
    // The scene is detached while the game data still exists, since detaching writes the player's
    // settings back.
    if (attached_) scene_.OnDetachScene();
    DestroyAllGameData();
    EntryTest::TearDown();
  }
  void Attach(const std::string &board = "") {
    ScriptButtons("0 knob 0 512\n" + board);
    ASSERT_TRUE(scene_.OnAttachScene(0));
    // Set only once the attach has succeeded, so TearDown never detaches a scene that was not
    // attached.
    attached_ = true;
  }
  void Frames(int count) {
    for (int n = 0; n < count; ++n) {
      // The scene moves before the engine's frame, so a button that goes down on board frame 1,
      // the second pass, is first seen by the third move.
      scene_.MoveMain(false);
      Frame();
    }
  }
  const char *SlotMovie(int32_t slot) const {
    TL2D::CLayer *layer = scene_.GetSlot(slot);
    return layer ? layer->GetName() : "";
  }

  CTutorialScene scene_;
  bool attached_ = false;
};

TEST_F(TutorialSceneTest, AttachShowsTheGuideAndPutsTheSettingsAside) {
  PlayerSettingData *settings = GetPlayerSettingRecord();
  // Both values differ from what the tutorial sets, and they must be in place before Attach, which
  // puts them aside.
  settings->hispeed = 123456789;
  settings->lanespeed = 456;
  Attach();
  EXPECT_EQ(settings->hispeed, 100000000);
  EXPECT_EQ(settings->lanespeed, 0);
  EXPECT_STREQ(SlotMovie(3), "guide_play");
  EXPECT_STREQ(SlotMovie(4), "guide_message");
  EXPECT_STREQ(SlotMovie(5), "skip_text");
  EXPECT_FALSE(scene_.GetSlot(3)->IsVisible());
  EXPECT_EQ(scene_.GetSlot(0), nullptr);
  scene_.OnDetachScene();
  // Detached here by hand, so TearDown must not do it again.
  attached_ = false;
  EXPECT_EQ(settings->hispeed, 123456789) << "exactly as before";
  EXPECT_EQ(settings->lanespeed, 456);
}

TEST_F(TutorialSceneTest, EventsPutMoviesUpAndSwitchTheAutoPlay) {
  Attach();
  scene_.OnTutorialEvent(1);
  EXPECT_STREQ(SlotMovie(0), "00_intro");
  scene_.OnTutorialEvent(3);
  EXPECT_STREQ(SlotMovie(0), "02_bt") << "the slot's movie is replaced at once";
  scene_.OnTutorialEvent(0);
  EXPECT_EQ(scene_.GetSlot(0), nullptr) << "event 0 has no movie";
  struct Case {
    // The order matters: 13 sets all four bits and 14 clears them. Since 12 follows a 13, its row
    // shows that it leaves the mask at 15, not that it would set it from 0.
    int32_t code, mask;
  } masks[] = {{13, 15}, {14, 0}, {13, 15}, {12, 15}, {14, 0}};
  for (const Case &c : masks) {
    scene_.OnTutorialEvent(c.code);
    EXPECT_EQ(GetAutoPlayMask(), c.mask) << c.code;
  }
  scene_.OnTutorialEvent(23);
  EXPECT_EQ(scene_.GetGuideStep(1), 23);
  scene_.OnTutorialEvent(15);
  EXPECT_EQ(scene_.GetGuideStep(0), 0);
  EXPECT_TRUE(scene_.GetSlot(3)->IsVisible()) << "the guide comes in";
  // Event 16 moves both guide steps at once: the first from 0 to 3, the second from the 23 set
  // above to 21.
  scene_.OnTutorialEvent(16);
  EXPECT_EQ(scene_.GetGuideStep(0), 3);
  EXPECT_EQ(scene_.GetGuideStep(1), 21);
}

// A movie event comes as many frames early as its movie takes to come in
// (the content's explanations 20); an event without a movie, or whose
// movie stands from its first frame, comes on time.
TEST_F(TutorialSceneTest, MovieEventsComeEarlyByTheirMoviesWayIn) {
  Attach();
  struct Case {
    int32_t event, frame;
  } cases[] = {{1, 20}, {6, 20}, {8, 20}, {0, 0}, {9, 0}, {11, 0}, {12, 0}, {25, 0}, {-1, 0}};
  for (const Case &c : cases) EXPECT_EQ(GetTutorialCueFrame(c.event), c.frame) << c.event;
  EXPECT_STREQ(SlotMovie(0), "") << "the probe leaves no movie behind";
}

TEST_F(TutorialSceneTest, BothFxAndStartSkipAndFadeTheMoviesOverTenFrames) {
  Attach("1 button 8 down\n1 button 9 down\n1 button 3 down\n");
  scene_.OnTutorialEvent(2);
  Frames(2);
  ASSERT_FALSE(scene_.IsSkipping()) << "the buttons are down from the board's second frame";
  Frames(1);
  ASSERT_TRUE(scene_.IsSkipping());
  scene_.OnTutorialEvent(4);
  // Before a skip this event raises the mask to 15, so a mask still at 0 shows that it was
  // ignored.
  scene_.OnTutorialEvent(13);
  EXPECT_STREQ(SlotMovie(0), "01_hantei") << "events after the skip change nothing";
  EXPECT_EQ(GetAutoPlayMask(), 0);
  int frames = 0;
  // The limit of 30 ends the loop if the movie never disappears, so the test fails rather than
  // hangs. The frame that began the skip ran before the loop, so nine passes here make the ten.
  while (scene_.GetSlot(0)->IsVisible() && frames < 30) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(scene_.GetSkipAlpha(), 0);
  EXPECT_EQ(frames + 1, 10) << "ten frames from the skip, the first among them";
  EXPECT_FALSE(scene_.GetSlot(5)->IsVisible());
}

}  // namespace
