// The information panel: its difficulty plates, the player's marks and
// score, the purchase text of a locked chart, the gauge and rate texts,
// the barrier level and the difficulty steps with their level labels.
#include <cstdio>
#include <vector>

#include "gamedata-catalog.h"
#include "gamedata-common.h"
#include "gamedata-music-records.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"
#include "tl2d-guide-text.h"
#include "model/grid-fixture.h"
#include "musicselect-music-info.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::CMusicInfo;

// The first event folder entry of a phase.
int32_t GetEventEntryOfPhase(int32_t phase) {
  for (int32_t n = 1; n < kEventFolderEntries; ++n)
    if (GetEventFolderRecord(n)->phase == phase) return n;
  return -1;
}

MusicInfoContent ContentOf(int32_t music, int32_t difficulty) {
  return MakeMusicInfoContent(MakeSelection(music, difficulty), MusicInfoMode());
}

TEST_F(GridTest, InfoPlatesFollowTheDifficultiesThatExist) {
  struct Case {
    int32_t music;
    int32_t difficulties[kMusicInfoSlots];  // -1: a shutter
  };
  const Case cases[] = {
      {13, {0, 1, 2, -1, -1}},  // three
      {12, {0, 1, 2, 3, -1}},   // and the fourth difficulty
      {11, {0, 1, 2, 4, -1}},   // maximum on the fourth plate
      {10, {0, 1, 2, 3, 4}},
  };
  for (const Case &c : cases) {
    MusicInfoContent content = ContentOf(c.music, 0);
    for (int32_t s = 0; s < kMusicInfoSlots; ++s) {
      EXPECT_EQ(content.slots[s].difficulty, c.difficulties[s]) << c.music << " slot " << s;
      EXPECT_EQ(content.slots[s].exists, c.difficulties[s] >= 0) << c.music << " slot " << s;
    }
  }
  MusicInfoContent maximum = ContentOf(11, 4);
  EXPECT_EQ(maximum.selectedSlot, 3);
  EXPECT_STREQ(maximum.slots[3].plate, "sel_max_i_eab");
  EXPECT_EQ(maximum.slots[3].level, 16);
  EXPECT_STREQ(maximum.slots[0].plate, "sel_nov_i_eab");
}

TEST_F(GridTest, InfoLockedChartAndItsPrice) {
  GetMusicRecordGameData()->GetRecord(15, 2)->status_word = kChartCatalogState3;
  MusicInfoContent enough = ContentOf(15, 2);
  EXPECT_TRUE(enough.purchaseLocked);
  EXPECT_FALSE(enough.playable);
  EXPECT_TRUE(enough.purchasable);
  EXPECT_STREQ(enough.conditionTexture, "input_tx1_i_eab");
  EXPECT_STREQ(enough.dataTitleTexture, "sel_input_tx");
  EXPECT_TRUE(enough.slots[2].locked);
  CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(0);
  ASSERT_NE(entry, nullptr);
  entry->kind = 0;
  entry->id = 1;
  ASSERT_TRUE(entry->AddItem(15, 2, 50, 0));
  MusicInfoContent short_of_blocks = ContentOf(15, 2);
  EXPECT_EQ(short_of_blocks.price, 50);
  EXPECT_FALSE(short_of_blocks.purchasable);
  EXPECT_STREQ(short_of_blocks.conditionTexture, "input_tx3_i_eab");
  // The chart fixed by the scene plays whatever its lock.
  MusicInfoMode fixed;
  fixed.fixedChart = true;
  MusicInfoContent supplied = MakeMusicInfoContent(MakeSelection(15, 2), fixed);
  EXPECT_FALSE(supplied.purchaseLocked);
  EXPECT_FALSE(supplied.slots[2].locked);
  EXPECT_FALSE(supplied.slots[1].selectable);
}

// The shop block shows, with its label, only for a locked or limited
// chart; the data block shows the purchase's input for a locked one.
TEST_F(GridTest, InfoShopAndDataBlockLabels) {
  const struct {
    uint32_t status;
    const char *shop;
    bool shown;
    const char *data;
  } cases[] = {{0, "no", false, "data_loop"},
               {kChartCatalogState3, "lock_loop", true, "input_loop"},
               {kChartCatalogState2, "lock_loop", true, "input_loop"},
               {kChartCappedStage1, "limit_loop", true, "data_loop"}};
  for (const auto &c : cases) {
    GetMusicRecordGameData()->GetRecord(15, 2)->status_word = c.status;
    MusicInfoContent content = ContentOf(15, 2);
    EXPECT_STREQ(content.shopLabel, c.shop) << c.status;
    EXPECT_EQ(content.shopShown, c.shown) << c.status;
    EXPECT_STREQ(content.dataLabel, c.data) << c.status;
  }
}

TEST_F(GridTest, InfoMarksAndScore) {
  struct Case {
    int32_t grade;
    const char *texture;
    bool plus;
  };
  for (const Case &c : {Case{6, "usr_aa", false}, Case{7, "usr_aa", true}, Case{14, "usr_sps", false}}) {
    Played(16, 1, 2, c.grade, 9876543, 0);
    MusicInfoContent content = ContentOf(16, 1);
    EXPECT_STREQ(content.gradeTexture, c.texture) << c.grade;
    EXPECT_EQ(content.gradePlus, c.plus) << c.grade;
  }
  MusicInfoContent played = ContentOf(16, 1);
  EXPECT_TRUE(played.hasScore);
  EXPECT_EQ(played.scoreHigh, 987);
  EXPECT_EQ(played.scoreLow, 6543);
  EXPECT_EQ(played.scoreAlpha, 100);
  EXPECT_STREQ(played.medalTexture, "usr_comp");
  MusicInfoContent unplayed = ContentOf(17, 1);
  EXPECT_FALSE(unplayed.hasScore);
  EXPECT_EQ(unplayed.scoreAlpha, 50);
  EXPECT_FALSE(ContentOf(999, 0).hasMusic);
}

// The artist comes from the music data and is drawn as it is, even when
// it holds markup or the escape's own end.
TEST_F(GridTest, InfoArtistIsNeverReadAsMarkup) {
  struct Case {
    const char *artist, *shown;
  };
  const Case cases[] = {
      {"[sz:90]", "[esc:][sz:90][/esc]"},
      {"A[/esc][c:FF0000]B", "[esc:]A[/esc][[[esc:]/esc][c:FF0000]B[/esc]"},
  };
  for (const Case &c : cases) {
    MusicInfoData named = *GetMusicInfo()->FindMusic(13);
    named.music_id = 30;
    snprintf(named.artist_name, sizeof named.artist_name, "%s", c.artist);
    GetMusicInfo()->AddMusic(named);
    EXPECT_EQ(ContentOf(30, 0).artist, std::string("[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]") + c.shown)
        << c.artist;
  }
}

// The jackets: a plate that cannot be chosen shows music 0's, and in an
// event folder a chart neither played nor reached shows the unexplored
// jacket of the event's type.
TEST_F(GridTest, InfoJacketsAndTheUnexploredEventJackets) {
  MusicInfoContent plain = ContentOf(12, 0);
  MusicInfoJacket own = GetSlotJacket(plain.slots[2], 12);
  EXPECT_EQ(own.music, 12);
  EXPECT_EQ(own.difficulty, 2);
  EXPECT_EQ(own.texture, nullptr);
  MusicInfoJacket shutter = GetSlotJacket(plain.slots[4], 12);
  EXPECT_EQ(shutter.music, 0);
  EXPECT_EQ(shutter.difficulty, 0);
  EXPECT_EQ(shutter.texture, nullptr);
  struct Case {
    int32_t eventFolder;
    const char *jacket;
  };
  const Case cases[] = {
      {1, "jk_omega_unexplored"},       {11, "jk_omega_unexplored"},
      {GetEventEntryOfPhase(3), "jk_omega_unexplored_7th"},
      {GetEventEntryOfPhase(6), "jk_omega_unexplored_7th"},
      {GetEventEntryOfPhase(7), "jk_omega_unexplored_8th"},
      {GetEventEntryOfPhase(8), "jk_omega_unexplored_8th"},
      {0, nullptr},
  };
  GetMusicRecordGameData()->GetRecord(13, 1)->open_state = 2;
  GetMusicRecordGameData()->GetRecord(13, 2)->play_count = 1;
  for (const Case &c : cases) {
    MusicInfoMode mode;
    mode.eventFolder = c.eventFolder;
    MusicInfoContent content = MakeMusicInfoContent(MakeSelection(13, 0), mode);
    EXPECT_STREQ(content.slots[0].unexploredJacket, c.jacket) << c.eventFolder;
    EXPECT_STREQ(GetSlotJacket(content.slots[0], 13).texture, c.jacket) << c.eventFolder;
    // Reached, or played: its own jacket.
    EXPECT_EQ(content.slots[1].unexploredJacket, nullptr) << c.eventFolder;
    EXPECT_EQ(content.slots[2].unexploredJacket, nullptr) << c.eventFolder;
  }
}

TEST_F(GridTest, InfoBestScoresRankingAndGauge) {
  MusicHiscoreData *best = GetMusicHiscoreGameData()->GetRecord(13, 2);
  best->area_score = 9900000;
  snprintf(best->area_name, sizeof best->area_name, "%s", "AREA");
  best->local_score = 9700000;
  snprintf(best->local_name, sizeof best->local_name, "%s", "SHOP");
  ReadRivals(R"(<qn5_rival><rival><no __type="s16">1</no><seq __type="str">S</seq><name __type="str">RIVAL</name>)"
             R"(<music><param __type="u32" __count="5">13 2 10000001 5 10</param></music></rival></qn5_rival>)");
  GetRivalGameData()->BuildRanking();
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->blaster_energy = 5678;
  MusicInfoContent c = ContentOf(13, 2);
  EXPECT_TRUE(c.hasHiscores);
  EXPECT_EQ(c.areaBest.score, 9900000u);
  EXPECT_EQ(c.areaBest.name, "AREA");
  EXPECT_EQ(c.shopBest.score, 9700000u);
  EXPECT_EQ(c.shopBest.name, "SHOP");
  // The rival's 10,000,001 ranks above the player's 10,000,000; the empty
  // rows stay empty.
  EXPECT_EQ(c.ranking[0].name, "RIVAL");
  EXPECT_EQ(c.ranking[0].score, 10000001u);
  EXPECT_EQ(c.ranking[0].medal, 5);
  EXPECT_EQ(c.ranking[1].score, 10000000u);
  EXPECT_EQ(c.ranking[2].name, "");
  EXPECT_EQ(c.ranking[2].score, 0u);
  EXPECT_EQ(c.gaugeFrame, 56);
  EXPECT_TRUE(c.energyShown);
  MusicInfoMode event;
  event.eventFolder = 1;
  EXPECT_FALSE(MakeMusicInfoContent(MakeSelection(13, 2), event).energyShown);
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->blaster_energy = 10000;
  EXPECT_EQ(ContentOf(13, 2).gaugeFrame, -1);
  // The generated musics show no best scores nor ranking.
  EXPECT_FALSE(ContentOf(1259, 0).hasHiscores);
}

// A holder's name shows letter by letter, at most eight; a letter the
// sprites lack shows the blank sprite. The ranking rows show a medal
// picture for the medals 2 .. 5 only.
TEST(InfoHolders, LetterSpritesAndRankingMedals) {
  struct Letter {
    const char *name;
    int32_t place;
    const char *sprite;  // null: the place is hidden
  };
  const Letter letters[] = {
      {"AB", 0, "name_a"},         {"AB", 1, "name_b"},   {"AB", 2, nullptr},    {"", 0, nullptr},
      {"ABCDEFGHIJ", 7, "name_h"}, {"ABCDEFGHIJ", 8, nullptr},                   {"R-9.", 1, "name_bar"},
      {"R-9.", 2, "name_9"},       {"R-9.", 3, "name_dot"}, {"r~", 0, "moji_sp"}, {"AB", -1, nullptr},
  };
  for (const Letter &l : letters)
    EXPECT_STREQ(GetHolderLetterSprite(l.name, l.place), l.sprite) << l.name << " " << l.place;
  const struct {
    int32_t medal;
    const char *texture;
  } medals[] = {{-1, nullptr}, {0, nullptr}, {1, nullptr}, {2, "folder_medal_c"}, {3, "folder_medal_e"},
                {4, "folder_medal_u"}, {5, "folder_medal_p"}, {6, nullptr}};
  for (const auto &m : medals) EXPECT_STREQ(GetRankingMedalTexture(m.medal), m.texture) << m.medal;
}

// The second record source's marks show only with the cloud link, where
// the third set beats the better of the first two; without it the same
// record shows none.
TEST_F(GridTest, InfoCloudMarksOnlyWithTheCloudLink) {
  MusicRecordData *record = GetMusicRecordGameData()->GetRecord(12, 2);  // medal 2, grade 8, 9,500,000
  record->third_score = 9500001;
  record->third_clear_mark = 3;
  record->third_grade = 8;
  MusicInfoContent plain = ContentOf(12, 2);
  EXPECT_FALSE(plain.cloudScore || plain.cloudGrade || plain.cloudMedal);
  ReadDocument("<qn5_common><event><info><event_id __type=\"str\">CLOUD_LINK_ENABLE</event_id></info></event></qn5_common>",
               [](property_node top) { GetCommonGameData()->ReadCommonAnswer(top); });
  static const CommonRequestHooks kAnswered = {[] { return true; }, [] { return 0; }};
  SetCommonRequestHooks(&kAnswered);
  GetCommonGameData()->RestartLoad();
  for (int32_t step = 0; step < 4 && !GetCommonGameData()->UpdateLoad(); ++step) {
  }
  SetCommonRequestHooks(nullptr);
  ASSERT_TRUE(IsCloudLinkEnabled());
  MusicInfoContent linked = ContentOf(12, 2);
  EXPECT_TRUE(linked.cloudScore);
  EXPECT_FALSE(linked.cloudGrade);
  EXPECT_TRUE(linked.cloudMedal);
  EXPECT_FALSE(ContentOf(13, 2).cloudScore);  // no third set
}

// The composition counters are clamped into 0 .. 200; the condition runs
// on one line; the effector and the illustrator are never read as markup;
// the limit's guide text names the track the chart opens at.
TEST_F(GridTest, InfoCountersConditionCreditsAndLimitText) {
  MusicRecordData *record = GetMusicRecordGameData()->GetRecord(13, 2);
  record->score_detail[0] = 50;
  record->score_detail[1] = 250;
  record->score_detail[2] = -3;
  MusicInfoContent counted = ContentOf(13, 2);
  EXPECT_EQ(std::vector<int32_t>(counted.counters, counted.counters + kMusicInfoCounters),
            (std::vector<int32_t>{50, 200, 0}));
  EXPECT_EQ(ContentOf(17, 1).counters[1], 0);  // no record
  CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(0);
  ASSERT_NE(entry, nullptr);
  entry->kind = 0;
  entry->id = 1;
  ASSERT_TRUE(entry->AddItem(13, 2, 50, 0));
  for (int32_t language = 0; language < 3; ++language) entry->SetConditionText(language, "PLAY\nTWICE\r\nMORE");
  MusicInfoData credited = *GetMusicInfo()->FindMusic(13);
  snprintf(credited.effected_by[2], sizeof credited.effected_by[2], "%s", "[sz:90]FX");
  snprintf(credited.illustrator[2], sizeof credited.illustrator[2], "%s", "ART");
  GetMusicInfo()->AddMusic(credited);
  MusicInfoContent c = ContentOf(13, 2);
  EXPECT_EQ(c.condition, "PLAY TWICE  MORE");
  EXPECT_EQ(c.effector, "[esc:][sz:90]FX[/esc]");
  EXPECT_EQ(c.illustrator, "[esc:]ART[/esc]");
  EXPECT_EQ(c.limitText, "");
  EXPECT_EQ(ContentOf(13, 1).condition, "");
  const char *second = GraphicUtility::GetGuideText(32, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
  const char *final_track = GraphicUtility::GetGuideText(33, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
  ASSERT_STRNE(second, final_track);
  const struct {
    uint32_t status;
    const char *text;
  } limits[] = {{kChartCappedStage1, second}, {kChartCappedStage2, final_track}};
  for (const auto &l : limits) {
    record->status_word = l.status;
    MusicInfoContent limited = ContentOf(13, 2);
    EXPECT_TRUE(limited.limited) << l.status;
    EXPECT_EQ(limited.limitText, l.text) << l.status;
  }
}

// The panel's texts take the content; the energy leaves its place empty
// while an event folder is open.
TEST_F(GridTest, InfoTextsFollowTheContent) {
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->blaster_energy = 5678;
  CMusicInfo info;
  info.Setup({});
  info.SetMusic(MakeSelection(13, 2), true);
  EXPECT_STREQ(info.GetInfoText(CMusicInfo::kEnergyText).GetText(), FormatBlasterEnergy(5678).c_str());
  EXPECT_STREQ(info.GetInfoText(CMusicInfo::kRateText).GetText(), "[c:000000][sz:16]");
  MusicInfoMode event;
  event.eventFolder = 1;
  info.SetMode(event);
  EXPECT_STREQ(info.GetInfoText(CMusicInfo::kEnergyText).GetText(), "");
}

TEST(InfoTexts, EnergyAndRate) {
  EXPECT_EQ(FormatBlasterEnergy(5678), "[c:FFFFFF][dsc:88000000:CC000000][ds:1][sz:10] 56.7%");
  EXPECT_EQ(FormatBlasterEnergy(10000), "[c:FFFFFF][dsc:88000000:CC000000][ds:1][sz:10]100.0%");
  EXPECT_EQ(FormatScoreRate(1234), "12.3");
  EXPECT_EQ(FormatScoreRate(1295), "13.0");
}

TEST_F(GridTest, InfoBarrierLevel) {
  GetMusicRecordGameData()->GetRecord(10, 4)->open_state = 2;
  CMusicInfo info;
  info.Setup({});
  info.SetMusic(MakeSelection(10, 4), true);
  EXPECT_EQ(info.GetBarrierLevel(), 6);
  struct Step {
    bool sound;
    int32_t level;
  };
  for (const Step &s : {Step{true, 7}, Step{true, 8}, Step{false, 8}}) {
    EXPECT_EQ(info.ChangeBarrierLevel(1), s.sound) << s.level;
    EXPECT_EQ(info.GetBarrierLevel(), s.level);
  }
  EXPECT_EQ(info.GetBarrierLabel(), "s8");
  // A chart without the record value keeps its level.
  info.SetMusic(MakeSelection(10, 3), false);
  EXPECT_FALSE(info.ChangeBarrierLevel(1));
}

TEST_F(GridTest, InfoDifficultyStepsThroughMaximumFirst) {
  CMusicInfo info;
  info.Setup({});
  info.SetMusic(MakeSelection(10, 2), true);
  EXPECT_FALSE(info.SetDifficulty(2));
  ASSERT_TRUE(info.ChangeDifficulty(1));
  EXPECT_EQ(info.GetSelectedMusic().difficulty, 4);
  EXPECT_EQ(info.GetLevelLabel(), "level_to04_05");
  info.Update();
  info.Update();
  EXPECT_TRUE(info.IsSteady());
  ASSERT_TRUE(info.ChangeDifficulty(1));
  EXPECT_EQ(info.GetSelectedMusic().difficulty, 3);
  EXPECT_EQ(info.GetLevelLabel(), "level_to05_04");
  EXPECT_EQ(info.GetContent().selectedSlot, 3);
  // The slide-in starts on the fourth plate's label and rests on its loop.
  info.PlayLevelIn();
  info.Update();
  EXPECT_EQ(info.GetLevelLabel(), "level_in_tal");
  info.Update();
  EXPECT_EQ(info.GetLevelLabel(), "level_4_loop");
}

// The record windows, without their layers, end on the frame after they
// start: the rivals' window before the best scores and after them on the
// way back, when there are rivals. Each step names the windows shown
// ("b" best, "r" rivals, "-" none) until the panel is steady.
std::vector<std::string> RunWindows(CMusicInfo *info, bool show) {
  std::vector<std::string> steps;
  info->ShowRecordWindows(show);
  for (int32_t frame = 0; frame < 8; ++frame) {
    info->Update();
    if (info->IsSteady()) return steps.push_back("steady"), steps;
    std::string shown = std::string(info->IsBestShown() ? "b" : "") + (info->IsRivalShown() ? "r" : "");
    steps.push_back(shown.empty() ? "-" : shown);
  }
  return steps;
}

TEST_F(GridTest, InfoRecordWindowsInTheirOrder) {
  struct Case {
    const char *rivals;
    std::vector<std::string> opening, closing;
  };
  const Case cases[] = {
      {"", {"b", "b", "steady"}, {"-", "-", "steady"}},
      {"<rival><no __type=\"s16\">1</no><seq __type=\"str\">S</seq><name __type=\"str\">R</name></rival>",
       {"r", "r", "br", "br", "steady"},
       {"r", "r", "-", "-", "steady"}},
  };
  for (const Case &c : cases) {
    GetRivalGameData()->Reset();
    ReadRivals(std::string("<qn5_rival>") + c.rivals + "</qn5_rival>");
    CMusicInfo info;
    info.Setup({});
    info.SetMusic(MakeSelection(13, 2), true);
    EXPECT_EQ(RunWindows(&info, true), c.opening) << c.rivals;
    EXPECT_EQ(RunWindows(&info, false), c.closing) << c.rivals;
  }
}

// The genre's large picture (none for a genre without one), the matching
// mark of a partner's chart, the safe mark of an easy open chart under
// the first gauge (neither under the other gauge, with a chart the scene
// fixed, nor on a locked one), and the fourth plate by the selected
// difficulty's kind; a frame asks the matching targets again.
TEST_F(GridTest, InfoGenreMatchingSafeMarksAndTheFourthPlate) {
  EXPECT_STREQ(ContentOf(10, 0).genreTexture, "origin");
  EXPECT_STREQ(ContentOf(12, 0).genreTexture, "floor");
  EXPECT_STREQ(ContentOf(18, 0).genreTexture, "");

  SetMatchingTargetTest([](int32_t id) { return id == 12; });
  EXPECT_STREQ(ContentOf(12, 0).matchingTexture, "usr_mat_on");
  EXPECT_STREQ(ContentOf(10, 0).matchingTexture, "usr_mat_off");
  CMusicInfo info;
  info.Setup({});
  info.SetMusic(MakeSelection(10, 0), true);
  SetMatchingTargetTest([](int32_t id) { return id == 10; });
  info.Update();
  EXPECT_STREQ(info.GetContent().matchingTexture, "usr_mat_on");
  SetMatchingTargetTest(nullptr);

  struct SafeCase {
    int32_t music, difficulty, gauge;
    bool fixed, locked, safe;
  };
  const SafeCase safe_cases[] = {
      {10, 0, 0, false, false, true},   // level 1
      {10, 0, 1, false, false, false},  // the other gauge
      {10, 0, 0, true, false, false},   // fixed by the scene
      {10, 0, 0, false, true, false},   // locked
      {10, 2, 0, false, false, false},  // level 10
  };
  for (const SafeCase &c : safe_cases) {
    GetPlayerSettingRecord()->gauge_option = c.gauge;
    GetMusicRecordGameData()->GetRecord(c.music, c.difficulty)->status_word = c.locked ? kChartCatalogState3 : 0;
    MusicInfoMode mode;
    mode.fixedChart = c.fixed;
    EXPECT_EQ(MakeMusicInfoContent(MakeSelection(c.music, c.difficulty), mode).safe, c.safe)
        << c.music << "-" << c.difficulty << " gauge " << c.gauge << (c.fixed ? " fixed" : "")
        << (c.locked ? " locked" : "");
  }
  GetPlayerSettingRecord()->gauge_option = 0;

  struct PlateCase {
    int32_t music, difficulty;
    const char *cover, *text;
  };
  const PlateCase plates[] = {
      {10, 0, "sel_nov_cover", "sel_nov_b"},
      {11, 4, "sel_max_cover", "sel_max_b"},
      {12, 3, "sel_tal_cover", "sel_fen_b"},  // kind 7: its text, the first fourth cover
  };
  for (const PlateCase &c : plates) {
    MusicInfoContent content = ContentOf(c.music, c.difficulty);
    EXPECT_STREQ(content.fourthCover, c.cover) << c.music << "-" << c.difficulty;
    EXPECT_STREQ(content.fourthText, c.text) << c.music << "-" << c.difficulty;
  }
}

}  // namespace
}  // namespace musicselect_test
