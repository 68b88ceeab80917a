// Play mode, stage numbers and labels, the forgiven stage, and the stage
// results with their continuation rules and save request.
#include <string>
#include <vector>

#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "musicdata/music-fixture.h"

namespace gamedata_test {
namespace {

// Sets a play mode, fills the stage list with AddStage() and checks what follows: stage labels,
// whether a stage is saved, the save request and whether another stage may be played. The answers
// depend on the mode, the cabinet's operation mode and the stages stored so far, so these are set
// before a query, and a test that starts a second credit calls Reset() on the stages in between.
class PlayRulesTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    // Music 11 has levels but rule 0 on its charts, so it stands for a closed chart; music 10
    // lacks difficulties 3 and 4.
    Musics({{10, {3, 8, 12, -1, -1}, {3, 3, 3, 0, 0}}, {840, {9, 9, 9, -1, -1}, {3, 3, 3, 0, 0}},
            {11, {3, 4, 5, -1, -1}, {0, 0, 0, 0, 0}}});
  }
  static void Vorsen(bool on) {
    // Operation mode 2 gives one stage per credit whatever the play mode, even for modes that
    // otherwise have none.
    GetCabinetSettingGameData()->GetGameSettings()->operationMode = on ? 2 : 0;
  }
  static CStageResultGameData *Stages() { return GetStageResultGameData(); }
};

TEST_F(PlayRulesTest, StageCountForMode) {
  struct {
    int32_t mode, count;
  } cases[] = {{7, 0}, {-1, 0}, {4, 2}, {5, 2}, {0, 3}, {3, 3}, {6, 0}};
  for (auto c : cases) EXPECT_EQ(GetStageCountForMode(c.mode), c.count) << c.mode;
  Vorsen(true);
  for (auto c : cases) EXPECT_EQ(GetStageCountForMode(c.mode), 1) << c.mode;
}

TEST_F(PlayRulesTest, PlayModeStylesAndCounters) {
  // Counts one save first, so that the 0 below shows SetPlayMode() clearing the counter, even when
  // the mode asked for is not granted.
  CountStageSave();
  SetPlayMode(1);  // no local-matching link
  EXPECT_EQ(GetPlayMode(), 0);
  EXPECT_EQ(GetStageSaveCount(), 0);
  SetPlayMode(9);
  EXPECT_EQ(GetPlayMode(), 0);
  SetPlayMode(5);
  EXPECT_EQ(GetPlayMode(), 5);
  EXPECT_TRUE(IsSpecialPlayStyle(2));
  EXPECT_FALSE(IsSpecialPlayStyle(0));
  // The flag makes style 0 special too, where style 2 is special without it.
  SetSpecialGeneratorFlag(1);
  EXPECT_TRUE(IsSpecialPlayStyle(0));
  SetPlayId(4242);
  EXPECT_EQ(GetPlayId(), 4242);
  // The option is cut to a signed byte: 0x1ff keeps 0xff, which is -1.
  for (int32_t option : {-1, 0x1ff}) {
    SetPlayStartOption(option);
    EXPECT_EQ(GetPlayStartOption(), -1) << option;  // the request's signed byte
  }
  // Puts the option back to 0, since the fixture's TearDown() does not reset it.
  SetPlayStartOption(0);
  CountGameEnd();
  CountGameEnd();
  EXPECT_EQ(GetGameCount(), 2);
  ClearGameCount();
  EXPECT_EQ(GetGameCount(), 0);
  // The counter may not start at 0, so the check compares it with its value before the call.
  int32_t failed = GetFailedStageCount();
  AddFailedStage();
  EXPECT_EQ(GetFailedStageCount(), failed + 1);
}

TEST_F(PlayRulesTest, StageIndexAndLabels) {
  EXPECT_EQ(GetStageIndex(true), 0);
  EXPECT_EQ(GetStageIndex(false), 0);
  // Mode 0 has three stages: first, second, final.
  for (int32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(GetStageState(slot), slot);
  SetPlayMode(4);
  EXPECT_EQ(GetStageState(0), 0);
  // Mode 4 has two stages, so slot 1 is already the final one (2) and the label for a second stage
  // is skipped.
  EXPECT_EQ(GetStageState(1), 2);
  // A stage that ended the game labels its slot; the next slot is game over
  // once no further stage may be played.
  SetPlayMode(0);
  StageResultData over = Stage(10, 2, 1);
  // State 1 in the result marks a stage that ended the game; its slot then reads 3 instead of its
  // position.
  over.stage_state = 1;
  Stages()->AddStage(over);
  EXPECT_EQ(GetStageState(0), 3);
  EXPECT_EQ(GetStageState(1), 3);
  EXPECT_EQ(GetCurrentStageState(true), 3);
  // With the stage above this makes five, but the list holds four: the count stops at 4 and the
  // index at 3.
  for (int i = 0; i < 4; ++i) Stages()->AddStage(Stage(10, 0, 2));
  EXPECT_EQ(Stages()->GetStageCount(), 4);
  EXPECT_EQ(GetStageIndex(false), 3);
  EXPECT_EQ(GetStageIndex(true), 3);
}

TEST_F(PlayRulesTest, CheckStageSave) {
  // The number of earlier saves matters for style 1: with 0 or 1 a chart of difficulty 2 is saved,
  // while with 2 difficulty 0 passes and difficulty 1 does not. Modes 4 and 5 pass with 5 saves
  // and music 840 with 9. The final stage is refused even in mode 4.
  struct Case {
    const char *name;
    int32_t mode, style, gauge;
    bool final_stage;
    int32_t saves, music, difficulty;
    bool saved;
  } cases[] = {
      {"9001 in mode 4", 4, 0, 0, false, 0, 9001, 0, false},
      {"9001 in mode 0", 0, 1, 0, false, 0, 9001, 0, false},
      {"final", 4, 0, 0, true, 0, 10, 0, false},
      {"mode 4", 4, 0, 2, false, 5, 10, 2, true},
      {"mode 5", 5, 3, 2, false, 5, 10, 1, true},
      {"closed chart", 4, 0, 0, false, 0, 11, 0, false},
      {"missing difficulty", 4, 0, 0, false, 0, 10, 3, false},
      {"mode 2", 2, 0, 0, false, 0, 10, 0, false},
      {"negative mode", -1, 0, 0, false, 0, 10, 0, false},
      {"style 1 first save", 0, 1, 2, false, 0, 10, 2, true},
      {"style 1 second save", 0, 1, 2, false, 1, 10, 2, true},
      {"style 1 then an easy chart", 0, 1, 0, false, 2, 10, 0, true},
      {"style 1 then a hard chart", 0, 1, 0, false, 2, 10, 1, false},
      {"style 0 easy, effective", 1, 0, 0, false, 0, 10, 0, true},
      {"style 0 easy, permissive", 0, 0, 1, false, 0, 10, 0, false},
      {"fixed music 840", 0, 0, 2, false, 9, 840, 1, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(CheckStageSave(c.mode, c.style, c.gauge, c.final_stage, 0, c.saves, c.music,
                             c.difficulty),
              c.saved)
        << c.name;
  // With the flag, style 0 is treated as special, and the stage is saved after nine earlier saves.
  SetSpecialGeneratorFlag(1);
  EXPECT_TRUE(CheckStageSave(0, 0, 2, false, 0, 9, 10, 2));
  // The current stage: mode 0 has two stages before the final one.
  EXPECT_TRUE(IsCurrentStageSaved(2, 10, 2));
}

TEST_F(PlayRulesTest, NoStageStored) {
  // The getters return a slot even when nothing is stored: the last stage is slot 0, and an index
  // past the end gives slot 3.
  EXPECT_EQ(Stages()->GetLastStage(), Stages()->GetStage(0));
  EXPECT_EQ(Stages()->GetStage(9), Stages()->GetStage(3));
  EXPECT_EQ(Stages()->GetStage(0)->player.settings.kind, 5);
  // Slot 0 can be read but holds no played stage, so the questions about a first or last stage
  // answer false.
  EXPECT_FALSE(Stages()->IsLastStageBlastive());
  EXPECT_FALSE(Stages()->IsLastStageNotEffective());
  EXPECT_FALSE(Stages()->IsFirstStagePermissive());
  EXPECT_FALSE(Stages()->IsLastStagePermissive());
  EXPECT_FALSE(Stages()->IsPermissiveClearEarly());
  EXPECT_FALSE(Stages()->AnyGeneratedMusic());
  EXPECT_TRUE(Stages()->CanPlayNextStage());
  EXPECT_EQ(Stages()->CountBlastiveStages(), 0);
}

TEST_F(PlayRulesTest, SaveRequestOfTwoStages) {
  StageResultData first = Stage(10, 1, 2, 5);  // BLASTIVE level 3
  first.player.score = 9123456;
  first.player.score_grade = 8;
  StageResultData second = Stage(840, 0, 3, 0);
  // AddStage() limits the partners to 3, the number a stage result can hold.
  second.partner_count = 7;
  Stages()->AddStage(first);
  Stages()->AddStage(second);
  EXPECT_EQ(Stages()->GetStage(1)->partner_count, 3);
  EXPECT_FALSE(Stages()->IsLastStageNotEffective());
  EXPECT_FALSE(Stages()->IsLastStageBlastive());
  // Request documents take repeated names (the append flag).
  std::vector<uint64_t> memory(8192);
  // The document uses 8192 words of 8 bytes, 64 KiB, and is destroyed before the vector is
  // released.
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), (uint32_t)(memory.size() * 8));
  property_node request = property_node_create(doc, nullptr, PROP_TYPE_VOID, "save");
  ASSERT_TRUE(Stages()->WriteSaveMusic(doc, request));
  std::vector<int> tracks;
  for (property_node info = FindPropertyNode(request, "music/info"); info; info = NextSameNameNode(info)) {
    // 9 is none of the expected values, so a node that is missing cannot pass for a valid 0.
    uint8_t track = 9, type = 9, clear = 9, grade = 9;
    uint32_t id = 0, score = 0;
    EXPECT_GT(ReadPropertyU8(nullptr, info, "track_no", &track), 0);
    ReadPropertyU32(nullptr, info, "id", &id);
    ReadPropertyU8(nullptr, info, "type", &type);
    ReadPropertyU8(nullptr, info, "clear_type", &clear);
    ReadPropertyU8(nullptr, info, "score_grade", &grade);
    ReadPropertyU32(nullptr, info, "score", &score);
    tracks.push_back(track);
    if (track == 0) {
      EXPECT_EQ(id, 10u);
      EXPECT_EQ(type, 1);
      EXPECT_EQ(clear, 2);
      EXPECT_EQ(grade, 8);
      EXPECT_EQ(score, 9123456u);
    }
  }
  // The tracks count from 0 in playing order, and no empty slot is written.
  EXPECT_EQ(tracks, (std::vector<int>{0, 1}));
  uint32_t blaster = 0;
  EXPECT_GT(ReadPropertyU32(nullptr, request, "blaster_count", &blaster), 0);
  // Just the first stage used the BLASTIVE gauge.
  EXPECT_EQ(blaster, 1u);
  property_destroy(doc);
}

TEST_F(PlayRulesTest, PermissiveFirstStageAllowsThreeStages) {
  Vorsen(true);  // one stage per credit
  // On the effective gauge the single stage is used up; the same result on gauge 1, after the
  // reset, leaves two more to play.
  Stages()->AddStage(Stage(10, 2, 2, 0));
  EXPECT_FALSE(Stages()->CanPlayNextStage());
  Stages()->Reset();
  Stages()->AddStage(Stage(10, 2, 2, 1));
  EXPECT_TRUE(Stages()->IsFirstStagePermissive());
  EXPECT_TRUE(Stages()->IsPermissiveClearEarly());
  EXPECT_TRUE(Stages()->CanPlayNextStage());
  Stages()->AddStage(Stage(10, 2, 2, 0));
  EXPECT_TRUE(Stages()->CanPlayNextStage());
  Stages()->AddStage(Stage(10, 2, 2, 0));
  EXPECT_FALSE(Stages()->CanPlayNextStage());
  // A failed permissive stage ends the credit unless a rule forgives it.
  Vorsen(false);
  Stages()->Reset();
  // Clear mark 1 is a failed stage. The normal operation mode is back, so the refusal comes from
  // the failure and not from the stage count.
  Stages()->AddStage(Stage(10, 2, 1, 1));
  EXPECT_FALSE(Stages()->CanPlayNextStage());
}

TEST_F(PlayRulesTest, RescueByRateAndByPartners) {
  // The rate and the gauge in percent are added: 10 + 60 reaches 70, while 10 + 59.9 does not. A
  // rate of 0 is refused even at 95 percent, and the excessive gauge is refused although 50 + 90
  // is well above. A partner's clear rescues without either.
  struct Case {
    const char *name;
    int32_t clear_mark;
    uint8_t gauge, rate;
    float gauge_rate;
    int32_t partner_clear;
    bool rescued;
  } cases[] = {
      {"rate 0 never rescues", 1, 0, 0, 0.95f, 0, false},
      {"rate and gauge reach 70", 1, 0, 10, 0.6f, 0, true},
      {"just below 70", 1, 0, 10, 0.599f, 0, false},
      {"excessive gauge", 1, 2, 50, 0.9f, 0, false},
      {"a partner cleared", 1, 0, 0, 0.0f, 2, true},
      {"already cleared", 2, 0, 90, 0.9f, 0, false},
  };
  for (const Case &c : cases) {
    StageResultData s = Stage(10, 2, c.clear_mark, c.gauge);
    s.player.rate = c.rate;
    s.player.gauge_rate = c.gauge_rate;
    s.partner_count = 1;
    s.partners[0].clear_mark = c.partner_clear;
    EXPECT_EQ(CanRescueStage(s), c.rescued) << c.name;
  }
  StageResultData s = Stage(10, 2, 1);
  s.partner_count = 2;
  // The first entered on the effective gauge, the second absent on the
  // permissive one.
  for (int32_t j : {0, 1}) {
    StagePartnerResult &p = s.partners[j];
    p.player_index = j;
    p.entered = j == 0;
    // The index doubles as the gauge option: 0 is effective, 1 permissive.
    p.settings.gauge_option = (uint8_t)j;
    p.difficulty = 2;
    p.clear_mark = 1;
    // The two rates add up to exactly 70. Both partners have them, so the gauge alone decides
    // between them.
    p.rates[0] = 40;
    p.rates[1] = 30;
  }
  EXPECT_TRUE(CanRescuePartner(s, 0));
  EXPECT_FALSE(CanRescuePartner(s, 1));  // permissive
  // Index 2 is past the two partners of this stage.
  EXPECT_FALSE(CanRescuePartner(s, 2));
  EXPECT_EQ(CountEnteredPartners(s), 1);
  EXPECT_EQ(CountAbsentPartners(s), 1);
  // A hard chart, failed, without rescue: an entered partner who goes on
  // keeps the credit going.
  SetPlayMode(2);
  Stages()->AddStage(s);
  EXPECT_TRUE(Stages()->CanPlayNextStage());
}

TEST_F(PlayRulesTest, ExtraStage) {
  SetPlayMode(4);
  // Mode 4 has two stages, so both are used and what remains is the question of an extra one.
  Stages()->AddStage(Stage(10, 2, 2));
  Stages()->AddStage(Stage(10, 2, 2));
  EXPECT_FALSE(Stages()->CanPlayNextStage());
  EXPECT_FALSE(Stages()->IsExtraStageOffered());  // style 0, energy not full
  // 10000 is full energy, and it brings the offer without a special style.
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->blaster_energy = 10000;
  EXPECT_TRUE(Stages()->IsExtraStageOffered());
  // Operation mode 1 withdraws the offer although the energy is still full.
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 1;
  EXPECT_FALSE(Stages()->IsExtraStageOffered());
}

}  // namespace
}  // namespace gamedata_test
