// The play work's music: the tutorial's own record, the fallback to music 1
// for an id the database lacks, and no record when music 1 is missing too.
// The note data learns the music for its tempo rules.
#include <gtest/gtest.h>

#include <optional>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "kzm-test-core.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

class dataPlayWorkMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.emplace();
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    core_->shutdown();
    cGameSceneWork::SetCarriedHardGauge(saved_);
  }
  void AddMusic(int32_t id) {
    MusicInfoData record = {};
    record.music_id = id;
    GetMusicInfoGameData()->AddMusic(record);
  }

  std::optional<kzm_test::booted_core> core_;
  int32_t saved_ = cGameSceneWork::GetCarriedHardGauge();
};

TEST_F(dataPlayWorkMusic, TutorialFallbackAndMissing) {
  cGameSceneWork work;
  EXPECT_EQ(work.SetMusic(77), nullptr);  // neither 77 nor 1
  EXPECT_EQ(work.musicId, 1);
  const MusicInfoData *tutorial = work.SetMusic(kTutorialMusicId);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->music_id, kTutorialMusicId);
  EXPECT_EQ(work.musicId, kTutorialMusicId);
  AddMusic(1);
  AddMusic(1269);
  const MusicInfoData *fallback = work.SetMusic(77);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->music_id, 1);
  EXPECT_EQ(work.musicId, 1);
  ASSERT_TRUE(work.Init(nullptr));
  ASSERT_NE(work.noteData, nullptr);
  EXPECT_EQ(work.noteData->musicId, 1);
  work.SetMusic(1269);
  EXPECT_EQ(work.noteData->musicId, 1269);
  EXPECT_EQ(work.musicRecord->music_id, 1269);
  // Music 1269 counts long-note ticks eight to a beat.
  work.noteData->version = 11;
  EXPECT_DOUBLE_EQ(work.noteData->LongTickDivision(150), 8.0);
}

}  // namespace
