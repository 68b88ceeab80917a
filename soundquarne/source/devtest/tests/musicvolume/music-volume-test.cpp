// The music volume editor: its cursor and window over the musics and the
// EXIT row, the volume keys' limits and decibels, and, on the real
// dispatcher over the demo music database, a volume changed into the
// record and put back when the scene goes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "devtest-music-volume.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "harness/io-script.h"
#include "support/demo-music-db.h"

namespace {

TEST(MusicVolumeListTest, TheCursorStopsAtTheEndsBeforeItWrapsAndTheWindowFollows) {
  struct Case {
    const char *name;
    int32_t n, cursor, delta, expected;
  };
  const Case cases[] = {
      {"down on the first row jumps to EXIT", 100, 0, -1, 100},
      {"up on EXIT jumps to the first row", 100, 100, 1, 0},
      {"a large turn up stops at EXIT", 100, 10, 500, 100},
      {"a large turn down stops at the first row", 100, 5, -50, 0},
      {"a short list wraps the same way", 5, 0, -1, 5},
      {"one row on", 100, 40, 1, 41},
  };
  for (const Case &c : cases) {
    MusicVolumeWindow window;
    MoveMusicVolumeCursor(&window, c.cursor, c.n);  // from row 0 to the start
    window.cursor = c.cursor;
    MoveMusicVolumeCursor(&window, c.delta, c.n);
    EXPECT_EQ(window.cursor, c.expected) << c.name;
    EXPECT_LE(window.first, window.cursor) << c.name;
    EXPECT_GE(window.first, 0) << c.name;
    EXPECT_LE(window.last - window.first, kMusicVolumeWindowRows - 1) << c.name;
  }
  MusicVolumeWindow window;
  MoveMusicVolumeCursor(&window, -1, 100);
  EXPECT_EQ(window.first, 26);
  EXPECT_EQ(window.last, 100);
}

TEST(MusicVolumeListTest, VolumeKeysClampAndShowTheirDecibels) {
  const struct {
    int32_t volume, button, expected;
  } steps[] = {{3, 0, 0}, {0, 1, 0}, {126, 3, 127}, {127, 2, 127}, {64, 1, 63}, {64, -1, 64}};
  for (const auto &s : steps) EXPECT_EQ(StepMusicVolume(s.volume, s.button), s.expected) << s.volume << " " << s.button;
  EXPECT_NEAR(MusicVolumeDecibels(64, 32), -6.02, 0.005);
  EXPECT_EQ(MusicVolumeDecibels(90, 90), 0);
}

constexpr int32_t kVolumeCallerId = 1;
const int32_t kVolumeNoIds[] = {kProcessTableEnd};

class VolumeCaller : public CSequence {
 public:
  using CSequence::OnAttach;
  static int32_t called, returns;
  void OnMove(bool returned, intptr_t) override {
    if (returned) ++returns;
    if (called++ == 0) CallProcess(kMusicVolumeCheckId, 0, false, false);
  }
};
int32_t VolumeCaller::called, VolumeCaller::returns;

CProcess *MakeVolumeCaller() { return new VolumeCaller; }

class MusicVolumeSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(devtest_test::CreateGameDataWithDemoMusics());
  }
  void TearDown() override {
    dispatcher_.reset();
    device_test::EndScriptBoard();
    DestroyAllGameData();
  }
  void Start(const std::string &script) {
    VolumeCaller::called = VolumeCaller::returns = 0;
    device_test::StartScriptBoard(script, "devtest-volume");
    table_ = {{kVolumeCallerId, 4, MakeVolumeCaller, "CALLER", kVolumeNoIds, kVolumeNoIds},
              {kMusicVolumeCheckId, 4, CreateBrallumTestScene, "MUSIC_VOLUME_CHECK", kVolumeNoIds, kVolumeNoIds},
              {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr}};
    dispatcher_ = std::make_unique<CDispatcher>(table_.data());
    ASSERT_TRUE(dispatcher_->PostCreate(kVolumeCallerId, 0));
    dispatcher_->EndFrame();
  }
  void Frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      UpdateIODevices();
      dispatcher_->Move();
      dispatcher_->EndFrame();
    }
  }
  CBrallumTestScene *Scene() { return static_cast<CBrallumTestScene *>(dispatcher_->Find(kMusicVolumeCheckId)); }

  std::vector<CProcessTable> table_;
  std::unique_ptr<CDispatcher> dispatcher_;
};

TEST_F(MusicVolumeSceneTest, AChangedVolumeGoesIntoTheRecordAndBackWhenTheSceneGoes) {
  // Frame 3 is the scene's first move: BT-D (+5) twice, BT-A (-5) once on
  // the first music, then the FX pair.
  Start(musicselect_test::ScriptPress(4, 7) + musicselect_test::ScriptPress(6, 7) +
        musicselect_test::ScriptPress(8, 4) + musicselect_test::ScriptFxPair(12));
  Frames(4);
  ASSERT_NE(Scene(), nullptr);
  ASSERT_GT(Scene()->GetEditedRows().size(), 1u);
  const int32_t id = Scene()->GetEditedRows()[0].music_id;
  const int32_t initial = GetMusicInfo()->FindMusic(id)->GetVolume();
  std::vector<int32_t> volumes;
  for (int32_t i = 0; i < GetMusicInfo()->GetMusicCount(); ++i)
    volumes.push_back(GetMusicInfo()->GetMusicByIndex(i)->GetVolume());
  Frames(3);
  EXPECT_EQ((int32_t)GetMusicInfo()->FindMusic(id)->GetVolume(), std::min(initial + 10, kMusicVolumeMax));
  Frames(2);
  EXPECT_EQ((int32_t)GetMusicInfo()->FindMusic(id)->GetVolume(), std::min(initial + 10, kMusicVolumeMax) - 5);
  EXPECT_EQ((int32_t)Scene()->GetEditedRows()[0].volume, (int32_t)GetMusicInfo()->FindMusic(id)->GetVolume());
  Frames(8);
  EXPECT_EQ(VolumeCaller::returns, 1);
  EXPECT_EQ(dispatcher_->Find(kMusicVolumeCheckId), nullptr);
  for (int32_t i = 0; i < GetMusicInfo()->GetMusicCount(); ++i)
    EXPECT_EQ((int32_t)GetMusicInfo()->GetMusicByIndex(i)->GetVolume(), volumes[i]) << i;
}

}  // namespace
