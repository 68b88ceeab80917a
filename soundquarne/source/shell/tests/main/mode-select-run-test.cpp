// The mode select headless as the cabinet boots, drawn with GL on Mesa
// over the content's graphics, its neighbours in the card entry the stub
// scenes the game configuration scripts, START pressed every 10 frames:
// with two coins in, the free-choice mode is chosen, its one plate paid
// with one play's credits, the play start queued, its light-start coin
// event reported and one game start in the credit library's event log
// (none where nothing was paid), and the entry goes on to my room and the
// end; the payment plates' frame shows the panels, the cursor and the plates where
// the manifest puts them, and the first plate's price drawn from its markup
// on the plate, left of the anchor it is right-aligned at; no plate shows a
// word of its own beside the texts printed on it, none lies over another
// and none past the screen's edge. Without a coin every START on the plate is
// refused with the buzzer and the mode select stays: nothing is charged,
// queued or reported, and the entry does not go on. In the paid matching
// mode a matching that fails is started again until the exit ends it; on
// the whole core the shop's search runs, finds no cabinet and the matching
// ends alone; with a peer cabinet in a process of its own (kzm-matchpeer
// --play) the two close a group, and the play that follows is matched:
// both wait for each other, exchange their records while playing and end
// together; with three peers the four close a group and play, and a
// partner killed mid-play leaves its panel dimmed on the HUD to the end
// while the others end. A card player whose partner board refuses the payment of the
// partner plate is told so (the window's message 7): nothing is charged,
// no play start queued and the entry ends through the error end; so does a
// player whose e-money session asks the PIN again and who types three
// wrong PINs (messages 17 and 12). Each case runs in a process of its own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app-cabinet-input.h"
#include "app-debug-trace.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "entry-mode-select.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "gamehelper-music.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "kzm-net.h"
#include "match-records.h"
#include "musicselect-matching-targets.h"
#include "network-answers.h"
#include "network-entry.h"
#include "network-pcb-event.h"
#include "ovm-serv.h"
#include "partner-service.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "stub-scene-table.h"
#include "support/board-answer.h"
#include "support/entry-credit.h"
#include "support/headless-run-folder.h"
#include "support/payment-plates.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"
#include "wbq-host.h"
#include "wbq.h"

extern char **environ;

namespace {

constexpr int kModeSelectFrameLimit = 48000;
constexpr uint32_t kIdle = 0xffff;
const char kPlatesPicture[] = "mode-select-plates.png";
// The partner's card player, and the partner's price of the standard
// start (its first price number) on the partner plate.
constexpr uint32_t kPartnerPlayerId = 20002;
constexpr uint8_t kStandardPrice = 3;
// An e-money card past its session's first notch (3000 by default): its
// first charge costs one more, so the next charge asks for the PIN again.
const char kEmoneyCard[] = "E004010012345678";
const char kEmoneyPin[] = "8642";
constexpr int32_t kEmoneyBalance = 10000, kPastTheNotch = 3001;
constexpr int kFirstPriceByte = 4;
constexpr int32_t kBootPassMs = 16;
// Small turns of the knob to the left from its rest at 0, past the yes/no
// question's opening: its yes.
const char kKnobToYes[] = "30 knob 0 1000\n60 knob 0 960\n90 knob 0 920\n";

// The partner board: the payment on, the standard start's price and, for
// the payment itself, a result of 0 (not paid).
std::string PartnerBoardScript() {
  auto reply = [](int channel, const std::string &payload) {
    return "reply Payout 010" + std::to_string(channel) + " " +
           partner_test::HexOfBytes(std::string{1, static_cast<char>(channel), static_cast<char>(payload.size()), 0} +
                                    payload) +
           "\n";
  };
  return "ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp answer\n" + reply(1, std::string{0, 1}) +
         reply(3, std::string{0, 1, static_cast<char>(kStandardPrice), 2, 5}) + reply(4, std::string(6, '\0'));
}

// The partner payments the board received ("0104..." in lower case).
std::vector<std::string> PaymentRequests(const mirt_test::BoardSim &sim) {
  static const std::regex kPayment("\"message\"\\s*:\\s*\"(0104[0-9a-f]*)\"");
  std::vector<std::string> found;
  for (const mirt_test::SimEvent &event : sim.Events()) {
    std::string text(event.frame.begin(), event.frame.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    std::smatch match;
    if (event.what == "frame" && text.find("\"payout\"") != std::string::npos && std::regex_search(text, match, kPayment))
      found.push_back(match[1]);
  }
  return found;
}

// What the log-in of a card player whose board offers the partner's
// payment leaves: the player entered; the board is asked its payment flag
// and prices once it is linked (AskPartnerPrices, until it is).
void EnterPartnerPlayer() {
  GetPlayerInfoRecord()->entered = 1;
  GetPlayerMirtInfo()->SetPlayerValue(kPartnerPlayerId);
}

bool AskPartnerPrices() { return PartnerService_StartRequest1() && PartnerService_StartRequest3(); }

bool PartnerPricesIn() {
  return PartnerService_GetState1() == kPartnerServiceValid && PartnerService_GetState3() == kPartnerServiceValid;
}

// What a check-in at the card entry leaves: the card registered and its
// session checked in, then charged past its first notch.
void CheckInPastTheNotch() {
  ASSERT_NO_FATAL_FAILURE(entry_test::CheckInEmoneyCard(kEmoneyCard, kEmoneyPin));
  wbq_ovcoin_options options = {};
  ASSERT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
  options.bytes[kFirstPriceByte] = kPastTheNotch & 0xff;
  options.bytes[kFirstPriceByte + 1] = kPastTheNotch >> 8;
  ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
  ASSERT_EQ(wbq_ovcoin_consume(1), WBQ_OK);
  ASSERT_TRUE(IsOvcoinReauthNeeded());
}

// The keypad's presses of a PIN, from `first` frames on.
std::string KeypadDigits(const std::string &pin, int first) {
  std::string lines;
  for (size_t i = 0; i < pin.size(); ++i) {
    const int at = first + 3 * static_cast<int>(i);
    lines += std::to_string(at) + " keypad " + pin[i] + " down\n" + std::to_string(at + 1) + " keypad " + pin[i] + " up\n";
  }
  return lines;
}

int Occurrences(const std::string &text, const std::string &part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The payment window's messages in the order the player saw them.
std::vector<int> WindowMessages(const std::string &log) {
  static const std::regex kMessage("CoinConsume: window message ([0-9]+)");
  std::vector<int> messages;
  for (std::sregex_iterator it(log.begin(), log.end(), kMessage), end; it != end; ++it)
    messages.push_back(std::stoi((*it)[1]));
  return messages;
}

const char kWindowMessage[] = "CoinConsume: window message ";

std::vector<std::string> g_events;
int32_t RecordEvent(uint32_t, const char *path) {
  g_events.push_back(path);
  return 0;
}

// The play-start events among the reports ("/coin/jrm_game_s_...").
std::vector<std::string> GameStartEvents() {
  std::vector<std::string> starts;
  for (const std::string &path : g_events)
    if (path.rfind("/coin/jrm_game_s_", 0) == 0 || path.rfind("/coin/game_s_", 0) == 0) starts.push_back(path);
  return starts;
}

// The game starts in the credit library's own event log.
int LoggedGameStarts() {
  std::ifstream events(std::string(kCreditStateFolder) + "/eventlog.txt");
  int starts = 0;
  for (std::string line; std::getline(events, line);) starts += line.find(" game_start") != std::string::npos;
  return starts;
}

int CrashTraceCount(const std::string &text) {
  int count = 0;
  for (const std::string &line : ReadCrashTrace()) count += line.find(text) != std::string::npos;
  return count;
}

bool ModeSelectTraceHolds(const std::string &text) { return CrashTraceCount(text) > 0; }

// What a case does beyond the coins and the START presses: `prepare`
// once the information (the stub before the mode select) is up, as the
// log-in would have left the player; `drive` every frame after it, the
// input lines it returns added to the script. Without `presses` START is
// pressed only as `drive` says.
struct Driver {
  std::function<void()> prepare;
  std::function<std::string(const std::string &log)> drive;
  bool presses = true;
};

class ModeSelectRunTest : public app_test::PlatformTest {
 protected:
  struct Seen {
    bool reached = false, reachedMyRoom = false, pictured = false, declined = false;
    int32_t creditsBefore = -1, creditsAfter = -1, price = -1;
    int32_t playStart = -1, gameStarts = -1;
    std::string calls;
  };

  // Boots with the card entry's neighbours stubbed (28 is the real mode
  // select), `coins` coins in early, START every 10 frames; runs until
  // `until` is logged or stands in the crash report's trace.
  // With `matching` the script holds no START: once the mode panels are
  // up the knob turns a little, one panel on to the in-store matching mode, and
  // START follows every 10 frames.
  Seen Run(int coins, const std::vector<StubSceneRow> &rows, const std::string &until,
           bool matching = false, const Driver &driver = {}) {
    Seen seen;
    GameConfig config;
    EXPECT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    // The plates' and panels' texts are drawn with the installed fonts.
    app_test::LinkPrintFonts();
    config.recording_executor = false;
    if (with_network_ && peerPort_ != 0) {
      // The peer cabinet searches on the same port from its own address.
      config.lan_bind = {htonl(INADDR_LOOPBACK), peerPort_};
      config.lan_targets.clear();
      for (int32_t i = 0; i < peerCount_; ++i) config.lan_targets.push_back({htonl(kPeerAddress + i), peerPort_});
      config.shop_address = htonl(INADDR_LOOPBACK);
    } else if (with_network_) {
      // The search listens on an ephemeral port and calls out to one where
      // no cabinet is.
      config.lan_bind = {htonl(INADDR_LOOPBACK), 0};
      config.lan_targets = {{htonl(INADDR_LOOPBACK), 9}};
    }
    if (peerPort_ != 0) {
      // The music select decides the demo's first music, which plays
      // itself.
      app_test::PlaceDemoMusic();
      config.play_music = 101;
      config.autoplay = true;
      // Nothing is pictured: the play goes unpainted, at its pace.
      config.recording_executor = true;
    }
    std::vector<StubSceneRow> stubs = {{1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}};
    stubs.insert(stubs.end(), rows.begin(), rows.end());
    UseStubScenes(stubs);
    std::ofstream input("input.txt");
    for (int coin = 0; coin < coins; ++coin) input << 20 + 10 * coin << " coin\n";
    if (!matching && driver.presses) input << app_test::StartPresses(100, kModeSelectFrameLimit);
    input.close();
    config.credit_emoney.start_balance = kEmoneyBalance;
    // A partner board links only while the boot's passes give it time.
    if (sim_ != nullptr) config.boot_pass_ms = kBootPassMs;
    bool turned = false, prepared = false;
    char calls[1 << 15];
    config.input_file = "input.txt";
    g_events.clear();
    ClearDebugTraces();
    SetPcbEventReporter(RecordEvent);
    ClearQuitRequest();
    {
      CApp app(&config);
      SetApp(&app);
      app.SetPacing(false);
      EXPECT_TRUE(app.Start()) << Logged();
      if (peerPort_ != 0) StartPeers(GetMatchingGroupNumber());
      bool paid = false;
      int turnedAt = -1;
      for (int frame = 0; frame < kModeSelectFrameLimit; ++frame) {
        app.RunFrame();
        const std::string log = Logged();
        // With a peer, START only until the play is paid: pressed while
        // the shop is searched it would close the group before the peer
        // is in. The peer closes it.
        if (peerPort_ != 0 && turned && !paid && frame >= turnedAt + 70 && frame % 10 == 0) {
          paid = ModeSelectTraceHolds("CCardEntryModeSelectScene: paid type");
          if (!paid) {
            EXPECT_EQ(pwio_host_script_add("2 button 3 down\n3 button 3 up\n"), PWIO_OK);
          }
        }
        if (seen.creditsBefore < 0 && log.find("StubScene: process 27") != std::string::npos) {
          seen.creditsBefore = Credits();
          seen.price = GetPriceByPaymentType(kCreditKindPlay);
          if (driver.prepare) driver.prepare();
          wbq_host_take_calls(calls, sizeof calls);
          prepared = true;
        }
        if (prepared && driver.drive) {
          const std::string lines = driver.drive(log);
          if (!lines.empty()) {
            EXPECT_EQ(pwio_host_script_add(lines.c_str()), PWIO_OK) << lines;
          }
        }
        if (prepared && frame % 8 == 0 && wbq_host_take_calls(calls, sizeof calls) > 0) seen.calls += calls;
        if (matching && !turned && ModeSelectTraceHolds("CCardEntryModeSelectScene: modes up")) {
          const std::string lines = "30 knob 0 40\n" + (peerPort_ != 0 ? "" : app_test::StartPresses(70, 4000));
          turned = true;
          turnedAt = frame;
          EXPECT_EQ(pwio_host_script_add(lines.c_str()), PWIO_OK);
        }
        if (!seen.pictured && ModeSelectTraceHolds("CoinConsume plates up")) {
          config.png_at.push_back({app.GetFrameCount() + 1, kPlatesPicture});
          seen.pictured = true;
        }
        if (!seen.reachedMyRoom && log.find("StubScene: process 41") != std::string::npos) {
          seen.reachedMyRoom = true;
          seen.creditsAfter = Credits();
          seen.playStart = static_cast<int32_t>(OvmServ::GetPlayStartState());
        }
        if (frame % 8 == 0 && (log.find(until) != std::string::npos || CrashTraceCount(until) >= 2)) {
          seen.reached = true;
          break;
        }
      }
      EXPECT_TRUE(seen.reached) << Logged();
      if (seen.creditsAfter < 0) seen.creditsAfter = Credits();
      seen.playStart = static_cast<int32_t>(OvmServ::GetPlayStartState());
      seen.declined = IsOvcoinDeclined() != 0;
      if (wbq_host_take_calls(calls, sizeof calls) > 0) seen.calls += calls;
      playMode_ = GetPlayMode();
      playKind_ = GetPlayStyle();
      app.Term();
      SetApp(nullptr);
    }
    seen.gameStarts = LoggedGameStarts();
    SetPcbEventReporter(nullptr);
    ClearQuitRequest();
    return seen;
  }
  static int32_t Credits() {
    wbq_credit_status status = {};
    return wbq_credit_get_status(kCreditKindPlay, &status) == WBQ_OK ? status.credits : -1;
  }
  void ExpectInOrder(const std::vector<std::string> &lines) {
    const std::string log = Logged();
    size_t at = 0;
    for (const std::string &line : lines) {
      at = log.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
  }

  // The peer cabinets on 127.0.0.2 up, each searching the group on the
  // port with this cabinet and the others, until its matched play has
  // ended; each one's output in "peer-N.txt" (N its address's last byte).
  // A lone peer asks to close the group once it is in; four close it
  // themselves, and each stays in the group after its play's end as long
  // as a game cabinet's clear mark and end display keep that one there.
  void StartPeers(int32_t group) {
    for (int32_t i = 0; i < peerCount_; ++i) {
      std::vector<std::string> args = {KZM_MATCHPEER, "--local", std::to_string(group), "--address", PeerAddress(i),
                                       "--peer", "127.0.0.1", "--lan-port", std::to_string(peerPort_), "--fps", "60",
                                       "--timeout", "400", "--play", "0", "--select-sync", "1",
                                       "--folder", std::filesystem::path(PeerOutput(i)).replace_extension().string()};
      for (int32_t other = 0; other < peerCount_; ++other)
        if (other != i) args.insert(args.end(), {"--peer", PeerAddress(other)});
      if (peerCount_ == 1)
        args.insert(args.end(), {"--close-after", "30"});
      else
        args.insert(args.end(), {"--linger", std::to_string(kCabinetEndFrames)});
      std::vector<char *> argv;
      for (std::string &arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, PeerOutput(i).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      pid_t pid = -1;
      ASSERT_EQ(posix_spawn(&pid, KZM_MATCHPEER, &actions, nullptr, argv.data(), environ), 0);
      posix_spawn_file_actions_destroy(&actions);
      peers_.push_back(pid);
    }
  }
  static std::string PeerAddress(int32_t i) { return "127.0.0." + std::to_string(2 + i); }
  static std::string PeerOutput(int32_t i) { return "peer-" + std::to_string(2 + i) + ".txt"; }
  static std::vector<std::string> PeerLines(int32_t i) {
    std::vector<std::string> lines;
    std::ifstream in(PeerOutput(i));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // A peer's exit status once it has ended its play and left its group
  // (-1: it was killed), and its lines.
  int PeerExit(int32_t i, std::vector<std::string> *lines) {
    pid_t &pid = peers_[i];
    int status = 0;
    const bool ended = pid > 0 && waitpid(pid, &status, 0) == pid;
    pid = -1;
    *lines = PeerLines(i);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void TearDown() override {
    for (pid_t pid : peers_)
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    PlatformTest::TearDown();
  }

  static constexpr uint32_t kPeerAddress = 0x7f000002u;
  static constexpr int32_t kCabinetEndFrames = 121 + 361;

  // Nothing paid: the credits as they were, no play committed, queued or
  // reported, and the entry not gone on to the my room.
  void ExpectNothingCharged(const Seen &seen) {
    EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: paid type"));
    EXPECT_EQ(Logged().find("process 41 "), std::string::npos);
    EXPECT_EQ(seen.creditsAfter, seen.creditsBefore);
    EXPECT_EQ(seen.playStart, static_cast<int32_t>(kIdle)) << "no play start";
    EXPECT_TRUE(GameStartEvents().empty());
    EXPECT_EQ(seen.gameStarts, 0);
  }

  int32_t playMode_ = -1, playKind_ = -1;
  std::unique_ptr<mirt_test::BoardSim> sim_;
  uint16_t peerPort_ = 0;  // 0: no peer
  int32_t peerCount_ = 1;
  std::vector<pid_t> peers_;
};

// The share of the rectangle's pixels that are white, as the price text
// and nothing else on the plate's rows is.
double WhiteShare(const picture_check::Picture &picture, const picture_check::Rect &rect) {
  constexpr int kInkTolerance = 40;
  return 1 - picture_check::Coverage(picture, rect, 0xFFFFFFFFu, kInkTolerance);
}

// The chosen panel, the first, stands in front of the price printed on
// its price plate (centred on the credit text's anchor, the corner of the
// anchor's box) and shows it through the plate's window.
void ExpectChosenPanelsPrice(const picture_check::Picture &picture, const picture_check::Layout &layout) {
  picture_check::Rect panel, anchor;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout, "mode_select/panel_01_usr", &panel, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(layout, "panel1/pay_usr/text_dredit_usr", &anchor, &error)) << error;
  constexpr int kHalfWidth = 40, kHalfHeight = 12;
  const picture_check::Rect price = {panel.x + anchor.x - kHalfWidth, panel.y + anchor.y - kHalfHeight, 2 * kHalfWidth,
                                     2 * kHalfHeight};
  EXPECT_GT(WhiteShare(picture, price), 0.01) << "the chosen panel's price";
}

// The first plate's price is right-aligned at the right edge of its
// placeholder's box, centred on the box's top: on the rows of its line it
// is drawn left of that anchor, inside the plate, and nothing white is to
// the right of the anchor on the plate.
void ExpectPriceLeftOfItsAnchor(const picture_check::Picture &picture, const picture_check::Layout &layout,
                                const picture_check::Rect &plates) {
  picture_check::Rect plate, price;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout, "tessum_credit/fuda_01_usr/payment_plate", &plate, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(layout, "tessum_credit/fuda_01_usr/credit_usr", &price, &error)) << error;
  constexpr int kPlateBorder = 4, kGlyphSpill = 2;
  const int anchorX = plates.x + price.x + price.width, anchorY = plates.y + price.y;
  const int left = plates.x + plate.x + kPlateBorder, right = plates.x + plate.x + plate.width - kPlateBorder;
  const int top = anchorY - price.height / 2;
  const picture_check::Rect ink = {left, top, anchorX - left, price.height};
  const picture_check::Rect past = {anchorX + kGlyphSpill, top, right - anchorX - kGlyphSpill, price.height};
  EXPECT_GT(WhiteShare(picture, ink), 0.03) << "the price's glyphs left of its anchor";
  EXPECT_EQ(WhiteShare(picture, past), 0) << "nothing of the price right of its anchor";
  // Its leftmost glyph column lies on the plate.
  int leftmost = anchorX;
  for (int y = top; y < top + price.height; ++y)
    for (int x = std::max(0, plates.x - 60); x < anchorX; ++x)
      if (WhiteShare(picture, {x, y, 1, 1}) == 1 && x < leftmost) leftmost = x;
  EXPECT_GE(leftmost, left) << "the price starts on the plate";
  EXPECT_LT(leftmost, anchorX - 10) << "the price has glyphs";
}

// The first plate's title and description lines end on it: right of its
// inner edge, up to the next plate, their rows hold none of the lines'
// inks (the title's yellow-green, the description's white). The lines are
// centred on their boxes' tops.
void ExpectPlateLinesOnThePlate(const picture_check::Picture &picture, const picture_check::Layout &layout,
                                const picture_check::Rect &plates) {
  constexpr int kPlateBorder = 4, kInkTolerance = 40;
  struct Line {
    const char *region;
    uint32_t ink;
  };
  const Line lines[] = {{"tessum_credit/fuda_01_usr/text_title_usr", 0xFFEAFF4Bu},
                        {"tessum_credit/fuda_01_usr/text_setsumei_usr", 0xFFFFFFFFu}};
  picture_check::Rect plate, next;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout, "tessum_credit/fuda_01_usr/payment_plate", &plate, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(layout, "tessum_credit/fuda_02_usr/payment_plate", &next, &error)) << error;
  const int from = plate.x + plate.width - kPlateBorder;
  for (const Line &line : lines) {
    picture_check::Rect box;
    ASSERT_TRUE(picture_check::FindRegion(layout, line.region, &box, &error)) << error;
    const picture_check::Rect past = {plates.x + from, plates.y + box.y - box.height / 2, next.x - from, box.height};
    EXPECT_EQ(picture_check::Coverage(picture, past, line.ink, kInkTolerance), 1) << line.region << ": ink past the plate";
  }
}

// The plates carry only the texts the game prints on them: where no text
// of theirs lies, a plate shows its fill alone, with no word of its own
// under the printed ones or showing past another plate in front of it.
// Each part names its plate's region, the region whose corner is where
// the plate's movie stands on the screen (none: the payment plates'
// place), and the plate's rows and columns that no printed text reaches.
void ExpectPlatesWithoutWordsOfTheirOwn(const picture_check::Picture &picture, const picture_check::Layout &layout,
                                        const picture_check::Rect &plates) {
  struct Part {
    const char *plate, *movie_at;
    picture_check::Rect free;  // in the plate's own coordinates
  };
  // The not-selectable note is one line across the middle of its plate;
  // the payment plate's title and description rows and price stand apart;
  // on the second panel's price plate only its left part holds a price.
  const Part parts[] = {{"panel3/panel_none_usr/none_plate", "mode_select/panel_03_usr", {6, 4, 528, 18}},
                        {"panel3/panel_none_usr/none_plate", "mode_select/panel_03_usr", {6, 58, 528, 18}},
                        {"tessum_credit/fuda_01_usr/payment_plate", nullptr, {6, 52, 188, 22}},
                        {"panel2/pay_usr/pay_plate", "mode_select/panel_02_usr", {190, 4, 104, 62}}};
  constexpr int kFillTolerance = 40;
  for (const Part &part : parts) {
    picture_check::Rect plate, movie = plates;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout, part.plate, &plate, &error)) << error;
    if (part.movie_at != nullptr) {
      ASSERT_TRUE(picture_check::FindRegion(layout, part.movie_at, &movie, &error)) << error;
    }
    const picture_check::Rect free = {movie.x + plate.x + part.free.x, movie.y + plate.y + part.free.y, part.free.width,
                                      part.free.height};
    const uint32_t fill = picture_check::MeanColour(picture, free);
    EXPECT_LT(picture_check::Coverage(picture, free, fill, kFillTolerance), 0.02)
        << part.plate << " at " << free.x << "," << free.y << ": letters where the plate shows its fill";
  }
}

bool Overlap(const picture_check::Rect &a, const picture_check::Rect &b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The plates lie apart and on the screen: no panel's note or price plate
// and no payment plate lies over another, and each plate that nothing is
// printed on (the not-selectable panels' price plates, the back position)
// shows whole, as drawn, inside the screen. The payment cursor, at each
// of its places, rings no plate but the one it stands on.
void ExpectPlatesApartOnTheScreen(const picture_check::Picture &picture, const picture_check::Layout &layout,
                                  const picture_check::Rect &plates) {
  struct Part {
    std::string plate, movie_at;  // movie_at empty: the payment plates' place
    bool blank;
  };
  std::vector<Part> parts;
  for (int panel = 1; panel <= 5; ++panel) {
    const std::string movie = "panel" + std::to_string(panel), at = "mode_select/panel_0" + std::to_string(panel) + "_usr";
    parts.push_back({movie + "/pay_usr/pay_plate", at, panel >= 3});
    parts.push_back({movie + "/panel_none_usr/none_plate", at, false});
  }
  for (int plate = 1; plate <= 4; ++plate)
    parts.push_back({"tessum_credit/fuda_0" + std::to_string(plate) + "_usr/payment_plate", "", false});
  parts.push_back({"tessum_credit/fuda_05_usr/payment_back", "", true});
  std::vector<picture_check::Rect> placed;
  for (const Part &part : parts) {
    picture_check::Rect plate, movie = plates;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout, part.plate, &plate, &error)) << error;
    if (!part.movie_at.empty()) {
      ASSERT_TRUE(picture_check::FindRegion(layout, part.movie_at, &movie, &error)) << error;
    }
    const picture_check::Rect on = {movie.x + plate.x, movie.y + plate.y, plate.width, plate.height};
    for (size_t other = 0; other < placed.size(); ++other) {
      EXPECT_FALSE(Overlap(on, placed[other])) << part.plate << " lies over " << parts[other].plate;
    }
    placed.push_back(on);
    EXPECT_TRUE(on.x >= 0 && on.y >= 0 && on.x + on.width <= picture.width && on.y + on.height <= picture.height)
        << part.plate << " at " << on.x << "," << on.y << ": past the screen's edge";
    if (!part.blank) continue;
    picture_check::Options at;
    at.origin_x = movie.x, at.origin_y = movie.y;
    for (const std::string &failure : picture_check::CheckRegions(picture, layout, {app_test::DrawnAsMade(part.plate)}, at))
      ADD_FAILURE() << failure;
  }
  constexpr size_t kCursorPlaces = 5;  // the four plates and the back position, the last parts
  const size_t firstPayment = parts.size() - kCursorPlaces;
  for (size_t place = 0; place < kCursorPlaces; ++place) {
    picture_check::Rect ring;
    std::string error;
    const std::string region = "tessum_credit/cursor_0" + std::to_string(place + 1) + "_usr";
    ASSERT_TRUE(picture_check::FindRegion(layout, region, &ring, &error)) << error;
    ring.x += plates.x, ring.y += plates.y;
    for (size_t other = firstPayment; other < parts.size(); ++other)
      EXPECT_FALSE(other != firstPayment + place && Overlap(ring, placed[other]))
          << region << " rings " << parts[other].plate;
  }
}

TEST_F(ModeSelectRunTest, APaidPlayIsCommittedWithItsPlayStartAndCoinEvent) {
  const Seen seen = Run(2, {{41, 0, 0}, {30, 0, 0}, {8, 100000, 0}}, "StubScene: process 8 CAUTION");
  ExpectInOrder({"StubScene: process 22 CARD_ENTRY_JOIN_SCENE", "StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE",
                 "I:CCardEntryWork: the crew comes on as its ", "StubScene: process 41 MYROOM_SCENE",
                 "StubScene: process 30 CARD_ENTRY_END_SCENE", "Flow: 2: 21 returned 0 -> 8"});
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene::OnAttach"));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: paid type 1, play kind 0"));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 0"));
  EXPECT_EQ(Logged().find("process 29 "), std::string::npos);
  ASSERT_TRUE(seen.reachedMyRoom);
  ASSERT_GT(seen.price, 0);
  EXPECT_EQ(seen.creditsAfter, seen.creditsBefore - seen.price) << "one play's credits";
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: play start queued"));
  EXPECT_EQ(GameStartEvents(), (std::vector<std::string>{"/coin/jrm_game_s_light"}));
  EXPECT_EQ(seen.gameStarts, 1) << "one game start in the credit library's log";
  EXPECT_EQ(playMode_, 0);
  EXPECT_EQ(playKind_, 0);

  ASSERT_TRUE(seen.pictured);
  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kPlatesPicture, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  using app_test::kModePanelLit;
  using app_test::Lit;
  const std::vector<picture_check::Check> panels = {Lit("mode_select/panel_01_usr", kModePanelLit),
                                                    Lit("mode_select/panel_02_usr", kModePanelLit)};
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, panels)) ADD_FAILURE() << failure;
  ExpectChosenPanelsPrice(picture, layout);
  picture_check::Rect plates;
  ASSERT_TRUE(app_test::FirstPanelPlatesOrigin(layout, &plates, &error)) << error;
  picture_check::Options platesAt;
  platesAt.origin_x = plates.x, platesAt.origin_y = plates.y;
  for (const std::string &failure :
       picture_check::CheckRegions(picture, layout,
                                   {Lit("tessum_credit/fuda_01_usr/payment_plate"),
                                    Lit("tessum_credit/fuda_05_usr/payment_back")},
                                   platesAt))
    ADD_FAILURE() << failure;
  ExpectPriceLeftOfItsAnchor(picture, layout, plates);
  ExpectPlateLinesOnThePlate(picture, layout, plates);
  ExpectPlatesWithoutWordsOfTheirOwn(picture, layout, plates);
  ExpectPlatesApartOnTheScreen(picture, layout, plates);
}

// Booted in the test's process the core has no sockets for the shop's
// search: every start of the matching fails and is tried again, until the
// exit START asks ends it alone, and the paid play still goes on.
TEST_F(ModeSelectRunTest, AFailingMatchingIsRetriedUntilTheExitEndsItAndThePaidPlayGoesOn) {
  const Seen seen = Run(2, {{41, 0, 0}, {30, 0, 0}, {8, 100000, 0}}, "StubScene: process 8 CAUTION", true);
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE",
                 "CMatchingSelectScene: ローカルマッチングに失敗。マッチングをリトライします。",
                 "StubScene: process 41 MYROOM_SCENE", "Flow: 2: 21 returned 0 -> 8"});
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: paid type 1, play kind 0"));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: matching ends in state 0, 1 in it"));
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: member "));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 0"));
  EXPECT_EQ(seen.creditsAfter, seen.creditsBefore - seen.price);
  EXPECT_EQ(GameStartEvents(), (std::vector<std::string>{"/coin/jrm_game_s_light"}));
}

// Booted on the whole core the shop's search runs, and with no other
// cabinet answering the matching ends alone once the exit is asked.
class ModeSelectShopRunTest : public ModeSelectRunTest {
 protected:
  ModeSelectShopRunTest() { with_network_ = true; }
};

TEST_F(ModeSelectShopRunTest, AMatchingNoCabinetJoinsEndsAloneAndThePaidPlayGoesOn) {
  const Seen seen = Run(2, {{41, 0, 0}, {30, 0, 0}, {8, 100000, 0}}, "StubScene: process 8 CAUTION", true);
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE", "StubScene: process 41 MYROOM_SCENE",
                 "Flow: 2: 21 returned 0 -> 8"});
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: matching ends in state 5, 1 in it"));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 0"));
  EXPECT_EQ(seen.creditsAfter, seen.creditsBefore - seen.price);
}

// A free port of the loopback for the shop's search.
uint16_t FreeLoopbackPort() {
  int32_t probe = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  uint32_t address = 0;
  uint16_t port = 0;
  if (probe <= 0 || kzm_net_bind(probe, htonl(INADDR_LOOPBACK), 0) != 0 ||
      kzm_net_sockname(probe, &address, &port) != 0)
    port = 0;
  if (probe > 0) kzm_net_close(probe);
  return port;
}

// The fields of the peer's lines of a kind ("status P SEQUENCE TICK SCORE
// FLAGS", "final ..."), by position.
std::vector<std::vector<int64_t>> PeerRecords(const std::vector<std::string> &lines, const std::string &kind,
                                              int64_t position) {
  std::vector<std::vector<int64_t>> records;
  for (const std::string &line : lines) {
    std::istringstream fields(line);
    std::string name;
    std::vector<int64_t> values(5, 0);
    fields >> name >> values[0] >> values[1] >> values[2] >> values[3] >> values[4];
    if (name == kind && values[0] == position) records.push_back(values);
  }
  return records;
}

// A peer's own position in the group, from the records it printed once
// matched, its own entry the one named "PEER-N"; -1 before.
int32_t PeerPosition(const std::vector<std::string> &lines, int32_t address) {
  const std::string name = "PEER-" + std::to_string(address);
  for (const std::string &line : lines) {
    std::istringstream fields(line);
    std::string kind, hex;
    int32_t position = -1;
    fields >> kind >> position >> hex;
    if (kind != "record" || hex.size() < 2 * (name.size() + 2)) continue;
    std::string text;
    for (size_t at = 2; at < 2 * (name.size() + 2); at += 2)
      text += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    if (text == name + '\0') return position;
  }
  return -1;
}

// The phases a peer's play went through, in order: all of them for a play
// that ended.
const std::vector<std::string> kPeerPhases = {"select-sync", "loading-sync", "playing", "end-sync", "done"};
std::vector<std::string> PeerPhases(const std::vector<std::string> &lines) {
  std::vector<std::string> phases;
  for (const std::string &line : lines)
    if (std::find(kPeerPhases.begin(), kPeerPhases.end(), line) != kPeerPhases.end()) phases.push_back(line);
  return phases;
}

// The game server's lounge answer as the music select's target list asks
// for it: music 101 and one unknown to the database, again in 30 seconds.
bool StartLoungeAnswer() { return true; }
int32_t LoungeAnswered() { return 0; }
const LoungeAnswer &LoungeTargets() {
  static const LoungeAnswer answer = {2, 30, {0, 101}};
  return answer;
}
const LoungeRequestHooks kLoungeAnswer = {StartLoungeAnswer, LoungeAnswered, LoungeTargets};

// The group's music select marks the server's matching targets while it
// browses; the play of the group's music goes on together.
TEST_F(ModeSelectShopRunTest, WithAPeerCabinetTheGroupPlaysItsMatchedPlayTogether) {
  peerPort_ = FreeLoopbackPort();
  ASSERT_NE(peerPort_, 0);
  bool marked = false;
  Driver driver;
  driver.prepare = [] {
    // The server's events switch the shop's matching on, by either address.
    EXPECT_TRUE(network_testing::DeliverCommonAnswer(
        "<qn5_common><event><info><event_id __type=\"str\">MATCHING_MODE</event_id></info>"
        "<info><event_id __type=\"str\">MATCHING_MODE_FREE_IP</event_id></info></event></qn5_common>"));
    SetLoungeRequestHooks(&kLoungeAnswer);
  };
  driver.drive = [&marked](const std::string &) {
    marked = marked || IsMatchingTargetMusic(101);
    return std::string();
  };
  Run(2, {{41, 0, 0}, {30, 0, 0}, {8, 0, 0}, {15, 0, 0}}, "Flow: 2: 18 returned", true, driver);
  EXPECT_TRUE(marked) << "music 101 marked as a matching target in the music select";
  EXPECT_FALSE(IsMatchingTargetMusic(101)) << "the list goes with the music select";
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: matching ends in state 6, 2 in it"));
  ExpectInOrder({"StubScene: process 41 MYROOM_SCENE", "hand-over mid101-0", "I:CGameScene: Game Attach 101 0",
                 "I:CGameScene: matched play: ", "matched cabinets in step after",
                 "I:CGameScene: partners of stage 0: 1", "Flow: 2: 18 returned"});
  std::vector<std::string> lines;
  std::string trace;
  for (const std::string &line : ReadCrashTrace())
    if (line.find("ModeSelect") != std::string::npos) trace += line + "\n";
  for (const std::string &line : ReadDebugTrace()) trace += "D " + line + "\n";
  {
    std::istringstream log(Logged());
    for (std::string line; std::getline(log, line);)
      if (line.find("P2P") != std::string::npos || line.find("CGameScene") != std::string::npos ||
          line.find("MusicSelect") != std::string::npos)
        trace += line + "\n";
  }
  EXPECT_NE(trace.find("D gsi:init"), std::string::npos) << "the play frame's build traced";
  ASSERT_EQ(PeerExit(0, &lines), 0) << trace << ::testing::PrintToString(lines);
  EXPECT_EQ(PeerPhases(lines), kPeerPhases);
  // The cabinet's own records reached the peer while it played: ticks and
  // scores rising, ready; then its final record, finished.
  int64_t own = -1;
  for (int64_t p : {0, 1})
    if (!PeerRecords(lines, "status", p).empty()) own = p;
  ASSERT_GE(own, 0);
  int32_t playing = 0;
  int64_t tick = -1, score = -1;
  for (const std::vector<int64_t> &r : PeerRecords(lines, "status", own)) {
    if (r[2] < 0) continue;
    EXPECT_GE(r[2], tick);
    EXPECT_GE(r[3], score);
    tick = r[2], score = r[3];
    ++playing;
  }
  std::string shown;
  for (const std::string &line : lines)
    if (line.rfind("record", 0) != 0 && line.rfind("online-record", 0) != 0) shown += line + "\n";
  EXPECT_GE(playing, 10) << shown << trace;
  EXPECT_GT(score, 0);
  const std::vector<std::vector<int64_t>> finals = PeerRecords(lines, "final", own);
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_TRUE(finals[0][4] & kMatchFlagFinished);
  EXPECT_GE(finals[0][3], score);
}

// Four cabinets, this one and three peers, close a group of four in the
// shop and play their matched play; once this cabinet scores, one
// partner's cabinet is killed. The HUD showed four players' panels; the one who
// left has its panel dimmed and keeps it so at the end, where the others'
// are lit; this play and the two other peers end as they do.
TEST_F(ModeSelectShopRunTest, FourCabinetsPlayAndAPartnerKilledMidPlayKeepsItsPanelDimmed) {
  peerPort_ = FreeLoopbackPort();
  ASSERT_NE(peerPort_, 0);
  peerCount_ = 3;
  int32_t killed = -1, killedPosition = -1, frames = 0;
  Driver driver;
  // Killed once it has seen this cabinet score: a peer other than the
  // group's host (position 0), which its partners follow.
  driver.drive = [&](const std::string &log) -> std::string {
    if (killed >= 0 || ++frames % 8 != 0 || log.find("HUD: game in: the panels of 4 players") == std::string::npos)
      return "";
    int32_t cabinet = 0 + 1 + 2 + 3, candidate = -1;
    for (int32_t i = 0; i < peerCount_; ++i) {
      const int32_t position = PeerPosition(PeerLines(i), 2 + i);
      cabinet -= position;
      if (position > 0 && candidate < 0) candidate = i;
    }
    if (candidate < 0) return "";
    for (const std::vector<int64_t> &r : PeerRecords(PeerLines(candidate), "status", cabinet))
      if (r[3] > 0 && killed < 0) {
        killed = candidate, killedPosition = PeerPosition(PeerLines(candidate), 2 + candidate);
        kill(peers_[candidate], SIGKILL);
      }
    return "";
  };
  Run(2, {{41, 0, 0}, {30, 0, 0}, {8, 0, 0}, {15, 0, 0}}, "Flow: 2: 18 returned", true, driver);
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: matching ends in state 6, 4 in it"));
  ASSERT_GE(killed, 0) << Logged();
  auto leftLine = [](int32_t position) {
    return "HUD: position " + std::to_string(position) + " left: its panel dimmed";
  };
  auto endLine = [](int32_t position, const char *shown) {
    return "HUD: end layout: the panel of position " + std::to_string(position) + " " + shown;
  };
  ExpectInOrder({"I:CGameScene: matched play: ", "HUD: game in: the panels of 4 players", leftLine(killedPosition),
                 endLine(killedPosition, "dimmed"), "Flow: 2: 18 returned"});
  std::vector<std::string> lines;
  EXPECT_EQ(PeerExit(killed, &lines), -1) << "killed";
  std::vector<int32_t> positions = {0, 1, 2, 3};
  positions.erase(std::find(positions.begin(), positions.end(), killedPosition));
  const std::string log = Logged();
  for (int32_t i = 0; i < peerCount_; ++i) {
    if (i == killed) continue;
    SCOPED_TRACE(PeerAddress(i));
    ASSERT_EQ(PeerExit(i, &lines), 0) << ::testing::PrintToString(lines);
    EXPECT_EQ(PeerPhases(lines), kPeerPhases);
    // Lit at the end; it may leave only after, as the peer's end display
    // runs out.
    const int32_t position = PeerPosition(lines, 2 + i);
    const size_t lit = log.find(endLine(position, "lit"));
    EXPECT_NE(lit, std::string::npos) << position;
    EXPECT_GT(log.find(leftLine(position)), lit) << position;
    positions.erase(std::find(positions.begin(), positions.end(), position));
  }
  // This cabinet's play, seen by a partner that ended: its final record,
  // finished.
  ASSERT_EQ(positions.size(), 1u);
  const std::vector<std::vector<int64_t>> finals = PeerRecords(lines, "final", positions[0]);
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_TRUE(finals[0][4] & kMatchFlagFinished);
}

TEST_F(ModeSelectRunTest, WithoutCreditThePlateIsRefusedAndNothingIsCharged) {
  const Seen seen = Run(0, {}, "CoinConsume refused");
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE"});
  EXPECT_TRUE(ModeSelectTraceHolds("CoinConsume plates up (1)"));
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: play start"));
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns"));
  ExpectNothingCharged(seen);
}

// A card player whose board offers the partner's payment turns the knob
// twice on the payment plates, onto the partner plate, and presses START:
// the board is asked once for the standard start's price and answers it
// unpaid. The player is told, the coin credits stay, no play start is
// queued or reported, and the entry ends through the error end.
TEST_F(ModeSelectRunTest, APaymentThePartnerRefusesIsToldAndChargesNothing) {
  sim_ = std::make_unique<mirt_test::BoardSim>(PartnerBoardScript());
  bool asked = false, turned = false;
  int waited = 0;
  Driver driver;
  driver.presses = false;
  driver.prepare = EnterPartnerPlayer;
  // START on the first panel until the plates are up, then two turns of
  // the knob (the first shows the cursor on the first plate) and START.
  driver.drive = [&](const std::string &) -> std::string {
    asked = asked || AskPartnerPrices();
    if (turned || !asked) return "";
    if (ModeSelectTraceHolds("CoinConsume plates up (2)")) {
      turned = true;
      return "10 knob 0 40\n40 knob 0 80\n" + app_test::StartPresses(80, 4000);
    }
    if (!PartnerPricesIn() || !ModeSelectTraceHolds("CCardEntryModeSelectScene: modes up") || ++waited % 10 != 0)
      return "";
    return "0 button 3 down\n1 button 3 up\n";
  };
  const Seen seen = Run(2, {{29, 100000, 0}}, "StubScene: process 29", false, driver);
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE", "CoinConsume: window message 7",
                 "StubScene: process 29"});
  EXPECT_EQ(WindowMessages(Logged()), (std::vector<int>{5, 7})) << "paying, then not paid";
  std::string id(4, '\0');
  for (int i = 0; i < 4; ++i) id[i] = static_cast<char>((kPartnerPlayerId >> (8 * i)) & 0xFF);
  EXPECT_EQ(PaymentRequests(*sim_),
            (std::vector<std::string>{partner_test::HexOfBytes(std::string{1, 4, 6, 0} + id + std::string{1, 1})}))
      << "one payment of the player at the standard start's first price";
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 1"));
  ExpectNothingCharged(seen);
}

// A player whose e-money session asks the PIN again says yes and types
// three wrong PINs: each is told wrong, the last as the end of the tries,
// and the charge is cancelled. The service is asked three times, the
// session checked out, and nothing is charged or queued.
TEST_F(ModeSelectRunTest, ThreeWrongPinsAreToldAndChargeNothing) {
  const std::vector<std::string> pins = {"1111", "2222", "3333"};
  size_t typed = 0;
  bool answered = false;
  Driver driver;
  driver.prepare = CheckInPastTheNotch;
  driver.drive = [&](const std::string &log) -> std::string {
    if (!answered && log.find(std::string(kWindowMessage) + "10") != std::string::npos) {
      answered = true;
      return kKnobToYes;
    }
    const size_t prompts = static_cast<size_t>(Occurrences(log, std::string(kWindowMessage) + "13"));
    if (prompts > typed && typed < pins.size()) return KeypadDigits(pins[typed++], 2);
    return "";
  };
  const Seen seen = Run(2, {{29, 100000, 0}}, "StubScene: process 29", false, driver);
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE", "StubScene: process 29"});
  EXPECT_EQ(WindowMessages(Logged()), (std::vector<int>{10, 13, 14, 16, 13, 14, 16, 13, 14, 17, 12}));
  EXPECT_EQ(Occurrences(seen.calls, "wbq_ovcoin_reauth(****)"), 3) << seen.calls;
  EXPECT_EQ(Occurrences(seen.calls, "wbq_ovcoin_consume("), 0) << seen.calls;
  EXPECT_GE(Occurrences(seen.calls, "wbq_ovcoin_checkout"), 1) << seen.calls;
  EXPECT_TRUE(seen.declined) << "every later charge of the play is refused";
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 1"));
  ExpectNothingCharged(seen);
}

}  // namespace
