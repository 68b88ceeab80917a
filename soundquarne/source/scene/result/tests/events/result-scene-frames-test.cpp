// The track result scene run frame by frame over the content's packages
// after a seeded stage: the rate bars stand at the play's rates, the
// bonus plates slide into the bonus box, the clear mark and the grade
// panel ride their pages' places, the side-monitor plates, the update
// pages and the music's plate show the play, the EX gauge shows an entered
// player's energy, a course's track leaves through the next track's
// loading screen, and a play that opens a music shows the unlock window
// before the main state, one that opens none makes no window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "app-shutter.h"
#include "app-stage-loading.h"
#include "device-card-unit.h"
#include "device-input.h"
#include "device-table.h"
#include "events/events-fixture.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-skill.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-zemtra.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-reports.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "ixa-layer.h"
#include "media-crew.h"
#include "network-answers.h"
#include "result-layout-names.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-holder-stars.h"
#include "ui-kazari-font.h"
#include "ui-menu-frame.h"
#include "ui-music-unlock-window.h"

namespace result_events_test {
namespace {

constexpr int32_t kRevealFrames = 240, kNoticeInFrames = 30, kNoticeOutFrames = 40, kResultCourseMode = 3;

class ResultSceneFramesTest : public EventWindowTest {
 protected:
  void SetUp() override {
    EventWindowTest::SetUp();
    for (int32_t id : {122, 123}) Musics({{id, {4, 9, 14, 15, 17}, {3, 3, 3, 3, 3}}});
  }
  void TearDown() override {
    SetPlayMode(0);
    CStageLoading::Destroy();
    CShutter::Destroy();
    EventWindowTest::TearDown();
  }
  // Music 123's exhaust and fourth charts open once 122's exhaust is
  // cleared with grade A or better.
  static void LockedEntry() {
    CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(0);
    entry->kind = 0;
    entry->id = 123;
    entry->SetState(2, true);
    for (int32_t d : {2, 3}) EXPECT_TRUE(entry->AddItem(123, d, 100, 0));
  }
  // The chart's record of music 122's exhaust from before the play.
  static void StoredGrade(int32_t grade) {
    MusicRecordData *record = GetMusicRecordGameData()->GetRecord(122, 2);
    ASSERT_NE(record, nullptr);
    record->music_id = 122;
    record->difficulty = 2;
    record->grade = grade;
  }
  static void Played(int32_t grade, uint32_t btn, uint32_t lng, uint32_t vol, uint8_t gauge = 0) {
    StageResultData stage = Stage(122, 2, 2, gauge);
    stage.player.score = 9000000;
    stage.player.score_grade = grade;
    stage.report.btn_rate = btn;
    stage.report.long_rate = lng;
    stage.report.vol_rate = vol;
    GetStageResultGameData()->AddStage(stage);
  }
  // Course 5 of season 0 over musics 122, 123 and 122 again, selected in
  // the skill analyzer mode; `played` of its tracks stored.
  static void CoursePlayed(int32_t played) {
    SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->GetCourse(0, 0);
    InitSkillCourseDefinition(course);
    course->courseId = 5;
    course->skillLevel = 4;
    course->tracks[0] = {122, 2};
    course->tracks[1] = {123, 1};
    course->tracks[2] = {122, 3};
    GetSkillAnalyzerGameData()->Reset();
    SetPlayMode(kResultCourseMode);
    SelectSkillCourse(5, 0);
    for (int32_t i = 0; i < played; ++i) Played(4, 200, 200, 200);
  }
  void Start(CResultScene &scene) {
    ASSERT_TRUE(scene.OnAttachScene(0));
    scene.LoadInThread();
    scene.OnLoaded();
  }
  void Step(CResultScene &scene, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      if (scripted_) UpdateIODevices();
      scene.MoveMain(false);
      scene.OnRender();
      TL2D::Period(1.0f / 60.0f);
    }
  }
};

TEST_F(ResultSceneFramesTest, TheRateBarsAndBonusPlatesStandOnTheDetailPage) {
  Played(4, 200, 100, 0);
  CResultScene scene;
  Start(scene);
  Step(scene, kRevealFrames);
  const uint32_t rates[] = {200, 100, 0};
  for (int32_t i = 0; i < kResultRateBars; ++i) {
    TL2D::CLayer *bar = scene.GetLayer(9 + i);
    ASSERT_NE(bar, nullptr) << i;
    EXPECT_TRUE(bar->IsVisible()) << i;
    EXPECT_EQ(bar->GetCurrentFrame(), ResultRateBarFrame(bar->GetFrameCount(), rates[i])) << i;
  }
  const CResultBonusDisplay &bonuses = scene.GetBonusDisplay();
  ASSERT_GT(bonuses.GetCount(), 0);
  EXPECT_FALSE(bonuses.IsIdle()) << "sliding in";
  ixa_layer_info info = {};
  ASSERT_EQ(ixa_layer_get_info(bonuses.GetPlateLayer(0)->GetLayerId(), &info), 0);
  EXPECT_EQ((int32_t)info.matrix[4], bonuses.GetBox().x) << "the first plate has come to rest";
  EXPECT_EQ((int32_t)info.matrix[5], bonuses.GetBox().y);
  EXPECT_EQ(scene.GetUnlockWindow(), nullptr) << "the play opened nothing";
  scene.OnDetachScene();
}

bool ResultClipShown(const TL2D::CLayerBase *layer, const char *path) {
  const TL2D::CLayer *movie = dynamic_cast<const TL2D::CLayer *>(layer);
  if (!movie) return false;
  // The clip comes from the engine's per-frame pool.
  const TL2D::CMovieClip *clip = movie->GetRootClip()->CreateChildMovieClip(path);
  return clip && clip->IsVisible();
}

bool ResultIconShown(const CResultScene &scene, int32_t page) { return ResultClipShown(scene.GetLayer(6 + page), "grade_icon_usr"); }

void ExpectResultLayerAt(TL2D::CLayerBase *layer, int32_t x, int32_t y, const char *what) {
  ASSERT_NE(layer, nullptr) << what;
  ixa_layer_info info = {};
  ASSERT_EQ(ixa_layer_get_info(layer->GetLayerId(), &info), 0) << what;
  EXPECT_EQ((int32_t)info.matrix[4], x) << what;
  EXPECT_EQ((int32_t)info.matrix[5], y) << what;
}

// Both pages' clear mark and grade panel come with the reveal at their
// places; a new top grade's icon waits for the shine, the shine runs only
// for a new grade.
TEST_F(ResultSceneFramesTest, TheClearMarkAndGradePanelRideTheirPages) {
  const struct {
    const char *name;
    int32_t stored, grade;
    bool iconBefore, shine;
  } kCases[] = {{"a first A", 0, 4, true, false},
                {"a first A+", 4, 5, true, true},
                {"a first AAA", 4, 8, false, true},
                {"AAA again", 8, 8, true, false}};
  const int32_t kPlaces[kResultPages][2] = {{80, 420}, {80, 1320}};  // hantei_usr of each page
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    StoredGrade(c.stored);
    Played(c.grade, 200, 200, 200);
    CResultScene scene;
    Start(scene);
    EXPECT_EQ(scene.GetLayer(8) != nullptr, c.shine);
    for (int32_t page = 0; page < kResultPages; ++page) {
      EXPECT_FALSE(scene.GetClearMark(page).IsVisible()) << page;
      EXPECT_FALSE(scene.GetGradePanel(page).IsVisible()) << page;
      EXPECT_EQ(ResultIconShown(scene, page), c.iconBefore) << page;
    }
    if (TL2D::CLayer *shine = scene.GetLayer(8)) {
      EXPECT_FALSE(shine->IsVisible()) << "until the reveal";
    }
    Step(scene, kRevealFrames);
    for (int32_t page = 0; page < kResultPages; ++page) {
      EXPECT_EQ(scene.GetClearMark(page).GetLayer(), scene.GetLayer(4 + page)) << page;
      EXPECT_EQ(scene.GetGradePanel(page).GetLayer(), scene.GetLayer(6 + page)) << page;
      EXPECT_TRUE(scene.GetLayer(4 + page)->IsVisible()) << page;
      EXPECT_TRUE(scene.GetLayer(6 + page)->IsVisible()) << page;
      ExpectResultLayerAt(scene.GetLayer(4 + page), kPlaces[page][0], kPlaces[page][1], "clear mark");
      ExpectResultLayerAt(scene.GetLayer(6 + page), kPlaces[page][0] + 300, kPlaces[page][1], "grade panel");
      EXPECT_TRUE(ResultIconShown(scene, page)) << page;
    }
    if (TL2D::CLayer *shine = scene.GetLayer(8)) {
      EXPECT_TRUE(shine->IsVisible());
      EXPECT_TRUE(shine->IsPastLabel("grade_icon_on")) << "restarted with the panels";
    }
    scene.OnDetachScene();
  }
}

// A new top grade's icon comes as its shine's clip reaches
// "grade_icon_on", not before and not after.
TEST_F(ResultSceneFramesTest, ANewTopGradesIconComesWithItsShine) {
  StoredGrade(4);
  Played(8, 200, 200, 200);
  CResultScene scene;
  Start(scene);
  Step(scene, 1);
  int32_t shone = -1, shown = -1;
  for (int32_t frame = 1; frame < kRevealFrames * 2 && shown < 0; ++frame) {
    const TL2D::CMovieClip *shine = TL2D::CreateMovieClip(scene.GetLayer(8), "shining_usr");
    ASSERT_NE(shine, nullptr);
    if (shone < 0 && GraphicUtility::IsClipPastLabel(shine, "grade_icon_on", 0)) shone = frame;
    if (ResultIconShown(scene, 0)) shown = frame;
    Step(scene, 1);
  }
  ASSERT_GT(shone, 1);
  EXPECT_GE(shown, shone) << "hidden before the label";
  EXPECT_LE(shown, shone + 1) << "shown in the label's frame";
  EXPECT_TRUE(ResultIconShown(scene, 1));
  scene.OnDetachScene();
}

// The player's plate stands beside the result, the partners' on the top
// frame; a solo play's plate shows no rank and no score.
TEST_F(ResultSceneFramesTest, TheSideMonitorPlatesShowThePlayerAndThePartners) {
  const struct {
    const char *name;
    int32_t partners;
  } kCases[] = {{"solo", 0}, {"two partners", 2}};
  const int32_t kPartnerPlaces[kResultPlates - 1][2] = {{380, 0}, {20, 0}, {740, 0}};  // monitor02, 01, 03
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    StageResultData stage = Stage(122, 2, 2, 0);
    stage.player.score = 9000000;
    stage.partner_count = c.partners;
    for (int32_t j = 0; j < c.partners; ++j) {
      stage.partners[j].score = 8000000 + j;
      stage.partners[j].settings.kind = j + 1;
      std::snprintf(stage.partners[j].settings.shop_name, sizeof stage.partners[j].settings.shop_name, "SHOP[c:f00]");
    }
    GetStageResultGameData()->AddStage(stage);
    CResultScene scene;
    Start(scene);
    Step(scene, kRevealFrames);
    bool solo = c.partners == 0;
    ASSERT_EQ(scene.GetMonitorPlateCount(), 1 + c.partners);
    // A matched top frame stands in its monitors' loop.
    TL2D::CLayer *frame = scene.GetLayer(2);
    ASSERT_NE(frame, nullptr);
    bool looped = false;
    for (int32_t i = 0; i < frame->GetLabelCount(); ++i)
      if (std::strcmp(frame->GetLabelName(i), "monitor_loop") == 0)
        looped = frame->GetCurrentFrame() >= frame->GetLabelFrameByIndex(i);
    EXPECT_EQ(looped, !solo);
    // The normal-size jacket the next screens ask for is loaded already.
    EXPECT_TRUE(GetIndividualJacketLoader().IsLoaded(122, 2, 2));
    TL2D::CLayerBase *own = scene.GetMonitorPlate(0).GetLayer();
    ExpectResultLayerAt(own, 720, 740, "the player's plate");
    EXPECT_TRUE(own->IsVisible());
    EXPECT_EQ(ResultClipShown(own, "ranking_usr"), !solo);
    EXPECT_EQ(ResultClipShown(own, "score_moni_usr/score01_usr"), !solo);
    EXPECT_EQ(ResultClipShown(own, "score_moni_usr/score08_usr"), !solo);
    ASSERT_NE(scene.GetLocationText(), nullptr);
    EXPECT_TRUE(scene.GetLocationText()->IsVisible());
    for (int32_t j = 1; j < kResultPlates; ++j) {
      TL2D::CLayerBase *plate = scene.GetMonitorPlate(j).GetLayer();
      ASSERT_EQ(plate != nullptr, j <= c.partners) << j;
      if (!plate) continue;
      ExpectResultLayerAt(plate, kPartnerPlaces[j - 1][0], kPartnerPlaces[j - 1][1], "a partner's plate");
      EXPECT_TRUE(ResultClipShown(plate, "ranking_usr")) << j;
      // The partner's shop on its plate, its bytes shown as they are.
      const CULKazariFont *shop = scene.GetPartnerText(j - 1);
      ASSERT_NE(shop, nullptr) << j;
      EXPECT_STREQ(shop->GetText(), "[ds:1][dsc:66666666:CC666666][sz:16][c:ffffff][c:FFFFFFFF][sz:16][esc:]SHOP[c:f00][/esc]")
          << j;
      EXPECT_TRUE(shop->IsVisible()) << j;
      EXPECT_EQ(scene.GetPartnerTitleText(j - 1), nullptr) << "no titles while achievements are off";
    }
    for (int32_t j = c.partners; j < kResultPlates - 1; ++j) EXPECT_EQ(scene.GetPartnerText(j), nullptr) << j;
    scene.OnDetachScene();
  }
}

// Each press of the keypad's 00 takes the places off the monitors or puts
// them back, however long it is held.
TEST_F(ResultSceneFramesTest, TheKeypads00TogglesTheMonitorsPlacesOncePerPress) {
  StageResultData stage = Stage(122, 2, 2, 0);
  stage.partner_count = 1;
  stage.partners[0].settings.kind = 1;
  GetStageResultGameData()->AddStage(stage);
  Script("");
  CCardUnitDevice *unit = GetCardUnitDevice();
  ASSERT_NE(unit, nullptr);
  uint16_t doubleZero = 0;  // the pad is wired in its own order
  for (int32_t bit = 0; bit < 16 && !doubleZero; ++bit) {
    unit->ApplyKeyWord(static_cast<uint16_t>(1u << bit));
    if (unit->IsKeyHeld(kKeyDoubleZero)) doubleZero = static_cast<uint16_t>(1u << bit);
  }
  unit->ApplyKeyWord(0);
  CResultScene scene;
  Start(scene);
  // Held over frames 2..29, pressed again at frame 40.
  const struct {
    int32_t frame;
    bool hidden;
  } kFrames[] = {{1, false}, {4, true}, {35, true}, {44, false}};
  int32_t at = 0;
  for (const auto &f : kFrames) {
    for (; at < f.frame; ++at) {
      UpdateIODevices();
      unit->ApplyKeyWord((at >= 2 && at < 30) || at == 40 ? doubleZero : 0);
      scene.MoveMain(false);
      scene.OnRender();
      TL2D::Period(1.0f / 60.0f);
    }
    EXPECT_EQ(scene.AreMonitorPlacesHidden(), f.hidden) << "frame " << f.frame;
  }
  scene.OnDetachScene();
}

// The chart's two holders fill the four update pages, which stay hidden
// with their title; a short name leaves its last glyph places empty.
TEST_F(ResultSceneFramesTest, TheShopsUpdatePagesAreFilledAndStayHidden) {
  MusicHiscoreData *hiscore = GetMusicHiscoreRecord(122, 2);
  ASSERT_NE(hiscore, nullptr);
  hiscore->area_score = 9500000;
  std::snprintf(hiscore->area_name, sizeof hiscore->area_name, "AB");
  hiscore->local_score = 9100000;
  std::snprintf(hiscore->local_name, sizeof hiscore->local_name, "ABCDEFGH");
  Played(4, 200, 200, 200);
  CResultScene scene;
  Start(scene);
  Step(scene, kRevealFrames);
  for (int32_t i = 0; i < kShopRankingPages; ++i) {
    TL2D::CLayerBase *page = scene.GetShopRankingPage(i).GetLayer();
    ASSERT_NE(page, nullptr) << i;
    EXPECT_FALSE(page->IsVisible()) << i;
    EXPECT_FALSE(scene.GetShopRankingPage(i).IsVisible()) << i;
    EXPECT_TRUE(ResultClipShown(page, "all_num_8_usr")) << i;
  }
  EXPECT_TRUE(ResultClipShown(scene.GetShopRankingPage(0).GetLayer(), "name_2_usr"));
  EXPECT_FALSE(ResultClipShown(scene.GetShopRankingPage(0).GetLayer(), "name_3_usr")) << "after the short name";
  EXPECT_TRUE(ResultClipShown(scene.GetShopRankingPage(1).GetLayer(), "name_8_usr"));
  EXPECT_FALSE(ResultClipShown(scene.GetLayer(0), "koushin_title_usr"));
  scene.OnDetachScene();
}

int32_t ResultRegionUnread(char *, int32_t) { return -1; }
int32_t ResultRegionNamed(const char *name, char *out, int32_t size) {
  std::snprintf(out, (size_t)size, "%s", name);
  return (int32_t)std::strlen(out);
}
int32_t ResultRegionTokyo(char *out, int32_t size) { return ResultRegionNamed("TOKYO", out, size); }
int32_t ResultRegionBracket(char *out, int32_t size) { return ResultRegionNamed("[c:ff0000]X", out, size); }

// The region as the online client names it, the shop's name and the
// player's score-holder stars: a code that holds
// three of the hardest charts' area high scores alone leads their tier.
TEST_F(ResultSceneFramesTest, ThePlayersPlateTellsTheShopAndTheHoldersStars) {
  GetCabinetSettingGameData()->GetNetSettings()->SetShopName("KZM ARCADE");
  Enter(true);
  std::snprintf(GetPlayerInfoGameData()->GetPlayerInfoRecord()->code, sizeof(PlayerInfoData::code), "%s", "10203040");
  const std::string kShop = "[esc:]KZM ARCADE[/esc]";
  const struct {
    const char *name;
    int32_t held;
    int32_t (*region)(char *, int32_t);
    std::string text;
  } kCases[] = {{"no high score held, the region unread", 0, ResultRegionUnread, "[sz:16] " + kShop},
                {"three of the hardest held", 3, ResultRegionUnread, "[sz:16] " + kShop + HolderStars(3)},
                {"the region named", 0, ResultRegionTokyo, "[sz:16][esc:]TOKYO[/esc] " + kShop},
                {"a bracket in the region's name", 0, ResultRegionBracket,
                 "[sz:16][esc:][c:ff0000]X[/esc] " + kShop}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    SetLocationRegionNameSource(c.region);
    GetStageResultGameData()->Reset();
    for (int32_t d = 2; d < 5; ++d) GetMusicHiscoreRecord(122, d)->area_code[0] = '\0';
    for (int32_t d = 2; d < 2 + c.held; ++d)
      std::snprintf(GetMusicHiscoreRecord(122, d)->area_code, sizeof(MusicHiscoreData::area_code), "%s", GetPlayerCode());
    Played(4, 200, 200, 200);
    CResultScene scene;
    Start(scene);
    ASSERT_NE(scene.GetLocationText(), nullptr);
    EXPECT_EQ(std::string(scene.GetLocationText()->GetText()), c.text);
    EXPECT_FALSE(scene.GetLocationText()->IsVisible()) << "until the reveal";
    scene.OnDetachScene();
  }
  SetLocationRegionNameSource(nullptr);
}

// The player's title stands on the own plate while achievements are on
// and leaves with the location as the scene goes out.
TEST_F(ResultSceneFramesTest, ThePlayersPlateTellsTheTitleWhileAchievementsAreOn) {
  const struct {
    const char *name, *events;
    bool titled;
  } kCases[] = {{"achievements on",
                 "<qn5_common><event><info><event_id __type=\"str\">ACHIEVEMENT_ENABLE</event_id></info></event>"
                 "</qn5_common>",
                 true},
                {"achievements off", "<qn5_common></qn5_common>", false}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(network_testing::DeliverCommonAnswer(c.events));
    GetStageResultGameData()->Reset();
    Played(4, 200, 200, 200);
    CResultScene scene;
    Start(scene);
    const CULKazariFont *title = scene.GetPlayerTitleText();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title->GetText()).rfind("[sz:18][c:ffffff]", 0) == 0, c.titled) << title->GetText();
    if (!c.titled) {
      EXPECT_STREQ(title->GetText(), "");
    }
    EXPECT_TRUE(title->IsVisible());
    scene.OnDetachScene();
  }
}

// A plain music's plate shows its title, artist and level; a generated
// music's parts each show theirs (a part of music 0 empty texts), and the
// places of parts it lacks are hidden.
TEST_F(ResultSceneFramesTest, TheMusicPlateShowsTheMusicOrTheGeneratedParts) {
  ASSERT_TRUE(GraphicUtility::LoadPackage(178, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey));
  MusicInfoData *music = const_cast<MusicInfoData *>(GetMusicInfo()->FindMusic(122));
  std::snprintf(music->title_escaped, sizeof music->title_escaped, "%s", "TITLE 122");
  std::snprintf(music->artist_name, sizeof music->artist_name, "%s", "ARTIST 122");
  const std::string kStyle = "[ds:1][dsc:33333333:CC333333][sz:22][c:ffffff]";
  {
    SCOPED_TRACE("plain");
    Played(4, 200, 200, 200);
    CResultScene scene;
    Start(scene);
    EXPECT_EQ(std::string(scene.GetMusicText(0)->GetText()), kStyle + "TITLE 122");
    EXPECT_EQ(std::string(scene.GetMusicText(1)->GetText()), kStyle + "ARTIST 122");
    EXPECT_TRUE(ResultClipShown(scene.GetLayer(0), "level_usr/level_00_usr")) << "the big level plate";
    EXPECT_EQ(scene.GetMusicText(2), nullptr);
    scene.OnDetachScene();
  }
  {
    SCOPED_TRACE("three generated parts");
    GetStageResultGameData()->Reset();
    StageResultData stage = Stage(900, 2, 2, 0);
    stage.generated_music = 1;
    stage.report.source_count = 3;
    stage.report.sources[0] = {122, 2};
    stage.report.sources[1] = {0, 0};
    stage.report.sources[2] = {122, 7};
    GetStageResultGameData()->AddStage(stage);
    CResultScene scene;
    Start(scene);
    TL2D::CLayer *main = scene.GetLayer(0);
    ASSERT_NE(scene.GetLayer(1), nullptr) << "the three parts' jackets";
    for (const char *part : {"artist_01_usr", "artist_02_usr", "artist_03_usr"}) EXPECT_TRUE(ResultClipShown(main, part)) << part;
    EXPECT_FALSE(ResultClipShown(main, "artist_04_usr"));
    EXPECT_FALSE(ResultClipShown(main, "mix_id_window_usr"));
    EXPECT_EQ(std::string(scene.GetMusicText(0)->GetText()), kStyle + "TITLE 122");
    EXPECT_EQ(std::string(scene.GetMusicText(2)->GetText()), kStyle) << "music 0";
    EXPECT_EQ(std::string(scene.GetMusicText(3)->GetText()), kStyle);
    EXPECT_EQ(scene.GetMusicText(6), nullptr);
    EXPECT_TRUE(ResultClipShown(main, "artist_01_usr/level_usr/level_0_usr"));
    EXPECT_TRUE(ResultClipShown(main, "artist_02_usr/level_usr/level_0_usr")) << "music 0 at level 0";
    EXPECT_FALSE(ResultClipShown(main, "artist_03_usr/level_usr")) << "difficulty 7 has no level";
    scene.OnDetachScene();
  }
  GraphicUtility::ReleasePackage(178, false);
}

// A guest's play opens no pop-up: the states between the reveal and the
// main state pass in a frame or two each. The menu timer gives 15 seconds,
// 99 in an event operation. The page switch's guide comes with the main
// state, and the pages' gauges stand at the play's gauge.
TEST_F(ResultSceneFramesTest, WithoutPopUpsTheMainStateFollowsTheReveal) {
  const struct {
    int32_t operation, seconds;
  } kCases[] = {{0, 15}, {1, 99}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.operation);
    GetCabinetSettingGameData()->GetGameSettings()->operationMode = c.operation;
    GetStageResultGameData()->Reset();
    Enter(false);
    StageResultData stage = Stage(122, 2, 2, 0);
    stage.player.gauge_rate = 0.73f;
    GetStageResultGameData()->AddStage(stage);
    CResultScene scene;
    Start(scene);
    int32_t revealed = -1, frames = 0;
    for (; !scene.IsInMainState() && frames < kRevealFrames * 2; ++frames) {
      Step(scene, 1);
      if (revealed < 0 && scene.GetLayer(0)->IsPastLabel("loop")) revealed = frames;
      if (frames == 1) {
        EXPECT_FALSE(ResultClipShown(scene.GetLayer(0), "kantan_usr/kirikae_usr")) << "during the reveal";
      }
    }
    ASSERT_TRUE(scene.IsInMainState());
    Step(scene, 2);
    TL2D::CLayer *main = scene.GetLayer(0);
    EXPECT_TRUE(ResultClipShown(main, "kantan_usr/kirikae_usr"));
    for (const char *gauge : {"kantan_usr/gauge_usr", "syousai_usr/gauge_usr"}) {
      TL2D::CMovieClip *clip = TL2D::CreateMovieClip(main, gauge);
      ASSERT_NE(clip, nullptr) << gauge;
      EXPECT_EQ(clip->GetCurrentFrame(), 73) << gauge;
    }
    ASSERT_GE(revealed, 0);
    EXPECT_LE(frames - revealed, 12) << "the reveal's four last steps of a frame each and three states of a few frames";
    ASSERT_NE(scene.GetMenuFrame(), nullptr);
    EXPECT_EQ(scene.GetMenuFrame()->GetRemaining(), c.seconds);
    scene.OnDetachScene();
  }
  GetCabinetSettingGameData()->GetGameSettings()->operationMode = 0;
}

// With the prompt switched on the main state brings in the prompt's first
// picture, which then waits in its loop; an excluded music and a cabinet
// with the switch off show none; the pictures it offers stay hidden.
TEST_F(ResultSceneFramesTest, ThePicturePromptComesWithTheMainState) {
  Musics({{840, {4, 9, 14, 15, 17}, {3, 3, 3, 3, 3}}});
  const struct {
    bool enabled;
    int32_t music;
    bool shown;
  } kCases[] = {{true, 122, true}, {false, 122, false}, {true, 840, false}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.music));
    SetPicturePromptEnabled(c.enabled);
    GetStageResultGameData()->Reset();
    GetStageResultGameData()->AddStage(Stage(c.music, 2, 2, 0));
    CResultScene scene;
    Start(scene);
    for (int32_t index = 20; index < 24; ++index) {
      ASSERT_NE(scene.GetLayer(index), nullptr) << index;
      EXPECT_FALSE(scene.GetLayer(index)->IsVisible()) << index;
    }
    for (int32_t frames = 0; !scene.IsInMainState() && frames < kRevealFrames * 2; ++frames) Step(scene, 1);
    ASSERT_TRUE(scene.IsInMainState());
    TL2D::CLayer *prompt = scene.GetLayer(20);
    EXPECT_FALSE(prompt->IsVisible()) << "not before the main state";
    Step(scene, 3);
    EXPECT_EQ(prompt->IsVisible(), c.shown);
    if (c.shown) {
      EXPECT_FALSE(prompt->IsPastLabel("loop")) << "restarted: coming in";
    }
    Step(scene, 60);
    EXPECT_EQ(prompt->IsVisible(), c.shown);
    if (c.shown) {
      EXPECT_TRUE(prompt->IsPastLabel("loop")) << "waiting in its loop";
    }
    for (int32_t index = 21; index < 24; ++index) EXPECT_FALSE(scene.GetLayer(index)->IsVisible()) << index;
    scene.OnDetachScene();
  }
  SetPicturePromptEnabled(false);
}

// Both FX switch the page once per press; the detail page switches back
// only once it stands at its loop.
TEST_F(ResultSceneFramesTest, BothFxSwitchThePageOncePerPress) {
  Enter(false);
  Played(4, 200, 200, 200);
  CResultScene scene;
  Start(scene);
  for (int32_t frames = 0; !scene.IsInMainState() && frames < kRevealFrames * 2; ++frames) Step(scene, 1);
  ASSERT_TRUE(scene.IsInMainState());
  ASSERT_FALSE(scene.IsDetailPage());
  // Frame by frame: the pair held long past the detail page's switch, a
  // press back, a press to the detail page and one while it still
  // switches, and one once it stands at its loop.
  std::string script;
  const int32_t kPresses[][2] = {{1, 40}, {42, 44}, {50, 52}, {54, 56}, {80, 82}};
  for (const auto &press : kPresses)
    script += std::to_string(press[0]) + " button 8 down\n" + std::to_string(press[0]) + " button 9 down\n" +
              std::to_string(press[1]) + " button 8 up\n" + std::to_string(press[1]) + " button 9 up\n";
  Script(script);
  const struct {
    int32_t frame;
    bool detail;
  } kPages[] = {{39, true}, {46, false}, {58, true}, {84, false}};
  int32_t at = 0;
  for (const auto &page : kPages) {
    Step(scene, page.frame - at);
    at = page.frame;
    EXPECT_EQ(scene.IsDetailPage(), page.detail) << "frame " << page.frame;
  }
  EXPECT_EQ(GetPlayerMainParam(kDetailPageParameter), 0);
  scene.OnDetachScene();
}

// The energy before the play, and its text below full; BLASTIVE plays and
// guests show no gauge.
TEST_F(ResultSceneFramesTest, TheExGaugeStandsAtThePlayersEnergy) {
  const struct {
    const char *name;
    bool entered;
    uint8_t gauge;
    int32_t energy;
    bool shown;
    int32_t frame;  // -1 at the "max" loop
  } kCases[] = {{"half", true, 0, 5000, true, 50},   {"full", true, 0, 10000, true, -1},
                {"blastive", true, 3, 5000, false, 0}, {"guest", false, 0, 5000, false, 0}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    Enter(true);
    AddPlayerBlasterEnergy(c.energy - (int32_t)GetPlayerBlasterEnergy());
    Enter(c.entered);
    Played(4, 200, 200, 200, c.gauge);
    CResultScene scene;
    Start(scene);
    Step(scene, kRevealFrames);
    TL2D::CLayer *gauge = dynamic_cast<TL2D::CLayer *>(scene.GetExGauge().GetLayer());
    ASSERT_EQ(gauge != nullptr, c.shown);
    ASSERT_EQ(scene.GetExGaugeText() != nullptr, c.shown);
    if (c.shown) {
      // The text tells the energy below full and hides at full.
      EXPECT_EQ(scene.GetExGaugeText()->IsVisible(), c.frame >= 0);
      if (c.frame >= 0) {
        EXPECT_EQ(std::string(scene.GetExGaugeText()->GetText()), "[sz:16][ol:2][olc:000000][c:ffffff]50.0%");
      }
    }
    if (c.shown) {
      EXPECT_TRUE(gauge->IsVisible());
      if (c.frame >= 0) EXPECT_EQ(gauge->GetCurrentFrame(), c.frame);
      else EXPECT_GE(gauge->GetCurrentFrame(), gauge->GetLabelFrame("max"));
    }
    scene.OnDetachScene();
  }
}

TEST_F(ResultSceneFramesTest, ACoursesNextTrackFollowsTheOnePlayed) {
  const struct {
    int32_t mode, played, next;
  } kCases[] = {{kResultCourseMode, 1, 1}, {kResultCourseMode, 2, 2}, {kResultCourseMode, 3, -1}, {0, 1, -1}};
  for (const auto &c : kCases) {
    GetStageResultGameData()->Reset();
    CoursePlayed(c.played);
    SetPlayMode(c.mode);
    EXPECT_EQ(ResultNextCourseTrack(), c.next) << c.mode << " " << c.played;
  }
}

// START leaves the first track through the second track's loading screen;
// the shutter stays open for the play that follows.
TEST_F(ResultSceneFramesTest, ACoursesTrackLeavesThroughTheNextTracksLoadingScreen) {
  CoursePlayed(1);
  CResultScene scene;
  Start(scene);
  Step(scene, kRevealFrames);
  Script("1 button 3 down\n2 button 3 up\n");
  CStageLoading *loading = GetStageLoading();
  ASSERT_NE(loading, nullptr);
  int32_t frames = 0;
  for (; loading->GetState() != kStageLoadingReady && frames < kRevealFrames * 4; ++frames) Step(scene, 1);
  EXPECT_EQ(loading->GetState(), kStageLoadingReady);
  EXPECT_EQ(loading->GetMusicId(), 123);
  EXPECT_EQ(loading->GetDifficulty(), 1);
  EXPECT_NE(CShutter::GetInstance()->GetState(), 3) << "the shutter is not closed";
  scene.OnDetachScene();
}

TEST_F(ResultSceneFramesTest, AMusicThePlayOpenedIsShownBeforeTheMainState) {
  LockedEntry();
  Played(4, 200, 200, 200);
  CResultScene scene;
  Start(scene);
  ASSERT_NE(scene.GetUnlockWindow(), nullptr);
  ASSERT_EQ(scene.GetUnlockWindow()->GetShownNotices().size(), 0u);
  const CMusicUnlockWindow *window = scene.GetUnlockWindow();
  int32_t frames = 0;
  for (; window->GetShownNotices().empty() && frames < kRevealFrames * 4; ++frames) Step(scene, 1);
  EXPECT_EQ(window->GetShownNotices(), std::vector<int32_t>({0}));
  // Shown in, the notice waits; START closes it well before its 120 frames.
  Step(scene, kNoticeInFrames);
  EXPECT_FALSE(window->IsIdle()) << "the notice waits";
  Script("1 button 3 down\n2 button 3 up\n");
  Step(scene, kNoticeOutFrames);
  EXPECT_TRUE(window->IsIdle());
  scene.OnDetachScene();
}

// The rating shows the value after the play on its class's emblem with
// the stars of the level before it; the reveal plays what changed: the
// gain, a star level up with its flashing star, or a class up whose
// counter settles on the new value, after which the emblem and the stars
// are the new class's. Without the rating event nothing of it shows.
TEST_F(ResultSceneFramesTest, TheRatingShowsTheValueAfterThePlayAndPlaysItsChange) {
  Enter(true);
  const uint32_t kScore = 9000000;
  const int32_t kGradeA = 4, kClearMark = 2;
  const int32_t value = (int32_t)ComputeZemtraValue(122, 2, kScore, kGradeA, kClearMark);
  ASSERT_GT(value, 0);
  const int32_t step = GetZemtraStep((uint32_t)value), klass = GetZemtraClass(step);
  const struct {
    const char *name;
    bool event;
    ResultRating before;
    int32_t change;
  } kCases[] = {{"no rating event", false, {value - 1, klass, step}, kForceUnchanged},
                {"unchanged", true, {value, klass, step}, kForceUnchanged},
                {"a value gain", true, {value - 1, klass, step}, kForceValueUp},
                {"a star level up", true, {value - 1, klass, step + 1}, kForceStarUp},
                {"a class up", true, {0, klass + 1, step + 3}, kForceClassUp}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(network_testing::DeliverCommonAnswer(
        c.event ? "<qn5_common><event><info><event_id __type=\"str\">ZEMTRA_ENABLE</event_id></info></event></qn5_common>"
                : "<qn5_common></qn5_common>"));
    GetStageResultGameData()->Reset();
    PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
    profile->zemtra_total = (uint32_t)c.before.value;
    profile->zemtra_class = c.before.klass;
    profile->zemtra_step = c.before.stars;
    StageResultData stage = Stage(122, 2, kClearMark, 0);
    stage.player.score = kScore;
    stage.player.score_grade = kGradeA;
    GetStageResultGameData()->AddStage(stage);
    CResultScene scene;
    Start(scene);
    EXPECT_EQ(scene.GetForceChange(), c.change);
    TL2D::CLayer *main = scene.GetLayer(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(scene.GetLayer(24) != nullptr, c.change != kForceUnchanged);
    if (!c.event) {
      EXPECT_FALSE(ResultClipShown(main, "force_usr"));
      for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(scene.GetRatingText(i), nullptr) << i;
      scene.OnDetachScene();
      continue;
    }
    ASSERT_NE(scene.GetRatingText(0), nullptr);
    char expected[64];
    std::snprintf(expected, sizeof expected, "[sz:38][c:FFFFFF]%2d", value / 100);
    EXPECT_STREQ(scene.GetRatingText(0)->GetText(), expected);
    std::snprintf(expected, sizeof expected, "[sz:31][c:FFFFFF]%02d", value % 100);
    EXPECT_STREQ(scene.GetRatingText(1)->GetText(), expected);
    EXPECT_EQ(scene.GetRatingText(2) != nullptr, c.change != kForceUnchanged) << "the gain on the change's layer";
    if (scene.GetRatingText(3)) {
      std::snprintf(expected, sizeof expected, "[sz:23][c:e5ff55]%02d", (value - c.before.value) % 100);
      EXPECT_STREQ(scene.GetRatingText(3)->GetText(), expected);
    }
    EXPECT_FALSE(ResultClipShown(main, "force_usr/force_cover_usr"));
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(ResultClipShown(main, (std::string("force_usr/") + GetForceStarName(i)).c_str()),
                i <= c.before.stars % 4)
          << "the stars before the play " << i;
    for (int32_t frames = 0; !scene.IsInMainState() && frames < kRevealFrames * 4; ++frames) Step(scene, 1);
    ASSERT_TRUE(scene.IsInMainState()) << "the change played to its end";
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(ResultClipShown(main, (std::string("force_usr/") + GetForceStarName(i)).c_str()),
                i <= (c.change >= kForceStarUp ? step : c.before.stars) % 4)
          << "the stars after the change " << i;
    for (int32_t i = 0; c.change == kForceStarUp && i < 4; ++i) {
      EXPECT_EQ(ResultClipShown(scene.GetLayer(24), ("star_flash_0" + std::to_string(i + 1) + "_usr").c_str()),
                i == step % 4)
          << "the flashing star " << i;
    }
    EXPECT_EQ(scene.GetScouterText() != nullptr, c.change == kForceClassUp);
    if (scene.GetScouterText()) {
      std::snprintf(expected, sizeof expected, "[sz:29][c:ffffff:fac52e:feffa8:fdff51]%2.2f", value / 100.0);
      EXPECT_STREQ(scene.GetScouterText()->GetText(), expected) << "settled on the new value";
    }
    scene.OnDetachScene();
  }
  GetCommonGameData()->Reset();
}

// The generated music's information is made, hidden, only for the first
// track of a credit and a player not yet shown it.
TEST_F(ResultSceneFramesTest, TheGeneratorInformationIsMadeHiddenOnTheFirstTrackOnly) {
  const struct {
    const char *name;
    int32_t tracks, seen;
    bool made;
  } kCases[] = {{"the first track", 1, 0, true}, {"the second track", 2, 0, false}, {"already seen", 1, 1, false}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    SetPlayerMainParam(30, c.seen);
    for (int32_t i = 0; i < c.tracks; ++i) Played(4, 200, 200, 200);
    CResultScene scene;
    Start(scene);
    TL2D::CLayer *info = scene.GetGeneratorInfoLayer();
    ASSERT_EQ(info != nullptr, c.made);
    if (info) {
      Step(scene, kRevealFrames);
      EXPECT_FALSE(info->IsVisible());
    }
    scene.OnDetachScene();
  }
  SetPlayerMainParam(30, 0);
}

// A crew with a result picture is drawn in 2D with its illustration on
// the main layer; a crew without one counts as none, whose model stands
// in and shows no illustration.
TEST_F(ResultSceneFramesTest, TheCrewAndItsIllustrationComeFromItsResultPicture) {
  const struct {
    const char *name;
    int32_t crew, shown;
    bool model, illustration;
  } kCases[] = {{"crew 1 with its result picture", 1, 1, false, true},
                {"crew 5 without one", 5, 0, true, false}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    SetPlayerCrewId(c.crew);
    Played(8, 200, 200, 200);
    CResultScene scene;
    Start(scene);
    EXPECT_EQ(scene.GetCrew(), c.shown);
    ASSERT_NE(scene.GetCrewComponent(), nullptr);
    EXPECT_EQ(scene.GetCrewComponent()->IsLive2D(), c.model);
    if (!c.model) {
      auto *flat = static_cast<CCrewComponent *>(scene.GetCrewComponent());
      EXPECT_NE(flat->GetLayer(), nullptr) << "attached";
    }
    EXPECT_EQ(GraphicUtility::IsPackageFileLoaded("result/chara/rc_01_c001.ifs"), c.illustration)
        << "the result picture loaded";
    Step(scene, kRevealFrames);
    scene.OnDetachScene();
    EXPECT_FALSE(GraphicUtility::IsPackageFileLoaded("result/chara/rc_01_c001.ifs")) << "released";
  }
  SetPlayerCrewId(0);
}

// The detail page the player left last time comes at once, or, after a
// new grade, once the grade has shone on the simple page.
TEST_F(ResultSceneFramesTest, TheDetailPageLeftLastTimeComesBack) {
  const struct {
    const char *name;
    int32_t stored, grade;
  } kCases[] = {{"no new grade", 4, 4}, {"a first AAA", 4, 8}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    SetPlayerMainParam(kDetailPageParameter, 1);
    StoredGrade(c.stored);
    Played(c.grade, 200, 200, 200);
    CResultScene scene;
    Start(scene);
    for (int32_t frames = 0; !scene.IsInMainState() && frames < kRevealFrames * 3; ++frames) Step(scene, 1);
    ASSERT_TRUE(scene.IsInMainState());
    Step(scene, 20);
    TL2D::CLayer *main = scene.GetLayer(0);
    EXPECT_TRUE(scene.IsDetailPage());
    EXPECT_TRUE(main->IsPastLabel("syousai_loop"));
    EXPECT_FALSE(main->IsPastLabel("kirikae_syousai_to_kantan"));
    scene.OnDetachScene();
  }
  SetPlayerMainParam(kDetailPageParameter, 0);
}

// Holding BT-D on the simple page fades the result for a model crew, a
// twentieth a frame, and letting go brings it back; on the detail page,
// or for a crew drawn in 2D, the result stays whole.
TEST_F(ResultSceneFramesTest, HoldingBtDFadesTheResultForAModelCrew) {
  const struct {
    const char *name;
    int32_t crew;
    bool detail;
    float held;
  } kCases[] = {{"the model of no crew", 0, false, 0.0f},
                {"on the detail page", 0, true, 1.0f},
                {"crew 1 in 2D", 1, false, 1.0f}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    GetStageResultGameData()->Reset();
    Enter(false);
    SetPlayerCrewId(c.crew);
    SetPlayerMainParam(kDetailPageParameter, c.detail ? 1 : 0);
    Played(4, 200, 200, 200);
    CResultScene scene;
    Start(scene);
    for (int32_t frames = 0; !scene.IsInMainState() && frames < kRevealFrames * 2; ++frames) Step(scene, 1);
    ASSERT_TRUE(scene.IsInMainState());
    Script("1 button 7 down\n31 button 7 up\n");
    Step(scene, 12);
    if (c.held < 1.0f) {
      EXPECT_NEAR(scene.GetCrewViewAlpha(), 0.5f, 0.06f) << "half way";
    }
    Step(scene, 18);
    EXPECT_NEAR(scene.GetCrewViewAlpha(), c.held, 0.001f) << "held";
    Step(scene, 30);
    EXPECT_NEAR(scene.GetCrewViewAlpha(), 1.0f, 0.001f) << "let go";
    scene.OnDetachScene();
  }
  SetPlayerCrewId(0);
  SetPlayerMainParam(kDetailPageParameter, 0);
}

}  // namespace
}  // namespace result_events_test

