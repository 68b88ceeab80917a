// The hit chart's genre tables and the sister-game link table, from
// answers written here and from the data tool's common answer.
#include "gamedata-demo.h"
#include "music/music-query-fixture.h"

#include <fstream>
#include <sstream>

namespace gamedata_test {
namespace {

// Feeds hand-written answers to the hit chart and link tables and checks what lookups return
// afterwards. HitRows and Own build XML pieces, AnswerText parses them, and the tables fill
// themselves from its root node. The parsed document is gone once Read returns, so the hit chart
// checks see only what the tables kept. Music genres must be set before an answer is read, since
// they choose the tables a row enters. The last test takes the longer path, from the demo writer
// through the common answer into the shared link table.
std::string HitRows(std::initializer_list<std::pair<int, int>> rows) {
  std::string x = "<hit>";
  for (const auto &row : rows)
    x += "<d><id __type=\"u32\">" + std::to_string(row.first) + "</id><cnt __type=\"u32\">" +
         std::to_string(row.second) + "</cnt></d>";
  return x + "</hit>";
}

class HitChartTest : public MusicQueryTest {
 protected:
  void SetUp() override {
    MusicQueryTest::SetUp();
    Musics({{1, {3, -1, -1, -1, -1}, {3, 0, 0, 0, 0}},
            {2, {3, -1, -1, -1, -1}, {3, 0, 0, 0, 0}},
            {3, {3, -1, -1, -1, -1}, {3, 0, 0, 0, 0}}});
    // Bits 0 and 4 for music 1, none for music 2, bits 2 and 5 for music 3; together they reach
    // tables 1, 3, 5 and 6 besides table 0.
    SetGenre(1, 1 | 16);
    SetGenre(2, 0);
    SetGenre(3, 32 | 4);
  }
  static void SetGenre(int32_t id, int32_t genre) {
    // The lookup hands out a const record, so the cast is what lets a test change the genre in
    // place.
    const_cast<MusicInfoData *>(FindMusicInfo(id))->genre = genre;
  }
  static void Read(const std::string &hits) {
    AnswerText answer("<game>" + hits + "</game>");
    ASSERT_TRUE(GetHitChartGameData()->ReadHitChartAnswer(answer.top));
  }
  static HitChartTable *Table(int32_t t) { return GetHitChartGameData()->GetHitChartTable(t); }
};

TEST_F(HitChartTest, RowsEnterTheTablesOfTheirGenres) {
  // Table 0 takes every known music, and genre bit n leads to table n + 1. Music 3 with bits 2 and
  // 5 therefore enters tables 3 and 6, where it ranks behind music 2, which has no genre and goes
  // to table 6 as well. Unknown music 500 uses up no rank, and ranks run on across both hit
  // blocks.
  Read(HitRows({{1, 70}, {500, 60}, {2, 50}}) + HitRows({{3, 40}}));
  struct {
    int32_t music;
    int32_t ranks[kHitChartTables];
  } cases[] = {
      {1, {0, 0, -1, -1, -1, 0, -1}},   // genre bits 0 and 4
      {2, {1, -1, -1, -1, -1, -1, 0}},  // no genre bit
      {3, {2, -1, -1, 0, -1, -1, 1}},   // bits 2 and 5
      {500, {-1, -1, -1, -1, -1, -1, -1}},  // unknown to the database
  };
  for (const auto &c : cases)
    for (int32_t t = 0; t < kHitChartTables; ++t)
      EXPECT_EQ(GetHitChartRank(Table(t), c.music), c.ranks[t]) << c.music << " table " << t;
  EXPECT_EQ(GetHitChartCount(Table(0), 2), 50);
  EXPECT_EQ(GetHitChartCount(Table(1), 2), 0);
  EXPECT_EQ(FindHitChartEntry(Table(5), 1)->count, 70);
  EXPECT_EQ(Table(0)->entryCount, 3);
  // An index outside the tables, on either side, gives table 0.
  EXPECT_EQ(Table(9), Table(0));
  EXPECT_EQ(Table(-1), Table(0));
}

TEST_F(HitChartTest, FullTableTakesNoMore) {
  std::string rows;
  // Sixty rows of one music, with counts from 100 down to 41, fill tables 0 and 6 exactly, so the
  // two rows after them find no room there.
  for (int i = 0; i < 60; ++i) rows += HitRows({{2, 100 - i}});
  Read(rows + HitRows({{1, 5}, {2, 1}}));
  EXPECT_EQ(Table(0)->entryCount, 60);
  EXPECT_EQ(GetHitChartRank(Table(0), 1), -1);
  EXPECT_EQ(GetHitChartRank(Table(0), 2), 0);  // the first row of the music
  EXPECT_EQ(Table(0)->entries[59].rank, 59);
  EXPECT_EQ(Table(6)->entryCount, 60);
  EXPECT_EQ(GetHitChartRank(Table(1), 1), 0);  // the other tables still grow
  EXPECT_EQ(GetHitChartRank(Table(5), 1), 0);
}

TEST_F(HitChartTest, ClearedTablesRankNothing) {
  Read(HitRows({{1, 9}, {2, 8}}));
  ClearHitChartTable(Table(0));
  EXPECT_EQ(Table(0)->entryCount, 0);
  EXPECT_EQ(Table(0)->entries[0].musicId, -1);
  EXPECT_EQ(Table(0)->entries[0].count, 9);  // the count stays
  // Looking up -1 must fail too, although the cleared entries now hold -1 as their music.
  for (int32_t music : {-1, 1, 2, 3}) EXPECT_EQ(GetHitChartRank(Table(0), music), -1);
  GetHitChartGameData()->Reset();
  for (int32_t t = 0; t < kHitChartTables; ++t) EXPECT_EQ(GetHitChartRank(Table(t), 1), -1);
}

std::string Links(const std::string &entries) { return "<game><lirven_link>" + entries + "</lirven_link></game>"; }

std::string Own(int music, int type) {
  return "<quarne><music_id __type=\"s32\">" + std::to_string(music) +
         "</music_id><music_type __type=\"s32\">" + std::to_string(type) + "</music_type></quarne>";
}

TEST_F(MusicQueryTest, LinkTableFirstEntryOfAMusicDecides) {
  CLirvenLinkGameData links;
  links.Initialize();
  EXPECT_FALSE(links.IsLirvenLinked(100, 6));  // an empty table
  // The sister game's entry stands first in the text and has no type, which shows both its move to
  // the end and its default type 6.
  AnswerText answer(Links("<lirven><music_id __type=\"s32\">200</music_id></lirven>" +
                          Own(100, 2) + Own(100, 6) + "<quarne></quarne>"));
  ASSERT_TRUE(links.ReadLinkAnswer(answer.top));
  ASSERT_EQ(links.GetLinks().size(), 4u);
  EXPECT_EQ(links.GetLinks()[2].musicId, 0);  // an entry without values
  EXPECT_EQ(links.GetLinks()[3].musicType, 6);  // the sister game's entries come last
  struct {
    int32_t music, type;
    // Music 100 counts as linked for type 6 although its first entry has type 2. The entry without
    // values matches music 0 with type 0.
    bool linked;
  } cases[] = {{100, 2, true}, {100, 6, true}, {100, 3, false}, {200, 6, true},
               {200, 2, false}, {300, 6, false}, {0, 0, true}};
  for (const auto &c : cases)
    EXPECT_EQ(links.IsLirvenLinked(c.music, c.type), c.linked) << c.music << " " << c.type;
  links.Reset();
  EXPECT_FALSE(links.IsLirvenLinked(100, 2));
  AnswerText none("<game><other/></game>");
  // An answer without a link block is still read successfully and leaves the table empty.
  EXPECT_TRUE(links.ReadLinkAnswer(none.top));
  EXPECT_TRUE(links.GetLinks().empty());
}

TEST_F(MusicQueryTest, DemoCommonAnswerCarriesTheLinks) {
  std::string error;
  ASSERT_EQ(gamedata_demo_write(KZM_GAMEDATA_DEMO_DESCRIPTION, root_ + "/demo", &error), 0) << error;
  std::ifstream in(root_ + "/demo/common.xml", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  CommonAnswer(bytes.str());
  ASSERT_TRUE(GetCommonGameData()->IsLoadValid());
  const CLirvenLinkGameData *links = GetLirvenLinkGameData();
  EXPECT_EQ(links->GetLinks().size(), 5u);
  EXPECT_TRUE(links->IsLirvenLinked(101, 2));
  EXPECT_FALSE(links->IsLirvenLinked(101, 4));  // its second entry is not looked at
  EXPECT_TRUE(links->IsLirvenLinked(12, 4));
  EXPECT_TRUE(links->IsLirvenLinked(26, 6));
  EXPECT_FALSE(links->IsLirvenLinked(103, 2));
  CommonAnswer(bytes.str());  // a second answer replaces the table
  // Appending instead of replacing would give 10 links. The pointer fetched before the second
  // answer still reaches the current table.
  EXPECT_EQ(links->GetLinks().size(), 5u);
}

}  // namespace
}  // namespace gamedata_test
