// The boot scene over the device boot: libpwio's script back end, the
// credit library, a silent partner board. The test plays the main loop;
// the board's script moves on only in the frames that advance it, so a
// button press lands in the state the test waits for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MirtINTR.h"
#include "app-dispatcher.h"
#include "board-sim-client.h"
#include "app-sequence.h"
#include "device-boot-rows.h"
#include "device-boot.h"
#include "device-card-printer.h"
#include "device-mirtintr.h"
#include "device-table.h"
#include "gamedata-boot-check.h"
#include "kzm-thread.h"
#include "support/cabinet-fixture.h"
#include "ui-boot-scene.h"
#include "ui-error-status.h"
#include "ui-partner-error.h"

namespace {

std::vector<std::string> g_toldErrors;
void RecordPartnerError(const char *code_text) { g_toldErrors.push_back(code_text); }

// The main flow's place: it only has to exist.
class CFlowStandIn : public CSequence {};
CProcess *MakeFlowStandIn() { return new CFlowStandIn; }

const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kBootTable[] = {
    {kBootSceneProcessId, 1, CreateBootScene, "BOOT", kNoIds, kNoIds},
    {kMainFlowProcessId, 1, MakeFlowStandIn, "FLOW", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

const DeviceBootRowWriters kGameDataRows = {SetBootRowState, SetBootRowValue};

class BootSceneTest : public overlay_test::CabinetTest {
 protected:
  void SetUp() override {
    CabinetTest::SetUp();
    setenv("KZM_PRINTER_DIR", folder_.c_str(), 1);
    setenv("KZM_SERIAL_PORTS", "/nonexistent/partner-port", 1);
    // A millisecond's sleep a pass, not a yield: the boot thread runs below
    // normal priority, and one that only yields gets next to no processor
    // on a loaded machine (minutes for these cases), while one that sleeps
    // keeps its pace.
    SetDeviceBootPassPause(1);
    SetDeviceBootRowWriters(&kGameDataRows);
    SetPartnerErrorSink(RecordPartnerError);
    // The box keeps its status for the run: start each test from a notice.
    GetErrorStatus()->SetStatus(25, 0);
    g_toldErrors.clear();
    testModeRequested = false;
  }
  void TearDown() override {
    delete dispatcher_;
    TermDeviceBoot();
    SetDeviceBootBackupCheckHeld(false);
    SetDeviceBootRowWriters(nullptr);
    SetPartnerErrorSink(nullptr);
    DestroyIODevices();
    CCardPrinterDevice::GetInstance()->Term();
    unsetenv("KZM_SERIAL_PORTS");
    CabinetTest::TearDown();
  }

  void StartBootScene() {
    dispatcher_ = new CDispatcher(kBootTable);
    ASSERT_TRUE(dispatcher_->PostCreate(kBootSceneProcessId, 0));
    dispatcher_->EndFrame();
  }

  // One frame of the main loop; the board's script advances only when asked.
  void Frame(bool advance_board) {
    if (advance_board) UpdateIODevices();
    dispatcher_->Move();
    dispatcher_->EndFrame();
  }

  // Frames (the board held still) until `until`, within a generous bound.
  bool FramesUntil(const std::function<bool()> &until) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      Frame(false);
      if (until()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  CBootScene *Scene() const {
    return static_cast<CBootScene *>(dispatcher_->Find(kBootSceneProcessId));
  }
  bool InMainFlow() const { return dispatcher_->Find(kMainFlowProcessId) != nullptr; }
  bool ShowsError() const { return Scene() && Scene()->IsShowingError(); }

  CDispatcher *dispatcher_ = nullptr;
};

TEST_F(BootSceneTest, RowsFollowTheBootAndSuccessChangesToTheMainFlow) {
  ConfigureCreditLibrary();
  ConfigureBoard("");
  StartBootScene();
  ASSERT_TRUE(FramesUntil([this] { return InMainFlow(); }));
  EXPECT_EQ(Scene(), nullptr);
  EXPECT_FALSE(testModeRequested);
  const struct {
    int32_t row, state;
  } rows[] = {{kBootRowPartner, kBootError},
              {kBootRowIoBoard, kBootOk},
              {kBootRowBackup, kBootOk},
              {kBootRowNetwork, kBootError}};
  for (const auto &r : rows) {
    BootCheckRow row = GetBootRow(r.row);
    EXPECT_EQ(row.state, r.state) << r.row;
    EXPECT_EQ(row.value, 0) << "the silent board and the token fetch fail nothing";
  }
  EXPECT_TRUE(g_toldErrors.empty());
}

// The dialogue: TEST released initialises the backup data; SERVICE while
// TEST is held keeps them.
TEST_F(BootSceneTest, TheBackupDialogueEndsByReleaseOrByService) {
  const struct {
    const char *script;
    int32_t backupState;
  } cases[] = {
      {"0 button 0 down\n3 button 0 up\n", kBootInitialized},
      {"0 button 0 down\n3 button 1 down\n4 button 1 up\n", kBootInitializeAborted},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    ConfigureCreditLibrary();
    ConfigureBoard(c.script);
    // The backup step waits for TEST, however late this thread sees it.
    SetDeviceBootBackupCheckHeld(true);
    StartBootScene();
    ASSERT_TRUE(FramesUntil([] { return GetBootRow(kBootRowBackup).state == kBootChecking; }));
    Frame(true);  // TEST down
    ASSERT_TRUE(FramesUntil([] { return IsWaitingForBackupChoice(); }));
    EXPECT_EQ(GetBootRow(kBootRowBackup).state, kBootBackupComplete);
    for (int frame = 0; frame < 5; ++frame) Frame(true);
    ASSERT_TRUE(FramesUntil([this] { return InMainFlow(); }));
    EXPECT_EQ(GetBootRow(kBootRowBackup).state, c.backupState);
    delete dispatcher_;
    dispatcher_ = nullptr;
    TermDeviceBoot();
    DestroyIODevices();
    EndBoard();
  }
}

TEST_F(BootSceneTest, AFailedIoBoardRaisesItsErrorWithoutAWayOut) {
  ConfigureCreditLibrary();
  ConfigureBoard("2 button 0 down\n3 button 0 up\n4 button 1 down\n5 button 1 up\n", {1, 10});
  StartBootScene();
  ASSERT_TRUE(FramesUntil([this] { return ShowsError(); }));
  Frame(false);
  EXPECT_EQ(GetErrorStatus()->GetStatus(), 6);
  EXPECT_EQ(g_toldErrors, std::vector<std::string>{"5-1506-0000"});
  for (int frame = 0; frame < 8; ++frame) Frame(true);
  EXPECT_TRUE(ShowsError()) << "neither TEST nor SERVICE leaves a board error";
  EXPECT_FALSE(InMainFlow());
}

// The credit library that does not start: its last error (none here, so
// the service's own status decides: 17) and the hints it offers.
TEST_F(BootSceneTest, TheCreditLibraryErrorLeadsWhereItsHintsSay) {
  const struct {
    const char *name;
    const char *shownName;  // null: what the boot raised
    const char *script;
    bool leaves, testMode;
  } cases[] = {
      {"TEST with the test hint", nullptr, "1 button 0 down\n2 button 0 up\n", true, true},
      {"SERVICE without a game hint", nullptr, "1 button 1 down\n2 button 1 up\n", false, false},
      {"SERVICE with the standby hint", "COMSERV", "1 button 1 down\n2 button 1 up\n", true,
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    GetErrorStatus()->SetStatus(25, 0);
    g_toldErrors.clear();
    testModeRequested = false;
    ConfigureCreditLibrary(WBQ_FAIL_INIT);
    ConfigureBoard(c.script);
    StartBootScene();
    ASSERT_TRUE(FramesUntil([this] { return ShowsError(); }));
    Frame(false);
    EXPECT_EQ(GetErrorStatus()->GetStatus(), kStatusOtherNetwork);
    EXPECT_EQ(g_toldErrors, std::vector<std::string>{"5-2013-0000"});
    if (c.shownName) GetErrorStatus()->SetStatusByName(c.shownName, 1);
    for (int frame = 0; frame < 4; ++frame) Frame(true);
    EXPECT_EQ(InMainFlow(), c.leaves);
    EXPECT_EQ(testModeRequested, c.testMode);
    delete dispatcher_;
    dispatcher_ = nullptr;
    TermDeviceBoot();
    DestroyIODevices();
    EndBoard();
  }
}

// A board that is linked already and forbids position 0 when the boot
// starts: the partner row fails with the link's error.
TEST_F(BootSceneTest, AForbiddingPartnerBoardRaisesItsLinkError) {
  ConfigureCreditLibrary();
  ConfigureBoard("");
  mirt_test::BoardSim sim(
      "ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\nat 0 frame 40 1 8 01\n");
  CreateIODevices();
  MirtINTRDevice *partner = GetMirtINTRDevice();
  ASSERT_EQ(partner->StartLink(), 0);
  ASSERT_TRUE(mirt_test::WaitFor([partner] {
    if (partner->PollLink() == -1) kzm_thread_delay(16);
    partner->Update();
    return partner->IsLinked() && !partner->IsPlayAllowed();
  }));
  SetDeviceBootPassPause(16);
  StartBootScene();
  ASSERT_TRUE(FramesUntil([this] { return ShowsError(); }));
  Frame(false);
  EXPECT_EQ(GetBootRow(kBootRowPartner).value, 3);
  EXPECT_EQ(GetErrorStatus()->GetStatus(), 32);
  EXPECT_EQ(g_toldErrors, std::vector<std::string>{"5-1509-0001"});
  delete dispatcher_;
  dispatcher_ = nullptr;
  TermDeviceBoot();
  DestroyIODevices();
  ReleaseInstance();
}

}  // namespace
