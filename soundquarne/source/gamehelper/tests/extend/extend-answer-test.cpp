// The extend entries and festival of the common answer, and the setting
// lines the answer applies: the data tool's demo answer first, then one
// table per setting table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "extend/extend-fixture.h"
#include "gamedata-demo.h"

namespace gamedata_test {
namespace {

// Feeds common answers through the answer handler and checks what the game data holds afterwards:
// entries, festival, bonus and rank settings and keyed texts. The demo answer covers them
// together, then each setting table gets its own lines. Bonus values and result texts go back to
// their defaults with each new answer, whereas rank texts and course masks stay until a line
// changes them. The tests depend on that difference when they send several answers in a row. The
// last two tests call the line parser and the value tags directly, without an answer.
class ExtendAnswerTest : public ExtendTest {
 protected:
  // Writes the whole demo data set below the test's root folder and returns the bytes of one file.
  // A failed write is reported with its error text, but the reading still goes on.
  std::string Demo(const std::string &name) {
    std::string error;
    EXPECT_EQ(gamedata_demo_write(KZM_GAMEDATA_DEMO_DESCRIPTION, root_ + "/demo", &error), 0) << error;
    std::ifstream in(root_ + "/demo/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Keeps what lies between the first ">" and the last "</", because Answer puts its own root
  // element around the groups it is given.
  static void AnswerDocument(const std::string &document) {
    size_t open = document.find('>') + 1, close = document.rfind("</");
    Answer(document.substr(open, close - open));
  }
};

TEST_F(ExtendAnswerTest, DemoAnswerFillsEntriesFestivalAndSettings) {
  AnswerDocument(Demo("common.xml"));
  CExtendGameData *extend = GetExtendGameData();
  int32_t total = 0;
  for (int32_t type = 0; type < kExtendTypes; ++type) {
    // Every valid type has at least one entry, so no type is checked against an empty list.
    EXPECT_GT(extend->GetCount(type), 0) << type;
    total += extend->GetCount(type);
  }
  // 300 nodes: the first 256 are read, two of them with types 18 and -1.
  EXPECT_EQ(total, 254);
  EXPECT_EQ(extend->GetCount(18), 0);
  EXPECT_EQ(extend->GetCount(-1), 0);
  // The count itself is one past the last index and gives null, as does a negative type.
  EXPECT_EQ(extend->GetEntry(3, extend->GetCount(3)), nullptr);
  EXPECT_EQ(extend->GetEntry(-1, 0), nullptr);
  EXPECT_EQ(extend->FindExtendEntry(12, 20256), nullptr);
  ASSERT_NE(extend->FindExtendEntry(12, 1200), nullptr);
  // This line is the source of the 5 and 6 that the creator matching points show further down.
  EXPECT_STREQ(extend->FindExtendEntry(12, 1200)->GetString(0), "createrbonus:5,6");

  const CQrnFesInfoGameData *fes = GetQrnFesInfoGameData();
  EXPECT_EQ(fes->fes_id, 3);
  EXPECT_NE(fes->fes_name.find(" Demo Festival"), std::string::npos);
  EXPECT_EQ(fes->time_start, 1765000000u);
  EXPECT_EQ(fes->time_end, 1767000000u);  // milliseconds cut to seconds
  EXPECT_EQ(fes->shop_end, 1766500000u);
  EXPECT_TRUE(fes->is_open);
  EXPECT_FALSE(fes->is_shop);
  ASSERT_EQ(fes->catalog.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fes->catalog[i].catalog_id, 30 + i);
    EXPECT_EQ(fes->catalog[i].item_id, 4001 + i);
    EXPECT_EQ(fes->catalog[i].num, i + 1);
  }

  // The bonus table: nodes past the 256th never apply.
  EXPECT_EQ(GetCreatorMatchingPoints(0), 5);
  EXPECT_EQ(GetCreatorMatchingPoints(1), 6);
  EXPECT_EQ(GetStaffMatchingPoints(1), 58);
  EXPECT_EQ(GetChampionMatchingPoints(), 60);
  EXPECT_EQ(GetFinalistMatchingPoints(), 25);
  EXPECT_EQ(GetResultParam(), 12);
  EXPECT_TRUE(GetResultFlag());
  EXPECT_STREQ(GetResultText(0), "Blaster text zero");
  // Colour tags stay in the stored text; storing it does not strip them.
  EXPECT_STREQ(GetResultText(1), "[c:ff0000]Marked[/c]");
  EXPECT_STREQ(GetResultText(2), "Blaster text two");
  EXPECT_STREQ(GetResultText(3), "");

  // The rank table.
  EXPECT_EQ(GetVqtId(), 7);
  EXPECT_TRUE(IsInVqtList(11));
  EXPECT_EQ(GetVqtListMax(), 12);
  EXPECT_TRUE(IsCourseMasked(3, 10));
  EXPECT_TRUE(IsCourseMasked(3, 11));
  EXPECT_STREQ(GetRankText(1), "Rank text one");
  EXPECT_EQ(GetRankTextPlacement(1)->x, 10);
  EXPECT_EQ(GetRankTextPlacement(0)->alignment, 2);
  EXPECT_EQ(GetRankLimit(1), 200);
  EXPECT_EQ(GetMatchingVersion(), 3);
  EXPECT_EQ(GetMusicInfo()->GetMarkedCharts(), (std::vector<int32_t>{1231, 10115}));

  // Keyed texts, highest third number first.
  EXPECT_STREQ(GetExtendKey4Text(0), "Station text high");
  EXPECT_STREQ(GetExtendKey4Text(2), "Station text low");
  EXPECT_EQ(GetExtendKey4Text(3), nullptr);
  char expanded[kValueTagOutputSize];
  // The stored keyed text still holds its tag. The tag is replaced only in the caller's buffer.
  ExpandValueTags(expanded, GetExtendKey4Text(1));
  EXPECT_STREQ(expanded, "Station text 7");

  // The next answer without settings brings the defaults back; the rank
  // values hold.
  Answer("<event></event>");
  EXPECT_EQ(extend->GetCount(12), 0);
  // The pointer taken before this answer reads the new values, so the festival record is reset in
  // place and not replaced by another object.
  EXPECT_EQ(fes->fes_id, 0);
  EXPECT_TRUE(fes->catalog.empty());
  EXPECT_EQ(GetCreatorMatchingPoints(1), 20);
  EXPECT_EQ(GetResultParam(), 10);
  EXPECT_STREQ(GetResultText(0), "");
  // Not all that comes from the rank lines stays: the id and its list are reset here, while the
  // text and the mask checked below remain.
  EXPECT_EQ(GetVqtId(), -1);
  EXPECT_FALSE(IsInVqtList(11));
  EXPECT_EQ(GetMusicInfo()->GetMarkedCharts(), (std::vector<int32_t>{kDefaultMarkedChart}));
  EXPECT_STREQ(GetRankText(1), "Rank text one");
  EXPECT_TRUE(IsCourseMasked(3, 10));
  // Since masks outlast an answer, "-1" is the way to empty them.
  Answer(Entries({{6, 1, {}, {"coursemask:-1"}}}));
  EXPECT_FALSE(IsCourseMasked(3, 10));
}

TEST_F(ExtendAnswerTest, FestivalWithoutCatalogAndMissingFields) {
  // A field the answer leaves out reads as 0 or empty, and a festival without a catalog is still
  // taken.
  Answer("<festival><fes_id __type=\"s32\">9</fes_id></festival>");
  const CQrnFesInfoGameData *fes = GetQrnFesInfoGameData();
  EXPECT_EQ(fes->fes_id, 9);
  EXPECT_EQ(fes->fes_name, "");
  EXPECT_EQ(fes->time_start, 0u);
  EXPECT_TRUE(fes->catalog.empty());
}

TEST_F(ExtendAnswerTest, BonusLines) {
  // Too few numbers drop the whole line: "createrbonus:5" leaves both values at 20 and does not
  // set the first. Of the four vqtbonus numbers, the second goes to the champion and the fourth to
  // the finalist. A leading ":" turns the brackets into plain value text, so 1 and 2 are read
  // before them. Numbers past the int range stop at its ends.
  struct Row {
    const char *line;
    int32_t creator[2], champion, finalist;
  } rows[] = {
      {"createrbonus:5,6", {5, 6}, 50, 20},
      {"createrbonus:5", {20, 20}, 50, 20},
      {"vqtbonus:1,2,3,4", {20, 20}, 2, 4},
      {"vqtbonus:1,2,3", {20, 20}, 50, 20},
      {"createrbonus:1,2[PC=1]", {20, 20}, 50, 20},  // "[" without a leading ":"
      {":createrbonus:1,2[PC=1]", {1, 2}, 50, 20},
      {" createrbonus:1,2", {20, 20}, 50, 20},  // the key must start the line
      {"createrbonus:99999999999,-99999999999", {INT32_MAX, INT32_MIN}, 50, 20},
  };
  for (const Row &row : rows) {
    // Each answer restores the defaults before its line applies, so no row sees the values of the
    // row before.
    AnswerLines(12, {row.line});
    EXPECT_EQ(GetCreatorMatchingPoints(0), row.creator[0]) << row.line;
    EXPECT_EQ(GetCreatorMatchingPoints(1), row.creator[1]) << row.line;
    EXPECT_EQ(GetChampionMatchingPoints(), row.champion) << row.line;
    EXPECT_EQ(GetFinalistMatchingPoints(), row.finalist) << row.line;
  }
  // Exactly five lines, so they travel as the five texts of one entry. Slots 4 and -1 do not exist
  // and their lines must not spill into the slots beside them.
  AnswerLines(12, {"blasterstr:4,Four", "blasterstr:2,Two", "blasterstr:-1,Minus", "blasterenergy:15,0",
                   "staffbonus:1,2"});
  EXPECT_STREQ(GetResultText(2), "Two");
  for (int32_t i : {0, 1, 3}) EXPECT_STREQ(GetResultText(i), "") << i;
  EXPECT_STREQ(GetResultText(4), "");
  EXPECT_EQ(GetResultParam(), 15);
  EXPECT_FALSE(GetResultFlag());
  EXPECT_EQ(GetStaffMatchingPoints(0), 1);
  // 600 characters are cut to 511; the line is not refused for its length.
  AnswerLines(12, {"blasterstr:1," + std::string(600, 'b')});
  EXPECT_EQ(std::strlen(GetResultText(1)), 511u);
}

TEST_F(ExtendAnswerTest, RankLines) {
  // The id moves to 9 although 15 no longer finds a place in the list. "vqt:8" brings no list
  // value and leaves the id alone.
  AnswerLines(6, {"coursemask:-1", "vqt:7,11,12", "vqt:7,11,12", "vqt:9,15", "vqt:8"});
  EXPECT_EQ(GetVqtId(), 9);  // the full list still examined its slots
  EXPECT_TRUE(IsInVqtList(11));
  EXPECT_TRUE(IsInVqtList(12));
  EXPECT_FALSE(IsInVqtList(15));
  EXPECT_FALSE(IsInVqtList(0));
  EXPECT_EQ(GetVqtListMax(), 12);

  // (3, 10) once: 31 further pairs fill the 32, a 33rd is refused.
  std::string items;
  // The "-1" sent above left the masks empty, and this loop adds the 31 values 0 to 30. With the
  // pair (3, 10), whose repeat takes no second place, that makes 32.
  for (int i = 0; i <= 30; ++i) items += "," + std::to_string(i);
  AnswerLines(6, {"coursemask:3,10,10", "coursemask:4" + items, "coursemask:5,1", "coursemask:64,1",
                  "coursemask:6,64"});
  EXPECT_TRUE(IsCourseMasked(3, 10));
  EXPECT_TRUE(IsCourseMasked(4, 30));
  EXPECT_FALSE(IsCourseMasked(5, 1));
  EXPECT_FALSE(IsCourseMasked(64, 1));
  EXPECT_FALSE(IsCourseMasked(6, 64));
  // The "-1" must come first: it frees the full table, and only then does the new pair fit. Quoted
  // numbers are read like bare ones.
  AnswerLines(6, {"coursemask:-1", "coursemask:\"7\",\"12\""});
  EXPECT_FALSE(IsCourseMasked(3, 10));
  EXPECT_TRUE(IsCourseMasked(7, 12));

  // The digit is the slot, the letter the alignment (L gives 1, X gives 3) and the two numbers the
  // position. The text starts after the next colon and runs to the end, so it may hold colons
  // itself. Slot 3 is refused and has no placement.
  AnswerLines(6, {"rankstr:1L10,20:Slot one:with colon", "rankstr:2X1,2:Other", "rankstr:3L1,2:Three",
                  "ranklimit:5,6", "matchingver:4"});
  EXPECT_STREQ(GetRankText(1), "Slot one:with colon");
  EXPECT_EQ(GetRankTextPlacement(1)->x, 10);
  EXPECT_EQ(GetRankTextPlacement(1)->y, 20);
  EXPECT_EQ(GetRankTextPlacement(1)->alignment, 1);
  EXPECT_EQ(GetRankTextPlacement(2)->alignment, 3);
  EXPECT_EQ(GetRankTextPlacement(3), nullptr);
  EXPECT_STREQ(GetRankText(3), "");
  EXPECT_EQ(GetRankLimit(0), 5);
  EXPECT_EQ(GetMatchingVersion(), 4);

  AnswerLines(6, {"rot2effect:1201,1202,4700"});
  EXPECT_EQ(GetMusicInfo()->GetMarkedCharts(), (std::vector<int32_t>{1203}));
}

TEST_F(ExtendAnswerTest, ConditionalLines) {
  // Static because the handlers below capture nothing and could not reach an ordinary local.
  static std::string applied;
  static const SettingRow settings[] = {{"k:", [](const char *v) { return applied = v, true; }}};
  static const SettingRow conditions[] = {{"PC=", [](const char *v) { return v[0] == '1'; }}};
  const SettingKeyTable table = {settings, 1, conditions, 1};
  // All conditions must hold, so "[PC=1][PC=2]" applies nothing, and an unknown or unclosed
  // condition refuses the line too. The handler still gets the value with its brackets. A leading
  // ":" switches the conditions off, which lets "[v]" be a value.
  struct Row {
    const char *line;
    const char *applied;
  } rows[] = {
      {"k:5[PC=1]", "5[PC=1]"},
      {"k:5[PC=1][PC=1]", "5[PC=1][PC=1]"},
      {"k:5[PC=2]", ""},
      {"k:5[PC=1][PC=2]", ""},
      {"k:5[XX=1]", ""},
      {"k:5[PC=1", ""},
      {":k:[v]", "[v]"},
      {"x k:5", ""},
      {"", ""},
  };
  for (const Row &row : rows) {
    // A refused line does not touch the string, so without this the value of the row before would
    // remain.
    applied.clear();
    ApplyConditionalSettingLine(row.line, &table);
    EXPECT_EQ(applied, row.applied) << row.line;
  }
  // A null line must return quietly.
  ApplyConditionalSettingLine(nullptr, &table);
}

TEST_F(ExtendAnswerTest, ValueTags) {
  // An unknown name expands to nothing, and a name may appear more than once. A tag that is not
  // closed, or whose name has 63 characters, is copied unchanged.
  struct Row {
    std::string text, expanded;
  } rows[] = {
      {"plain text", "plain text"},
      {"A[val Nope]B", "AB"},
      {"[val VeskCdCampaign]/[val VeskCdCampaign]", "7/7"},
      {"open [val VeskCdCampaign", "open [val VeskCdCampaign"},
      {"long [val " + std::string(63, 'n') + "] end", "long [val " + std::string(63, 'n') + "] end"},
      {"", ""},
  };
  char out[kValueTagOutputSize];
  for (const Row &row : rows) {
    ExpandValueTags(out, row.text.c_str());
    EXPECT_EQ(std::string(out), row.expanded) << row.text;
  }
  // Longer text is cut so that the terminator still fits.
  ExpandValueTags(out, std::string(2000, 'x').c_str());
  EXPECT_EQ(std::strlen(out), (size_t)kValueTagOutputSize - 1);
}

}  // namespace
}  // namespace gamedata_test
