// The music select scene itself over the content's packages on the
// recording device, stepped a frame at a time from the I/O board's
// script, with no matching group: a partner's selection item is dropped,
// a chart browsed to is decided through the option panel and handed over,
// the pick folder's picks make a MIX, a blaster gate is decided and
// handed over with its level, the difficulty state comes back after each
// step through every difficulty, and the preview follows the cursor. With
// the shared menu frame and its countdown: how a play's mode, the
// operation mode, the stored sort and the stage set the screen up, the
// lamps of each state, the FX-R tap, the countdown's first seconds and
// its end. A random MIX over the demo content's sources is saved against
// the loopback game server and handed over with the server's id; refused
// or failed, it is built and handed over without one, the player's tracks
// as they were.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "device-jrma.h"
#include "gamedata-blaster.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-preview.h"
#include "gamedata-automation.h"
#include "genmusic-params.h"
#include "genmusic-system.h"
#include "kzm-thread.h"
#include "musicselect-peer-selection.h"
#include "musicselect-scene.h"
#include "nanojson.h"
#include "net/net.h"
#include "network-answers.h"
#include "network-loopback.h"
#include "panels/panels-fixture.h"
#include "panels/purchase-fixture.h"
#include "partner-jrpc.h"
#include "recv-data.h"
#include "online-client.h"
#include "tl2d-fixture.h"
#include "tl2d-guide-text.h"
#include "ui-menu-frame.h"

namespace musicselect_test {
namespace {

class SceneTest : public PanelsTest {
 protected:
  // Steps the scene until the log holds the text; false past the limit.
  bool RunUntil(CMusicSelectScene &scene, const char *text, int32_t limit) {
    for (int32_t frame = 0; frame < limit && log_.Count(text) == 0; ++frame) Step(scene);
    return log_.Count(text) > 0;
  }
  void Step(CMusicSelectScene &scene) {
    ++frames_;
    UpdateIODevices();
    scene.MoveMain(false);
    scene.OnRender();
    TL2D::Period(1.0f / 60.0f);
  }

  // Musics 10, 11 and 12 are sources of the generated music with their
  // parts open to all.
  void OpenParts() { OfferSourceMusics(root, {10, 11, 12}); }
  void Start(CMusicSelectScene *scene) {
    ASSERT_TRUE(scene->OnAttachScene(0));
    scene->LoadInThread();
    scene->OnLoaded();
  }

  tl2d_test::LogCapture log_;
};

TEST_F(SceneTest, AnItemFromNoPartnerIsDroppedAndTheChosenChartIsHandedOver) {
  // START after the countdown's first two seconds opens the folder under
  // the cursor, on its first chart opens the option panel; the left knob
  // raises the panel's difficulty and START there decides.
  Script("0 knob 0 512\n0 knob 1 512\n150 button 3 down\n151 button 3 up\n260 button 3 down\n261 button 3 up\n"
         "360 knob 0 532\n460 button 3 down\n461 button 3 up\n");
  CMusicSelectScene scene;
  ASSERT_TRUE(scene.OnAttachScene(0));
  scene.LoadInThread();
  scene.OnLoaded();
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: browsing", 600));
  MusicSelectItem item;
  item.Set(MakeSelection(13, 1), 6);
  uint8_t bytes[kMusicSelectItemBytes];
  item.Write(bytes);
  CRecvDataManager::GetInstance()->Push(kMusicSelectItemType, bytes, 1);
  ASSERT_TRUE(RunUntil(scene, "no partner of this group, is dropped", 5));
  EXPECT_FALSE(HasPeerSelection(*CRecvDataManager::GetInstance()));
  EXPECT_EQ(log_.Count("a partner chose"), 0);
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: option panel on", 400));
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: hand-over", 600));
  EXPECT_EQ(log_.Count("MusicSelect: hand-over mid10-1"), 1);
  EXPECT_EQ(log_.Count("handed over at barrier level"), 0);
  scene.OnDetachScene();
}

// The left knob walks the first chart up through every difficulty and
// back down, one step at a time: the information panel's level layer
// comes to rest after each, so the difficulty state hands back to the
// select state every time, and START still opens the option panel.
TEST_F(SceneTest, TheDifficultyStateGoesThroughEveryDifficultyAndBack) {
  std::string lines = "0 knob 0 512\n0 knob 1 512\n150 button 3 down\n151 button 3 up\n";
  const int32_t kKnob[] = {532, 552, 572, 592, 572, 552, 532, 512};
  for (int32_t k = 0; k < 8; ++k) lines += std::to_string(300 + 40 * k) + " knob 0 " + std::to_string(kKnob[k]) + "\n";
  Script(lines + "700 button 3 down\n701 button 3 up\n");
  CMusicSelectScene scene;
  Start(&scene);
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: option panel on", 900));
  std::vector<int32_t> walked;
  for (const std::string &line : log_.Lines()) {
    size_t at = line.find("cursor on mid10-");
    if (at != std::string::npos) walked.push_back(std::stoi(line.substr(at + 16)));
  }
  // From the first difficulty, the cursor's order puts the maximum before
  // the fourth.
  EXPECT_EQ(walked, (std::vector<int32_t>{1, 2, 4, 3, 4, 2, 1, 0})) << "a step was not taken";
  EXPECT_EQ(log_.Count("option panel on mid10-0"), 1);
  scene.OnDetachScene();
}

// START opens the pick folder; three times START opens the option panel
// on a music, START there picks it and the right knob moves on; with the
// third pick the prompt asks, a left turn answers yes and START makes the
// MIX of the three picks.
TEST_F(SceneTest, ThePickFolderCollectsThreePicksAndMakesTheirMix) {
  OpenParts();
  SetStartKind(3);
  GetPlayerSettingRecord()->narrow_down = 104;
  SetPlayerMainParam(48, 0);
  std::string lines = "0 knob 0 512\n0 knob 1 512\n150 button 3 down\n151 button 3 up\n";
  int32_t knob = 512;
  for (int32_t pick = 0, at = 300; pick < 3; ++pick, at += 200) {
    for (int32_t press : {at, at + 80})
      lines += std::to_string(press) + " button 3 down\n" + std::to_string(press + 1) + " button 3 up\n";
    // Past the next title group's header to music 11, then on to 12.
    for (int32_t step = 0; step < (pick == 0 ? 2 : pick == 1 ? 1 : 0); ++step) {
      knob += 20;
      lines += std::to_string(at + 150 + step * 10) + " knob 1 " + std::to_string(knob) + "\n";
    }
  }
  lines += "1000 knob 0 470\n1100 button 3 down\n1101 button 3 up\n";
  Script(lines);
  CMusicSelectScene scene;
  Start(&scene);
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: hand-over", 3000));
  EXPECT_EQ(log_.Count("picked for the MIX"), 3);
  EXPECT_EQ(log_.Count("the MIX of 3 picks is made"), 1);
  // The picks, in pick order, are the tracks the MIX is planned from;
  // these sources cannot be rendered, so an ordinary chart is played.
  std::vector<std::string> tracks;
  for (const std::string &line : log_.Lines())
    if (line.find("AutoPara: music: ") != std::string::npos && tracks.size() < 3)
      tracks.push_back(line.substr(line.find("music: ") + 7));
  EXPECT_EQ(tracks, (std::vector<std::string>{"10(0)", "11(0)", "12(0)"}));
  EXPECT_EQ(log_.Count("the MIX gives way"), 1);
  scene.OnDetachScene();
}

// Started in the blaster folder, the gate list shows the first gate, the
// right knob moves to the next, and START decides it at once; the gate's
// chart, not yet open to the player, is opened for the play.
TEST_F(SceneTest, TheBlasterFolderDecidesTheGateUnderItsCursorAndHandsItOver) {
  network_testing::DeliverCommonAnswer(
      "<qn5_common><event><info><event_id __type=\"str\">BLASTER_ABLE</event_id></info></event></qn5_common>");
  SetStartKind(2);
  GetPlayerSettingRecord()->narrow_down = 93;
  Script("0 knob 0 512\n0 knob 1 512\n200 knob 1 532\n300 button 3 down\n301 button 3 up\n");
  CMusicSelectScene scene;
  ASSERT_TRUE(scene.OnAttachScene(0));
  scene.LoadInThread();
  // Two gates on music 10's maximum chart, after the load rebuilt the
  // table's: 5 with music 11's novice at 3 stars, 7 with 12's advanced at 4.
  std::vector<BlasterTargetRecord> &gates = GetBlasterInfoGameData()->Targets();
  gates.clear();
  for (const auto &[id, candidate] : {std::pair{5, BlasterGateChart{11, 0, 3}}, std::pair{7, BlasterGateChart{12, 1, 4}}})
    gates.emplace_back(id, 10, 4, 1000, 20200101, std::vector<BlasterGateChart>{candidate},
                       std::vector<BlasterChartKey>{});
  MusicRecordData *gateChart = GetMusicRecordGameData()->GetRecord(12, 1);
  gateChart->status_word = kChartClosed;
  scene.OnLoaded();
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: hand-over", 1200));
  EXPECT_NE(gateChart->forced_open, 0);
  EXPECT_EQ(log_.Count("browsing folder 93"), 1);
  EXPECT_EQ(log_.Count("gate 5 on mid11-0"), 1);
  EXPECT_EQ(log_.Count("gate 7 on mid12-1"), 1);
  // Decided at once, without the option panel; the packages have no gauge.
  EXPECT_EQ(log_.Count("option panel on"), 0);
  EXPECT_EQ(log_.Count("no blaster gauge to play"), 1);
  EXPECT_EQ(log_.Count("gate 7 level 4 handed over"), 1);
  EXPECT_EQ(log_.Count("hand-over mid12-1"), 1);
  scene.OnDetachScene();
}

// What the preview asked of the sound control, in order.
std::vector<std::string> g_previewCalls;
void RecordPreviewStop(int32_t bank) { g_previewCalls.push_back("stop " + std::to_string(bank)); }
void IgnorePreviewLevel(int32_t, int32_t, int32_t) {}
void IgnorePreviewFade(int32_t, int32_t) {}
void RecordPreviewPlay(int32_t music, int32_t difficulty, bool loop) {
  g_previewCalls.push_back("play mid" + std::to_string(music) + "-" + std::to_string(difficulty) +
                           (loop ? " loop" : ""));
}
const PreviewSoundOps kRecordedPreview = {RecordPreviewStop, IgnorePreviewLevel, IgnorePreviewLevel, IgnorePreviewFade,
                                          RecordPreviewPlay};

// Browsing plays the chart under the cursor, looped, and the next chart's
// once the cursor moves there; the decision stops it.
TEST_F(SceneTest, ThePreviewFollowsTheCursorAndTheDecisionStopsIt) {
  // The fixture's musics have no folder name, so no preview file either:
  // the database's records are named here.
  for (int32_t id = 10; id <= 22; ++id)
    if (auto *music = const_cast<MusicInfoData *>(GetMusicInfo()->FindMusic(id)))
      std::snprintf(music->ascii, sizeof music->ascii, "music%d", static_cast<int>(id));
  g_previewCalls.clear();
  SetPreviewSoundOps(&kRecordedPreview);
  // Past the next title group's header to the second music.
  Script("0 knob 0 512\n0 knob 1 512\n150 button 3 down\n151 button 3 up\n220 knob 1 532\n230 knob 1 552\n"
         "300 button 3 down\n301 button 3 up\n400 button 3 down\n401 button 3 up\n");
  CMusicSelectScene scene;
  Start(&scene);
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: browsing", 600));
  const MusicSelection first = scene.GetSelection();
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: option panel on", 400));
  const MusicSelection moved = scene.GetSelection();
  ASSERT_FALSE(moved == first);
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: hand-over", 600));
  const std::vector<std::string> decided = g_previewCalls;
  scene.OnDetachScene();
  SetPreviewSoundOps(nullptr);
  auto play = [](const MusicSelection &s) {
    return "play mid" + std::to_string(s.music_id) + "-" + std::to_string(s.difficulty) + " loop";
  };
  std::vector<std::string> plays;
  for (const std::string &call : decided)
    if (call.rfind("play", 0) == 0) plays.push_back(call);
  EXPECT_EQ(plays, (std::vector<std::string>{play(first), play(moved)}));
  ASSERT_FALSE(decided.empty());
  EXPECT_EQ(decided.back(), "stop 5");
}

constexpr char kMenuFramePath[] = "ver05/menu_frame.ifs";
constexpr char kIntroTopPath[] = "ver05/pkg_039.ifs";

std::string SortName(int32_t index) {
  return std::string("[sz:20]") +
         GraphicUtility::GetGuideText(66 + index, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
}

// The scene with the shared menu frame and its countdown (package 8).
class SceneCountdownTest : public SceneTest {
 protected:
  std::vector<ManifestPackage> Packages() const override {
    std::vector<ManifestPackage> packages = SceneTest::Packages();
    packages.push_back({"menu-frame.xml", 8, kMenuFramePath});
    packages.push_back({"music-select.xml", 39, kIntroTopPath});
    return packages;
  }
  std::string PackageTable() const override {
    std::string table = SceneTest::PackageTable();
    return table.insert(table.rfind("</packages>"),
                        std::string("<row id=\"8\" path=\"") + kMenuFramePath + "\" stage=\"5\" mode=\"1\"/>" +
                            "<row id=\"39\" path=\"" + kIntroTopPath + "\" stage=\"16\" mode=\"1\"/>");
  }
  void TearDown() override {
    GetCabinetSettingGameData()->GetGameSettings()->operationMode = 0;
    SceneTest::TearDown();
  }

  // The chart the cursor stands on when browsing starts in the folder of
  // every music.
  void BrowseAllMusics() { GetPlayerSettingRecord()->narrow_down = 0; }
  void RunTo(CMusicSelectScene &scene, int32_t frame) {
    while (frames_ < frame) Step(scene);
  }
  static int32_t Lamps() { return GetJRMADevice() ? GetJRMADevice()->GetLampPattern() : -1; }

};

// The loaded screen before the first frame: the starting folder and the
// countdown by the play and operation modes, the sort labels by the stored
// order, the track number and the extra track's intro by the stage.
TEST_F(SceneCountdownTest, TheScreenStartsFromTheModesTheStoredSortAndTheStage) {
  struct Row {
    const char *name;
    int32_t playMode, operationMode, storedSort, storedFolder;
    bool lastStageOver;
    // folder -1: the light start's folder of random MIXes lists nothing
    // here, and the list then starts in the first folder.
    int32_t folder, seconds;  // seconds -1: the countdown is off
    int32_t sort;             // the labels' sort index
    const char *trackTexture;
  };
  const Row kRows[] = {
      {"light start", 5, 0, 2, 0, false, -1, 80, 2, "usr_track_01"},
      {"standard", 0, 0, 3, 0, false, 0, 90, 3, "usr_track_01"},
      {"event operation", 0, 1, 0, 0, false, 0, -1, 0, "usr_track_01"},
      {"tournament", 0, 2, 0, 12, false, 0, -1, 0, "usr_track_final"},
      {"a stored sort outside the orders", 0, 0, 7, 0, false, 0, 90, -1, "usr_track_01"},
      {"the extra track", 0, 0, 0, 0, true, 0, 90, 0, "usr_track_ex"},
  };
  for (const Row &row : kRows) {
    SCOPED_TRACE(row.name);
    SetPlayMode(row.playMode);
    GetCabinetSettingGameData()->GetGameSettings()->operationMode = row.operationMode;
    GetPlayerSettingRecord()->sort_type = row.storedSort;
    GetPlayerSettingRecord()->narrow_down = row.storedFolder;
    GetStageResultGameData()->Reset();
    if (row.lastStageOver) {
      StageResultData stage = {};
      stage.stage_state = 1;
      GetStageResultGameData()->AddStage(stage);
    }
    CMusicSelectScene scene;
    Start(&scene);
    if (row.folder >= 0) {
      EXPECT_EQ(scene.GetList()->GetFolderId(), row.folder);
    }
    MenuFrame *frame = GetMenuFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->IsTimerEnabled(), row.seconds >= 0);
    if (row.seconds >= 0) {
      EXPECT_EQ(frame->GetRemaining(), row.seconds);
    }
    // An index outside the orders shows the size mark alone first, then
    // the orders from the first.
    EXPECT_EQ(scene.GetCurrentSortText(), row.sort < 0 ? "[sz:20]" : SortName(row.sort));
    for (int32_t i = 0; i < kMusicSelectSorts; ++i)
      EXPECT_EQ(scene.GetSortNameText(i), row.sort < 0 ? (i == 0 ? "[sz:20]" : SortName(i - 1))
                                                         : SortName((row.sort + i) % kMusicSelectSorts))
          << i;
    EXPECT_STREQ(scene.GetTrackTexture(), row.trackTexture);
    EXPECT_EQ(scene.GetLayer(6) != nullptr, row.lastStageOver) << "the extra track's intro";
    scene.OnDetachScene();
  }
  GetStageResultGameData()->Reset();
}

// Browsing starts at frame 53 on the first folder's entry. START opens
// it; START on its first chart within the countdown's first two seconds
// does nothing; an FX-R press released later changes the order once, an
// FX-R held while the right knob turns changes none; START after the two
// seconds opens the option panel and START there decides. The lamps show
// pattern 6 in the intro and the decision, 5 while browsing.
TEST_F(SceneCountdownTest, TheFirstSecondsTheFxRTapAndTheLampsOfEachState) {
  BrowseAllMusics();
  Script("0 knob 0 512\n0 knob 1 512\n" + ScriptPress(60, 3) + ScriptPress(100, 3) +
         "130 button 9 down\n136 button 9 up\n"
         "150 button 9 down\n155 knob 1 532\n165 knob 1 552\n175 button 9 up\n" +
         ScriptPress(260, 3) + ScriptPress(330, 3));
  CMusicSelectScene scene;
  Start(&scene);
  Step(scene);
  EXPECT_EQ(Lamps(), 6) << "the intro";
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: browsing", 60));
  ASSERT_LT(frames_, 60);
  ASSERT_TRUE(RunUntil(scene, "folder 0 opened", 20));
  EXPECT_EQ(Lamps(), 5) << "browsing";
  RunTo(scene, 99);
  ASSERT_EQ(scene.GetList()->GetCurrentKind(), MusicSelect::kPanelMusic);
  RunTo(scene, 128);
  EXPECT_EQ(log_.Count("option panel on"), 0) << "START in the first two seconds decided";
  const int32_t sort = scene.GetList()->GetPendingSortIndex();
  RunTo(scene, 148);
  EXPECT_EQ(scene.GetList()->GetPendingSortIndex(), (sort + 1) % kMusicSelectSorts) << "the tap";
  RunTo(scene, 200);
  EXPECT_EQ(scene.GetList()->GetPendingSortIndex(), (sort + 1) % kMusicSelectSorts) << "the hold";
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: option panel on", 100));
  EXPECT_GT(frames_, 260);
  EXPECT_EQ(Lamps(), 5) << "the option panel";
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: hand-over", 300));
  EXPECT_EQ(Lamps(), 6) << "the decision";
  scene.OnDetachScene();
}

// The countdown runs out on music 14's maximum chart, the last played
// one; the locked charts of 14 take the status.
struct TimeUpCase {
  std::vector<int32_t> locked;
  uint32_t status;
  const char *decided;
  int32_t offers;
};

class SceneTimeUpTest : public SceneCountdownTest {
 protected:
  void RunOut(const TimeUpCase &c) {
    SetPlayerBlocks(kHeldBlocks);
    BrowseAllMusics();
    GetPlayerSettingRecord()->last_music_id = kSaleMusic;
    GetPlayerSettingRecord()->last_music_type = 4;
    Script("0 knob 0 512\n0 knob 1 512\n" + ScriptPress(60, 3));
    // A record from before the scene goes: the load builds the catalog
    // anew, its built-in generators too; the sale record goes in after it.
    AddSaleRecord(kSaleId);
    CMusicSelectScene scene;
    ASSERT_TRUE(scene.OnAttachScene(0));
    scene.LoadInThread();
    EXPECT_EQ(FindCatalogEntry(kSaleKind, kSaleId), nullptr);
    EXPECT_NE(FindCatalogEntry(1, 1), nullptr);
    AddSaleRecord(kSaleId);
    for (int32_t d : c.locked) GetMusicRecordGameData()->GetRecord(kSaleMusic, d)->status_word = c.status;
    scene.OnLoaded();
    ASSERT_TRUE(RunUntil(scene, "folder 0 opened", 100));
    ASSERT_EQ(scene.GetSelection().music_id, kSaleMusic);
    ASSERT_EQ(scene.GetSelection().difficulty, 4);
    GetMenuFrame()->SetRemaining(1);
    ASSERT_TRUE(RunUntil(scene, "MusicSelect: option panel on", 800));
    EXPECT_EQ(log_.Count(c.decided), 1);
    EXPECT_EQ(log_.Count("offered for sale"), c.offers);
    EXPECT_EQ(log_.Count("bought"), 0);
    scene.OnDetachScene();
  }
};

TEST_F(SceneTimeUpTest, ALockedChartNotForSaleGivesWayToTheHighestOpenBelow) {
  RunOut({{4}, kChartCatalogState2, "option panel on mid14-2", 0});
}

// The last played chart at the fourth level, which of the open charts
// only music 15's first shares.
TEST_F(SceneTimeUpTest, WithNoChartOfTheMusicOpenAChartOfTheLastPlayedLevelIsDecided) {
  const_cast<MusicInfoData *>(GetMusicInfo()->FindMusic(kSaleMusic))->level[4] = 3;
  RunOut({{0, 1, 2, 4}, kChartCatalogState2, "option panel on mid15-0", 0});
}

// The first time-up offers the chart with five seconds more; their end
// answers no, and the second offers nothing.
TEST_F(SceneTimeUpTest, AChartForSaleIsOfferedAtTheFirstTimeUpAlone) {
  RunOut({{4}, kChartCatalogState3, "option panel on mid14-2", 1});
}

std::unique_ptr<network_testing::LoopbackOnBootedCore> g_sceneServer;

// The base's cases with the request machine on the loopback game server,
// started once for the suite, and an entered player.
template <class Base>
class WithSceneServer : public Base {
 protected:
  static void SetUpTestSuite() {
    g_sceneServer = std::make_unique<network_testing::LoopbackOnBootedCore>("scene-token", "scene-secret-0123456789");
  }
  static void TearDownTestSuite() { g_sceneServer.reset(); }
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(g_sceneServer->Ready()) << "the simulated board or the server did not start";
    g_sceneServer->StartMachine();
    GetPlayerInfoRecord()->entered = 1;
  }
};

// An entered player buys music 14's maximum chart against the loopback
// game server.
class ScenePurchaseTest : public WithSceneServer<SceneTimeUpTest> {
 protected:
  size_t CountPurchases() const {
    size_t found = 0;
    for (const std::string &line : g_sceneServer->server->RequestLog())
      if (line.find("qn5_buy") != std::string::npos) ++found;
    return found;
  }
};

// START on the chart offers it, a left turn says yes and START buys; the
// server refuses. The player is told, the blocks, the record and the
// locks are as before, and the countdown's end still decides: its first
// time-up offers the chart once more and answers no, the second takes
// the open chart below.
TEST_F(ScenePurchaseTest, ARefusedPurchaseTakesNothingAndTheCountdownStillDecides) {
  ASSERT_TRUE(g_sceneServer->Answers("<answer method=\"qn5_buy\" body=\"{&quot;code&quot;:0,&quot;data&quot;:{"
                                  "&quot;result&quot;:1,&quot;gamecoin_block&quot;:5}}\"/>"));
  SetPlayerBlocks(kHeldBlocks);
  BrowseAllMusics();
  GetPlayerSettingRecord()->last_music_id = kSaleMusic;
  GetPlayerSettingRecord()->last_music_type = 4;
  Script("0 knob 0 512\n0 knob 1 512\n" + ScriptPress(60, 3) + ScriptPress(200, 3) + "300 knob 0 470\n" +
         ScriptPress(360, 3));
  CMusicSelectScene scene;
  ASSERT_TRUE(scene.OnAttachScene(0));
  scene.LoadInThread();
  AddSaleRecord(kSaleId);
  GetMusicRecordGameData()->GetRecord(kSaleMusic, 4)->status_word = kChartCatalogState3;
  scene.OnLoaded();
  const Holdings before = TakeHoldings();
  const size_t purchases = CountPurchases();
  ASSERT_TRUE(RunUntil(scene, "folder 0 opened", 100));
  ASSERT_EQ(scene.GetSelection().music_id, kSaleMusic);
  ASSERT_EQ(scene.GetSelection().difficulty, 4);
  // The answer comes from the server's own thread.
  mirt_test::WaitFor([&] {
    OvmServ::Update();
    Step(scene);
    if (frames_ > 360) kzm_thread_delay(1);
    return log_.Count("mid14-4 not bought") > 0;
  }, std::chrono::seconds(30));
  ASSERT_EQ(log_.Count("mid14-4 not bought"), 1);
  EXPECT_EQ(CountPurchases(), purchases + 1);
  EXPECT_TRUE(TakeHoldings() == before);
  GetMenuFrame()->SetRemaining(1);
  EXPECT_FALSE(GetMenuFrame()->IsTimerFrozen()) << "the purchase left the countdown frozen";
  ASSERT_TRUE(RunUntil(scene, "MusicSelect: option panel on", 800));
  EXPECT_EQ(log_.Count("option panel on mid14-2"), 1);
  EXPECT_EQ(log_.Count("offered for sale"), 2);
  EXPECT_EQ(CountPurchases(), purchases + 1);
  scene.OnDetachScene();
}

// A RANDOM MIX decided at once, its random tracks drawn from the demo
// content's generated-music sources (their parts open to all here, their
// musics added at levels in every window), planned, saved and built before
// the hand-over. The request machine runs against the loopback game
// server; the online client, booted against its scripted peer, has the
// shop's location from the facility answer, as the cabinet has it. The
// player holds MIX 33 before the save.
constexpr char kMixShopFacility[] =
    "<location><id __type=\"str\">OV004105</id><region __type=\"str\">JP-13</region>"
    "<regionjname __type=\"str\">TOKYO</regionjname></location>";
constexpr char kMixRefId[] = "MIXSAVEREF01";

// The save's answer row, "data" holding the members given (XML-escaped).
std::string MixSaveAnswer(const std::string &data) {
  return "<answer method=\"qn5_save_ap\" body=\"{&quot;code&quot;:0,&quot;data&quot;:{" + data + "}}\"/>";
}

class SceneMixSaveTest : public WithSceneServer<SceneTest> {
 protected:
  // The online client resolves its peer's address through the core's
  // network, which the program's boot leaves out.
  static void SetUpTestSuite() {
    kzm_net_boot(nullptr);
    WithSceneServer::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    WithSceneServer::TearDownTestSuite();
    kzm_net_shutdown();
  }
  void SetUp() override {
    WithSceneServer::SetUp();
    if (HasFatalFailure()) return;
    online_.emplace();
    online_->Boot(root, kMixShopFacility);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(mirt_test::WaitFor([&] { return log_.Count("update done.") > 0; }, std::chrono::seconds(30)))
        << "the online client did not take the facility answer";
    // The client answers the save in place unless told to send it.
    ovu_jrpc_send_canned(true);
    std::snprintf(GetPlayerInfoRecord()->name, sizeof GetPlayerInfoRecord()->name, "%s", "MIXER");
    OfferDemoSources();
  }
  void TearDown() override {
    SetMusicSelectPreset(-1, 0);
    ovu_jrpc_send_canned(false);
    OvmServ::SetRefId("");
    // The built track's memory files go before the core does.
    VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->Clear();
    online_.reset();
    SceneTest::TearDown();
    RefreshAutomationSources();
  }
  void OfferDemoSources() {
    namespace fs = std::filesystem;
    const std::string from = std::string(KZM_CONTENT_DATA) + "/sound/automa/waves/";
    const std::string to = root + "/sound/automa/waves/";
    fs::create_directories(to);
    for (const fs::directory_entry &entry : fs::directory_iterator(from))
      if (entry.path().extension() != ".xml") fs::create_symlink(entry.path(), to + entry.path().filename().string());
    const std::string info = std::string("wave_info_") + GetWaveInfoVersionName(8) + ".xml";
    std::ifstream in(from + info, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex kLimited("<limited __type=\"u32\">[0-9]+</limited>");
    std::ofstream(to + info) << std::regex_replace(text, kLimited, "<limited __type=\"u32\">3</limited>");
    for (int32_t id = 1501; id <= 1506; ++id) GridData::AddMusic({id, "\xB1", "\xB1", {3, 8, 14, 16, 17}, 20190101, 3, 1});
    RefreshAutomationSources();
  }
  // A fresh machine, the player's tracks as stored, and a RANDOM MIX
  // decided at once; the scene runs to its hand-over, and what the MIX
  // was planned from is kept.
  void DecideRandomMix() {
    g_sceneServer->StartMachine();
    OvmServ::SetRefId(kMixRefId);
    first_ = g_sceneServer->server->RequestLog().size();
    GetAutomationTrackGameData()->Reset();
    GridData::ReadDocument("<player><automation><mix_id __type=\"s32\">33</mix_id><mix_code __type=\"str\">"
                           "123456789012</mix_code></automation></player>",
                           [](property_node top) { GetAutomationTrackGameData()->ReadAnswer(top); });
    SetMusicSelectPreset(kGeneratedMusicId, 2);
    logFrom_ = log_.Lines().size();
    CMusicSelectScene scene;
    Start(&scene);
    // The save's end and the build come from other threads.
    mirt_test::WaitFor([&] {
      OvmServ::Update();
      Step(scene);
      if (Logged("MusicSelect: AutoPara") > 0) kzm_thread_delay(1);
      return Logged("MusicSelect: hand-over") > 0;
    }, std::chrono::seconds(120));
    const auto *music = VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->GetGeneratedMusic();
    planned_ = music ? AutomationParamsToText(music->GetParams()) : std::string();
    decidedMix_ = scene.GetSelection().mix_id;
    scene.OnDetachScene();
  }
  // The bodies of the MIX saves the server received since the decision.
  std::vector<JsonValue> Saves() const {
    std::vector<JsonValue> saves;
    std::vector<std::string> lines = g_sceneServer->server->RequestLog();
    for (size_t i = first_; i < lines.size(); ++i) {
      const JsonValue envelope = JsonValue_Member(JsonParse_String(lines[i]), "envelope");
      if (JsonValue_GetString(JsonValue_Member(envelope, "method")) == "qn5_save_ap")
        saves.push_back(JsonValue_Member(envelope, "bizContent"));
    }
    return saves;
  }
  // Lines of the last decision that contain text.
  int Logged(const std::string &text) {
    const std::vector<std::string> &lines = log_.Lines();
    int n = 0;
    for (size_t i = logFrom_; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) ++n;
    return n;
  }
  static std::string Text(const JsonValue &value, const char *name) {
    return JsonValue_GetString(JsonValue_Member(value, name));
  }

  std::optional<app_test::OnlineClient> online_;
  size_t first_ = 0, logFrom_ = 0;
  std::string planned_;
  MixId decidedMix_;
};

TEST_F(SceneMixSaveTest, TheServerReceivesOneSaveOfThePlannedMixAndItsIdIsHandedOver) {
  ASSERT_TRUE(g_sceneServer->Answers(MixSaveAnswer(
      "&quot;result&quot;:0,&quot;automation&quot;:{&quot;mix_id&quot;:51,&quot;mix_code&quot;:"
      "&quot;000000000051&quot;,&quot;mix_name&quot;:&quot;MIXER RANDOM MIX No.1&quot;}")));
  DecideRandomMix();
  EXPECT_EQ(Logged("MusicSelect: AutoPara: music: "), 3) << "the first plan did not take";
  ASSERT_FALSE(planned_.empty());
  const std::vector<JsonValue> saves = Saves();
  ASSERT_EQ(saves.size(), 1u);
  const JsonValue &automation = JsonValue_Member(saves[0], "automation");
  EXPECT_EQ(Text(saves[0], "ref_id"), kMixRefId);
  EXPECT_EQ(Text(saves[0], "loc_id"), "OV004105") << "the shop's location from the facility answer";
  EXPECT_EQ(Text(automation, "mix_name"), "MIXER RANDOM MIX No.1");
  EXPECT_EQ(Text(automation, "generate_param"), planned_) << "the planned MIX's parameters";
  EXPECT_EQ(AutomationParamsFromText(Text(automation, "generate_param")).musics.size(), 3u);
  EXPECT_EQ(JsonValue_GetInteger(JsonValue_Member(automation, "tag_bit")), 1);
  EXPECT_EQ(Logged("MIX 51 saved"), 1);
  EXPECT_EQ(decidedMix_, MixId{51}) << "the selection did not take the saved MIX";
  EXPECT_EQ(Logged("MusicSelect: hand-over mid1259-2 /mnt/vavodovevo_zizeruzu.qel"), 1);
  EXPECT_EQ(Logged("MIX 51 handed over"), 1);
  EXPECT_EQ(GetAutomationTrackGameData()->GetTrackCount(), 2);
  EXPECT_NE(GetAutomationTrackGameData()->FindTrack(MixId{51}), nullptr);
}

// The server refuses the save, or fails every try of it: the player keeps
// the tracks held before, the MIX is built and played all the same, and
// neither the selection nor the hand-over carries an id.
TEST_F(SceneMixSaveTest, ARefusedOrFailedSaveKeepsTheTracksAndPlaysTheMixWithoutAnId) {
  const struct {
    const char *what;
    std::string rows;
  } kCases[] = {
      {"refused", MixSaveAnswer("&quot;result&quot;:1")},
      {"HTTP failure", "<answer method=\"qn5_save_ap\" times=\"0\" http_status=\"500\" body=\"down\"/>"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(g_sceneServer->Answers(c.rows));
    DecideRandomMix();
    VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->Clear();
    EXPECT_FALSE(Saves().empty());
    EXPECT_EQ(Logged("the MIX was not saved"), 1);
    EXPECT_FALSE(decidedMix_) << "the selection kept an id";
    EXPECT_EQ(Logged("MusicSelect: hand-over mid1259-2 /mnt/vavodovevo_zizeruzu.qel"), 1);
    EXPECT_EQ(Logged("handed over"), 0) << "a MIX id was handed over";
    EXPECT_EQ(GetAutomationTrackGameData()->GetTrackCount(), 1);
    EXPECT_NE(GetAutomationTrackGameData()->FindTrack(MixId{33}), nullptr);
  }
}

// Every attach counts on from the one before.
TEST_F(SceneCountdownTest, EachAttachLogsTheNextCount) {
  CMusicSelectScene first, second;
  ASSERT_TRUE(first.OnAttachScene(0));
  ASSERT_TRUE(second.OnAttachScene(0));
  std::vector<int32_t> counts;
  for (const std::string &line : log_.Lines()) {
    size_t at = line.find("CMusicSelectScene::OnAttach ");
    if (at != std::string::npos) counts.push_back(std::stoi(line.substr(at + 28)));
  }
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[1], counts[0] + 1);
}

}  // namespace
}  // namespace musicselect_test
