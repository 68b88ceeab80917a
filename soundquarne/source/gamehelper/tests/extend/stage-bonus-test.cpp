// The stage bonus list and the rules that fill it: list bounds, captions
// by region, and the cases of each bonus kind over a stage record.
#include <gtest/gtest.h>

#include <cstring>

#include "extend/extend-fixture.h"

namespace gamedata_test {
namespace {

// Computes the bonus list for made-up stage records and compares kinds, amounts, captions and
// order. Each computation starts from a stage record, the previous mark and the previous grade,
// and leaves its result in one shared list that the helpers read back. Partners are added to the
// record before the computation, as are player and cabinet settings. Unless a test sends its own
// answer, the points are the defaults of the bonus parameters. Most records are built so that only
// the bonus under test appears beside the stage bonus.
class StageBonusTest : public ExtendTest {
 protected:
  void SetUp() override {
    ExtendTest::SetUp();
    // Levels as shown: 15 and 20 at difficulties 0 and 1.
    Musics({{101, {14, 19, 3, -1, -1}, {3, 3, 3, -1, -1}}});
  }
  // One play of music 101. The default mark of 2 equals the previous mark most tests pass, so the
  // mark itself earns nothing there.
  static StageResultData Played(int32_t difficulty, int32_t grade, float gauge, int32_t mark = 2) {
    StageResultData s = Stage(101, difficulty, mark);
    s.player.score_grade = grade;
    s.player.gauge_rate = gauge;
    return s;
  }
  // The amount of the first line of the kind, -1 without one.
  static int32_t Amount(int32_t kind) {
    // The list is ordered and may hold a kind twice, as staff matching does, so a test that needs
    // the second line has to walk the list itself.
    const BonusList *list = GetBonusList();
    for (int32_t i = 0; i < list->count; ++i)
      if (list->entries[i].kind == kind) return list->entries[i].amount;
    return -1;
  }
  // Adds a partner that earns nothing by itself: without a difficulty it brings no points of its
  // own. The count becomes i + 1, so partners must be added in ascending order, and tests change
  // single fields after the call.
  static void Partner(StageResultData *s, int32_t i, uint32_t status) {
    s->partners[i].player_index = i;
    s->partners[i].settings.status_word = status;
    s->partners[i].difficulty = -1;
    s->partners[i].clear_mark = 2;
    s->partner_count = i + 1;
  }
};

TEST_F(StageBonusTest, ListBounds) {
  ClearBonusList();
  // The 57th line is refused and adds nothing to the total: 56 times 10 is 560.
  for (int i = 0; i < 57; ++i) AddBonus(0, 10, nullptr);
  EXPECT_EQ(GetBonusList()->count, 56);
  EXPECT_EQ(GetBonusList()->total, 560);
  ClearBonusList();
  // An emptied entry has kind 29, which is outside the kinds that can be added, so it cannot be
  // taken for a real line.
  EXPECT_EQ(GetBonusList()->entries[0].kind, 29);
  EXPECT_EQ(GetBonusList()->entries[0].state, 3);
  // A kind of 28 or -1 and an amount of 0 are refused without taking up an entry.
  AddBonus(28, 10, nullptr);
  AddBonus(-1, 10, nullptr);
  AddBonus(1, 0, nullptr);
  EXPECT_EQ(GetBonusList()->count, 0);
  AddBonus(1, 12000, std::string(200, 'c').c_str());
  AddBonus(0, 5, nullptr);
  const BonusList *list = GetBonusList();
  ASSERT_EQ(list->count, 2);
  // The total uses the capped amount: 9999 + 5 is 10004, not 12005.
  EXPECT_EQ(list->entries[0].amount, 9999);
  EXPECT_EQ(list->entries[0].state, 1);
  EXPECT_EQ(std::strlen(list->entries[0].caption), 127u);
  EXPECT_STREQ(list->entries[1].caption, "STAGE BONUS");
  EXPECT_EQ(list->total, 10004);
}

TEST_F(StageBonusTest, CaptionsByRegion) {
  // Kinds outside the table get this general caption in both regions.
  EXPECT_STREQ(GetBonusCaption(28), "BONUS");
  EXPECT_STREQ(GetBonusCaption(-1), "BONUS");
  EXPECT_STREQ(GetBonusCaption(13), "STAFF MATCHING");
  EXPECT_STREQ(GetBonusCaption(26), "[c:1bb367]TESSUM BONUS[/c]");
  // The expected Shift-JIS string is written in two pieces because an "e" straight after \x83
  // would be read as one more hex digit.
  Region("J");
  EXPECT_STREQ(GetBonusCaption(13), "SHINE TO MATCHING");
  // "STAGE BONUS" in Shift-JIS.
  EXPECT_STREQ(GetBonusCaption(0),
               "\x83X\x83"
               "e\x81[\x83W\x83{\x81[\x83i\x83X");
  EXPECT_EQ(GetBonusCaption(24)[std::strlen(GetBonusCaption(24)) - 1], ' ');
  EXPECT_STREQ(GetBonusCaption(28), "BONUS");
}

TEST_F(StageBonusTest, GeneratedMusicAndTournamentMode) {
  StageResultData s = Played(0, 10, 1.0f);
  s.generated_music = 1;
  SetPlayMode(5);
  // Generated music gives this one line in play mode 5 and nothing in mode 0, however good the
  // play was.
  const BonusList *list = ComputeStageBonuses(s, 0, 0);
  ASSERT_EQ(list->count, 1);
  EXPECT_EQ(list->entries[0].kind, 27);
  EXPECT_EQ(list->entries[0].amount, 400);
  EXPECT_STREQ(list->entries[0].caption, "PARADISE START BONUS");
  SetPlayMode(0);
  EXPECT_EQ(ComputeStageBonuses(s, 0, 0)->count, 0);
  // The tournament operation mode lists nothing for any music.
  s.generated_music = 0;
  EXPECT_GT(ComputeStageBonuses(s, 0, 0)->count, 0);
  // The settings object is shared, which is why the mode is set back to 0 at the end.
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 2;
  EXPECT_EQ(ComputeStageBonuses(s, 0, 0)->count, 0);
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 0;
}

TEST_F(StageBonusTest, StageBonusCurve) {
  // The amounts are 50 plus the points: 50 + 30 is 80, and 50 + 33.71 gives 84. At the cap, 1.2
  // times 30 is 36, which gives 86. Music without a record counts as level 1 and still gets its
  // 51.
  struct Row {
    uint32_t music;
    int32_t difficulty, grade;
    float gauge;
    int32_t amount;
  } rows[] = {
      {101, 0, 10, 1.0f, 80},  // level 15: 30 points
      {101, 1, 10, 1.0f, 84},  // level 20: 33.71
      {101, 1, 11, 1.0f, 86},  // the 1.2 cap
      {555, 0, 1, 0.0f, 51},   // no music record: level 1
      {101, 0, 8, 0.9f, 70},
  };
  for (const Row &row : rows) {
    StageResultData s = Played(row.difficulty, row.grade, row.gauge);
    s.music_id = row.music;
    // A previous mark of 2 and a previous grade of 11 leave nothing to improve on, so no mark or
    // grade bonus joins the list.
    ComputeStageBonuses(s, 2, 11);
    EXPECT_EQ(Amount(0), row.amount) << row.music << " " << row.grade;
    EXPECT_EQ(GetBonusList()->entries[0].kind, 0);
  }
  EXPECT_FLOAT_EQ(StageScore(25, 20, 2.0f), 36.0f);
  EXPECT_FLOAT_EQ(BlasterRate(0.5f, 1.0f, 0), 0.6f);
  EXPECT_FLOAT_EQ(BlasterRate(1.0f, 1.0f, 10000000), 1.0f);
  EXPECT_FLOAT_EQ(BlasterRate(1.0f, 0.0f, 0), 0.745f);
}

TEST_F(StageBonusTest, MarkGradeAndGaugeBonuses) {
  // Each row names the kind it looks for, and -1 means that the line must be missing. Rows about
  // the mark keep the grade from improving, and the grade row keeps the mark at 2. The dramatic
  // gauge pays more the lower the chosen rate is, 35 at 3 % against 6 at 20 %, and nothing with
  // mark 1.
  struct Row {
    const char *name;
    int32_t previous_mark, mark, previous_grade, grade;
    uint8_t gauge_option;
    float chosen;
    int32_t kind, amount;
  } rows[] = {
      {"shining complete 0 to 5", 0, 5, 11, 10, 0, 0.0f, 25, 60},
      {"no better mark", 3, 3, 11, 10, 0, 0.0f, 25, -1},
      {"permissive below ultimate chain", 0, 3, 11, 10, 1, 0.0f, 25, -1},
      {"shining grade 3 to 10", 2, 2, 3, 10, 0, 0.0f, 3, 50},
      {"ultimate chain at level 15", 2, 4, 11, 10, 0, 0.0f, 5, 25},
      {"perfect at level 15", 2, 5, 11, 10, 0, 0.0f, 6, 38},
      {"dramatic gauge at 3 %", 2, 2, 11, 10, 2, 0.03f, 15, 35},
      {"dramatic gauge at 20 %", 2, 2, 11, 10, 2, 0.2f, 15, 6},
      {"dramatic gauge failed", 1, 1, 11, 10, 2, 0.03f, 15, -1},
  };
  for (const Row &row : rows) {
    StageResultData s = Played(0, row.grade, 1.0f, row.mark);
    s.player.settings.gauge_option = row.gauge_option;
    s.player.chosen_gauge_rate = row.chosen;
    ComputeStageBonuses(s, row.previous_mark, row.previous_grade);
    EXPECT_EQ(Amount(row.kind), row.amount) << row.name;
  }
}

TEST_F(StageBonusTest, MatchingBonuses) {
  StageResultData s = Played(0, 10, 1.0f);
  Partner(&s, 0, 1u << 5);
  Partner(&s, 1, 1u << 6);
  ComputeStageBonuses(s, 2, 11);
  const BonusList *list = GetBonusList();
  int32_t staff[2], n = 0;
  for (int32_t i = 0; i < list->count; ++i)
    if (list->entries[i].kind == 13) {
      EXPECT_STREQ(list->entries[i].caption, "STAFF MATCHING x 2");
      // The counter runs on past the array, so a third line would be noticed without being
      // written.
      if (n < 2) staff[n] = list->entries[i].amount;
      ++n;
    }
  // Must stop the test here, because with fewer lines the array would be read unset.
  ASSERT_EQ(n, 2);
  // The default of 57 points, doubled for two partners.
  EXPECT_EQ(staff[0], 114);
  EXPECT_EQ(staff[1], 60);

  // A partner with no valid player index counts for nothing.
  StageResultData t = Played(0, 10, 1.0f);
  Partner(&t, 0, 1u << 2 | 1u << 9);
  Partner(&t, 1, 1u << 8 | 1u << 10);
  Partner(&t, 2, 1u << 3);
  // Replaces the valid index set by the helper, so the bit 3 of this partner must not produce a
  // line.
  t.partners[2].player_index = 4;
  t.partners[0].local = 1;
  t.partners[1].clear_mark = 1;  // saved by the player
  ComputeStageBonuses(t, 2, 11);
  // These are the default points: 20 for each of two creators, then 50 for the champion and 20 for
  // the finalist.
  EXPECT_EQ(Amount(11), 40);  // creator matching x 2
  EXPECT_EQ(Amount(23), 50);
  EXPECT_EQ(Amount(24), 20);
  EXPECT_EQ(Amount(14), 10);
  EXPECT_EQ(Amount(7), 15);
  EXPECT_EQ(Amount(4), -1);  // partners without a difficulty add nothing
  // The partner records are still filled in; the count alone decides that they are ignored.
  t.partner_count = 0;
  ComputeStageBonuses(t, 2, 11);
  EXPECT_EQ(GetBonusList()->count, 1);  // the stage bonus alone
}

TEST_F(StageBonusTest, EMoneyBlasterAndOnlineBonuses) {
  // Set on the player record, not on the stage, and read when the bonuses are computed. It adds a
  // tenth of the stage bonus: 8 of 80.
  GetPlayerInfoRecord()->paid_by_emoney = 1;
  StageResultData s = Played(0, 10, 1.0f);  // stage bonus 80
  s.player.settings.gauge_option = 3;       // BLASTIVE level 1
  s.player.completion_ratio = 1.0f;
  s.player.chosen_gauge_rate = 1.0f;
  s.player.score = 10000000;
  Partner(&s, 0, 0);
  // Overrides the -1 from the helper. With a difficulty and a grade, this partner has points of
  // its own to share.
  s.partners[0].difficulty = 0;
  s.partners[0].score_grade = 10;
  s.partners[0].rates[0] = 100;
  s.partners[0].settings.gauge_option = 3;  // rate 0.6 of an unfinished chart
  s.partners[0].completion_ratio = 0.5f;
  Partner(&s, 1, 0);
  s.partners[1].settings.play_mode = 4;
  ComputeStageBonuses(s, 2, 11);
  EXPECT_EQ(Amount(26), 8);
  EXPECT_EQ(Amount(16), 200);
  EXPECT_EQ(Amount(4), 15);   // half of the partner's 30
  EXPECT_EQ(Amount(20), 50);  // premium blaster matching x 1
  EXPECT_EQ(Amount(17), 18);  // blaster matching x 1
  // The order is part of the result: these two lines directly follow the stage bonus.
  EXPECT_EQ(GetBonusList()->entries[1].kind, 26);
  EXPECT_EQ(GetBonusList()->entries[2].kind, 16);
}

TEST_F(StageBonusTest, SpecialMusicAndAppealCardBonuses) {
  // In the numbers, the first is 4 for music and 6 for appeal cards, and the second is the kind of
  // the resulting line or group. The third is the amount and the fourth says how to read it: 1 for
  // points, 2 for hundredths of a percent. The fifth is a folder counted from 1 for music, and the
  // partner's percentage for cards.
  AnswerEntries({
      {3, 9, {4, 1, 2500, 2, 3}, {"", "J", "SPECIAL", "101"}},
      {3, 8, {4, 2, 30, 1, 0}, {"", "J", "FIRST", "7,101-"}},
      {3, 7, {6, 3, 40, 1, 80}, {"", "J", "CARD", "4001"}},
  });
  EXPECT_EQ(CountMusicBonusEntries(101), 2);
  ExtendBonusEntry entry;
  ASSERT_TRUE(GetMusicBonusEntry(101, 0, &entry));
  EXPECT_STREQ(entry.caption, "FIRST");  // by id ascending
  EXPECT_EQ(entry.folderIndex, -1);
  // The "-" after 101 does not exclude this entry, whose second number is 2. The entry in the last
  // answer, where that number is 1, is excluded.
  EXPECT_FALSE(entry.excluded);
  ASSERT_TRUE(GetMusicBonusEntry(101, 1, &entry));
  // The entry says folder 3, which is index 2; a folder of 0 gives -1.
  EXPECT_EQ(entry.folderIndex, 2);
  EXPECT_FALSE(GetMusicBonusEntry(101, 2, &entry));
  ASSERT_TRUE(GetMusicBonusEntry(7, 0, &entry));
  EXPECT_EQ(CountAppealBonusEntries(4001), 1);

  StageResultData s = Played(0, 8, 0.9f);  // stage bonus 70
  s.player.settings.appeal_card = 4001;
  Partner(&s, 0, 0);
  s.partners[0].settings.appeal_card = 4001;
  ComputeStageBonuses(s, 2, 11);
  const BonusList *list = GetBonusList();
  ASSERT_GE(list->count, 4);
  EXPECT_EQ(list->entries[0].amount, 70);
  EXPECT_EQ(list->entries[1].kind, 1);
  EXPECT_EQ(list->entries[1].amount, 30);
  // 2500 is 25 percent, and a quarter of the stage bonus of 70 is 17.5.
  EXPECT_EQ(list->entries[2].amount, 18);  // ceiling of 17.5
  EXPECT_STREQ(list->entries[2].caption, "SPECIAL");
  EXPECT_EQ(list->entries[3].kind, 2);
  // 80 percent of 40 is 32 for the partner's equal card, and 40 + 32 is 72.
  EXPECT_EQ(list->entries[3].amount, 72);  // 40 of the own card, 80 % of 40
  EXPECT_STREQ(list->entries[3].caption, "CARD");

  // An entry whose first text starts with "!" stands alone; a "-" marks.
  AnswerEntries(
      {{3, 9, {4, 1, 5, 1, 0}, {"", "J", "A", "101"}}, {3, 10, {4, 1, 5, 1, 0}, {"!", "J", "B", "101-"}}});
  // Entry 9 has the lower id and also names 101, but it drops out beside the "!" entry.
  EXPECT_EQ(CountMusicBonusEntries(101), 1);
  ASSERT_TRUE(GetMusicBonusEntry(101, 0, &entry));
  EXPECT_STREQ(entry.caption, "B");
  EXPECT_TRUE(entry.excluded);
}

TEST_F(StageBonusTest, ParametersAndResultTexts) {
  SetStaffMatchingPoints(1, 2);
  EXPECT_EQ(GetStaffMatchingPoints(1), 2);
  // An index past the last value reads as 0.
  EXPECT_EQ(GetStaffMatchingPoints(2), 0);
  EXPECT_TRUE(SetResultText(3, "three"));
  EXPECT_FALSE(SetResultText(4, "four"));
  EXPECT_STREQ(GetResultText(3), "three");
  // Null empties the slot and counts as a success, unlike a slot number out of range.
  EXPECT_TRUE(SetResultText(3, nullptr));
  EXPECT_STREQ(GetResultText(3), "");
  SetResultText(0, "zero");
  ClearResultTexts();
  EXPECT_STREQ(GetResultText(0), "");
  ResetBonusParameters();
  EXPECT_EQ(GetStaffMatchingPoints(1), 57);
}

}  // namespace
}  // namespace gamedata_test
