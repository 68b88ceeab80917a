// What the achievement and rating tests share: the synthetic player of the
// data tool loaded through the request stand-in's answer handlers, musics
// made in place, and the stages of one credit.
#ifndef GAMEHELPER_TESTS_ACHIEVEMENT_FIXTURE_H
#define GAMEHELPER_TESTS_ACHIEVEMENT_FIXTURE_H

#include <filesystem>
#include <string>

#include "achievement-demo.h"
#include "gamehelper-achievements.h"
#include "gamehelper-player.h"
#include "music/music-query-fixture.h"

namespace gamedata_test {

// Prepares player, music and stage data for the tests on top of the music query fixture. A test
// either loads the synthetic player in one call, which fills the music list before the records and
// profile answers are handled, or adds single musics and stages itself, and then asks about
// conditions. The data sits in process-wide objects, so setup and teardown put the cabinet cache
// and the region source back around each test.
class AchievementTest : public MusicQueryTest {
 protected:
  void SetUp() override {
    MusicQueryTest::SetUp();
    ProcessCabinetQueryCache()->softRegion = 0;  // region J
  }
  void TearDown() override {
    // Undone before the base teardown, in reverse order of setup; a region source left in place
    // would still be called by later tests.
    SetLocationRegionSource(nullptr);
    *ProcessCabinetQueryCache() = CabinetQueryCache{};
    MusicQueryTest::TearDown();
  }
  // The synthetic player over count musics; its stages when asked.
  void LoadSyntheticPlayer(int count, bool with_stages) {
    // The folder has to exist before the music file is written into it.
    std::filesystem::create_directories(root_ + "/data/others");
    ASSERT_TRUE(PutFile("/data/others/music_db.xml", achievement_music_db_demo(count)));
    ASSERT_TRUE(GetMusicInfo()->LoadMusicDb());
    GetMusicRecordGameData()->Reset();
    AnswerText records(achievement_music_record_demo(count));
    ASSERT_NE(records.top, nullptr);
    OvmServ::OnLoadMusicAnswer(records.top);
    AnswerText player(achievement_player_load_demo());
    ASSERT_NE(player.top, nullptr);
    OvmServ::OnLoadAnswer(player.top);
    if (with_stages)
      for (const AchievementDemoStage &stage : achievement_stages_demo()) AddStage(stage);
  }
  static void AddStage(const AchievementDemoStage &demo) {
    StageResultData s;
    // Cleared first, so fields the demo stage does not carry hold the cleared values.
    ClearStageResult(&s);
    s.music_id = (uint32_t)demo.music_id;
    s.player.difficulty = demo.difficulty;
    s.player.clear_mark = demo.clear_mark;
    s.player.score_grade = demo.score_grade;
    s.partner_count = demo.partner_count;
    // All three partner slots are copied, whatever the partner count says.
    for (int i = 0; i < 3; ++i) {
      s.partners[i].player_index = demo.partners[i].player_index;
      s.partners[i].clear_mark = demo.partners[i].clear_mark;
      s.partners[i].settings.gauge_option = (uint8_t)demo.partners[i].gauge_option;
    }
    s.generated_music = demo.generated;
    s.source_count = (int32_t)demo.sources.size();
    for (size_t i = 0; i < demo.sources.size(); ++i) s.source_musics[i] = demo.sources[i];
    s.lowest_tempo = demo.lowest_tempo;
    s.highest_tempo = demo.highest_tempo;
    GetStageResultGameData()->AddStage(s);
  }
  // A playable music of one level with the tag (0: none), genre and tempos.
  static void AddMusic(int32_t id, int32_t tag, int32_t genre = 1, int32_t bpm_min = 12000,
                       int32_t bpm_max = 12000) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id;
    r.version = 4;
    r.inf_ver = 4;
    r.genre = genre;
    r.bpm_min = bpm_min;
    r.bpm_max = bpm_max;
    // Difficulties 0, 1 and 2 get levels 5, 6 and 7; 3 and 4 get -1.
    for (int d = 0; d < 3; ++d) {
      r.level[d] = 5 + d;
      r.limited[d] = 3;
    }
    for (int d = 3; d < 5; ++d) r.level[d] = -1;
    if (tag) {
      r.tag[0] = tag;
      r.tag_count = 1;
    }
    GetMusicInfo()->AddMusic(r);
  }
  static bool Met(const AchievementCondition &c) { return IsAchievementConditionMet(c); }
  static PlayerInfoData *Profile() { return GetPlayerInfoRecord(); }
};

}  // namespace gamedata_test

#endif
