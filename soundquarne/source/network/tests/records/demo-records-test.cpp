// The saves of a play through the request machine to the loopback game
// server in its demo mode, with the answer table a windowed run uses: the
// next loads bring back into the game data store what the saves sent,
// with the best of each chart kept and the player's totals added up, and
// a refused save leaves the loads where they were.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "board-sim-client.h"
#include "gamedata-manager.h"
#include "kzm-thread.h"
#include "machine/request-machine.h"
#include "network-answers.h"
#include "network-loopback.h"
#include "ovm-serv.h"

namespace {

using Loopback = network_testing::LoopbackGameServer;

Loopback *g_loop;

class LoopbackEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    g_loop = new Loopback("records-token", "records-secret-0123456789", true);
    CreateAllGameData();
    // A music load waits for the common data as a cabinet has it by then:
    // loaded once, not left to its 30 s wait in every case.
    network_testing::DeliverCommonAnswer("<qn5_common></qn5_common>");
  }
  void TearDown() override {
    DestroyAllGameData();
    delete g_loop;
  }
};

testing::Environment *const g_environment = testing::AddGlobalTestEnvironment(new LoopbackEnvironment);

std::string DemoRows() {
  std::ifstream in(KZM_DEMO_ANSWERS);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the loads put into the store: the player's blocks, blaster energy,
// plays and last music, and chart (101, 2)'s best score, clear mark, grade
// and plays.
struct Loaded {
  uint32_t blocks, energy, plays;
  int32_t last_music;
  uint32_t best;
  int32_t clear, grade, chart_plays;
  bool operator==(const Loaded &) const = default;
};

void PrintTo(const Loaded &l, std::ostream *out) {
  *out << "blocks " << l.blocks << ", energy " << l.energy << ", plays " << l.plays << ", last music "
       << l.last_music << ", best " << l.best << ", clear " << l.clear << ", grade " << l.grade << ", chart plays "
       << l.chart_plays;
}

TrackResultRecord Track(uint32_t music_id, uint32_t chart, uint32_t score, uint32_t clear, uint32_t grade) {
  TrackResultRecord track{};
  track.music_id = music_id;
  track.music_type = chart;
  track.score = score;
  track.clear_type = clear;
  track.score_grade = grade;
  return track;
}

class DemoRecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_loop->linked) << "the simulated board did not connect";
    ASSERT_TRUE(g_loop->server->Started());
    g_loop->StartMachine();
    // The records outlast a case: each case plays a player of its own.
    static uint32_t player_id = 1234;
    OvmServ::SetRefId("DEMOREF");
    GetPlayerMirtInfo()->SetPlayerValue(player_id++);
  }
  void TearDown() override {
    OvmServ::SetRefId(nullptr);
    GetPlayerMirtInfo()->SetPlayerValue(0);
    ResetPlayerGameData();
    OvmServ::Shutdown();
  }
  // The demo table, after rows that answer first when given.
  void Answers(const std::string &first_rows = "") {
    std::string rows = DemoRows();
    rows.insert(rows.find("<answers>") + 9, first_rows);
    std::string path = g_loop->folder.file("answers.xml");
    std::ofstream(path) << rows;
    ASSERT_TRUE(g_loop->server->LoadAnswers(path));
  }
  static void RunToIdle() {
    ASSERT_TRUE(mirt_test::WaitFor([] {
      for (int i = 0; i < 8; ++i) OvmServ::Update();
      bool idle = OvmServ::MachineState() != OvmServ::kMachinePoll && OvmServ::GetLoadState() != 1 &&
                  OvmServ::GetLoadMusicState() != 1 && OvmServ::GetSaveState() != 1 &&
                  OvmServ::GetSaveMusicState() != 1 && OvmServ::GetNewState() != 1;
      if (!idle) kzm_thread_delay(1);
      return idle;
    }));
  }
  // A play's saves: each track's, then the player's at card out with what
  // the play earned; the states the saves ended in.
  static std::pair<int32_t, int32_t> Play(const std::vector<TrackResultRecord> &tracks, uint32_t blocks,
                                          int32_t energy, int32_t last_music) {
    int32_t music_state = 0;
    for (const TrackResultRecord &track : tracks) {
      EXPECT_TRUE(OvmServ::StartSaveMusic(track));
      RunToIdle();
      if (OvmServ::GetSaveMusicState() != 0) music_state = OvmServ::GetSaveMusicState();
    }
    PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
    profile->entered = 1;
    profile->AddCurrency(kCurrencyBlocks, blocks, false);
    profile->AddBlasterEnergy(energy);
    profile->SetPlayStart(1766000000000ull);
    profile->SetPlayEnd(1766000300000ull);
    GetPlayerSettingGameData()->GetPlayerSettingRecord()->last_music_id = last_music;
    EXPECT_TRUE(OvmServ::StartSave());
    RunToIdle();
    return {music_state, OvmServ::GetSaveState()};
  }
  // The loads of the next card touch of the same player.
  static void Load() {
    ASSERT_TRUE(OvmServ::StartLoad("E004010000001234"));
    ASSERT_TRUE(OvmServ::StartLoadMusic());
    RunToIdle();
    ASSERT_EQ(OvmServ::GetLoadState(), 0);
    ASSERT_EQ(OvmServ::GetLoadMusicState(), 0);
  }
  static Loaded Store() {
    const PlayerInfoData *profile = GetPlayerInfoGameData()->GetPlayerInfoRecord();
    const MusicRecordData *chart = GetMusicRecordGameData()->GetRecord(101, 2);
    return {profile->currency[kCurrencyBlocks],
            profile->blaster_energy,
            profile->play_count,
            GetPlayerSettingGameData()->GetPlayerSettingRecord()->last_music_id,
            chart->score,
            chart->clear_mark,
            chart->grade,
            chart->play_count};
  }
};

// Two plays of one player: the second load has the first play's totals
// added to the second's, each chart's best score, clear mark and grade
// (from different plays) and the plays counted.
TEST_F(DemoRecordsTest, ALoadGivesWhatThePlaysSavedAddedUp) {
  Answers();
  Load();
  EXPECT_EQ(Store(), (Loaded{0, 0, 0, 4, 0, 0, 0, 0}));  // the settings' reset music

  // What the play changed of the items and lists comes back as well.
  ASSERT_TRUE(GetPlayerItemGameData()->FindItem(6, 40)->SetParam(25, true));
  GetPlayerParamGameData()->GetList(5, 0)->SetValue(10, 3);
  EXPECT_EQ(Play({Track(101, 2, 9000000, 2, 7), Track(101, 2, 8000000, 3, 6), Track(102, 1, 500, 1, 1)}, 30, 50,
                 102),
            std::make_pair(0, 0));
  Load();
  EXPECT_EQ(Store(), (Loaded{30, 50, 1, 102, 9000000, 3, 7, 2}));
  const MusicRecordData *other = GetMusicRecordGameData()->GetRecord(102, 1);
  EXPECT_EQ(other->score, 500u);
  EXPECT_EQ(other->play_count, 1);
  EXPECT_EQ(GetMusicRecordGameData()->GetRecord(101, 1)->play_count, 0);
  const PlayerItemData *item = GetPlayerItemGameData()->FindItem(6, 40);
  EXPECT_EQ(item->param, 25);
  EXPECT_EQ(item->state, kItemStateOwned);
  ASSERT_NE(GetPlayerParamGameData()->GetList(5, 0), nullptr);
  EXPECT_EQ(GetPlayerParamGameData()->GetList(5, 0)->GetValue(10), 3);

  EXPECT_EQ(Play({Track(101, 2, 9100000, 2, 8)}, 20, 9990, 101), std::make_pair(0, 0));
  Load();
  // Blaster energy stops at its top.
  EXPECT_EQ(Store(), (Loaded{50, 10000, 2, 101, 9100000, 3, 8, 3}));
}

// A registration names the player without counting a play; the play
// after it keeps the name.
TEST_F(DemoRecordsTest, ARegistrationKeepsTheNameWithoutAPlay) {
  Answers();
  ASSERT_TRUE(OvmServ::StartNew("NEWBIE"));
  RunToIdle();
  ASSERT_EQ(OvmServ::GetNewState(), 0);
  Load();
  EXPECT_STREQ(GetPlayerInfoGameData()->GetPlayerInfoRecord()->name, "NEWBIE");
  EXPECT_EQ(GetPlayerInfoGameData()->GetPlayerInfoRecord()->result, 0);
  EXPECT_EQ(Store().plays, 0u);
  ASSERT_EQ(Play({}, 5, 0, 101), std::make_pair(0, 0));
  Load();
  EXPECT_STREQ(GetPlayerInfoGameData()->GetPlayerInfoRecord()->name, "NEWBIE");
  EXPECT_EQ(Store().plays, 1u);
  EXPECT_EQ(Store().blocks, 5u);
}

// Saves the server refuses, with a code or an HTTP failure, keep the
// records: the next load gives what the last kept saves left.
TEST_F(DemoRecordsTest, ARefusedSaveLeavesThePreviousRecord) {
  Answers();
  ASSERT_EQ(Play({Track(101, 2, 7000000, 2, 5)}, 10, 0, 101), std::make_pair(0, 0));
  Load();
  Loaded kept = Store();
  EXPECT_EQ(kept.best, 7000000u);
  const struct {
    const char *what, *rows;
  } cases[] = {
      {"a refusal code", "<answer method=\"qn5_save_m\" code=\"110\"/><answer method=\"qn5_save\" code=\"110\"/>"},
      {"an HTTP failure", "<answer method=\"qn5_save_m\" http_status=\"500\" body=\"down\"/>"
                          "<answer method=\"qn5_save\" http_status=\"500\" body=\"down\"/>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Answers(c.rows);
    std::pair<int32_t, int32_t> states = Play({Track(101, 2, 9999999, 5, 10)}, 100, 100, 104);
    EXPECT_NE(states.first, 0);
    EXPECT_NE(states.second, 0);
    Load();
    EXPECT_EQ(Store(), kept);
  }
}

// With the transport gone after a save that went well (the machine steps
// on after a shutdown), the next save is never sent and ends failed: the
// earlier success is not reported for it.
TEST_F(DemoRecordsTest, ASaveWithoutATransportAfterOneThatWentWellEndsFailed) {
  Answers();
  ASSERT_EQ(Play({}, 10, 0, 101).second, 0);
  const size_t logged = g_loop->server->RequestLog().size();
  OvmServ::Shutdown();
  ASSERT_TRUE(OvmServ::StartSave());
  RunToIdle();
  EXPECT_EQ(OvmServ::GetSaveState(), OvmServ::kStateIdle);
  EXPECT_EQ(OvmServ::TotalRetries(), 0);
  EXPECT_EQ(g_loop->server->RequestLog().size(), logged);
}

// The "bizContent" of the last request of a method the server logged.
std::string LastContentOf(const std::string &method) {
  const std::vector<std::string> lines = g_loop->server->RequestLog();
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->find("\"method\":\"" + method + "\"") == std::string::npos) continue;
    size_t open = line->find('{', line->find("\"bizContent\":"));
    int depth = 0;
    for (size_t i = open; i < line->size(); ++i) {
      depth += (*line)[i] == '{' ? 1 : (*line)[i] == '}' ? -1 : 0;
      if (depth == 0) return line->substr(open, i - open + 1);
    }
  }
  return "";
}

// A save the server holds past the call's time-out, drops or fails is
// never taken for kept: it ends failed, the player's data stays as it
// was, and the save sent again carries the same content byte for byte,
// which the server then counts once.
TEST_F(DemoRecordsTest, AFailedSaveIsSentAgainAsItWasAndCountsOnce) {
  Answers();
  Load();
  Loaded before = Store();
  OvmServ::SetCallTimeout(1000);
  const struct {
    const char *what, *rows;
  } cases[] = {
      {"an answer held past the time-out", "<answer method=\"qn5_save\" delay_ms=\"4000\"/>"},
      {"a dropped connection", "<answer method=\"qn5_save\" close=\"1\"/>"},
      {"an HTTP failure", "<answer method=\"qn5_save\" http_status=\"500\" body=\"down\"/>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Answers(c.rows);
    EXPECT_NE(Play({}, 10, 0, 101).second, 0);
    const std::string failed = LastContentOf("qn5_save");
    ASSERT_FALSE(failed.empty());
    Answers();
    ASSERT_TRUE(OvmServ::StartSave());
    RunToIdle();
    EXPECT_EQ(OvmServ::GetSaveState(), 0);
    EXPECT_EQ(LastContentOf("qn5_save"), failed);
    Load();
    Loaded after = Store();
    EXPECT_EQ(after.plays, before.plays + 1);
    EXPECT_EQ(after.blocks, before.blocks + 10);
    before = after;
  }
  OvmServ::SetCallTimeout(30000);
}

}  // namespace
