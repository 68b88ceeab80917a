// The folder kinds music select offers, the favourite list and the marks
// of a music.
#include "gamehelper-events.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"
#include "music/music-query-fixture.h"

namespace gamedata_test {
namespace {

// Checks what music select shows and allows: folder kinds, favourites, rival comparison and record
// marks. Each test sets up shared game data first, through musics, records, delivered event
// entries or parsed rival answers, and then asks the query functions, which take little more than
// ids. Order matters within a test, because events, rivals and favourites stay in force for the
// checks that follow. The tables of cases list the limits on both sides, so a changed threshold
// shows up as one failed row.
const std::vector<std::string> kEveryFolderEvent = {"ZEMTRA_ENABLE", "BLASTER_ABLE",
                                                    "MIXID_INPUT_ENABLE"};

TEST_F(MusicQueryTest, FolderGroups) {
  // Both ends of a range are included, and the ranges join without gaps from -5 to 200. Group
  // numbers do not simply rise with the kind: 94 to 102 give 17, while 103 to 107 give 16.
  struct {
    int32_t first, last, group;
  } ranges[] = {{0, 0, 0},      {1, 7, 1},     {8, 27, 2},    {28, 33, 3},    {34, 44, 4},
                {45, 49, 5},    {50, 81, 6},   {82, 82, 7},   {83, 83, 8},    {84, 84, 9},
                {85, 85, 10},   {86, 86, 11},  {87, 87, 12},  {88, 91, 13},   {92, 92, 14},
                {93, 93, 15},   {94, 102, 17}, {103, 107, 16}, {108, 108, 18}, {109, 200, -1},
                {-5, -1, -1}};
  for (const auto &r : ranges)
    for (int32_t kind = r.first; kind <= r.last; ++kind)
      EXPECT_EQ(GetFolderGroup(kind), r.group) << kind;
  for (int32_t kind = 100; kind <= 110; ++kind)
    EXPECT_EQ(IsMixIdFolderKind(kind), kind >= 105 && kind <= 107) << kind;
}

TEST_F(MusicQueryTest, FolderKindsByEventsRivalsAndStage) {
  // These checks must run before Events, since they describe the state without any event or rival.
  // Kind 109 is enabled although it belongs to no group.
  for (int32_t kind : {82, 86, 88, 89, 90, 91, 93, 105, 106, 107, 108})
    EXPECT_FALSE(IsFolderKindEnabled(kind)) << kind;
  for (int32_t kind : {0, 7, 27, 83, 84, 85, 87, 92, 103, 104, 109})
    EXPECT_TRUE(IsFolderKindEnabled(kind)) << kind;

  Events(kEveryFolderEvent);
  for (int32_t kind : {82, 93, 105, 106, 107}) EXPECT_TRUE(IsFolderKindEnabled(kind)) << kind;
  // The three events do not open these kinds.
  for (int32_t kind = 94; kind <= 102; ++kind) EXPECT_FALSE(IsFolderKindEnabled(kind)) << kind;
  EXPECT_FALSE(IsFolderKindEnabled(86));  // no music bonus left to earn
}

// Rivals with their scores on music 20's exhaust.
void Rivals(const std::vector<uint32_t> &scores) {
  std::string answer = "<game>";
  // The five numbers start with music 20, difficulty 2 and the score. Rival numbers count from 1,
  // while the index given to IsRivalAhead counts from 0.
  for (size_t i = 0; i < scores.size(); ++i)
    answer += "<rival><no __type=\"s16\">" + std::to_string(i + 1) + "</no><name __type=\"str\">R" +
              std::to_string(i) + "</name><music><param __type=\"u32\" __count=\"5\">20 2 " +
              std::to_string(scores[i]) + " 2 5</param></music></rival>";
  AnswerText rivals(answer + "</game>");
  // Reset drops the rivals of the previous case, and the ranking is built only once the new ones
  // are read.
  GetRivalGameData()->Reset();
  ASSERT_TRUE(GetRivalGameData()->ReadRivals(rivals.top));
  GetRivalGameData()->BuildRanking();
}

TEST_F(MusicQueryTest, RivalFoldersNeedThatManyRivals) {
  Rivals({9100000, 9200000});
  ASSERT_EQ(GetRivalGameData()->GetRivalCount(), 2);
  EXPECT_TRUE(IsFolderKindEnabled(88));
  EXPECT_TRUE(IsFolderKindEnabled(89));
  // Two rivals reach up to kind 90; kind 91 stays closed. With no rivals all four kinds are
  // closed, as the test above shows.
  EXPECT_TRUE(IsFolderKindEnabled(90));
  EXPECT_FALSE(IsFolderKindEnabled(91));
}

TEST_F(MusicQueryTest, RivalAheadOfThePlayersBest) {
  Musics({{20, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}}});
  struct {
    uint32_t own;
    int32_t clear;
    std::vector<uint32_t> rivals;
    // Index 0 or above names one rival, and -1 lets the function choose from the ranking. With
    // rivals at 8000000 and 9500000, a player at 9000000 is behind the best one, while a player at
    // 9800000 leads and is compared with 9500000.
    int32_t index;
    bool ahead;
  } cases[] = {
      {9000000, 2, {9100000}, 0, true},
      {9100000, 2, {9100000}, 0, true},     // equal counts as ahead
      {9200000, 2, {9100000}, 0, false},
      {9000000, 0, {9100000}, 0, false},    // never played
      {10000000, 5, {10000000}, 0, false},  // a perfect score
      {9000000, 2, {0}, 0, false},          // the rival never played it
      {9000000, 2, {9100000}, 1, false},    // no second rival
      {9000000, 2, {8000000, 9500000}, 1, true},
      {9000000, 2, {8000000, 9500000}, -1, true},   // the best other slot
      {9800000, 2, {8000000, 9500000}, -1, false},  // the player leads: the next slot
  };
  for (const auto &c : cases) {
    // The player's record is written before Rivals, so the ranking is built with this case's score
    // in place.
    Record(20, 2)->score = c.own;
    Record(20, 2)->clear_mark = c.clear;
    Rivals(c.rivals);
    EXPECT_EQ(IsRivalAhead(20, 2, c.index), c.ahead) << c.own << " " << c.index;
  }
}

TEST_F(MusicQueryTest, FavouritesUpToTheCapacity) {
  std::vector<TestMusic> musics;
  Musics({{840, {1, 2, 3, -1, -1}, {3, 3, 3, 0, 0}},
          {1259, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}},
          {7, {4, -1, -1, -1, -1}, {0, 0, 0, 0, 0}}});  // nothing playable
  for (int32_t id = 10; id < 111; ++id) Musics({{id, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}}});
  // 840 and 1259 are refused although their charts are playable, 7 because nothing of it is
  // playable, and 9999 because it is unknown.
  for (int32_t id : {840, 1259, 7, 9999}) EXPECT_FALSE(AddFavoriteMusic(id)) << id;

  for (int32_t id = 10; id < 110; ++id) ASSERT_TRUE(AddFavoriteMusic(id)) << id;
  EXPECT_FALSE(AddFavoriteMusic(110));  // 100 real favourites
  EXPECT_TRUE(IsFavoriteMusic(42));
  // Adding a music that is already a favourite takes it out and still returns true, so true means
  // the list changed, not that the music is now in it.
  EXPECT_TRUE(AddFavoriteMusic(42));  // removed
  EXPECT_FALSE(IsFavoriteMusic(42));
  EXPECT_TRUE(AddFavoriteMusic(110));  // into the freed slot
  // Ids 10 to 109 went into slots 0 to 99 in order, so 42 held slot 32, and 110 takes exactly that
  // slot.
  EXPECT_EQ(GetPlayerParamGameData()->GetList(0, 1)->GetValue(32), 110);

  // A slot whose music can no longer be played is free as well.
  GetPlayerParamGameData()->GetList(0, 1)->SetValue(5, 7);
  // The id stands in slot 5, but a music that cannot be played does not count as a favourite.
  EXPECT_FALSE(IsFavoriteMusic(7));
  EXPECT_TRUE(AddFavoriteMusic(42));
  EXPECT_EQ(GetPlayerParamGameData()->GetList(0, 1)->GetValue(5), 42);
}

TEST_F(MusicQueryTest, FavouriteCapacityFromTheEvent) {
  // The number after the tab is the capacity, replacing the 100 seen without the event.
  Events({"FAVORITE_MUSIC_MAX\t30"});
  for (int32_t id = 10; id < 50; ++id) Musics({{id, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}}});
  int32_t added = 0;
  for (int32_t id = 10; id < 50; ++id) added += AddFavoriteMusic(id) ? 1 : 0;
  EXPECT_EQ(added, 30);
  PlayerParamData *list = GetPlayerParamGameData()->GetList(0, 1);
  // Slots count from 0: the thirtieth music added is 39, in slot 29, and slot 30 stays empty.
  EXPECT_EQ(list->GetValue(29), 39);
  EXPECT_EQ(list->GetValue(30), 0);
}

TEST_F(MusicQueryTest, RecordMarks) {
  Musics({{20, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}}, {21, {4, -1, -1, -1, -1}, {0, 0, 0, 0, 0}}});
  MusicRecordData *r = Record(20, 2);
  struct {
    uint32_t score, third_score;
    int32_t grade, third_grade, clear, third_clear;
    // One higher value among score, grade and clear mark is enough, even when the others are
    // lower; equal values are not better. In the fourth case only the clear mark, 3 against 2,
    // decides.
    bool better;
  } cases[] = {
      {9000000, 9000000, 5, 5, 2, 2, false},
      {9000000, 9100000, 5, 5, 2, 2, true},
      {9000000, 8000000, 5, 6, 2, 2, true},
      {9000000, 8000000, 5, 4, 2, 3, true},
      {9500000, 9000000, 7, 5, 4, 3, false},
  };
  for (const auto &c : cases) {
    r->score = c.score;
    r->third_score = c.third_score;
    r->grade = c.grade;
    r->third_grade = c.third_grade;
    r->clear_mark = c.clear;
    r->third_clear_mark = c.third_clear;
    EXPECT_EQ(IsThirdRecordBetter(20, 2), c.better) << c.third_score;
  }
  Record(21, 0)->third_score = 5;
  EXPECT_FALSE(IsThirdRecordBetter(21, 0));  // not playable
  // Music 20 has no fourth chart; its level there is -1.
  EXPECT_FALSE(IsThirdRecordBetter(20, 3));
  EXPECT_FALSE(IsNewMusicById(21));
  EXPECT_FALSE(IsNewMusicById(9999));
  EXPECT_FALSE(IsMusicSelectLocked());
  EXPECT_FALSE(IsMatchingTargetMusic(20));
  EXPECT_TRUE(IsOmegaPhaseComplete(0, 3));
  EXPECT_FALSE(IsOmegaPhaseComplete(2, 3));
}

TEST_F(MusicQueryTest, ZemtraTopNeedsAValue) {
  Musics({{20, {4, 9, 14, -1, -1}, {3, 3, 3, 0, 0}}});
  EXPECT_FALSE(IsChartInZemtraTop(20, 2));
  Record(20, 2)->zemtra_value = 12;
  // No other record is given a value in this test, so 12 is enough to put the chart in the top.
  EXPECT_TRUE(IsChartInZemtraTop(20, 2));
  EXPECT_FALSE(IsChartInZemtraTop(9999, 2));
}

}  // namespace
}  // namespace gamedata_test
