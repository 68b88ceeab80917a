// The station in the module booted as the cabinet boots (--station: the
// main flow calls it after card entry), the partner board simulated and
// the loopback game server behind the request machine. START goes down
// every 10 frames: the menu's card entry, the one generator (three
// appeal cards on generator 2, 100 packets a draw, 350 held: three
// draws), yes, and the purchase. A card player's paid purchase sends one
// Buy with exactly the cards shown and their prices, and the machine,
// started by the time running out, counts each card into the items once;
// refused, failed and unanswered purchases are told, grant nothing and
// leave the packets, also when the time then runs out in the select; a
// guest pays from the packets of the credit and no request goes out.
// Drawn with GL on Mesa, named frames show the menu with its cursor and
// balance digits, the generator panels, the confirmation window, the
// machine and its card row where the manifest puts them.
// A card player holding break power for an open policy break entry turns
// the knob to the menu's policy break and saves all of it: a save the
// server raises sends one SavePolicyBreak and plays the filling gauge,
// and the entry's power becomes the answer; one it refuses (no increase),
// fails or leaves unanswered is told, and the held and the entry's power
// stay as they were. Named frames show the select's carousel, its selected
// panel's jacket, title and power gauge inside their boxes, and the
// animation's filling gauge.
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app-main.h"
#include "board-sim-client.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamedata-policy-break.h"
#include "gamehelper-player.h"
#include "gameserver-process.h"
#include "music-demo.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kStationFrameLimit = 40000;
constexpr int32_t kStationBootPassMs = 16;
constexpr uint32_t kHeldPackets = 350, kPaidBalance = 50;
constexpr float kStationScale = 1.5f;
const int32_t kGeneratorCards[] = {4006, 4012, 4013};
const char kStationModel[] = "KZM";
const char kStationToken[] = "cabinet-token";
const char kStationSecret[] = "cabinet-secret-0123456789";
const char kEnded[] = "purchase ended in state";
// One open policy break entry (event 3, power 100 of 600, its one stage
// the demo database's music 101) and 300 power held for its target.
constexpr int32_t kBreakEvent = 3, kBreakTarget = 1, kBreakPower = 100, kBreakHeld = 300, kBreakRaised = 400;
constexpr int32_t kBreakMusic = 101;
constexpr uint32_t kBreakCallTimeoutMs = 5000;
const char kBreakEnded[] = "policy break save ended in state";

// A Buy answer row: the whole answer, its data holding the result and the
// balance.
std::string BuyAnswerRow(int32_t result, uint32_t packets, const char *more = "") {
  return std::string("<answer method=\"qn5_buy\" ") + more + " body=\"{&quot;code&quot;:0,&quot;data&quot;:{" +
         "&quot;result&quot;:" + std::to_string(result) + ",&quot;gamecoin_packet&quot;:" + std::to_string(packets) +
         ",&quot;gamecoin_block&quot;:0}}\"/>";
}

std::string SavePolicyBreakAnswerRow(int32_t after, const char *more = "") {
  return std::string("<answer method=\"qn5_save_pb\" ") + more +
         " body=\"{&quot;code&quot;:0,&quot;data&quot;:{&quot;result&quot;:0,&quot;after&quot;:" +
         std::to_string(after) + "}}\"/>";
}

std::string Typed(const char *name, const char *type, int64_t value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + std::to_string(value) + "</" + name + ">";
}

// The player load's policy break group as the card entry would have read it.
void LoadPolicyBreakEntry() {
  network_testing::AnswerDocument answer(
      "<qn5_load><pb><info>" + Typed("id", "s32", kBreakEvent) + Typed("target_id", "s32", kBreakTarget) +
      Typed("exp", "s32", kBreakPower) + Typed("start_date", "u64", 1546300800000ll) +
      Typed("end_date", "u64", 1548979200000ll) + "<music>" + Typed("no", "s32", 0) + Typed("point", "s32", 600) +
      Typed("music_id", "s32", kBreakMusic) + "</music></info><energy>" + Typed("target_id", "s32", kBreakTarget) +
      Typed("energy", "s32", kBreakHeld) + "</energy></pb></qn5_load>");
  GetPolicyBreakGameData()->Reset();
  GetPolicyBreakGameData()->ReadResponse(answer.top);
}

size_t Count(const std::string &log, const char *text) {
  size_t n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

struct BreakPower {
  int32_t held = -1, entry = -1;
  bool operator==(const BreakPower &o) const { return held == o.held && entry == o.entry; }
};

BreakPower ReadBreakPower() {
  BreakPower power;
  const PolicyBreakEnergy *energy = GetPolicyBreakGameData()->FindEnergy(kBreakTarget);
  const PolicyBreakEvent *event = GetPolicyBreakGameData()->GetEvent(0);
  power.held = energy != nullptr ? energy->energy : -1;
  power.entry = event != nullptr ? event->exp : -1;
  return power;
}

// The player at the station menu: the knob turns one step of the menu's
// pads (170 units) at a time onto the policy break until `visits` saves
// were tried, then onto the exit, and START chooses; the animation waits
// for a turn of the knob (a step of 85 units) to break; elsewhere START
// goes down every 10 frames, though not in the select's first second,
// which shows the carousel, nor while the menu comes.
struct BreakVisits {
  static constexpr int kMenuStep = 170, kBreakStep = 85, kMenuBreakEntry = 1, kMenuExitEntry = 2;
  static constexpr int kSelectShownFrames = 60;
  int visits = 0, knob = 512, frame = 0, startsFrom = 0;
  size_t menusSeen = 0, selectsSeen = 0;

  static bool After(const std::string &log, const char *later, const char *earlier) {
    const size_t at = log.rfind(later), before = log.rfind(earlier);
    return at != std::string::npos && (before == std::string::npos || before < at);
  }
  std::string Turn(int step) {
    knob = (knob + step) % 1024;
    return "0 knob 0 " + std::to_string(knob) + "\n";
  }

  std::string Next(const std::string &log) {
    ++frame;
    if (After(log, "CStationScene: policy break started", "CStationScene: policy break finished"))
      return frame % 20 == 0 ? Turn(kBreakStep) : "";
    const std::string ready = "CStationMenu: menu ready on entry ";
    // The menu takes START in the frame it shows: none goes down while it
    // comes, at the station's opening or back from the select.
    if (After(log, "CStationScene: station opened", ready.c_str()) ||
        After(log, "CStationScene: policy break select finished", ready.c_str()))
      return "";
    size_t last = std::string::npos, count = 0;
    for (size_t at = log.find(ready); at != std::string::npos; at = log.find(ready, at + 1)) last = at, ++count;
    const size_t selects = Count(log, "CStationScene: policy break select started");
    if (selects != selectsSeen) startsFrom = frame + kSelectShownFrames;
    selectsSeen = selects;
    if (!After(log, ready.c_str(), "CStationScene: menu entry "))
      return frame % 10 == 0 && frame >= startsFrom ? "0 button 3 down\n1 button 3 up\n" : "";
    if (count == menusSeen) return "";
    menusSeen = count;
    const int entry = log[last + ready.size()] - '0';
    const int target = visits > 0 ? kMenuBreakEntry : kMenuExitEntry;
    if (entry < target) return Turn(kMenuStep);
    if (target == kMenuBreakEntry) --visits;
    return "0 button 3 down\n1 button 3 up\n";
  }
};

// The card entry's guest way up to the station; the card out and the game
// over after it wait.
const std::vector<StubSceneRow> kToTheStation = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {30, 0, 0}, {33, 100000, 0},  {9, 100000, 0}};

// The appeal-card list the boot reads: three cards of generator 2 only.
void WriteStationAppealCards() {
  std::filesystem::create_directories("data/others");
  std::string x = "<appeal_card_data>";
  for (int32_t id : kGeneratorCards)
    x += "<card id=\"" + std::to_string(id) +
         "\"><info><distribution_date __type=\"u32\">20190101</distribution_date>"
         "<rarity __type=\"u8\">5</rarity><generator_no __type=\"u8\">2</generator_no></info></card>";
  std::ofstream("data/others/appeal_card.xml") << x << "</appeal_card_data>";
}

void PrepareStationPlayer(bool card) {
  GetAppealCardInfoGameData()->ReadAppealCardFile();
  GetPlayerItemGameData()->Initialize();
  PlayerInfoData *profile = GetPlayerInfoRecord();
  if (card) {
    profile->entered = 1;
    std::strcpy(profile->code, "C0DE12345678");
    SetPlayerPackets(kHeldPackets);
    return;
  }
  SetPlayerPackets(0);
  AddPlayerPackets(static_cast<int32_t>(kHeldPackets), false);
}

struct ItemCounts {
  std::map<int32_t, int32_t> counts;
  bool operator==(const ItemCounts &o) const { return counts == o.counts; }
};

ItemCounts ReadItemCounts() {
  ItemCounts items;
  for (int32_t id : kGeneratorCards) {
    const PlayerItemData *item = GetPlayerItemGameData()->FindItem(kItemTypeAppealCard, id);
    items.counts[id] = item != nullptr && item->IsAvailable(false) ? item->param : 0;
  }
  return items;
}

struct Buy {
  int32_t catalogType = -1, catalogId = -1;
  std::vector<int32_t> ids, prices;
};

std::vector<int32_t> NumbersAfter(const std::string &line, const char *name) {
  std::vector<int32_t> numbers;
  const std::regex array(std::string(R"(\\?")") + name + R"(\\?"\s*:\s*\[([^\]]*)\])");
  std::smatch m;
  if (!std::regex_search(line, m, array)) return numbers;
  const std::string list = m[1];
  const std::regex number(R"(-?\d+)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), number); it != std::sregex_iterator(); ++it)
    numbers.push_back(std::stoi((*it)[0]));
  return numbers;
}

int32_t NumberAfter(const std::string &line, const char *name) {
  const std::regex field(std::string(R"(\\?")") + name + R"(\\?"\s*:\s*(-?\d+))");
  std::smatch m;
  return std::regex_search(line, m, field) ? std::stoi(m[1]) : -1;
}

std::vector<Buy> ReceivedBuys(const std::vector<std::string> &lines) {
  std::vector<Buy> buys;
  for (const std::string &line : lines) {
    if (line.find("qn5_buy") == std::string::npos) continue;
    Buy buy;
    buy.catalogType = NumberAfter(line, "catalog_type");
    buy.catalogId = NumberAfter(line, "catalog_id");
    buy.ids = NumbersAfter(line, "item_id");
    buy.prices = NumbersAfter(line, "price");
    buys.push_back(buy);
  }
  return buys;
}

// A named frame: the first log line after which it is taken, and how many
// frames later.
struct NamedFrame {
  const char *after;
  int frames;
  const char *picture;
};

struct StationRun {
  std::vector<std::string> requests;
  ItemCounts before, afterEachRefusal, after;
  std::vector<uint32_t> packetsAfterRefusals;
  uint32_t packetsAfter = 0;
  std::vector<std::string> pictures;
  BreakPower breakBefore, breakAfter;
  std::vector<BreakPower> breakAfterEachSave;
};

class StationRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    sim_ = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
  }
  void TearDown() override {
    server_.reset();
    sim_.reset();
    app_test::PlatformTest::TearDown();
  }

  void StartServer(const std::string &rows) {
    std::ofstream(root_ + "/answers.xml") << "<answers>" << rows << "</answers>";
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kStationModel, kStationToken, kStationSecret,
                                                                  root_ + "/answers.xml", root_ + "/requests.jsonl");
    ASSERT_TRUE(server_->Started());
  }

  // With `visits`, the player goes to the policy break that many times
  // (BreakVisits) rather than pressing START every 10 frames.
  StationRun Run(bool card, const std::vector<NamedFrame> &frames, int visits = 0) {
    StationRun run;
    GameConfig config;
    EXPECT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    WriteStationAppealCards();
    // The policy break's stage music is read from the music database, and
    // its panels write their texts in the default font set's faces.
    if (visits > 0) {
      std::ofstream("data/others/music_db.xml") << music_db_demo();
      app_test::LinkPrintFonts();
    }
    config.recording_executor = false;
    config.boot_pass_ms = kStationBootPassMs;
    UseStubScenes(kToTheStation);
    config.station_after_entry = true;
    app_test::TrustLoopbackServer(&config, *server_);
    BreakVisits driver{visits};
    std::ofstream("input.txt") << (visits > 0 ? "0 knob 0 512\n" : app_test::StartPresses(5, kStationFrameLimit));
    config.input_file = "input.txt";
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    EXPECT_TRUE(app.Start()) << Logged();
    bool prepared = false;
    size_t ended = 0, seen = 0;
    std::vector<bool> taken(frames.size(), false);
    for (int frame = 0; frame < kStationFrameLimit; ++frame) {
      app.RunFrame();
      const std::string log = Logged();
      if (!prepared && log.find("StubScene: process 41") != std::string::npos) {
        OvmServ::SetJrpcEndpoint(kStationModel, server_->Url().c_str(), kStationToken, kStationSecret);
        PrepareStationPlayer(card);
        if (visits > 0) {
          OvmServ::SetCallTimeout(kBreakCallTimeoutMs);
          LoadPolicyBreakEntry();
          run.breakBefore = ReadBreakPower();
        }
        prepared = true;
      }
      if (visits > 0 && prepared) {
        const std::string input = driver.Next(log);
        if (!input.empty()) {
          EXPECT_EQ(pwio_host_script_add(input.c_str()), PWIO_OK);
        }
        if (Count(log, kBreakEnded) > run.breakAfterEachSave.size()) run.breakAfterEachSave.push_back(ReadBreakPower());
      }
      if (prepared && run.before.counts.empty() && log.find("CStationScene: station opened") != std::string::npos)
        run.before = ReadItemCounts();
      for (size_t i = 0; i < frames.size(); ++i)
        if (!taken[i] && log.find(frames[i].after) != std::string::npos) {
          config.png_at.push_back({app.GetFrameCount() + frames[i].frames, frames[i].picture});
          run.pictures.push_back(frames[i].picture);
          taken[i] = true;
        }
      // After each purchase that did not end paid: what the player holds.
      for (size_t at = log.find(kEnded); at != std::string::npos; at = log.find(kEnded, at + 1)) {
        if (++seen <= ended) continue;
        ended = seen;
        if (log.compare(at + std::strlen(kEnded), 2, " 2") == 0) continue;
        run.afterEachRefusal = ReadItemCounts();
        run.packetsAfterRefusals.push_back(GetPlayerPackets());
      }
      seen = 0;
      if (log.find("CStationScene: station left") != std::string::npos && run.after.counts.empty()) {
        run.after = ReadItemCounts();
        run.packetsAfter = GetPlayerPackets();
        if (visits > 0) run.breakAfter = ReadBreakPower();
      }
      if (log.find("StubScene: process 33") != std::string::npos ||
          log.find("StubScene: process 9 ") != std::string::npos)
        break;
    }
    app.Term();
    SetApp(nullptr);
    ClearQuitRequest();
    run.requests = server_->RequestLog();
    return run;
  }

  std::unique_ptr<mirt_test::BoardSim> sim_;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
};

// The SavePolicyBreak requests the server received: event id and power.
std::vector<std::pair<int32_t, int32_t>> ReceivedBreakSaves(const std::vector<std::string> &lines) {
  std::vector<std::pair<int32_t, int32_t>> saves;
  for (const std::string &line : lines)
    if (line.find("qn5_save_pb") != std::string::npos)
      saves.emplace_back(NumberAfter(line, "id"), NumberAfter(line, "energy"));
  return saves;
}

// A region of a movie the station draws scaled by 1.5 from the frame's
// top left corner, offset by (dx, dy) frame pixels.
picture_check::Rect StationRegion(const picture_check::Layout &layout, const std::string &region, int dx = 0,
                                  int dy = 0) {
  picture_check::Rect rect;
  std::string error;
  EXPECT_TRUE(picture_check::FindRegion(layout, region, &rect, &error)) << error;
  auto scaled = [](int v) { return static_cast<int>(static_cast<float>(v) * kStationScale); };
  return {scaled(rect.x) + dx, scaled(rect.y) + dy, scaled(rect.width), scaled(rect.height)};
}

void ExpectLit(const picture_check::Picture &picture, const picture_check::Rect &rect, const char *what) {
  const picture_check::Rect inside = {rect.x + 4, rect.y + 4, rect.width - 8, rect.height - 8};
  EXPECT_GT(picture_check::Coverage(picture, inside, app_test::kBlack, 16), 0.9)
      << what << " at " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

void ExpectNear(uint32_t found, uint32_t expected, int tolerance, const char *what) {
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(static_cast<int>(found >> shift & 0xFFu), static_cast<int>(expected >> shift & 0xFFu), tolerance)
        << what << std::hex << ": " << found << " for " << expected;
}

picture_check::Picture ReadStationPicture(const char *name) {
  picture_check::Picture picture;
  std::string error;
  EXPECT_TRUE(picture_check::ReadPng(name, &picture, &error)) << error;
  return picture;
}

TEST_F(StationRunTest, ACardPlayerBuysThreeCardsEachCountedOnceAndThePacketsBecomeTheAnswer) {
  StartServer(BuyAnswerRow(0, kPaidBalance));
  const std::vector<NamedFrame> frames = {{"CStationMenu: menu ready on entry 0", 1, "station-menu.png"},
                                          {"CStationScene: gacha select started", 40, "station-select.png"},
                                          {"CStationGachaSelect: confirmation opened", 20, "station-confirm.png"},
                                          {"CStationScene: card machine started", 30, "station-machine.png"},
                                          {"CStationGacha: card row shown", 20, "station-row.png"}};
  StationRun run = Run(true, frames);
  app_test::ExpectLoggedInOrder(Logged(), {"Flow: 2: 21 returned 0 -> 34", "CStationScene: station opened",
                                           "CStationScene: menu entry 0 chosen",
                                           "CStationGachaSelect: purchase ended in state 2",
                                           "CStationScene: card machine started", "CStationScene: station left",
                                           "Flow: 2: 34 returned 0 -> 33"});
  const std::vector<Buy> buys = ReceivedBuys(run.requests);
  ASSERT_EQ(buys.size(), 1u) << ::testing::PrintToString(run.requests);
  EXPECT_EQ(buys[0].catalogType, 1);
  EXPECT_EQ(buys[0].catalogId, 2);
  ASSERT_EQ(buys[0].ids.size(), 3u) << ::testing::PrintToString(run.requests);
  EXPECT_EQ(buys[0].prices, (std::vector<int32_t>{100, 100, 100}));
  // Each card shown is counted once: a card drawn twice counts twice.
  ItemCounts expected = run.before;
  for (int32_t id : buys[0].ids) ++expected.counts[id];
  EXPECT_EQ(run.after.counts, expected.counts);
  EXPECT_EQ(run.packetsAfter, kPaidBalance);

  ASSERT_EQ(run.pictures.size(), frames.size());
  picture_check::Layout layout;
  std::string error;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES "/station.xml", &layout, &error)) << error;
  const picture_check::Picture menu = ReadStationPicture("station-menu.png");
  const picture_check::Rect card = StationRegion(layout, "shop_menu/card_usr");
  ExpectLit(menu, card, "the card entry");
  ExpectLit(menu, StationRegion(layout, "sel_card/shop_entry_cursor", card.x, card.y), "the cursor on it");
  const picture_check::Rect exit = StationRegion(layout, "shop_menu/exit_usr");
  const picture_check::Rect away = StationRegion(layout, "sel_exit/shop_entry_cursor", exit.x, exit.y);
  // The cursor's bar stands above its entry, clear of the entry's panel.
  EXPECT_LT(picture_check::Coverage(menu, {away.x + 4, away.y + 4, away.width - 8, exit.y - away.y - 8},
                                    app_test::kBlack, 16),
            0.05)
      << "no cursor on the exit";
  ExpectLit(menu, StationRegion(layout, "possession_window/now_num_1_g"), "the packets' ones digit");
  ExpectLit(menu, StationRegion(layout, "possession_window/now_num_7_p"), "the blocks' highest digit");
  const picture_check::Picture select = ReadStationPicture("station-select.png");
  ExpectLit(select, StationRegion(layout, "generator_02/shop_panel_02"), "the generator's panel");
  ExpectLit(select, StationRegion(layout, "apca_cancel/shop_panel_cancel", 0, 432), "the cancel panel below it");
  const picture_check::Picture confirm = ReadStationPicture("station-confirm.png");
  ExpectLit(confirm, StationRegion(layout, "gacha_confirmation/shop_confirm"), "the confirmation window");
  const picture_check::Picture machine = ReadStationPicture("station-machine.png");
  ExpectLit(machine, StationRegion(layout, "gacha_apcard/gacha_02_machine"), "the machine");
  // The row about the card text's clip: the selected (middle) card 95
  // pixels left of it and 26 below, its neighbours 60 pixels to each side
  // behind it, dimmed.
  const picture_check::Picture row = ReadStationPicture("station-row.png");
  const picture_check::Rect text = StationRegion(layout, "gacha_apcard/message_naka_usr");
  picture_check::Rect frame;
  ASSERT_TRUE(picture_check::FindRegion(layout, "new_card/gacha_02_card_frame", &frame, &error)) << error;
  const picture_check::Rect selected = {text.x - 95, text.y + 26, frame.width, frame.height};
  ExpectLit(row, selected, "the selected card");
  ExpectLit(row, {selected.x - 60, selected.y, 60, frame.height}, "the card left of it");
  ExpectLit(row, {selected.x + frame.width, selected.y, 60, frame.height}, "the card right of it");
  EXPECT_LT(picture_check::Coverage(row, {selected.x + frame.width + 64, selected.y + 4, 40, frame.height - 8},
                                    app_test::kBlack, 16),
            0.05)
      << "beyond the row";
}

TEST_F(StationRunTest, RefusedFailedAndUnansweredPurchasesGrantNothingAndKeepThePackets) {
  StartServer(BuyAnswerRow(1, kHeldPackets) + "<answer method=\"qn5_buy\" code=\"110\" message=\"busy\"/>" +
              "<answer method=\"qn5_buy\" delay_ms=\"40000\"/>" + BuyAnswerRow(1, kHeldPackets, "times=\"0\""));
  StationRun run = Run(true, {});
  app_test::ExpectLoggedInOrder(Logged(), {"CStationGachaSelect: purchase ended in state 3",
                                           "CStationGachaSelect: purchase ended in state 4",
                                           "CStationGachaSelect: purchase ended in state 4",
                                           "CStationScene: gacha select finished with generator -1",
                                           "CStationScene: station left", "Flow: 2: 34 returned 0 -> 33"});
  EXPECT_EQ(Logged().find("CStationScene: card machine started"), std::string::npos);
  // Every try offered the same three cards.
  const std::vector<Buy> buys = ReceivedBuys(run.requests);
  ASSERT_GE(buys.size(), 3u);
  for (const Buy &buy : buys) EXPECT_EQ(buy.ids, buys[0].ids);
  ASSERT_FALSE(run.packetsAfterRefusals.empty());
  for (uint32_t packets : run.packetsAfterRefusals) EXPECT_EQ(packets, kHeldPackets);
  EXPECT_EQ(run.afterEachRefusal, run.before);
  EXPECT_EQ(run.after, run.before);
  EXPECT_EQ(run.packetsAfter, kHeldPackets);
}

TEST_F(StationRunTest, AGuestPaysFromTheCreditsPacketsWithNoRequest) {
  StartServer("");
  StationRun run = Run(false, {});
  app_test::ExpectLoggedInOrder(Logged(), {"CStationScene: station opened (guest)",
                                           "CStationGachaSelect: purchase ended in state 2",
                                           "CStationScene: card machine started", "CStationScene: station left",
                                           "Flow: 2: 34 returned 0 -> 9"});
  EXPECT_TRUE(ReceivedBuys(run.requests).empty());
  EXPECT_EQ(run.packetsAfter, kHeldPackets - 300);
  int32_t counted = 0;
  for (const auto &[id, count] : run.after.counts) counted += count - run.before.counts[id];
  EXPECT_EQ(counted, 3);
}

TEST_F(StationRunTest, ASavedPolicyBreakFillsTheGaugeAndTheEntryTakesTheAnsweredPower) {
  StartServer(SavePolicyBreakAnswerRow(kBreakRaised));
  const std::vector<NamedFrame> frames = {{"CStationScene: policy break select started", 40, "break-select.png"},
                                          {"CStationPolicyBreak: stage 1 broken", 5, "break-fill.png"}};
  StationRun run = Run(true, frames, 1);
  app_test::ExpectLoggedInOrder(
      Logged(), {"Flow: 2: 21 returned 0 -> 34", "CStationScene: station opened (card player)",
                 "CStationScene: menu entry 1 chosen", "CStationPolicyBreakSelect: saving 300 power on entry 0",
                 "CStationPolicyBreakSelect: policy break save ended in state 0, power 100 to 400",
                 "CStationScene: policy break started", "CStationPolicyBreak: stage 1 broken",
                 "CStationPolicyBreak: policy break ended at 400 of 600", "CStationScene: policy break finished",
                 "CStationScene: menu entry 2 chosen", "CStationScene: station left", "Flow: 2: 34 returned 0 -> 33"});
  EXPECT_EQ(ReceivedBreakSaves(run.requests), (std::vector<std::pair<int32_t, int32_t>>{{kBreakEvent, kBreakHeld}}))
      << ::testing::PrintToString(run.requests);
  EXPECT_EQ(run.breakBefore, (BreakPower{kBreakHeld, kBreakPower}));
  // The 300 held took the entry from 100 to 400: none of it is left.
  EXPECT_EQ(run.breakAfter, (BreakPower{0, kBreakRaised}));

  ASSERT_EQ(run.pictures.size(), frames.size());
  picture_check::Layout station, animation;
  std::string error;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES "/station.xml", &station, &error)) << error;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES "/policy-break.xml", &animation, &error))
      << error;
  // Over the select's backdrop (sampled below the list): the held power
  // window, and the list below its anchor filled with the carousel's
  // panels.
  const picture_check::Picture select = ReadStationPicture("break-select.png");
  const picture_check::Rect anchor = StationRegion(station, "position_pb/pb_menu_usr");
  const uint32_t backdrop = picture_check::MeanColour(select, {60, 1620, 40, 40});
  const picture_check::Rect held = StationRegion(station, "pb_total_pw/total_pw_usr");
  EXPECT_GT(picture_check::Coverage(select, {held.x + 4, held.y + 4, held.width - 8, held.height - 8}, backdrop, 16),
            0.9)
      << "the held power window";
  EXPECT_GT(picture_check::Coverage(select, {anchor.x + 60, anchor.y + 120, 600, 800}, backdrop, 16), 0.9)
      << "the carousel's panels";
  // The selected panel stands at the anchor. Its jacket, the jacket
  // loader's small dummy as the content has no jacket files, fills its box
  // and ends there; its title writes into its box over the panel's border.
  picture_check::Picture dummy;
  ASSERT_TRUE(picture_check::ReadPng(APP_CONTENT_DATA "/graphics/jk_dummy_s.png", &dummy, &error)) << error;
  const uint32_t jacketColour = picture_check::MeanColour(dummy, {0, 0, dummy.width, dummy.height});
  const picture_check::Rect jacket = StationRegion(station, "pb_menu_frame/jacket_usr", anchor.x, anchor.y);
  const picture_check::Rect title = StationRegion(station, "pb_menu_frame/title_usr", anchor.x, anchor.y);
  ExpectNear(picture_check::MeanColour(select, {jacket.x + 4, jacket.y + 4, jacket.width - 8, jacket.height - 8}),
             jacketColour, 24, "the jacket");
  const picture_check::Rect beside = {jacket.x + jacket.width + 2, jacket.y + 4,
                                      title.x - jacket.x - jacket.width - 4, jacket.height - 8};
  EXPECT_GT(picture_check::Coverage(select, beside, jacketColour, 24), 0.95) << "no jacket beside its box";
  const uint32_t border =
      picture_check::MeanColour(select, {title.x, anchor.y + 2, title.width, title.y - anchor.y - 4});
  const double letters = picture_check::Coverage(select, title, border, 40);
  EXPECT_GT(letters, 0.03) << "the title";
  EXPECT_LT(letters, 0.7) << "the title";
  // Its power gauge, the gauge's own picture, fills the gauge's box.
  uint32_t gaugeColour = 0;
  ASSERT_TRUE(
      picture_check::NamedImageMean(station, "pb_gauge_pic", picture_check::Options().font, &gaugeColour, &error))
      << error;
  const picture_check::Rect power = StationRegion(station, "pb_menu_frame/gauge_now_usr", anchor.x, anchor.y);
  ExpectNear(picture_check::MeanColour(select, {power.x + 4, power.y + 4, power.width - 8, power.height - 8}),
             gaugeColour, 24, "the power gauge");
  // The animation draws unscaled: the gauge bar inside its set, standing
  // out from the backdrop beside the set.
  const picture_check::Picture fill = ReadStationPicture("break-fill.png");
  picture_check::Rect anime, set, bar;
  ASSERT_TRUE(picture_check::FindRegion(animation, "main/gauge_anime_usr", &anime, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(animation, "gauge_anime/gauge_set_usr", &set, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(animation, "gauge_set/gauge_bar_usr", &bar, &error)) << error;
  const uint32_t behind = picture_check::MeanColour(fill, {anime.x - 60, anime.y + set.y + bar.y, 40, bar.height});
  const picture_check::Rect gauge = {anime.x + set.x + bar.x + 4, anime.y + set.y + bar.y + 4, bar.width / 4,
                                     bar.height - 8};
  EXPECT_GT(picture_check::Coverage(fill, gauge, behind, 16), 0.9) << "the gauge's bar";
}

TEST_F(StationRunTest, RefusedFailedAndUnansweredPolicyBreakSavesKeepTheHeldAndTheEntrysPower) {
  StartServer(SavePolicyBreakAnswerRow(kBreakPower) + "<answer method=\"qn5_save_pb\" code=\"110\" message=\"busy\"/>" +
              "<answer method=\"qn5_save_pb\" delay_ms=\"40000\"/>" +
              SavePolicyBreakAnswerRow(kBreakPower, "times=\"0\""));
  StationRun run = Run(true, {}, 3);
  app_test::ExpectLoggedInOrder(
      Logged(), {"CStationPolicyBreakSelect: policy break save ended in state 0, power 100 to 100",
                 "CStationScene: policy break select finished with entry -1",
                 "CStationPolicyBreakSelect: policy break save ended in state 65535",
                 "CStationScene: policy break select finished with entry -1", kBreakEnded,
                 "CStationScene: policy break select finished with entry -1", "CStationScene: station left",
                 "Flow: 2: 34 returned 0 -> 33"});
  EXPECT_EQ(Logged().find("CStationScene: policy break started"), std::string::npos);
  EXPECT_EQ(Count(Logged(), "CStationPolicyBreakSelect: saving 300 power on entry 0"), 3u) << "one save a visit";
  const std::vector<std::pair<int32_t, int32_t>> saves = ReceivedBreakSaves(run.requests);
  ASSERT_GE(saves.size(), 3u) << ::testing::PrintToString(run.requests);
  for (const auto &save : saves) EXPECT_EQ(save, std::make_pair(kBreakEvent, kBreakHeld));
  ASSERT_EQ(run.breakAfterEachSave.size(), 3u);
  for (const BreakPower &power : run.breakAfterEachSave) EXPECT_EQ(power, run.breakBefore);
  EXPECT_EQ(run.breakAfter, run.breakBefore);
  EXPECT_EQ(run.breakBefore, (BreakPower{kBreakHeld, kBreakPower}));
}

}  // namespace
