// What the chart and stage tests share: the object table over the booted
// core with the helpers' rules installed, a music database filled from
// records given here, and stage records.
#ifndef GAMEHELPER_TESTS_MUSIC_FIXTURE_H
#define GAMEHELPER_TESTS_MUSIC_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>

#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "store/store-fixture.h"

namespace gamedata_test {

// Levels 0-based (-1: no difficulty); stored unlock rules as converted.
struct TestMusic {
  int32_t id;
  int32_t levels[5];
  int32_t limited[5];
};

class MusicTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    InstallGameHelperRules();
    CreateAllGameData();
    SetPlayMode(0);
    SetPlayStyle(0);
    SetFreeFirstPlayCredit(false);
  }
  void TearDown() override {
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    SetPlayMode(7);
    SetPlayStyle(5);
    SetSpecialGeneratorFlag(0);
    StoreTest::TearDown();
  }
  // Adds the musics and resets the records over them.
  void Musics(std::initializer_list<TestMusic> musics) {
    for (const TestMusic &m : musics) {
      MusicInfoData r;
      InitMusicInfoData(&r);
      r.music_id = m.id;
      r.version = 4;
      r.inf_ver = 4;
      for (int d = 0; d < 5; ++d) {
        r.level[d] = m.levels[d];
        r.limited[d] = m.limited[d];
      }
      GetMusicInfo()->AddMusic(r);
    }
    GetMusicRecordGameData()->Reset();
  }
  static void Enter(bool entered) { GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = entered; }
  static StageResultData Stage(uint32_t music, int32_t difficulty, int32_t clear_mark,
                               uint8_t gauge = 0) {
    StageResultData s;
    ClearStageResult(&s);
    s.music_id = music;
    s.player.difficulty = difficulty;
    s.player.clear_mark = clear_mark;
    s.player.settings.gauge_option = gauge;
    return s;
  }
  static MusicRecordData *Record(int32_t id, int32_t d) {
    return GetMusicRecordGameData()->GetRecord(id, d);
  }
};

}  // namespace gamedata_test

#endif
