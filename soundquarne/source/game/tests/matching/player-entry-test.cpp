// The player entry's accessors: ranges that store 0, the skill value by
// the skill form, the shown skill and rank, and the placeholder member;
// what the stage keeps of a peer's entry.
#include <gtest/gtest.h>

#include <cstring>

#include "net-byte-order.h"
#include "play-player-entry.h"
#include "scene/stage-partners.h"

namespace {

// Writes entry bytes directly or through the setters and reads them back from the same record, so
// the byte offsets are tested together with the accessors. No fixture or running matching is
// needed, as each test owns its records. Steps within a test may share one record, and a later
// check then sees what the earlier calls left in it. LocalMatchingMember supplies complete
// entries, which the last test alters and hands to ReadStageSettings.
TEST(match_Entry, SettersKeepTheirRanges) {
  PlayerEntryRecord e;
  const uint8_t values[4] = {1, 2, 3, 4};
  // 103 is the last crew id kept; 104 and -1 are stored as 0, not clamped to the nearest valid id.
  struct Row {
    int32_t crewId, stored;
  } crews[] = {{0, 0}, {103, 103}, {104, 0}, {-1, 0}};
  for (const Row &row : crews) {
    SetEntryCrew(&e, row.crewId, 2, values);
    EXPECT_EQ(GetEntryCrewByte(e, 0), row.stored) << row.crewId;
  }
  // Index 4 is the last of the four values. It still reads 4 although the last row's id of -1 was
  // refused.
  EXPECT_EQ(GetEntryCrewByte(e, 4), 4);
  EXPECT_EQ(GetEntryCrewByte(e, 5), 0);
  EXPECT_TRUE(SetEntryCrewRarity(&e, 4));
  // A refused rarity does not keep the 4 accepted just before: byte 119 ends at 0.
  EXPECT_FALSE(SetEntryCrewRarity(&e, 5));
  EXPECT_EQ(e.bytes[119], 0);
  for (int32_t analyzer : {0, 1, 3, 4}) {
    SetEntrySkill(&e, 5, 9, analyzer);
    EXPECT_EQ(GetEntrySkillAnalyzer(e), analyzer >= 1 && analyzer <= 3 ? analyzer : 0) << analyzer;
  }
  SetEntrySkill(&e, 0, 9, 2);  // no skill level: no analyzer
  EXPECT_EQ(GetEntrySkillAnalyzer(e), 0);
  e.bytes[101] = 1;  // flag bit 8
  e.bytes[102] = 2;
  // Bits 8 to 15 of the word at byte 100 are byte 101, so the low byte must be 1, without the 2
  // from byte 102.
  EXPECT_EQ(GetEntryStageRuleFlag(e) & 0xff, 1u);
}

TEST(match_Entry, SkillValueFollowsTheSkillForm) {
  // Form 8 takes its value from byte 104 (42), form 1 from the level (5), and form 0 gives 0. The
  // return value is the level in each row. In the last row byte 71 is 0, so the shown skill is 0
  // while the value stays 42.
  struct Row {
    uint8_t form, level, nameId, shown;
    int32_t value, returned, shownValue;
  } rows[] = {{8, 5, 42, 1, 42, 5, 42}, {1, 5, 42, 1, 5, 5, 5}, {0, 11, 42, 1, 0, 11, 0}, {8, 5, 42, 0, 42, 5, 0}};
  for (const Row &row : rows) {
    PlayerEntryRecord e;
    e.bytes[103] = row.form;
    e.bytes[69] = row.level;
    e.bytes[104] = row.nameId;
    e.bytes[71] = row.shown;
    // Starting at -1 shows that an expected 0 was really written.
    int32_t value = -1, shown = -1;
    EXPECT_EQ(GetEntrySkillValue(e, &value), row.returned);
    EXPECT_EQ(value, row.value);
    GetEntrySkillShown(e, &shown);
    EXPECT_EQ(shown, row.shownValue);
  }
}

TEST(match_Entry, PlaceholderMember) {
  const uint8_t values[4] = {5, 6, 7, 8};
  const int32_t title[3] = {11, -2, 33};
  LocalMatchingMember member(3, 200, values, title);
  const uint8_t *b = member.entry.bytes;
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(std::string((const char *)b + 1), "TARGETPC");
  EXPECT_EQ(std::string((const char *)b + 76), "NOCARD");
  EXPECT_EQ(b[68], 3);
  EXPECT_EQ(b[70], 1);
  EXPECT_EQ(b[71], 1);
  EXPECT_EQ(b[103], 8);
  EXPECT_EQ(b[112], 9);
  EXPECT_EQ(b[114], 0);  // crew id outside 0..103
  // The refused crew id of 200 costs only the id: the fourth value is still stored.
  EXPECT_EQ(b[118], 8);
  EXPECT_EQ(b[119], 3);
  EXPECT_EQ(GetLe32(b + 132), (uint32_t)-2);
  EXPECT_EQ(GetEntryRank(member.entry), 0);
}

TEST(match_Entry, APlaceLongerThanItsFieldIsCutAndTerminated) {
  const uint8_t values[4] = {};
  const int32_t title[3] = {};
  LocalMatchingMember member(0, 10001, values, title);
  // The place has bytes 10 to 67, which is 57 characters and a terminator. Of 80 letters 57 stay,
  // and byte 68 must not be touched.
  const struct {
    std::string place, kept;
  } cases[] = {{"SHOP", "SHOP"}, {std::string(80, 'P'), std::string(57, 'P')}};
  for (const auto &c : cases) {
    member.SetPlace(c.place.c_str());
    EXPECT_EQ(std::string((const char *)member.entry.bytes + 10), c.kept);
    EXPECT_EQ(member.entry.bytes[67], 0);
    EXPECT_EQ(member.entry.bytes[68], 0);  // the difficulty after it stays
  }
}

// A peer's entry is outside input: its texts are cut at their fields
// whether or not they end there, and marks outside their ranges read as
// none, while a well-formed entry is kept as it is.
TEST(match_Entry, TheStageKeepsAPeersEntryWithinItsFields) {
  struct Kept {
    std::string name, shop;
    int32_t rank, ratingClass, crew, skillFrame;
  };
  const uint8_t values[4] = {};
  const int32_t title[3] = {11, 0, 33};
  LocalMatchingMember sound(2, 5, values, title);
  PlayerEntryRecord &fair = sound.entry;
  // Nine bytes fill the whole name field, so nothing of the placeholder's longer name is left
  // behind.
  std::memcpy(fair.bytes + 1, "ALICE\0\0\0\0", 9);
  sound.SetPlace("SHOP[c:ff0000]");
  fair.bytes[71] = 255;
  fair.bytes[72] = 4;
  fair.bytes[112] = 7;
  fair.bytes[113] = 2;
  SetEntrySkill(&fair, 5, 9, 2);
  PutLe32(fair.bytes + 96, 1u << 9);
  PutLe16(fair.bytes + 74, 4100);
  LocalMatchingMember bad(2, 5, values, title);
  PlayerEntryRecord &hostile = bad.entry;
  std::memset(hostile.bytes + 1, 'N', 67);  // the name and the shop unclosed
  hostile.bytes[71] = 255;
  hostile.bytes[72] = 12;
  hostile.bytes[112] = 200;
  hostile.bytes[114] = 150;
  // This word spans bytes 100 to 103, so it also sets the skill form in byte 103 to 0.
  PutLe32(hostile.bytes + 100, 5u << 1);  // an analyzer value past 3
  const struct {
    const PlayerEntryRecord *entry;
    Kept kept;
  } kCases[] = {{&fair, {"ALICE", "SHOP[c:ff0000]", 4, 7, 5, 2}},
                {&hostile, {std::string(8, 'N'), std::string(58, 'N'), 0, 0, 0, 0}}};
  for (const auto &c : kCases) {
    StagePlaySettings s;
    // The filler exposes any compared field that ReadStageSettings leaves unwritten, and any text
    // it fails to terminate.
    std::memset(&s, 0x5a, sizeof s);
    ReadStageSettings(*c.entry, &s);
    EXPECT_EQ(std::string(s.player_name), c.kept.name);
    EXPECT_EQ(std::string(s.shop_name), c.kept.shop);
    EXPECT_EQ(s.rank_mark, c.kept.rank) << c.kept.name;
    EXPECT_EQ(s.rating_class, c.kept.ratingClass) << c.kept.name;
    EXPECT_EQ(s.crew, c.kept.crew) << c.kept.name;
    EXPECT_EQ(s.skill_frame, c.kept.skillFrame) << c.kept.name;
    EXPECT_EQ(s.title_parts[0], 11) << c.kept.name;
    EXPECT_EQ(s.title_parts[2], 33) << c.kept.name;
  }
  StagePlaySettings s;
  ReadStageSettings(fair, &s);
  EXPECT_EQ(s.status_word, 1u << 9) << "the creator titles";
  // 4100 needs both bytes at 74; the low byte alone would read 4.
  EXPECT_EQ(s.appeal_card, 4100);
  EXPECT_EQ(s.crew_level, 2);
  EXPECT_EQ(s.skill_level, 5);
  EXPECT_EQ(s.skill_name, 9);
}

}  // namespace
