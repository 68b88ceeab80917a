// A caller that calls one card-entry child with a work set up on the
// content's manifests, and the partner board, the game server and the
// card manager as the case scripts them: each answer is a value the case
// sets, each request start is logged by name.
#ifndef ENTRY_TESTS_CHILDREN_SUPPORT_H
#define ENTRY_TESTS_CHILDREN_SUPPORT_H

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-dispatcher.h"
#include "app-sequence.h"
#include "app-shutter.h"
#include "entry-children.h"
#include "entry-mode-select.h"
#include "entry-scene.h"
#include "gamedata-cabinet-hooks.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "kzmx-worker-pool.h"
#include "support/entry-fixture.h"

namespace entry_children_test {

// Marks a run whose child has not returned yet. A child that returned this very value would look
// as if it were still running.
constexpr intptr_t kNoReturn = -12345;

// The services read these answers at the moment of the call, so a case may change one between
// frames, as when common data arrives late.
struct Script {
  bool connected = true;
  // With both at 0 the join logs the partner's player in. A qr of 1 leaves the way open for a
  // guest START, and 2 makes the join return 1.
  int32_t qr = 1, startPlay = 1;
  uint32_t partnerPlayer = 4711;
  int32_t partner[6] = {3, 1, 1, 1, 1, 1};  // by channel; 0 in flight
  // In the authentication 0 lets a request finish, 1 keeps it busy and 0xffff fails it.
  // frozenResult is judged apart from the frozen request's own state.
  int32_t load = 0, music = 0, rival = 0, frozen = 0, frozenResult = 0;
  // The player status the load's answer leaves in the profile.
  int32_t loadedStatus = 0;
  int32_t logout = 0, logoutBusyPolls = 0;
  // The card manager's activation and log-in: the start's answer, then
  // the wait's result and status word.
  int32_t activate = 0, activateResult = 0, activateStatus = 0;
  int32_t login = 0, loginResult = 0, loginStatus = 0;
  int32_t common = kRequestDone;
  // The serial-code check's state once queued; not queued: 0xffff.
  bool serialQueued = true;
  int32_t serial = 0;
  std::vector<std::string> calls;
};
// Global because the services are lambdas without captures and have no other way to reach the
// running case.
inline Script g_script;

// START pressed every 10 frames from `from` on.
inline std::string StartPresses(int from, int until) {
  std::string lines;
  // StartPresses(100, 120) gives down at 100, up at 101, down at 110 and up at 111; until itself
  // is excluded. The release makes the next line a new press.
  for (int frame = from; frame < until; frame += 10)
    lines += std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) + " button 3 up\n";
  return lines;
}

inline void Called(const std::string &name) { g_script.calls.push_back(name); }

// The entries are matched to the members of CardEntryChildServices by position. Two neighbours
// with the same signature would compile in the wrong order, so keep the order when adding one.
inline const CardEntryChildServices kScriptServices = {
    [] { return g_script.connected; },
    [] { Called("qr"); },
    [] { return g_script.qr; },
    [] { Called("start play"); },
    [] { return g_script.startPlay; },
    [](PartnerStartPlay *message) {
      // Clearing comes first because the four name bytes are copied without a terminator.
      std::memset(message, 0, sizeof *message);
      message->player_value = g_script.partnerPlayer;
      std::memcpy(message->name, "RIVA", 4);
      return true;
    },
    [] { Called("partner player"); },
    [](int32_t channel, uint32_t) {
      Called("partner " + std::to_string(channel));
      return true;
    },
    [](int32_t channel) { return g_script.partner[channel]; },
    [](const char *card) {
      Called(std::string("load ") + card);
      // The status is written when the load starts, not when its poll answers 0, so it is in the
      // profile even while the load is scripted as busy.
      GetPlayerInfoRecord()->result = g_script.loadedStatus;
      return true;
    },
    [] { return g_script.load; },
    [] {
      Called("music");
      return true;
    },
    [] { return g_script.music; },
    [] {
      Called("rival");
      return true;
    },
    [] { return g_script.rival; },
    [] {
      Called("frozen");
      return true;
    },
    [] { return g_script.frozen; },
    [] { return g_script.frozenResult; },
    [] {
      Called("logout");
      return g_script.logout;
    },
    [](int32_t *status) {
      Called("logout wait");
      *status = 0;
      // With logoutBusyPolls at 3 the waits answer 2, 2, 2 and then 0, four calls in all. The
      // count goes on below zero and the answer stays 0.
      return g_script.logoutBusyPolls-- > 0 ? 2 : 0;
    },
    [] { Called("checkout"); },
    [](const char *card, int32_t, const char *pin) {
      Called(std::string("activate ") + card + " " + pin);
      return g_script.activate;
    },
    [](int32_t *status) {
      *status = g_script.activateStatus;
      return g_script.activateResult;
    },
    [](const char *pin) {
      Called(std::string("login ") + pin);
      return g_script.login;
    },
    [](int32_t *status) {
      *status = g_script.loginStatus;
      // The status word and the result travel separately, so a case can set one to a failure and
      // leave the other at 0.
      return g_script.loginResult;
    },
    [](const char *code) {
      Called(std::string("serial ") + code);
      return g_script.serialQueued;
    },
    [] { return g_script.serialQueued ? g_script.serial : 0xffff; },
};

inline const CommonRequestHooks kScriptCommon = {[] { return true; }, [] { return g_script.common; }};

// The dispatcher makes the caller through a factory without arguments, so the child's id and work
// go in, and its result comes out, through this shared record.
struct ChildRun {
  int32_t child = 0;
  intptr_t returned = kNoReturn;
  CCardEntryWork *work = nullptr;
};
inline ChildRun g_run;

class Caller : public CSequence {
 public:
  void OnMove(bool returned, intptr_t data) override {
    if (returned) {
      g_run.returned = data;
      return;
    }
    // The child is called once: when CallProcess fails, called_ stays false and the next move
    // tries again. The work goes along as a plain pointer and stays owned by the fixture.
    if (!called_) called_ = CallProcess(g_run.child, reinterpret_cast<intptr_t>(g_run.work), false, false);
  }

 private:
  bool called_ = false;
};

inline CProcess *MakeCaller() { return new Caller; }

constexpr int32_t kCallerId = 1;
inline const int32_t kNoIds[] = {kProcessTableEnd};
// A child can be run only if it has a row here, and the kProcessTableEnd row must stay last.
inline const CProcessTable kTable[] = {
    {kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
    {kCardEntryJoinId, 4, CreateCardEntryJoinScene, "JOIN", kNoIds, kNoIds},
    {kCardEntryNewOvPassId, 4, CreateCardEntryNewOvPassGuide, "NEWOVPASS", kNoIds, kNoIds},
    {kCardEntryRegistId, 4, CreateCardEntryRegistScene, "REGIST", kNoIds, kNoIds},
    {kCardEntryCheckinId, 4, CreateCardEntryCheckinScene, "CHECKIN", kNoIds, kNoIds},
    {kCardEntryInformationId, 4, CreateCardEntryInformationScene, "INFORMATION", kNoIds, kNoIds},
    {kCardEntryAuthId, 4, CreateCardEntryAuthScene, "AUTH", kNoIds, kNoIds},
    {kCardEntryErrorEndId, 4, CreateCardEntryErrorEndScene, "ERROREND", kNoIds, kNoIds},
    {kCardEntryEndId, 4, CreateCardEntryEndScene, "END", kNoIds, kNoIds},
    {kCardEntryModeSelectId, 4, CreateCardEntryModeSelectScene, "MODESELECT", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

// Each test gets a fresh work, script and game data. Several runs inside one test share them,
// which lets a later run continue from what an earlier one left.
class ChildTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ASSERT_TRUE(LoadEntryPackages());
    CreateAllGameData();
    // The script and the run are globals that outlive a test, so both are put back to their
    // defaults here.
    g_script = entry_children_test::Script{};
    g_run = ChildRun();
    SetCardEntryChildServices(&kScriptServices);
    SetCommonRequestHooks(&kScriptCommon);
    GetCommonGameData()->RestartLoad();
    GetPlayerInfoRecord()->result = 0;
    ClearDebugTraces();
    work_ = std::make_unique<CCardEntryWork>();
    ASSERT_TRUE(work_->Setup());
    // The join's waiting screen ignores input until the shutter is open, so tests begin with it
    // open.
    CShutter::GetInstance()->Open(false, true);
  }
  void TearDown() override {
    // The dispatcher goes first, since a child that has not returned may still hold the pointer to
    // the work.
    dispatcher_.reset();
    work_.reset();
    CShutter::Destroy();
    DestroyAllGameData();
    KzmX::ReleaseBackgroundJobPool();
    SetCommonRequestHooks(nullptr);
    SetCardEntryChildServices(nullptr);
    EntryTest::TearDown();
  }
  void Start(int32_t child) {
    // Both fields must be set before the first frame, when the caller reads them.
    g_run.child = child;
    g_run.work = work_.get();
    dispatcher_ = std::make_unique<CDispatcher>(kTable);
    ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
  }
  // The error picture is remembered: closing the window clears it.
  void Step() {
    dispatcher_->RunFrame();
    Frame();
    UpdateShutter();
    if (work_->error.GetSprite() != nullptr) errorPicture_ = work_->error.GetSprite();
  }
  // Frames until the child returned, -1 past the limit.
  int RunChild(int32_t child, int limit = 8000) {
    Start(child);
    // Frames count from 1, so a finished run is always above 0 and tests can check ASSERT_GT(...,
    // 0) against the -1 of a timeout.
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (g_run.returned != kNoReturn) return frame;
    }
    return -1;
  }
  static bool Traced(const std::string &text) {
    // A part of the line is enough for a match, so a test can leave out whatever surrounds its
    // text.
    for (const std::string &line : ReadDebugTrace())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  static std::vector<std::string> Calls() { return g_script.calls; }
  // The last error picture shown.
  const char *ErrorPicture() const { return errorPicture_.c_str(); }

  std::unique_ptr<CCardEntryWork> work_;
  std::unique_ptr<CDispatcher> dispatcher_;
  std::string errorPicture_;
};

}  // namespace entry_children_test

#endif
