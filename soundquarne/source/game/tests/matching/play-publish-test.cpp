// The play's matching as the play scene starts it: the own entry built and
// published, the loading sync, the waiting room, the end phase and the
// partners the stage keeps, for a cabinet alone, a host and a guest of a
// shop group, and a group whose other member is lost while the cabinets
// wait for each other at the end of loading; and the size of the group
// the play's HUD learns from it.
#include <cstring>
#include <memory>
#include <string>

#include "chart-play-record.h"
#include "gamedata-stage-result.h"
#include "match-fixture.h"
#include "net-byte-order.h"
#include "play-hud.h"
#include "play-player-entry.h"
#include "play-scene.h"
#include "scene/stage-partners.h"

namespace {

using match_test::g_nowMs;
using match_test::MatchTest;

enum { kPlayMusic = 101, kPlayDifficulty = 3, kPartnerDifficulty = 2, kPartnerScore = 9123456 };

// The scene's own decision whether its play is matched.
class PublishScene : public CGameScene {
 public:
  PublishScene() { m_pGameSceneWork = GetGameSceneWork(); }
  using CGameScene::IsMatchingPlay;
};

// What the loading sync's pauses do in this program: the other cabinets
// take their frames; a cabinet set to be lost goes at the first pause.
std::vector<std::unique_ptr<switch_net::Cabinet>> *g_waitPeers = nullptr;
int32_t g_lostAtWait = -1;

void StepPeersInTheWait(int32_t) {
  if (g_lostAtWait >= 0) {
    (*g_waitPeers)[g_lostAtWait].reset();
    g_lostAtWait = -1;
  }
  for (auto &peer : *g_waitPeers)
    if (peer) peer->system->Update();
}

class match_Publish : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    work_->musicId = kPlayMusic;
    work_->difficulty = kPlayDifficulty;
    work_->gaugeKind = 0;
    work_->demoMode = false;
    work_->generatedMusic = false;
    std::strcpy(work_->shopName, "LOOPBACK");
    g_waitPeers = &peers_;
    SetKeepAliveSleep(StepPeersInTheWait);
  }
  void TearDown() override {
    SetKeepAliveSleep(nullptr);
    g_waitPeers = nullptr;
    g_lostAtWait = -1;
    ResetStageMusicGuard();
    MatchTest::TearDown();
  }

  static PlayerEntryRecord OwnEntry() {
    PlayerEntryRecord entry;
    BuildPlayerEntry(&entry);
    return entry;
  }
  static PlayerEntryRecord PartnerEntry() {
    PlayerEntryRecord entry = Entry();
    std::memcpy(entry.bytes + 1, "PARTNER", 7);
    std::memcpy(entry.bytes + 10, "FAR SHOP", 8);
    std::memcpy(entry.bytes + 76, "PARTNER-CODE-0016-XX", 20);  // unterminated, past its 16 characters
    SetEntryDifficulty(&entry, kPartnerDifficulty);
    entry.bytes[71] = 255;
    entry.bytes[72] = 3;    // score-holder stars
    entry.bytes[112] = 6;   // rating class
    const uint8_t crewValues[4] = {};
    SetEntryCrew(&entry, 7, 1, crewValues);
    return entry;
  }
  // The shop group of two with this cabinet at own, each with its entry.
  void MatchPair(int32_t own) {
    PlayerEntryRecord entries[2] = {PartnerEntry(), PartnerEntry()};
    entries[own] = OwnEntry();
    Match(own, 2, entries);
  }

  // The play scene's loaded step as it concerns the matching.
  void LoadPlay() {
    SetPlayMatchingActive(PublishScene().IsMatchingPlay());
    ResetPlayMatching();
    InitPlayMatching(0, 0);
    PublishPlayerEntry();
  }
  // The loaded step with the play's HUD, which publishes the own entry.
  // No graphics package loads here: the HUD runs its intro without layers.
  std::unique_ptr<cPlayHud> LoadPlayWithHud() {
    PlayMusicRecord first = {};
    first.musicId = kPlayMusic;
    RecordStageMusic(first, true);
    SetPlayMatchingActive(PublishScene().IsMatchingPlay());
    ResetPlayMatching();
    InitPlayMatching(0, 0);
    auto hud = std::make_unique<cPlayHud>(work_);
    const float colours[4][4] = {};
    hud->Init(0, 14, "", 16, colours, 0, 0);
    return hud;
  }
  // The stage guard's trace of a music other than the stage's ends with
  // the matched count the stage keeps.
  static std::string StageMatchedCount(const std::string &label) {
    LogMax300(kPlayMusic + 1, label.c_str());
    std::string start = "Max300! " + label + " ";
    if (!core_->wait_logged(start)) return "not logged";
    std::string text = core_->logged();
    std::string line = text.substr(text.find(start));
    line = line.substr(0, line.find('\n'));
    return line.substr(line.rfind(' ') + 1);
  }
  void HudFrame(cPlayHud &hud) {
    Frame();
    hud.UpdateFrame(-10);
  }
  // The end of the play: the end sync with the partner, the own final
  // record, the partner's, the final set.
  void EndThePlay(int32_t partner) {
    StartEndPhase();
    if (peers_[partner]) peers_[partner]->system->StartSync(450);
    for (int32_t f = 0; f < 500 && !WaitEndSync(); ++f) Pump(1);
    ASSERT_EQ(SubState(), 6);
    SendFinalStatus();
    if (peers_[partner]) PartnerFinishes(partner);
    for (int32_t f = 0; f < 700 && SubState() == 7; ++f) {
      Frame();
      WaitAllFinished();
    }
    ASSERT_EQ(SubState(), 8);
    FinishPlayMatching();
    EXPECT_EQ(Frame(), 1);
  }
  void PartnerFinishes(int32_t partner) {
    MatchStatusRecord last;
    last.sequence = 1000;
    last.position = (uint8_t)partner;
    last.score = kPartnerScore;
    last.normalGauge = 8000;
    last.flags = kMatchFlagFinished | kMatchFlagNoError;
    if (partner != 0) {
      PeerSendsStatus(partner, 11, last);
      return;
    }
    // The host hands the final set once the guest's final record is in.
    uint8_t guestRecord[kMatchStatusBytes];
    for (int32_t f = 0; f < 50 && !peers_[0]->store.Pop(11, guestRecord); ++f) Pump(1);
    MatchStatusRecord set[kMatchPositions];
    set[0] = last;
    set[1] = ReadMatchStatus(guestRecord);
    uint8_t item[kMatchHostItemBytes];
    PackMatchHostItem(set, item);
    ASSERT_TRUE(peers_[0]->system->SendAlways(12, item));
    Pump();
  }
  StageResultData Stage() {
    StageResultData stage;
    ClearStageResult(&stage);
    FillStagePartners(*work_, &stage);
    return stage;
  }
  // The records sent, counted since start-up.
  static int32_t Sends() { return MatchingState().clientSends + MatchingState().hostSends; }
};

TEST_F(match_Publish, APlayAloneSendsNothingAndStartsAtOnce) {
  int32_t sendsBefore = Sends();
  Alone();
  LoadPlay();
  EXPECT_FALSE(IsPlayMatchingActive());
  EXPECT_EQ(SubState(), 1);
  EXPECT_FALSE(KeepAliveSync());
  EXPECT_EQ(GetKeepAliveElapsed(), 0);
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(SubState(), 4);
  EXPECT_TRUE(CanStartPlay());
  StartEndPhase();
  EXPECT_TRUE(WaitEndSync());
  SendFinalStatus();
  EXPECT_TRUE(WaitAllFinished());
  EXPECT_FALSE(AnyMemberCleared());
  FinishPlayMatching();
  EXPECT_EQ(Frame(), 1);
  EXPECT_EQ(Sends(), sendsBefore);
  EXPECT_FALSE(Own().IsMatchingEnabled());
  EXPECT_FALSE(Own().Tcp().HasAnyLink());
  StageResultData stage = Stage();
  EXPECT_EQ(stage.partner_count, 0);
}

// The entry the play builds is the player's: name, shop, difficulty.
TEST_F(match_Publish, TheOwnEntryCarriesThePlayersFields) {
  PlayerEntryRecord entry = OwnEntry();
  EXPECT_EQ(entry.bytes[0], 1);
  EXPECT_STREQ(std::string((const char *)entry.bytes + 1, 9).c_str(), "GUEST");
  EXPECT_STREQ(std::string((const char *)entry.bytes + 10, 58).c_str(), "LOOPBACK");
  EXPECT_EQ(entry.bytes[68], kPlayDifficulty);
  EXPECT_EQ(entry.bytes[71], 255);
  EXPECT_EQ(entry.bytes[103], 8);
  EXPECT_STREQ(std::string((const char *)entry.bytes + 76, 17).c_str(), "NOCARD");
  EXPECT_EQ(entry.bytes[72], 0) << "no card holds no score";
  EXPECT_EQ(GetLe32(entry.bytes + 128), 10001u) << "the title's default first part";
}

TEST_F(match_Publish, AHostAndAGuestPlayTogetherAndKeepEachOther) {
  for (int32_t own : {0, 1}) {
    int32_t partner = 1 - own, sendsBefore = Sends();
    MatchPair(own);
    LoadPlay();
    ASSERT_TRUE(IsPlayMatchingActive()) << own;
    peers_[partner]->system->StartSync(1800);
    EXPECT_TRUE(KeepAliveSync()) << own;
    EXPECT_EQ(GetKeepAliveElapsed() % 16, 0) << own;
    WaitForThePlay();
    EXPECT_EQ(GetMatchMemberCount(), 2) << own;
    EXPECT_EQ(GetOwnMemberIndex(), own);
    for (int32_t f = 0; f < 30; ++f) Frame();
    EXPECT_GT(Sends(), sendsBefore) << own;
    EndThePlay(partner);
    StageResultData stage = Stage();
    ASSERT_EQ(stage.partner_count, 1) << own;
    const StagePartnerResult &kept = stage.partners[0];
    EXPECT_EQ(kept.player_index, partner);
    EXPECT_EQ(kept.entered, 1);
    EXPECT_EQ(kept.difficulty, kPartnerDifficulty);
    EXPECT_EQ(kept.score, (uint32_t)kPartnerScore);
    EXPECT_EQ(kept.rates[0], 80);
    EXPECT_EQ(kept.settings.kind, partner) << "its matching side";
    EXPECT_STREQ(kept.settings.player_name, "PARTNER");
    EXPECT_STREQ(kept.settings.shop_name, "FAR SHOP");
    EXPECT_EQ(kept.settings.rank_mark, 3);
    EXPECT_EQ(kept.settings.rating_class, 6);
    EXPECT_EQ(kept.settings.crew, 7);
    // The music save's member of the partner's slot: its code and score.
    EXPECT_EQ(stage.report.own_matching_slot, own);
    EXPECT_STREQ(stage.report.matching[partner].code, "PARTNER-CODE-001");
    EXPECT_EQ(stage.report.matching[partner].score, (uint32_t)kPartnerScore);
    EXPECT_STREQ(stage.report.matching[own].code, "") << "the own slot is the player's";
    // Each cabinet holds the other's entry.
    PlayerEntryRecord seen;
    ASSERT_EQ(GetSnapshotEntry(&seen, partner), 1);
    EXPECT_EQ(std::memcmp(seen.bytes + 1, "PARTNER", 7), 0);
    PlayerEntryRecord own_entry = OwnEntry();
    const MatchingPlayerEntry &atPartner = peers_[partner]->system->GetLocalMatchingInfo().GetEntry(own);
    EXPECT_EQ(std::memcmp(atPartner.bytes, own_entry.bytes, sizeof own_entry.bytes), 0) << own;
    TearDown();
    SetUp();
  }
}

// The HUD's intro takes the group's size and the own position from the
// matching: a host and a guest of a pair wait in the matched intro for
// their partner, each on the own monitor with the other on the first side
// monitor, and the matching's clock starts again at the game-in; a play
// alone goes straight to its game-in and leaves the clock alone.
TEST_F(match_Publish, TheHudsIntroLearnsHowManyCabinetsAreMatched) {
  // The monitor of positions 0..3 for the own position.
  const int32_t kMonitorsOf[2][kMatchPositions] = {{3, 1, 0, 2}, {1, 3, 0, 2}};
  for (int32_t own : {0, 1}) {
    MatchPair(own);
    std::unique_ptr<cPlayHud> hud = LoadPlayWithHud();
    peers_[1 - own]->system->StartSync(1800);
    ASSERT_TRUE(KeepAliveSync()) << own;
    for (int32_t f = 0; f < 5; ++f) HudFrame(*hud);
    EXPECT_EQ(hud->state, 1) << "the waiting room is up " << own;
    WaitForThePlay();
    HudFrame(*hud);
    EXPECT_EQ(hud->MatchedPlayers(), 2) << own;
    EXPECT_EQ(hud->state, 2) << "the matched intro waits for its partner " << own;
    for (int32_t p = 0; p < kMatchPositions; ++p)
      EXPECT_EQ(hud->MonitorMap().PositionMonitor(p), kMonitorsOf[own][p]) << own << " position " << p;
    g_nowMs += 5000;
    ASSERT_EQ(SyncClockSeconds(), 6) << own;
    for (int32_t f = 0; f < 600 && !hud->IsIntroDone(); ++f) HudFrame(*hud);
    EXPECT_TRUE(hud->IsIntroDone()) << own;
    EXPECT_EQ(hud->MatchedPlayers(), 2) << own;
    EXPECT_EQ(SyncClockSeconds(), 0) << "the game-in starts the matching's clock again " << own;
    EXPECT_EQ(StageMatchedCount("matched" + std::to_string(own)), "2") << "the stage keeps the count";
    hud.reset();
    TearDown();
    SetUp();
  }
  Alone();
  std::unique_ptr<cPlayHud> hud = LoadPlayWithHud();
  g_nowMs += 5000;
  int32_t clock = SyncClockSeconds();
  HudFrame(*hud);
  EXPECT_EQ(hud->MatchedPlayers(), 1);
  EXPECT_EQ(hud->state, 4) << "the one-player intro";
  for (int32_t f = 0; f < 50 && !hud->IsIntroDone(); ++f) HudFrame(*hud);
  EXPECT_TRUE(hud->IsIntroDone());
  EXPECT_EQ(SyncClockSeconds(), clock);
  const MatchMonitorMap untouched;
  for (int32_t p = 0; p < kMatchPositions; ++p)
    EXPECT_EQ(hud->MonitorMap().PositionMonitor(p), untouched.PositionMonitor(p)) << "alone, position " << p;
  EXPECT_EQ(StageMatchedCount("alone"), "1");
}

// A member goes while the cabinets wait for each other at the end of
// loading. In a group of three the sync ends without it, the others play
// on and the stage keeps it as absent and finished; in a pair the group is
// gone, the play's own search for partners finds none and it plays alone,
// sending nothing.
TEST_F(match_Publish, AMemberLostInTheLoadingSyncIsLeftOut) {
  PlayerEntryRecord entries[3] = {OwnEntry(), PartnerEntry(), PartnerEntry()};
  Match(0, 3, entries);
  LoadPlay();
  ASSERT_TRUE(IsPlayMatchingActive());
  peers_[1]->system->StartSync(1800);
  g_lostAtWait = 2;
  EXPECT_TRUE(KeepAliveSync());
  EXPECT_FALSE(peers_[2]);
  WaitForThePlay();
  for (int32_t f = 0; f < 200 && IsMemberConnected(2); ++f) Frame();
  EXPECT_FALSE(IsMemberConnected(2));
  EXPECT_TRUE(IsMemberConnected(1));
  EndThePlay(1);
  EXPECT_TRUE(GetReceivedMatchStatus(2).flags & kMatchFlagFinished);
  StageResultData stage = Stage();
  ASSERT_EQ(stage.partner_count, 2);
  EXPECT_EQ(stage.partners[0].player_index, 1);
  EXPECT_EQ(stage.partners[0].entered, 1);
  EXPECT_EQ(stage.partners[1].player_index, 2);
  EXPECT_EQ(stage.partners[1].entered, 0);
  EXPECT_EQ(CountAbsentPartners(stage), 1);
}

TEST_F(match_Publish, APartnerLostInTheLoadingSyncLeavesThePlayAlone) {
  MatchPair(0);
  int32_t sendsBefore = Sends();
  LoadPlay();
  g_lostAtWait = 1;
  EXPECT_TRUE(KeepAliveSync());
  EXPECT_FALSE(Own().IsLocalMatchingEnabled());
  WaitForThePlay();
  EXPECT_LE(GetMatchMemberCount(), 1);
  StartEndPhase();
  EXPECT_TRUE(WaitEndSync());
  SendFinalStatus();
  EXPECT_TRUE(WaitAllFinished());
  // The play's end does not wait for a search that finds no one.
  FinishPlayMatching();
  EXPECT_EQ(Frame(), 1);
  EXPECT_FALSE(Own().IsOnlineMatchingRunning());
  EXPECT_EQ(Sends(), sendsBefore);
  EXPECT_EQ(Stage().partner_count, 0);
}

}  // namespace
