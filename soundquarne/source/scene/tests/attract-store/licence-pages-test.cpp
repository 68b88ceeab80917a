// The licence pages over the music database: which notices show, how they
// split into pages, and where a page's text sits.
#include <gtest/gtest.h>

#include "attract/licence-pages.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "store/store-fixture.h"

namespace {

// Runs the licence pages on a music database holding just the songs a test adds through AddSong.
// Build picks the notices, Layout splits them into pages, and ShowPage chooses the page that the
// line getters then read, so the calls go in that order. Songs are added before the Build that is
// meant to see them.
const int32_t kLicensedSongs[] = {1330, 1350, 1351, 1358, 1353, 1354, 1356, 1352, 1357, 1355, 1359, 1469};

class LicencePagesTest : public gamedata_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    // The pages go before the game data they were built over, the reverse of the order of
    // creation.
    pages.Release();
    DestroyAllGameData();
    StoreTest::TearDown();
  }
  static void AddSong(int32_t id) {
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = id;
    music.level[0] = 1;
    music.limited[0] = 3;
    GetMusicInfo()->AddMusic(music);
  }
  // The lines of every page, in order.
  std::vector<int32_t> LinesOfPages() {
    std::vector<int32_t> lines;
    for (int32_t page = 0; page < pages.GetPageCount(); ++page) {
      // The line getters read the page shown last, so the walk leaves the last page showing.
      pages.ShowPage(page);
      lines.push_back(pages.GetLinesOnPage());
    }
    return lines;
  }

  LicencePages pages;
};

TEST_F(LicencePagesTest, WithoutTheLicensedSongsOnePageOfTheSevenNoticesAndTheLogoGap) {
  pages.Build();
  EXPECT_EQ(pages.Layout(), 1);
  EXPECT_EQ(LinesOfPages(), (std::vector<int32_t>{24}));
  EXPECT_EQ(pages.GetLineText(21), "") << "the kit logo's gap begins at line 21";
  EXPECT_EQ(pages.Layout(), 0) << "a second layout does nothing";
}

TEST_F(LicencePagesTest, WithAllTheSongsNoPageHoldsMoreThan33LinesAndNoEntryIsSplit) {
  for (int32_t song : kLicensedSongs) AddSong(song);
  pages.Build();
  int32_t count = pages.Layout();
  ASSERT_GT(count, 1);
  int32_t total = 0;
  for (int32_t lines : LinesOfPages()) {
    EXPECT_LE(lines, kLicencePageLines);
    total += lines;
  }
  // 77 lines at 33 to a page need at least three pages.
  EXPECT_EQ(total, 24 + 53) << "the twelve songs' notices hold 53 lines";
  // An entry's lines are on its page: each page's line count is a sum of
  // whole entries.
  std::vector<int32_t> perPage((size_t)count, 0);
  for (int32_t entry = 0; entry < 20; ++entry)
    if (pages.GetEntry(entry).shown) perPage[(size_t)pages.GetEntry(entry).page] += pages.GetEntry(entry).lineCount;
  EXPECT_EQ(perPage, LinesOfPages());
}

TEST_F(LicencePagesTest, TheKitSongMovesTheTextUp15Pixels) {
  pages.Build();
  pages.Layout();
  pages.ShowPage(0);
  int32_t plain = pages.GetLineY(0);
  // TearDown releases this object again, so Release must bear a second call.
  pages.Release();
  AddSong(469);
  LicencePages moved;
  moved.Build();
  moved.Layout();
  moved.ShowPage(0);
  EXPECT_EQ(plain - moved.GetLineY(0), 15);
  // 24 lines centred among 50 leave 13 above: 13 * 11 + 415 = 558, and 543 once song 469 is there.
  EXPECT_EQ(plain, (50 - 24) / 2 * 11 + 415);
  moved.Release();
}

TEST_F(LicencePagesTest, EntryLinesAndCounts) {
  pages.Build();
  EXPECT_EQ(pages.SetEntry(0, kLicenceAlways, -1, ""), 0);
  // Every newline starts another line, even at the end: "a", "b" and two empty ones. An empty text
  // has 0 lines, not 1.
  EXPECT_EQ(pages.SetEntry(0, kLicenceAlways, -1, "a\nb\n\n"), 4);
  EXPECT_EQ(pages.GetEntryLine(0, 1), "b");
  EXPECT_EQ(pages.GetEntryLine(0, 3), "");
  EXPECT_EQ(pages.GetEntryLine(0, 4), "");
}

}  // namespace
