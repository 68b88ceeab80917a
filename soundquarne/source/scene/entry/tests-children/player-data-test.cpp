// The player-data screen on the content's manifests: the rating's two
// texts, its emblem and its stars, the boosters' clamp and clips, the block
// digits, the unlock window with the player's unlocked musics, the
// opening's pauses that START cuts short, the infection panels that run
// after them and the festival bonus that START held hurries, the
// festival's dates, the location line with the identified player's rank
// mark, the skill badge with the frame a cleared course puts on it, and
// the policy frames held empty.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "children-support.h"
#include "gamedata-cabinet-hooks.h"
#include "gamedata-festival.h"
#include "gamedata-game-rules.h"
#include "gamedata-infection-counters.h"
#include "gamedata-music-db.h"
#include "gamedata-partner-player.h"
#include "gamedata-music-info.h"
#include "gamedata-music-records.h"
#include "gamedata-player-items.h"
#include "gamedata-player.h"
#include "gamedata-records.h"
#include "gamedata-skill.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "network-answers.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-bonus-panel.h"
#include "ui-holder-stars.h"

namespace {

using CardEntryComponent::CCardEntryPlayerData;
using CardEntryComponent::PlayerDataSummary;

class PlayerDataTest : public entry_children_test::ChildTest {
 protected:
  void SetUp() override {
    ChildTest::SetUp();
    ASSERT_TRUE(
        network_testing::DeliverCommonAnswer("<qn5_common><event><info><event_id "
                                             "__type=\"str\">ZEMTRA_ENABLE</event_id></info></event></qn5_common>"));
  }
  PlayerDataSummary Summary(int32_t rating, int32_t stars, int32_t blocks) const {
    PlayerDataSummary summary = {};
    summary.rating = rating;
    summary.ratingStars = stars;
    summary.ratingEmblem = 2;
    summary.blocks = blocks;
    summary.name = "PLAYER";
    summary.shopName = "SHOP";
    return summary;
  }
  // Frames until open, -1 past the limit.
  int OpenScreen(const PlayerDataSummary &summary) {
    screen().Open(summary);
    return RunUntil(
        &screen(), [this] { return screen().IsOpen(); }, 600);
  }
  CCardEntryPlayerData &screen() { return work_->playerData; }
  // The opening's steps in order, each once, until the screen is open;
  // frames[step] counts the frames spent in it.
  std::vector<int32_t> OpeningSteps(const PlayerDataSummary &summary, std::vector<int> *frames = nullptr) {
    std::vector<int32_t> steps;
    if (frames != nullptr) frames->assign(CCardEntryPlayerData::kOpeningDone + 1, 0);
    screen().Open(summary);
    const int opened = RunUntil(
        &screen(),
        [&] {
          const int32_t step = screen().GetOpeningStep();
          if (steps.empty() || steps.back() != step) steps.push_back(step);
          if (frames != nullptr) ++(*frames)[step];
          return screen().IsOpen();
        },
        3000);
    EXPECT_GT(opened, 0);
    return steps;
  }
  void CloseScreen() {
    screen().Close();
    ASSERT_GT(RunUntil(
                  &screen(), [this] { return screen().IsClosed(); }, 600),
              0);
  }
  // A music of this version with an easiest chart of level 3.
  static void AddMusic(int32_t id) {
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = id;
    music.version = music.inf_ver = 4;
    music.level[0] = 3;
    GetMusicInfo()->AddMusic(music);
  }
  bool Shown(const char *path) const {
    const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(work_->playerData.GetPlayDataLayer(), path);
    return clip != nullptr && clip->IsVisible();
  }
};

struct RatingCase {
  int32_t rating, stars;
  const char *whole, *hundredths;
  int32_t lit;
};

class PlayerDataRatingTest : public PlayerDataTest, public testing::WithParamInterface<RatingCase> {};

TEST_P(PlayerDataRatingTest, TheRatingReadsInTwoPartsWithItsStars) {
  ASSERT_GT(OpenScreen(Summary(GetParam().rating, GetParam().stars, 0)), 0);
  EXPECT_STREQ(screen().GetRatingText(0).GetText(), (std::string("[sz:36][c:FFFFFF]") + GetParam().whole).c_str());
  EXPECT_STREQ(screen().GetRatingText(1).GetText(), (std::string("[sz:30][c:FFFFFF]") + GetParam().hundredths).c_str());
  const char *const stars[] = {"force_usr/force_star_01_usr", "force_usr/force_star_02_usr",
                               "force_usr/force_star_03_usr", "force_usr/force_star_04_usr"};
  for (int32_t star = 0; star < 4; ++star) EXPECT_EQ(Shown(stars[star]), star < GetParam().lit) << star;
}

INSTANTIATE_TEST_SUITE_P(Ratings, PlayerDataRatingTest,
                         testing::Values(RatingCase{1234, 6, "12", "34", 3}, RatingCase{5, 0, " 0", "05", 1}));

TEST_F(PlayerDataTest, BoostersAreClampedAndShownOnlyAboveZero) {
  const struct { int32_t booster, shown; } cases[] = {{0, 0}, {7, 7}, {1200, 999}, {-3, 999}};
  for (const auto &c : cases) {
    GetPlayerInfoRecord()->packet_booster = c.booster;
    ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
    EXPECT_EQ(screen().GetPacketBooster(), c.shown) << c.booster;
    EXPECT_EQ(Shown("booster_le_usr"), c.shown > 0) << c.booster;
    screen().Close();
    ASSERT_GT(RunUntil(
                  &screen(), [this] { return screen().IsClosed(); }, 600),
              0);
  }
}

TEST_F(PlayerDataTest, BlocksShowOnTheLowestDigitsOnly) {
  ASSERT_GT(OpenScreen(Summary(0, 0, 123)), 0);
  for (int32_t digit = 1; digit <= 8; ++digit) {
    char clip[16];
    std::snprintf(clip, sizeof clip, "pcb_%02d_usr", digit);
    EXPECT_EQ(Shown(clip), digit >= 6) << clip;
  }
}

TEST_F(PlayerDataTest, StartCutsOnlyTheThirtyFramePauses) {
  const int unpressed = OpenScreen(Summary(0, 0, 0));
  ASSERT_GT(unpressed, 0);
  screen().Close();
  ASSERT_GT(RunUntil(
                &screen(), [this] { return screen().IsClosed(); }, 600),
            0);
  ScriptButtons(entry_children_test::StartPresses(0, 600));
  const int pressed = OpenScreen(Summary(0, 0, 0));
  ASSERT_GT(pressed, 0);
  EXPECT_LT(pressed, unpressed - 20) << "both pauses cut";
  EXPECT_GT(pressed, 15) << "the screen still plays in";
}

// The load answer's counters: the three-counter panel and then the
// two-counter one roll their gains in after the screen came in, the block
// digits leaving out what is still to roll; START held down cuts the
// pauses but not the panels.
TEST_F(PlayerDataTest, TheCounterPanelsOfTheLoadAnswerRollInTheirGains) {
  const std::string load =
      "<player><result __type=\"s32\">0</result>"
      "<pbc_infection><block><before __type=\"s32\">10</before><after __type=\"s32\">40</after></block>"
      "</pbc_infection><pb_infection><block><before __type=\"s32\">5</before><after __type=\"s32\">25</after>"
      "</block></pb_infection></player>";
  network_testing::AnswerDocument answer(load);
  ASSERT_TRUE(OvmServ::OnLoadAnswer(answer.top));
  ASSERT_TRUE(HasInfectionCounters());
  ASSERT_TRUE(HasPacketBlockCounters());
  GetPlayerInfoRecord()->entered = 1;

  const int plain = OpenScreen(Summary(0, 0, 150));
  ASSERT_GT(plain, 0);
  EXPECT_EQ(screen().GetThreeCounterPanel().GetHeldBackBlocks(), 0);
  EXPECT_EQ(screen().GetTwoCounterPanel().GetHeldBackBlocks(), 0);
  screen().Close();
  ASSERT_GT(RunUntil(
                &screen(), [this] { return screen().IsClosed(); }, 600),
            0);

  ScriptButtons(entry_children_test::StartPresses(0, 2000));
  screen().Open(Summary(0, 0, 150));
  std::vector<int32_t> steps;
  int32_t heldWhileWaiting = -1;
  ASSERT_GT(RunUntil(
                &screen(),
                [&] {
                  if (steps.empty() || steps.back() != screen().GetOpeningStep())
                    steps.push_back(screen().GetOpeningStep());
                  if (screen().GetOpeningStep() == CCardEntryPlayerData::kOpeningPauseBeforeThree)
                    heldWhileWaiting = screen().GetThreeCounterPanel().GetHeldBackBlocks() +
                                       screen().GetTwoCounterPanel().GetHeldBackBlocks();
                  return screen().IsOpen();
                },
                2000),
            0);
  EXPECT_EQ(heldWhileWaiting, 30 + 20);
  EXPECT_EQ(steps, (std::vector<int32_t>{
                       CCardEntryPlayerData::kOpeningScreenIn, CCardEntryPlayerData::kOpeningUnlocks,
                       CCardEntryPlayerData::kOpeningPauseBeforeThree, CCardEntryPlayerData::kOpeningThreeCounters,
                       CCardEntryPlayerData::kOpeningPauseBeforeTwo, CCardEntryPlayerData::kOpeningTwoCounters,
                       CCardEntryPlayerData::kOpeningBonus, CCardEntryPlayerData::kOpeningBonusRuns,
                       CCardEntryPlayerData::kOpeningDone}));
  LoadInfectionCounters(nullptr);
  LoadPacketBlockCounters(nullptr);
}

// The emblem's movie holds the stars the rating tests light.
TEST_F(PlayerDataTest, TheRatingShowsTheEmblemOfItsClass) {
  ASSERT_GT(OpenScreen(Summary(1234, 6, 0)), 0);
  EXPECT_STREQ(screen().GetEmblemMovie(), "play_date_emblem_3");
  EXPECT_TRUE(Shown("force_usr/force_star_01_usr"));
}

// Chart items the player holds: one whose parameter names difficulties of
// a playable music is a notice; an unplayable music or an item without a
// difficulty is none. The notices show before the counter panels.
TEST_F(PlayerDataTest, TheUnlockWindowListsTheHeldChartsOfPlayableMusicsBeforeThePanels) {
  MusicInfoData playable, closed;
  for (MusicInfoData *music : {&playable, &closed}) {
    InitMusicInfoData(music);
    music->version = music->inf_ver = 4;
    music->level[0] = 3;
  }
  playable.music_id = 20;
  playable.limited[0] = 3;
  closed.music_id = 21;
  GetMusicInfo()->AddMusic(playable);
  GetMusicInfo()->AddMusic(closed);
  GetMusicRecordGameData()->Reset();
  CPlayerItemGameData *items = GetPlayerItemGameData();
  for (const auto &[id, param] : {std::pair{20, 0b101}, {21, 0b1}, {22, 0}}) {
    ASSERT_TRUE(items->MarkItemObtained(kItemTypeChart, id));
    ASSERT_TRUE(items->SetItemParam(kItemTypeChart, id, param, false));
  }
  ScriptButtons(entry_children_test::StartPresses(0, 3000));
  std::vector<int> frames;
  OpeningSteps(Summary(0, 0, 0), &frames);
  const CMusicUnlockWindow *window = screen().GetUnlockWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetShownNotices(), std::vector<int32_t>{0});
  const MusicUnlockNotice &notice = const_cast<CMusicUnlockWindow *>(window)->GetQueue().front();
  EXPECT_EQ(notice.musicId, 20);
  EXPECT_EQ(std::vector<uint8_t>(notice.show, notice.show + 5), (std::vector<uint8_t>{1, 0, 1, 0, 0}));
  EXPECT_EQ(notice.kind, kUnlockDone);
  EXPECT_GT(frames[CCardEntryPlayerData::kOpeningUnlocks], 10) << "the notice opened and closed";
  EXPECT_EQ(GetLastMusicId(), 20);
}

// The profile's festival bonuses run the bonus panel after the counters;
// it holds until START is held.
TEST_F(PlayerDataTest, TheFestivalBonusRunsAfterThePanelsAndStartHeldHurriesIt) {
  GetPlayerInfoRecord()->live_energy_bonus = {{0, 100}, {3, 50}};
  std::vector<int> frames;
  OpeningSteps(Summary(0, 0, 0), &frames);
  EXPECT_EQ(screen().GetBonusPanel().GetShownEntries().size(), 2u);
  const int held = frames[CCardEntryPlayerData::kOpeningBonusRuns];
  EXPECT_GT(held, 300) << "it holds its 300 frames";
  CloseScreen();
  ScriptButtons("0 button 3 down\n");
  OpeningSteps(Summary(0, 0, 0), &frames);
  EXPECT_LT(frames[CCardEntryPlayerData::kOpeningBonusRuns], held - 200);
  CloseScreen();
  GetPlayerInfoRecord()->live_energy_bonus.clear();
  OpeningSteps(Summary(0, 0, 0), &frames);
  EXPECT_LE(frames[CCardEntryPlayerData::kOpeningBonusRuns], 2) << "no bonus, no panel";
}

std::time_t LocalMidnight(int year, int month, int day) {
  std::tm tm = {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The festival ends at midnight of 1 March: its last day is 28 February.
// A festival that is not open shows neither text.
TEST_F(PlayerDataTest, AnOpenFestivalShowsItsNameAndItsLastDay) {
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  festival->fes_id = 3;
  festival->fes_name = "FES";
  festival->time_start = static_cast<uint32_t>(LocalMidnight(2027, 2, 1));
  festival->time_end = static_cast<uint32_t>(LocalMidnight(2027, 3, 1));
  festival->is_open = true;
  ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
  EXPECT_TRUE(screen().GetFestivalTitleText().IsVisible());
  EXPECT_STREQ(screen().GetFestivalTitleText().GetText(),
               "[f:8][sz:72][c:004392:16a5ff][ol:8][olc:ffffff]FES  02.01 - 02.28");
  EXPECT_STREQ(screen().GetFestivalDateText().GetText(),
               "[f:8][sz:20][c:ffffff]FES[f:0] \x81\x9a [f:8]02.01 - 02.28");
  CloseScreen();
  festival->is_open = false;
  ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
  EXPECT_FALSE(screen().GetFestivalTitleText().IsVisible());
  EXPECT_FALSE(screen().GetFestivalDateText().IsVisible());
}

// The partner's name for the player on the code line; without the
// achievements the title and its balloon stay away.
TEST_F(PlayerDataTest, TheCodeLineCarriesThePartnersNameAndNoTitleShowsWithoutAchievements) {
  PartnerStartPlay message = {};
  std::memcpy(message.name, "LOGIN", 5);
  GetPlayerMirtInfo()->FillFromStartPlay(message);
  ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
  EXPECT_STREQ(screen().GetCodeText().GetText(), "[f:8][sz:48][c:000000][ol:2][olc:FFFFFF]LOGIN");
  EXPECT_FALSE(screen().GetTitleText().IsVisible());
  EXPECT_FALSE(Shown("fuki_huta_usr"));
}

// The player's code holds three area high scores of the easiest tier,
// which makes it the tier's leader. Without a facility answer the region
// is empty and the line still holds the space and the shop; with one the
// region's name leads the line.
TEST_F(PlayerDataTest, TheLocationLineCarriesTheRankMarkOfAnIdentifiedPlayersCode) {
  for (int32_t id : {30, 31, 32}) {
    AddMusic(id);
    MusicHiscoreData *best = GetMusicHiscoreRecord(id, 0);
    ASSERT_NE(best, nullptr);
    std::strncpy(best->area_code, "HOLDER", sizeof best->area_code - 1);
  }
  ASSERT_EQ(HolderRank("HOLDER"), 9);
  const struct {
    const char *code;
    int32_t entered;
    int32_t (*region)(char *out, int32_t size);
    std::string line;
  } rows[] = {
      {"HOLDER", 1, nullptr, std::string("[sz:16] SHOP : ") + HolderStars(9)},
      {"HOLDER", 0, nullptr, "[sz:16] SHOP"},
      {"NOBODY", 1, nullptr, "[sz:16] SHOP"},
      {"NOBODY", 1, [](char *out, int32_t size) { return std::snprintf(out, size, "TOKYO"); }, "[sz:16]TOKYO SHOP"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.line);
    SetLocationRegionNameSource(row.region);
    std::snprintf(GetPlayerInfoRecord()->code, sizeof GetPlayerInfoRecord()->code, "%s", row.code);
    GetPlayerInfoRecord()->entered = row.entered;
    ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
    EXPECT_EQ(std::string(screen().GetLocationText().GetText()), row.line);
    CloseScreen();
  }
  SetLocationRegionNameSource(nullptr);
}

// The badge stands on its clip; the frame over it shows only
// for a player whose level is the highest course cleared, which a player
// without a season is not.
TEST_F(PlayerDataTest, TheSkillBadgeShowsAndItsFrameStaysHiddenWithoutACourseCleared) {
  ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
  const TL2D::CMovieClip *badge = TL2D::CreateMovieClip(screen().GetPlayDataLayer(), "skill_usr");
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->IsVisible());
  const TL2D::CLayer *frame = screen().GetLayer(CCardEntryPlayerData::kSkillFrameLayer);
  ASSERT_NE(frame, nullptr) << "the skill frame's package is loaded with the entry's";
  EXPECT_FALSE(frame->IsVisible());
  EXPECT_FALSE(frame->IsPlaying());
}

// A new season's course of level 3, its tracks playable, cleared on the
// cabinet's block: a player of level 3 stands on the highest course
// cleared and gets the medal's frame over the badge; one of level 4 does
// not.
TEST_F(PlayerDataTest, TheSkillFrameStandsOnTheBadgeOfAPlayerAtTheHighestCourseCleared) {
  struct CourseRules {
    CourseRules() {
      static GameRuleHooks hooks{};
      hooks.chart_playable = [](int32_t music, int32_t) { return music >= 40 && music < 40 + kSkillTracks; };
      hooks.any_difficulty_playable = [](int32_t music) { return music >= 40 && music < 40 + kSkillTracks; };
      SetGameRuleHooks(&hooks);
    }
    ~CourseRules() { SetGameRuleHooks(nullptr); }
  } rules;
  SkillCourseDefinition course;
  InitSkillCourseDefinition(&course);
  course.seasonId = 1;
  course.seasonNewFlag = 1;
  course.courseId = 5;
  course.skillLevel = 3;
  for (int32_t track = 0; track < kSkillTracks; ++track) {
    AddMusic(40 + track);
    course.tracks[track] = SkillCourseTrack{40 + track, 0};
  }
  GetSkillAnalyzerCourseData()->AddCourse(course);
  ASSERT_NE(GetSkillAnalyzerCourseData()->FindCourse(1, 5), nullptr) << "the tracks are playable";
  GetSkillAnalyzerGameData()->Reset();
  SkillCourseResult *result = GetSkillAnalyzerGameData()->GetCourseResult(1, 5);
  ASSERT_NE(result, nullptr);
  result->ssnid = 1;
  result->crsid = 5;
  result->blocks[2].available = 1;
  result->blocks[2].ct = 2;
  for (const auto &[level, cleared] : {std::pair{3, true}, {4, false}}) {
    SCOPED_TRACE(level);
    GetPlayerInfoRecord()->skill_level = level;
    ASSERT_EQ(IsSLCS(), cleared);
    ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
    const TL2D::CLayer *frame = screen().GetLayer(CCardEntryPlayerData::kSkillFrameLayer);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetName(), "skill_frame");
    EXPECT_EQ(frame->IsVisible(), cleared);
    EXPECT_EQ(frame->IsPlaying(), cleared);
    CloseScreen();
  }
}

// Nothing on the screen fills the policy frames: the frames stand on their
// places, the third place stays empty and the gauges stay stopped and
// hidden.
TEST_F(PlayerDataTest, ThePolicyFramesStandEmptyWithTheirGaugesStoppedAndHidden) {
  ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
  TL2D::CLayer *main = screen().GetMainLayer();
  for (const char *clip : {"pb_frame_1_usr", "pb_frame_2_a_usr", "pb_frame_2_b_usr"}) {
    const TL2D::CMovieClip *place = TL2D::CreateMovieClip(main, clip);
    ASSERT_NE(place, nullptr) << clip;
    EXPECT_FALSE(place->IsVisible()) << clip;
  }
  for (int32_t index = 0; index < CCardEntryPlayerData::kPolicyFrames; ++index) {
    const CCardEntryPlayerData::PolicyFrame &frame = screen().GetPolicyFrame(index);
    ASSERT_NE(frame.frame.GetLayer(), nullptr) << index;
    EXPECT_TRUE(frame.frame.GetLayer()->IsVisible()) << index;
    for (const CULComposition &gauge : frame.gauges) {
      const auto *layer = static_cast<const TL2D::CLayer *>(gauge.GetLayer());
      ASSERT_NE(layer, nullptr) << index;
      EXPECT_FALSE(layer->IsPlaying()) << index;
      EXPECT_FALSE(layer->IsVisible()) << index;
    }
  }
}

}  // namespace
