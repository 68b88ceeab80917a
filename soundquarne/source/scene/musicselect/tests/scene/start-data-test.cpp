// The hand-over record over the fixture database: the chart it names, the
// fallbacks, the options it reads, the chart a special folder opens, an
// event folder's entry, the gate pair with its gauge's voices and what the
// play settings keep of the list.
#include <cstring>

#include "gamedata-music-db.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "model/grid-fixture.h"
#include "musicselect-scene.h"
#include "musicselect-start-data.h"

namespace musicselect_test {
namespace {

class StartDataTest : public GridTest {};

TEST_F(StartDataTest, TheRecordNamesTheChartOrItsFallback) {
  struct Case {
    int32_t music, difficulty;
    int32_t expectMusic, expectDifficulty;
  };
  // Music 11 has no difficulty 3: its first playable one; music 300 and
  // the fallback music 4 are not in the database: a zeroed record.
  const Case cases[] = {{12, 2, 12, 2}, {11, 3, 11, 0}, {10, 4, 10, 4}, {300, 1, kNoMusic, 0}};
  for (const Case &c : cases) {
    const GameStartData *record = BuildGameStartData(MakeSelection(c.music, c.difficulty), false, 0);
    ASSERT_NE(record, nullptr) << c.music;
    EXPECT_EQ(record->musicId, c.expectMusic) << c.music;
    EXPECT_EQ(record->difficulty, c.expectDifficulty) << c.music;
    EXPECT_TRUE(record->counted) << c.music;
    const MusicInfoData *music = GetMusicInfo()->FindMusic(c.expectMusic);
    EXPECT_STREQ(record->chartPath, music ? GetChartFilePath(music, c.expectDifficulty) : "") << c.music;
    EXPECT_STREQ(record->soundPath, music ? GetSoundFilePath(music, c.expectDifficulty) : "") << c.music;
    EXPECT_FALSE(record->extraValue.present) << c.music;
  }
}

TEST_F(StartDataTest, NotesOptionSetsTheOptionFlagsAndTheEventValueIsKept) {
  struct Case {
    int32_t notes;
    bool high, low;
  };
  const Case cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
  for (const Case &c : cases) {
    GetPlayerSettingRecord()->notes_option = c.notes;
    const GameStartData *record = BuildGameStartData(MakeSelection(13, 1), false, 7);
    EXPECT_EQ(record->noteOptionHigh, c.high) << c.notes;
    EXPECT_EQ(record->noteOptionLow, c.low) << c.notes;
    EXPECT_EQ(record->selectionId, 7);
    EXPECT_EQ(record->blaster, 0);
    EXPECT_FALSE(record->generatedMusic);
  }
}

// A gate or an event entry may name a chart the player has not opened: in
// the blaster and event folders the record opens it for the play, and
// only there. A chart the music does not have is never opened.
TEST_F(StartDataTest, ASpecialFolderOpensAClosedChartForThePlay) {
  struct Case {
    int32_t music, difficulty;
    bool special, closed;
    int32_t expectDifficulty;
    bool expectOpened;
  };
  const Case cases[] = {{12, 3, true, true, 3, true},    {12, 3, false, true, 3, false},
                        {12, 3, true, false, 3, false},  {10, 0, true, true, 0, true},
                        {11, 3, true, true, 0, false},   {11, 3, false, true, 0, false}};
  for (const Case &c : cases) {
    GetMusicRecordGameData()->Reset();
    MusicRecordData *chart = GetMusicRecordGameData()->GetRecord(c.music, c.difficulty);
    chart->status_word = c.closed ? kChartClosed : 0;
    const GameStartData *record = BuildGameStartData(MakeSelection(c.music, c.difficulty), c.special, 0);
    EXPECT_EQ(record->musicId, c.music) << c.music << "-" << c.difficulty << " " << c.special;
    EXPECT_EQ(record->difficulty, c.expectDifficulty) << c.music << "-" << c.difficulty << " " << c.special;
    EXPECT_EQ(chart->forced_open != 0, c.expectOpened) << c.music << "-" << c.difficulty << " " << c.special;
    EXPECT_EQ(IsChartSelectableById(c.music, c.difficulty), !c.closed || c.expectOpened)
        << c.music << "-" << c.difficulty << " " << c.special;
  }
}

// The event folders 95..102 hold the entries of phases 1..8: entry 1
// (music 1105) is phase 1's first, 19 (1148) phase 2's last, 46 (1273)
// phase 6's first and 64 (1462) the table's last.
TEST_F(StartDataTest, AChartDecidedInAnEventFolderCarriesItsEntry) {
  struct Case {
    int32_t folder, music, expectValue;
  };
  const Case cases[] = {{95, 1105, 1},  {96, 1148, 19}, {100, 1273, 46}, {102, 1462, 64},
                        {95, 1140, 0},  {95, 12, 0},    {95, -1, 0},     {1, 1105, 0},
                        {94, 1105, 0},  {103, 1105, 0}, {0, 1105, 0},    {-1, 1105, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(EventFolderValue(c.folder, c.music), c.expectValue) << c.folder << " " << c.music;
}

TEST_F(StartDataTest, TheGatePairNeedsAnIdALevelOneToTenAndAnOpenGate) {
  struct Case {
    int32_t id, level;
    bool open;
    int32_t expectId, expectLevel;
  };
  const Case cases[] = {{5, 0, true, 0, 0},  {5, 11, true, 0, 0}, {5, -1, true, 0, 0},
                        {5, 10, true, 5, 10}, {0, 4, true, 0, 0},  {5, 4, false, 0, 0}};
  for (const Case &c : cases) {
    GameStartData record = {};
    record.blaster = 9;
    record.blastiveLevel = 9;
    SetBlasterSelection(&record, c.id, c.level, c.open);
    EXPECT_EQ(record.blaster, c.expectId) << c.id << " " << c.level;
    EXPECT_EQ(record.blastiveLevel, c.expectLevel) << c.id << " " << c.level;
  }
}

// The gauge of a blaster gate decided: two voices as it starts, one at
// frame 211 and one at 270, none between.
TEST_F(StartDataTest, TheBlasterGaugeSpeaksAtItsFrames) {
  const std::pair<int32_t, std::vector<int32_t>> frames[] = {
      {0, {130, 131}}, {1, {}}, {210, {}}, {211, {132}}, {270, {133}}, {271, {}}};
  for (const auto &[frame, voices] : frames) EXPECT_EQ(BlasterGaugeVoices(frame), voices) << frame;
}

TEST_F(StartDataTest, ThePlaySettingsKeepTheSortAndTheFolder) {
  const int32_t sorts[][2] = {{-1, 0}, {0, 0}, {1, 1}, {5, 5}, {6, 0}};
  for (const auto &s : sorts) EXPECT_EQ(StoredSortType(s[0]), s[1]) << s[0];
  const int32_t folders[][2] = {{-1, 0}, {0, 0}, {1, 1}, {103, 103}, {107, 107}, {108, 104}, {109, 0}};
  for (const auto &f : folders) EXPECT_EQ(StoredFolderId(f[0]), f[1]) << f[0];
}

}  // namespace
}  // namespace musicselect_test
