// The battle members: levels from experience, the character file, the
// party built from the load answer, the credit's bonuses and the battle.
#include <cmath>
#include <vector>

#include "app-numbers.h"
#include "gamehelper-play-mode.h"
#include "story-demo.h"
#include "story/story-fixture.h"

namespace gamedata_test {
namespace {

class BattleTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    LoadAnswer(story_load_answer_demo());
  }
  // Party slot 0 and the opponent with the stats given; the bonuses clear.
  void Duel(int32_t p_hp, int32_t p_atk, int32_t p_spd, int32_t p_crt, int32_t o_hp, int32_t o_atk,
            int32_t o_spd, int32_t o_crt) {
    ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 4, 0));
    ASSERT_TRUE(Battle()->SetPartySlot(1, 0, 26, 0));
    BattleMember *p = Battle()->GetMember(0, 0), *o = Battle()->GetMember(1, 0);
    p->hp = p_hp, p->atk = p_atk, p->spd = p_spd, p->crt = p_crt;
    o->hp = o_hp, o->atk = o_atk, o->spd = o_spd, o->crt = o_crt;
  }
  std::vector<const BattleStep *> Steps(int32_t side) {
    std::vector<const BattleStep *> out;
    for (int32_t i = 0; i < Battle()->GetStepCount(); ++i)
      if (Battle()->GetStep(i)->attacker_side == side) out.push_back(Battle()->GetStep(i));
    return out;
  }
};

TEST(BattleLevelTest, LevelsFromExperience) {
  struct { int32_t level, experience; } needed[] = {{0, 0}, {1, 0}, {2, 34}, {10, 1100}, {20, 4250}, {25, 4250}};
  for (const auto &n : needed) EXPECT_EQ(GetExperienceForLevel(n.level), n.experience) << n.level;
  struct { int32_t experience, level; } levels[] = {{-5, 1}, {33, 1}, {34, 2}, {1100, 10}, {4249, 19}, {4300, 20}};
  for (const auto &l : levels) EXPECT_EQ(GetLevelForExperience(l.experience), l.level) << l.experience;
  EXPECT_EQ(GetLevelProgressPercent(100), 2);  // (100 - 98) x 100 / 82
  EXPECT_EQ(GetLevelProgressPercent(98), 0);
  EXPECT_EQ(GetLevelProgressPercent(4250), 100);
}

TEST_F(BattleTest, CharacterFile) {
  EXPECT_EQ(Battle()->CharacterCount(), 10);  // the last "param" has no "info": an empty record
  EXPECT_EQ(Battle()->GetCharacter(9)->type, 0);
  const CharacterParam *o = Battle()->FindParam(25, kBattleTypeOpponent);
  ASSERT_NE(o, nullptr);
  // "12, 7;x30": numbers between any other characters.
  EXPECT_EQ(o->weak_ids[0], 12);
  EXPECT_EQ(o->weak_ids[1], 7);
  EXPECT_EQ(o->weak_ids[2], 30);
  EXPECT_EQ(o->weak_ids[3], 0);
  EXPECT_TRUE(o->HasWeakness(7));
  EXPECT_FALSE(o->HasWeakness(0));
  // The first phase left empty takes the hit points.
  int32_t phases[4] = {o->GetHpPhase(0), o->GetHpPhase(1), o->GetHpPhase(2), o->GetHpPhase(3)};
  EXPECT_EQ(phases[0], 300);
  EXPECT_EQ(phases[1], 8000);
  EXPECT_EQ(phases[2], 0);
  EXPECT_EQ(o->GetHpPhase(4), 0);
  EXPECT_EQ(o->CountHpPhases(), 2);
  EXPECT_EQ(o->card_id, -1);
  EXPECT_EQ(Battle()->FindParam(501, kBattleTypeCard)->card_id, 5);
  EXPECT_EQ(Battle()->FindParam(25, kBattleTypeCrew), nullptr);
  EXPECT_STREQ(Battle()->Find(1)->GetSkillName(), "First Light");
}

TEST_F(BattleTest, ExperienceCaps) {
  BattleMember *crew = Battle()->Find(4);
  ASSERT_NE(crew, nullptr);
  // Without its story a crew stops at level 10.
  EXPECT_EQ(crew->experience, 1100);
  EXPECT_EQ(crew->level, 10);
  crew->SetExperience(4300);
  EXPECT_EQ(crew->experience, 1100);
  EXPECT_TRUE(crew->IsMaxExperience());
  ASSERT_TRUE(Battle()->SetPartySlot(1, 0, 25, 0));
  BattleMember *opponent = Battle()->GetMember(1, 0);
  opponent->SetExperience(4300);
  EXPECT_EQ(opponent->experience, 4250);
  EXPECT_EQ(opponent->level, 20);

  LoadAnswer(Answer("<item>" + Item(8, 4, 4000) + Item(11, 4, 1) + "</item><story>" +
                    Info(20, 0, 0, 1, 0) + "</story>"));
  crew = Battle()->Find(4);
  EXPECT_EQ(crew->level, 19);
  crew->AddExperience(300);
  EXPECT_EQ(crew->experience, 4250);
  EXPECT_EQ(crew->reached_max_level, 1);
  EXPECT_EQ(crew->GetProgressPercent(), 100);
  ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 4, 0));
  Battle()->SaveCrewProgress();
  EXPECT_EQ(GetPlayerItemGameData()->FindItem(8, 4)->param, 4250);
  EXPECT_EQ(GetPlayerItemGameData()->FindItem(9, 4)->param, 4);
}

TEST_F(BattleTest, CrewsFromTheLoadAnswer) {
  // Crew 4: owned, grade 1, level 10; stats scale with the root of 1.9.
  BattleMember *crew = Battle()->Find(4);
  EXPECT_EQ(crew->awakening, 1);
  EXPECT_EQ(crew->hp, (int32_t)(1400 * std::sqrt(1.9)));
  EXPECT_EQ(crew->atk, (int32_t)(150 * std::sqrt(1.9)));
  // Crew 1 counts as owned: 300 experience is level 5.
  EXPECT_EQ(Battle()->Find(1)->level, 5);
  EXPECT_EQ(Battle()->Find(1)->awakening, 1);
  // Crew 12 is not owned: no experience, no awakening, no stats.
  BattleMember *unowned = Battle()->Find(12);
  EXPECT_EQ(unowned->experience, 0);
  EXPECT_EQ(unowned->awakening, 0);
  EXPECT_EQ(unowned->atk, 0);
  EXPECT_EQ(Battle()->Find(9), nullptr);
  EXPECT_EQ(Battle()->Find(0), nullptr);
  // Without a card catalogue no card member is built.
  EXPECT_EQ(Battle()->GetCardMemberCount(), 0);
  EXPECT_EQ(Battle()->FindMemberByCardId(-1), nullptr);
}

TEST_F(BattleTest, PartyAndOpponentSlots) {
  struct { int32_t row, slot, id, level; bool set; } rows[] = {
      {0, 0, 4, 0, true}, {0, 4, 11, 0, true}, {0, 5, 4, 0, false}, {0, -1, 4, 0, false},
      {0, 1, 9, 0, false}, {0, 1, 200, 0, false}, {1, 0, 25, 0, true}, {1, 0, 99, 0, false},
      {2, 0, 4, 0, false},
  };
  for (const auto &r : rows)
    EXPECT_EQ(Battle()->SetPartySlot(r.row, r.slot, r.id, r.level), r.set) << r.row << "/" << r.slot << "/" << r.id;
  EXPECT_EQ(Battle()->GetMember(0, 4)->id, 11);
  EXPECT_EQ(Battle()->CountInParty(4), 1);
  EXPECT_EQ(Battle()->GetMember(1, 1), nullptr);
  EXPECT_EQ(Battle()->GetMember(0, 5), nullptr);
  // Level 0 asks for the experience of level 1: the file's values.
  const BattleMember *o = Battle()->GetMember(1, 0);
  EXPECT_EQ(o->hp, 8000);
  EXPECT_EQ(o->GetHpPhase(0), 300);
  ASSERT_TRUE(Battle()->SetPartySlot(1, 0, 25, 1));
  EXPECT_EQ(Battle()->GetMember(1, 0)->hp, (int32_t)(8000 * 1.1));
  EXPECT_EQ(Battle()->GetOpponentHp(25, 10), 16000);
  EXPECT_EQ(Battle()->GetOpponentHp(99, 3), 1);
}

TEST_F(BattleTest, SkillEffectsAndTheCreditBonus) {
  SetPlayStyle(0);
  ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 4, 0));
  ASSERT_TRUE(Battle()->SetPartySlot(0, 1, 11, 0));
  ASSERT_TRUE(Battle()->SetPartySlot(0, 2, 12, 0));
  ASSERT_TRUE(Battle()->SetPartySlot(1, 0, 25, 0));
  int32_t experience = Battle()->Find(4)->experience;
  EXPECT_EQ(Battle()->ComputeCreditBonus(), 30);
  EXPECT_EQ(Battle()->GetSummary().base_gain, 30);
  EXPECT_EQ(Battle()->Find(4)->experience, experience);  // given back after the bonus
  // Skill 11 of crew 4: base 100 to crt, raised by half for two of its group in the party.
  ASSERT_NE(Battle()->GetSkillEffect(0), nullptr);
  EXPECT_EQ(Battle()->GetSkillEffect(0)->crt, 150);
  EXPECT_EQ(Battle()->GetSkillEffect(2), nullptr);  // crew 12 is not awakened
  // Supporters: slots 1..4 of type 2.
  EXPECT_EQ(Battle()->GetSupportTotal().hp, Battle()->Find(11)->hp + Battle()->Find(12)->hp);
  // Opponent 25 is weak against crew 12 (slot 2), not against crew 4.
  EXPECT_EQ(Battle()->GetWeaknessEffect(0), nullptr);
  ASSERT_NE(Battle()->GetWeaknessEffect(2), nullptr);
  EXPECT_EQ(Battle()->GetWeaknessEffect(2)->type, kBattleTypeWeaknessEffect);
  // A second credit's bonus does not add the first one's again.
  int32_t support = Battle()->GetSupportTotal().hp;
  Battle()->ComputeCreditBonus();
  EXPECT_EQ(Battle()->GetSupportTotal().hp, support);
}

// A crew whose story is shut stops at level 10, which is its highest; the
// bar's share is the way to the next level; the opponent's weaknesses name
// the crews whose attacks are special against it.
TEST_F(BattleTest, HighestLevelsExperienceSharesAndSpecialAttacks) {
  ASSERT_TRUE(Battle()->SetPartySlot(1, 0, 26, 0));
  BattleMember *opponent = Battle()->GetMember(1, 0);
  struct Case {
    const char *what;
    BattleMember *member;
    int32_t experience;
    bool highest;
    float percent;
  } cases[] = {
      {"no member", nullptr, 0, false, 0.0f},
      {"an opponent at level 1", opponent, 0, false, 0.0f},
      {"half way to level 3", opponent, 66, false, 50.0f},
      {"one short of level 20", opponent, 4249, false, 99.0f},
      {"an opponent at level 20", opponent, 4250, true, 100.0f},
      {"a crew at level 9", Battle()->Find(4), 1000, false, 68.0f},
      {"a crew at 10 with its story shut", Battle()->Find(4), 1100, true, 100.0f},
  };
  for (const Case &c : cases) {
    if (c.member != nullptr) c.member->SetExperience(c.experience);
    EXPECT_EQ(CBattleMemberGameData::IsMaxLevel(c.member), c.highest) << c.what;
    EXPECT_FLOAT_EQ(GetExpPercent(c.member), c.percent) << c.what;
  }
  EXPECT_TRUE(Battle()->HasSpecialAttack(4)) << "opponent 26 is weak against crew 4";
  EXPECT_FALSE(Battle()->HasSpecialAttack(1));
  EXPECT_FALSE(Battle()->HasSpecialAttack(0)) << "no crew";
  Battle()->Reset();
  EXPECT_FALSE(Battle()->HasSpecialAttack(4)) << "no opponent";
}

TEST_F(BattleTest, SkillIdOutsideTheTableIsSkipped) {
  LoadAnswer(Answer("<item>" + Item(11, 39, 1) + "</item>"));
  ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 39, 0));
  EXPECT_EQ(Battle()->GetMember(0, 0)->skill, 65);
  Battle()->ComputeSkillEffect(0);
  EXPECT_EQ(Battle()->GetSkillEffect(0), nullptr);
  EXPECT_EQ(log_.Count("unknown skill 65"), 1);
}

TEST_F(BattleTest, EqualSeedsGiveEqualBattles) {
  ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 4, 0));
  ASSERT_TRUE(Battle()->SetPartySlot(1, 0, 26, 0));
  std::vector<BattleStep> first;
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(Battle()->SetPartySlot(1, 0, 26, 0));
    SeedRandom(1234);
    Battle()->SimulateBattle();
    ASSERT_GT(Battle()->GetStepCount(), 0);
    for (int32_t i = 0; i < Battle()->GetStepCount(); ++i) {
      const BattleStep *s = Battle()->GetStep(i);
      if (run == 0) {
        first.push_back(*s);
        continue;
      }
      ASSERT_LT((size_t)i, first.size());
      EXPECT_EQ(s->time, first[i].time);
      EXPECT_EQ(s->damage, first[i].damage);
      EXPECT_EQ(s->critical, first[i].critical);
    }
    if (run == 1) {
      EXPECT_EQ((size_t)Battle()->GetStepCount(), first.size());
    }
  }
  EXPECT_EQ(Battle()->GetStep(Battle()->GetStepCount()), nullptr);
}

TEST_F(BattleTest, AttackTimesFollowSpeed) {
  // The player needs 3 hits (4400 / 1500 = 2): at 0, 2 x 10000 / sqrt(400) and 3 x that,
  // each but the first up to 50 later. Its crt is far below: 1 % criticals.
  Duel(100000, 1500, 400, 0, 4400, 1, 100, 10000);
  SeedRandom(5);
  Battle()->SimulateBattle();
  std::vector<const BattleStep *> player = Steps(0);
  ASSERT_EQ(player.size(), 3u);
  EXPECT_EQ(player[0]->time, 0);
  EXPECT_GE(player[1]->time, 1000);
  EXPECT_LE(player[1]->time, 1050);
  EXPECT_GE(player[2]->time, 1500);
  EXPECT_LE(player[2]->time, 1550);
  EXPECT_EQ(Battle()->GetStep(Battle()->GetStepCount() - 1), player[2]);
  for (int32_t i = 1; i < Battle()->GetStepCount(); ++i)
    EXPECT_LE(Battle()->GetStep(i - 1)->time, Battle()->GetStep(i)->time);
  // The opponent's attack i at i x 10000 / sqrt(100), up to 50 later.
  for (const BattleStep *s : Steps(1)) {
    EXPECT_GE(s->time, 1000);
    EXPECT_LE(s->time % 1000, 50);
  }
  // Played back, the steps take the hit points off their targets.
  int32_t o_hp = Battle()->GetMember(1, 0)->hp;
  int32_t cursor = 0;
  while ((cursor = Battle()->PlayNextStep()) > 0) {
  }
  EXPECT_EQ(cursor, -1);
  EXPECT_EQ(Battle()->GetMember(1, 0)->hp, o_hp - player[0]->damage - player[1]->damage - player[2]->damage);
}

TEST_F(BattleTest, CriticalsAtACrtDifferenceOf4000) {
  // 45 % critical hits that multiply the attack by 10.
  Duel(100000, 10, 400, 4100, 1000000, 0, 400, 100);
  SeedRandom(99);
  Battle()->SimulateBattle();
  std::vector<const BattleStep *> player = Steps(0);
  ASSERT_EQ(player.size(), 507u);
  int32_t criticals = 0;
  for (const BattleStep *s : player) {
    if (s->critical) {
      ++criticals;
      EXPECT_GE(s->damage, 100);
      EXPECT_LE(s->damage, 200);
    } else {
      EXPECT_LE(s->damage, 110);
    }
  }
  EXPECT_GT(criticals, 507 * 36 / 100);
  EXPECT_LT(criticals, 507 * 54 / 100);
}

TEST(BattleRateTest, RateRatioAndScore) {
  struct { float rate, ratio; int32_t score, per_mille; } rows[] = {
      {0.25f, 1, 10000000, 550}, {0, 0, 0, 500},   {1, 1, 10000000, 1000},
      {2, 2, 20000000, 1000},    {1, 0.5f, 9500000, 846}, {-1, 0, 0, 500},
  };
  for (const auto &r : rows) EXPECT_NEAR(GetBattleRate(r.rate, r.ratio, r.score), r.per_mille, 1) << r.rate;
}

}  // namespace
}  // namespace gamedata_test

namespace gamedata_test {
namespace {

TEST_F(BattleTest, CardMembersFromTheCatalogue) {
  // Rows 0..5, of which the file fills only 2 and 5 (and row 0, the test card).
  LoadCatalogueOf({{2, 1}, {5, 1}});
  log_.Clear();
  LoadAnswer(Answer("<item>" + Item(4, 2, 3) + "</item>"));
  ASSERT_EQ(Battle()->GetCardMemberCount(), 6);
  // Card 2: awakening 3 from the player's item, so the values x (3 + 9) / 10.
  const BattleMember *two = Battle()->FindMemberByCardId(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->type, kBattleTypeCard);
  EXPECT_EQ(two->awakening, 3);
  EXPECT_EQ(two->hp, 120);
  EXPECT_EQ(two->atk, 48);
  // Card 5 is the file's character 501: no card member of its own.
  EXPECT_EQ(Battle()->GetCardMember(5)->type, 0);
  // Cards 1, 3 and 4 have no catalogue record: skipped, each with a line.
  EXPECT_EQ(Battle()->FindMemberByCardId(3), nullptr);
  for (const char *line : {"card 1 has no catalogue record", "card 3 has no catalogue record",
                           "card 4 has no catalogue record"})
    EXPECT_EQ(log_.Count(line), 1) << line;
  EXPECT_EQ(log_.Count("card 2 has no"), 0);
  EXPECT_TRUE(Battle()->AwakenByCardId(2));
  EXPECT_EQ(Battle()->FindMemberByCardId(2)->hp, 130);
  EXPECT_FALSE(Battle()->AwakenByCardId(4));
  ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 4, 0));
  Battle()->ComputeCreditBonus();
  EXPECT_EQ(Battle()->GetCardTotal().atk, 52);
}

TEST_F(BattleTest, CardMembersFromTheDemoCatalogue) {
  LoadDemoCatalogue();
  log_.Clear();
  LoadAnswer(Answer("<item>" + Item(4, 3, 2) + Item(4, 5, 4) + Item(4, 38, 1) + "</item>"));
  ASSERT_EQ(Battle()->GetCardMemberCount(), 41);
  // Demo card 3: hp 1030, atk 203, spd 103, crt 3000, awakening 2: x 11 / 10.
  const BattleMember *three = Battle()->FindMemberByCardId(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->type, kBattleTypeCard);
  EXPECT_EQ(three->source, nullptr);
  EXPECT_EQ(three->awakening, 2);
  struct { int32_t got, want; } values[] = {
      {three->hp, 1133}, {three->max_hp, 1133}, {three->atk, 223}, {three->spd, 113}, {three->crt, 3300}};
  for (const auto &v : values) EXPECT_EQ(v.got, v.want);
  // A card the player does not hold has awakening 0 and so no values.
  const BattleMember *four = Battle()->FindMemberByCardId(4);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->awakening, 0);
  EXPECT_EQ(four->hp, 0);
  // Card 5 is character 501's; card 38's node has no "info": a record
  // all the same, whose values are 0.
  EXPECT_EQ(Battle()->GetCardMember(5)->type, 0);
  EXPECT_EQ(Battle()->FindMemberByCardId(38)->atk, 0);
  EXPECT_EQ(log_.Count("has no catalogue record"), 0);
  ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 4, 0));
  Battle()->ComputeCreditBonus();
  EXPECT_EQ(Battle()->GetCardTotal().atk, 223);
  EXPECT_EQ(Battle()->GetCardTotal().crt, 3300);
}

// Skill 24 (kind 16, 800 percent, all four values, base 240) counts the
// held cards whose valid byte has bit 0x2 set.
TEST_F(BattleTest, SkillCountingFlaggedHeldCards) {
  LoadCatalogueOf({{1, 3}, {2, 2}, {3, 1}, {4, 2}});
  LoadAnswer(Answer("<item>" + Item(11, 4, 1) + Item(4, 1, 1) + Item(4, 2, 2) + Item(4, 3, 1) + "</item>"));
  ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 4, 0));
  BattleMember *leader = Battle()->GetMember(0, 0);
  ASSERT_EQ(leader->awakening, 1);
  leader->skill = 24;
  Battle()->ComputeSkillEffect(0);
  // Cards 1 and 2 count (card 4 is not held, card 3 lacks the bit): 2 x 8.
  const BattleMember *effect = Battle()->GetSkillEffect(0);
  ASSERT_NE(effect, nullptr);
  for (int32_t value : {effect->hp, effect->atk, effect->spd, effect->crt}) EXPECT_EQ(value, 16);
}

// Skill 2 (kind 6, all of it to atk, base 500) counts the VOL-R column's
// criticals of every object kind over the credit's stages, not its nears
// nor the VOL-L column.
TEST_F(BattleTest, SkillCountingTheStagesTallies) {
  StageResultData stage;
  ClearStageResult(&stage);
  stage.player.tallies.counters[0][1] = 3;
  stage.player.tallies.counters[3][1] = 4;
  stage.player.tallies.counters[4][1] = 100;
  stage.player.tallies.counters[0][0] = 50;
  GetStageResultGameData()->AddStage(stage);
  GetStageResultGameData()->AddStage(stage);
  ASSERT_TRUE(Battle()->SetPartySlot(0, 0, 4, 0));
  BattleMember *leader = Battle()->GetMember(0, 0);
  ASSERT_GE(leader->awakening, 1);
  leader->skill = 2;
  Battle()->ComputeSkillEffect(0);
  const BattleMember *effect = Battle()->GetSkillEffect(0);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->atk, 14);
}

}  // namespace
}  // namespace gamedata_test
