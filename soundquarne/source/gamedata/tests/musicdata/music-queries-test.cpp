// Record queries of a music: prices, display kinds, genres, names, the
// new-music day, backgrounds and the file paths.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata-fixture.h"
#include "gamedata-music-info.h"

namespace gamedata_test {
namespace {

// Checks the queries a music record answers by itself, with no database loaded, and the free
// functions for days, backgrounds and paths. Record starts from the initialised empty state and
// fills in the id and the ascii name; each test then writes the fields its query reads. A record
// is reused within a test, so an expectation depends on the assignments above it, and moving a
// line can change what is checked.
MusicInfoData Record(int32_t id, const char *ascii) {
  MusicInfoData r;
  InitMusicInfoData(&r);
  r.music_id = id;
  std::strncpy(r.ascii, ascii, sizeof r.ascii - 1);
  return r;
}

TEST(MusicRecordQueries, PricesKindsAndGenres) {
  MusicInfoData r = Record(10, "p");
  r.version = 1;
  r.level[0] = 4;
  // The computed 1 is raised to a lowest price of 10.
  EXPECT_EQ(r.GetAutoPrice(0), 10);  // 50 x 20 / 1000 = 1
  r.version = 4;
  r.level[0] = 9;
  EXPECT_EQ(r.GetAutoPrice(0), 100);
  r.price[0] = -2;
  // A stored price of -2 stands for no fixed price, so GetPrice falls back to the computed one. A
  // stored 70 then takes the place of the computation even in GetAutoPrice.
  EXPECT_EQ(r.GetPrice(0), 100);
  r.price[0] = 70;
  EXPECT_EQ(r.GetAutoPrice(0), 70);
  // Index 5 is past the five difficulties.
  EXPECT_EQ(r.GetAutoPrice(5), -1);
  r.level[1] = 19;
  EXPECT_EQ(r.GetAutoPrice(1), 5000);
  EXPECT_EQ(r.GetAutoPrice(2), -1);  // no level

  // Difficulty 3 is split by inf_ver: 1, 2 and 3 give the kinds 3, 4 and 5, and other values give
  // 7. The kind 6 is therefore difficulty 4, and difficulty 5, out of range, gives 0.
  struct KindCase {
    int32_t d, inf_ver, kind;
  } kinds[] = {{0, -1, 0}, {1, -1, 1}, {2, -1, 2}, {4, -1, 6}, {3, 1, 3},
               {3, 2, 4},  {3, 3, 5},  {3, 0, 7},  {3, 4, 7}, {5, 1, 0}};
  for (const KindCase &c : kinds) {
    r.inf_ver = c.inf_ver;
    EXPECT_EQ(r.GetDifficultyKind(c.d), c.kind) << c.d << " " << c.inf_ver;
  }

  r.genre = 0;
  // The mask -1 does not mean any bit: it accepts the genres 0 and 33 and refuses 6.
  EXPECT_TRUE(r.IsGenre(-1));
  r.genre = 32 | 1;
  EXPECT_TRUE(r.IsGenre(-1));
  EXPECT_STREQ(r.GetGenreLayerName(1), "origin");
  r.genre = 4 | 2;
  EXPECT_FALSE(r.IsGenre(-1));
  EXPECT_TRUE(r.IsGenre(4));
  EXPECT_STREQ(r.GetGenreLayerName(0), "s_floor");
  r.genre = 4;
  EXPECT_STREQ(r.GetGenreLayerName(1), "vesk");
  EXPECT_EQ(r.GetGenreLayerName(2), nullptr);
  r.genre = 8;
  EXPECT_EQ(r.GetGenreLayerName(0), nullptr);

  // With -2 the genre decides: 16 alone allows printing, 16 with 8 does not. Other values ignore
  // the genre, so 1 still allows it below while the genre is 24.
  r.jacket_print[0] = -2;
  r.genre = 16;
  EXPECT_TRUE(r.IsJacketPrintable(0));
  r.genre = 16 | 8;
  EXPECT_FALSE(r.IsJacketPrintable(0));
  r.jacket_print[0] = 3;
  EXPECT_FALSE(r.IsJacketPrintable(0));
  r.jacket_print[0] = 1;
  EXPECT_TRUE(r.IsJacketPrintable(0));
  EXPECT_FALSE(r.IsJacketPrintable(5));
}

TEST(MusicRecordQueries, AlternativeNamesOfTwoFourthDifficulties) {
  MusicInfoData r = Record(26, "s");
  // GetTitleName reads the escaped title, so that is the field to fill.
  std::strcpy(r.title_escaped, "Title");
  std::strcpy(r.artist_name, "Artist");
  EXPECT_STREQ(r.GetTitleName(0), "Title");
  EXPECT_STRNE(r.GetTitleName(3), "Title");
  EXPECT_STRNE(r.GetArtistName(3), "Artist");
  // The same texts under id 27 come back unchanged, so the replacement hangs on the music id
  // together with difficulty 3.
  r.music_id = 27;
  EXPECT_STREQ(r.GetTitleName(3), "Title");
}

TEST(MusicRecordQueries, NewMusicThroughTheTwentyEighthDay) {
  const uint32_t day = 86400;
  uint32_t start = (uint32_t)DateToSeconds(20200101);
  // The release day counts as day 0, so day 28 is still new and day 29 is not.
  EXPECT_TRUE(IsNewOnDay(20200101, start + 28 * day));
  EXPECT_FALSE(IsNewOnDay(20200101, start + 29 * day));
  EXPECT_TRUE(IsNewOnDay(20200101, start));
  // The day starts 7 hours into the clock's day.
  uint64_t ms = ((uint64_t)start + 25200 + 3600) * 1000;
  // The time is 7 + 1 = 8 hours into 1 January, past the change of day. Two hours less is 6
  // o'clock, which still belongs to the day before.
  EXPECT_EQ(DayStartSeconds(ms), start);
  EXPECT_EQ(DayStartSeconds(ms - 2 * 3600 * 1000), start - day);
}

TEST(MusicRecordQueries, BackgroundTableHoldsEveryBackgroundInItsVariant) {
  // The pair of functions must agree: looking up a background in the variant reported for it gives
  // the background back, for 0 to 81.
  for (int32_t b = 0; b < 82; ++b)
    EXPECT_EQ(BackgroundTableEntry(b, BackgroundVariant(b)), b) << b;
  // 82 is the first number past the table; it falls back to variant 1 and background 3.
  EXPECT_EQ(BackgroundVariant(82), 1);
  EXPECT_EQ(BackgroundTableEntry(82, 1), 3);
  EXPECT_EQ(BackgroundTableEntry(1, 2), 5);
  EXPECT_EQ(BackgroundTableEntry(12, 3), 13);
  // An unknown variant gives the background itself.
  EXPECT_EQ(BackgroundTableEntry(40, 9), 40);
  EXPECT_EQ(GetBackgroundForRow20(13), 22);
  EXPECT_EQ(GetBackgroundForRow20(-1), 20);
}

TEST(MusicRecordQueries, AsciiNamesThatLeaveTheMusicFolderBuildNoPaths) {
  struct AsciiCase {
    const char *ascii;
    // A single dot inside a name is allowed; two in a row, separators, control characters and an
    // empty name are not.
    bool safe;
  } cases[] = {{"demo_a", true}, {"a.b", true},  {"", false},   {"../x", false}, {"a/b", false},
               {"a\\b", false},   {"x..", false}, {"a\tb", false}, {"\x7f", false}};
  LogCapture log;
  for (const AsciiCase &c : cases) {
    EXPECT_EQ(IsSafeMusicAscii(c.ascii), c.safe) << c.ascii;
    MusicInfoData r = Record(7, c.ascii);
    EXPECT_EQ(GetChartFilePath(&r, 0)[0] != '\0', c.safe) << c.ascii;
  }
  // Seven of the nine names are refused. Each goes through both functions, so one log line per
  // name means that just one of them writes it.
  EXPECT_EQ(log.Count("ascii name refused"), 7);
  MusicInfoData r = Record(7, "demo_a");
  // The id is padded to four digits, and difficulty index 4 appears as 5 in the file name.
  EXPECT_STREQ(GetChartFilePath(&r, 4), "/data/music/0007_demo_a/0007_demo_a_5m.qel");
  EXPECT_STREQ(GetChartFilePath(&r, 5), "");
  EXPECT_STREQ(GetChartFilePath(nullptr, 0), "");
}

}  // namespace
}  // namespace gamedata_test
