// The card out's save and the name entry's New request through the
// request machine to the loopback game server, whose records keep what the
// saves it answers send (the windowed run's answer table). A save the
// server holds past the card out's minute ends in the end text and a
// log-out; a stop request (what the shell's SIGTERM raises) that comes
// while the server holds the save ends the run at once, with nothing kept
// for a continue. Either way the same card's next load, on a machine started
// afresh as the next boot starts it, brings back the record from before
// the play. A name the taboo list refuses, typed with the knobs and
// confirmed, is replaced on the wheel by the default; only the default
// reaches the server.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-dispatcher.h"
#include "app-shutter.h"
#include "board-sim-client.h"
#include "card-out-fixture.h"
#include "device-knob-steps.h"
#include "entry-card-out.h"
#include "entry-name-entry.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "network-entry.h"
#include "network-loopback.h"
#include "ovm-serv.h"
#include "pwio-host.h"
#include "taboo-demo.h"
#include "ui-taboo.h"

namespace card_out_server_test {

using card_out_test::kCallerId;
using card_out_test::kNoReturn;
using card_out_test::MakeCaller;
using card_out_test::Plan;

constexpr char kServerCard[] = "E004010000005678";
// Longer than any case: the server's hold and the client's own bound, so
// that only the card out's frames, or the stop, end a held save.
constexpr uint32_t kHoldMs = 600000;
constexpr uint32_t kUsualCallTimeoutMs = 30000;
constexpr int kSceneFrameLimit = 8000;
constexpr int32_t kNameEntryProcessId = 31;

std::unique_ptr<network_testing::LoopbackOnBootedCore> g_server;

// The rows of the windowed run's table.
std::string DemoRows() {
  std::ifstream in(KZM_DEMO_ANSWERS);
  std::stringstream text;
  text << in.rdbuf();
  const std::string table = text.str(), open = "<answers>";
  const size_t from = table.find(open) + open.size();
  return table.substr(from, table.rfind("</answers>") - from);
}

// The card out's reach: the continue always offered, the save the
// machine's own, the card manager's log-out answered at once.
std::vector<std::string> g_events;
const CardOutServices kServerSaveServices = {
    [] { return CardOutConditions{-1, 0, true, false, false, false, false}; },
    [] {
      g_events.push_back("save");
      return RequestGameSave();
    },
    GetGameSaveState,
    [] { g_events.push_back("checkout"); },
    [] {
      g_events.push_back("logout");
      return 0;
    },
    [](int32_t *) { return 0; },
    [] { g_events.push_back("continue"); },
};

int32_t g_knobStep = 0;  // of the VOL-L knob, this frame

const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kServerTable[] = {
    {kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
    {kCardOutSceneProcessId, 4, CreateCardOutScene, "CARD_OUT_SCENE", kNoIds, kNoIds},
    {kNameEntryProcessId, 4, CreateNameEntryScene, "NAME_ENTRY_SCENE", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class ServerRequestTest : public card_out_test::CardOutTest {
 protected:
  static void SetUpTestSuite() {
    g_server =
        std::make_unique<network_testing::LoopbackOnBootedCore>("card-out-token", "card-out-secret-0123456789", true);
  }
  static void TearDownTestSuite() { g_server.reset(); }
  void SetUp() override {
    CardOutTest::SetUp();
    ASSERT_TRUE(g_server->Ready()) << "the simulated board or the server did not start";
    CreateAllGameData();
    OvmServ::SetCallTimeout(kHoldMs);
    g_server->StartMachine();
    // The records outlast a case: each case plays a player of its own.
    static uint32_t player = 5600;
    player_ = player;
    player += 10;
    GetPlayerMirtInfo()->SetPlayerValue(player_);
    g_events.clear();
    SetCardOutServices(&kServerSaveServices);
    SetKnobStepReader([](int32_t knob, int32_t) { return knob == 0 ? g_knobStep : 0; });
    SetGameEndSaved(0);
    ResetContinueCount();
    ClearDebugTraces();
    stopRequested_ = false;
  }
  void TearDown() override {
    dispatcher_.reset();
    CShutter::Destroy();
    OvmServ::Shutdown();
    OvmServ::SetCallTimeout(kUsualCallTimeoutMs);
    GetPlayerMirtInfo()->SetPlayerValue(0);
    SetCardOutServices(nullptr);
    SetKnobStepReader(nullptr);
    DestroyAllGameData();
    CardOutTest::TearDown();
  }

  // The demo table's rows, after rows that answer first.
  static void Answers(const std::string &first_rows = "") { ASSERT_TRUE(g_server->Answers(first_rows + DemoRows())); }
  // The machine stepped until `done`, the answers coming from the
  // server's thread meanwhile.
  static bool Pump(const std::function<bool()> &done) {
    return mirt_test::WaitFor([&] {
      OvmServ::Update();
      return done();
    });
  }
  // A play before this one, saved and answered: the record the case must
  // find again.
  static void SaveAnEarlierPlay() {
    PlayerInfoData *profile = GetPlayerInfoRecord();
    profile->entered = 1;
    profile->SetPlayStart(1766000000000ull);
    profile->SetPlayEnd(1766000300000ull);
    ASSERT_TRUE(OvmServ::StartSave());
    ASSERT_TRUE(Pump([] { return OvmServ::GetSaveState() != 1; }));
    ASSERT_EQ(OvmServ::GetSaveState(), 0);
  }
  // The plays the server's record of the card counts, loaded by a machine
  // started afresh.
  uint32_t PlaysTheNextLoadBrings() const {
    OvmServ::Shutdown();
    g_server->StartMachine();
    ResetPlayerGameData();
    GetPlayerMirtInfo()->SetPlayerValue(player_);
    EXPECT_TRUE(OvmServ::StartLoad(kServerCard));
    EXPECT_TRUE(Pump([] { return OvmServ::GetLoadState() != 1; }));
    EXPECT_EQ(OvmServ::GetLoadState(), 0);
    return GetPlayerInfoRecord()->play_count;
  }
  // A request line since the `from`-th one holds the text.
  static bool ServerReceived(const std::string &text, size_t from) {
    const std::vector<std::string> lines = g_server->server->RequestLog();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return true;
    return false;
  }
  static size_t RequestsSoFar() { return g_server->server->RequestLog().size(); }
  // Calls `target` and runs frames, as the shell's main loop runs them,
  // until it returned or a stop was requested (the loop's flag, which the
  // shell's SIGTERM raises); `each` runs before every frame.
  void RunScene(int32_t target, const std::function<void()> &each) {
    Plan() = {target, 0, kNoReturn};
    dispatcher_ = std::make_unique<CDispatcher>(kServerTable);
    ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
    for (int frame = 0; frame < kSceneFrameLimit && !stopRequested_; ++frame) {
      each();
      OvmServ::Update();
      dispatcher_->RunFrame();
      Frame();
      UpdateShutter();
      if (Plan().returned != kNoReturn) return;
    }
  }
  CCardOutScene *CardOut() const { return dynamic_cast<CCardOutScene *>(dispatcher_->Find(kCardOutSceneProcessId)); }
  static bool Traced(const std::string &line) {
    for (const std::string &traced : ReadDebugTrace())
      if (traced.find(line) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<CDispatcher> dispatcher_;
  uint32_t player_ = 0;
  bool stopRequested_ = false;
};

// The continue chosen (START on the prompt's yes) and the save held by
// the server: past the card out's minute the save has failed with its
// trace, the player reads the end text and is logged out; or the stop
// request comes once the server has the save, and the run ends there with
// the save given up. Nothing is kept for a continue, and the next load
// brings back the earlier play's record, not this one's.
TEST_F(ServerRequestTest, AHeldSaveKeepsTheRecordFromBeforeThePlay) {
  struct Row {
    const char *what;
    bool stop;
    std::vector<std::string> events;
  } rows[] = {
      {"held past the minute", false, {"save", "checkout", "logout"}},
      {"a stop request while held", true, {"save"}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NO_FATAL_FAILURE(Answers());
    ASSERT_NO_FATAL_FAILURE(SaveAnEarlierPlay());
    ASSERT_EQ(PlaysTheNextLoadBrings(), 1u) << "the server keeps what it answered";
    GetPlayerInfoRecord()->entered = 1;
    GetPlayerInfoRecord()->SetPlayStart(1766000400000ull);
    ASSERT_NO_FATAL_FAILURE(
        Answers("<answer method=\"qn5_save\" save=\"player\" key=\"player_id\" "
                "form=\"player\" "
                "delay_ms=\"" +
                std::to_string(kHoldMs) + "\"/>"));
    ScriptButtons("100 button 3 down\n101 button 3 up\n");
    g_events.clear();
    ClearDebugTraces();
    int32_t result = -1;
    bool saved = false;
    const size_t before = RequestsSoFar();
    RunScene(kCardOutSceneProcessId, [&] {
      CCardOutScene *scene = CardOut();
      if (scene == nullptr) return;
      saved = saved || scene->IsSaved();
      if (scene->GetSaveWindow().IsShowingResult()) result = scene->GetSaveWindow().GetResult();
      if (!row.stop || g_events.empty() || stopRequested_) return;
      // The stop comes once the save is the server's to hold.
      ASSERT_TRUE(Pump([before] { return ServerReceived("\"qn5_save\"", before); }));
      stopRequested_ = true;
    });
    if (row.stop) {
      ASSERT_TRUE(stopRequested_);
      EXPECT_EQ(result, -1) << "the run ended while the save waited";
      // The shell's shutdown: the machine first, then the scenes.
      OvmServ::Shutdown();
      dispatcher_.reset();
    } else {
      EXPECT_EQ(Plan().returned, 0);
      EXPECT_EQ(result, CardOutComponent::CCardOutSave::kResultEnd) << "the end text";
      EXPECT_TRUE(Traced("CCardOutScene::StateFuncSave timeout"));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(g_events, row.events);
    EXPECT_FALSE(IsGameEndSaved()) << "no continue without a saved play";
    EXPECT_EQ(PlaysTheNextLoadBrings(), 1u) << "the record from before the play";
    GetPlayerMirtInfo()->SetPlayerValue(++player_);
  }
}

// Names typed letter by letter with the knob (the whole turn in a frame)
// and START, then confirmed on the confirm position: a refused one turns
// into the default on the wheel and input goes on, so a second confirm
// sends the default; an allowed one is sent as typed.
TEST_F(ServerRequestTest, ARefusedNameTypedWithTheKnobsNeverReachesTheServer) {
  const std::string taboo = taboo_file_demo();
  ASSERT_TRUE(GetTabooList()->Load(taboo.data(), static_cast<int32_t>(taboo.size()), ",", "\n"));
  const int32_t package[] = {48};
  ASSERT_TRUE(GraphicUtility::LoadPackages(package, 1));
  struct Row {
    const char *typed;
    bool refused;
    const char *sent;
  } rows[] = {{"ADMIN", true, kDefaultPlayerName}, {"TESTAB", true, kDefaultPlayerName}, {"KAZU", false, "KAZU"}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.typed);
    ASSERT_NO_FATAL_FAILURE(Answers());
    ScriptButtons("");
    std::memset(GetPlayerInfoRecord()->name, 0, sizeof GetPlayerInfoRecord()->name);
    const std::string typed = row.typed;
    std::vector<std::string> shownAtConfirm;
    std::string lastText;
    bool pressed = false;
    const size_t before = RequestsSoFar();
    RunScene(kNameEntryProcessId, [&] {
      g_knobStep = 0;
      const auto *scene = dynamic_cast<CNameEntryScene *>(dispatcher_->Find(kNameEntryProcessId));
      const CNameEntryWindow *window = scene != nullptr ? scene->GetWindow() : nullptr;
      // The answer is the server's to give: no frame races it.
      if (OvmServ::GetNewState() == 1) {
        ASSERT_TRUE(Pump([] { return OvmServ::GetNewState() != 1; }));
      }
      if (window == nullptr || !window->IsInInput()) return;
      const std::string text = window->GetBuffer().GetText();
      if (pressed && text == lastText) return;  // the press not taken yet
      if (pressed && window->GetPosition() == kNameConfirmPosition) shownAtConfirm.push_back(text);
      pressed = false;
      lastText = text;
      int32_t target = kNameConfirmPosition;
      if (shownAtConfirm.empty() && text.size() < typed.size())
        for (int32_t position = 0; position < kNameLetterCount; ++position)
          if (GetNameLetter(position) == typed[text.size()]) target = position;
      if (window->GetPosition() != target) {
        g_knobStep = target - window->GetPosition();
        return;
      }
      ASSERT_EQ(pwio_host_script_add("0 button 3 down\n1 button 3 up\n"), PWIO_OK);
      pressed = true;
    });
    g_knobStep = 0;
    EXPECT_EQ(Plan().returned, 0);
    if (row.refused)
      EXPECT_EQ(shownAtConfirm, std::vector<std::string>{kDefaultPlayerName}) << "the wheel shows the default";
    else
      EXPECT_TRUE(shownAtConfirm.empty()) << "confirmed at once";
    EXPECT_TRUE(ServerReceived(std::string("\"name\":\"") + row.sent + "\"", before));
    EXPECT_FALSE(ServerReceived(std::string("\"name\":\"") + row.typed + "\"", before) && row.refused);
    EXPECT_STREQ(GetPlayerInfoRecord()->name, row.sent);
    dispatcher_.reset();
  }
}

}  // namespace card_out_server_test
