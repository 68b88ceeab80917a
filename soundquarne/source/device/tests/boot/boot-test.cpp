// The device boot thread over libpwio's script back end, the credit
// library and the printer library stand-in, with a silent partner board or
// the board simulator, while the test plays the main loop beside it.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board-sim-client.h"
#include "device-boot-rows.h"
#include "device-boot.h"
#include "device-card-printer.h"
#include "device-mirtintr.h"
#include "device-partner-requests.h"
#include "device-table.h"
#include "kzm-test-folder.h"
#include "MirtINTR.h"
#include "mirtintr/platform-boot.h"
#include "pwio-host.h"
#include "wbq-host.h"

namespace {

using device_test::PlatformBoot;

// The boot screen's rows as the boot thread writes them.
struct Row {
  int display, result;
  std::string detail;
};

std::mutex g_rows_mutex;
Row g_rows[kBootRowCount];

void RecordRowState(int32_t row, int32_t state, const char *text) {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  if (row < 0 || row >= kBootRowCount) return;
  g_rows[row].display = state;
  if (text) g_rows[row].detail = text;
}

void RecordRowValue(int32_t row, int32_t value) {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  if (row >= 0 && row < kBootRowCount) g_rows[row].result = value;
}

const DeviceBootRowWriters kRowRecorder = {RecordRowState, RecordRowValue};

void ResetBootRows() {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  for (Row &row : g_rows) row = {kBootWaiting, 0, ""};
}

Row ReadRow(int row) {
  std::lock_guard<std::mutex> hold(g_rows_mutex);
  return g_rows[row];
}

std::atomic<int> g_clock_sets{0};
std::atomic<int> g_exits{0};
std::atomic<int> g_exit_code{-1};
std::atomic<bool> g_clock_works{true};

bool RecordClock(int64_t) {
  ++g_clock_sets;
  return g_clock_works;
}

void RecordExit(int code) {
  g_exit_code = code;
  ++g_exits;
}

class Boot : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformBoot::Get();
    ASSERT_FALSE(folder_.empty());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setenv("KZM_PRINTER_DIR", folder_.c_str(), 1);
    setenv("KZM_SERIAL_PORTS", "/nonexistent/partner-port", 1);
    CCardPrinterDevice::SetDriverName(CPUX_LIBRARY);
    // A millisecond's sleep a pass, not a yield: the boot thread runs below
    // normal priority, and one that only yields gets next to no processor on
    // a loaded machine, while one that sleeps keeps its pace.
    SetDeviceBootPassPause(1);
    SetDeviceBootClockHook(RecordClock);
    SetDeviceBootExitHook(RecordExit);
    g_clock_sets = 0;
    g_exits = 0;
    g_exit_code = -1;
    g_clock_works = true;
    SetDeviceBootRowWriters(&kRowRecorder);
    ResetBootRows();
    Credit(folder_.c_str(), CreditFailures());
  }

  virtual unsigned CreditFailures() const { return 0; }

  void TearDown() override {
    TermDeviceBoot();
    SetDeviceBootBackupCheckHeld(false);
    SetDeviceBootRowWriters(nullptr);
    DestroyIODevices();
    CCardPrinterDevice::GetInstance()->Term();
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
    unsetenv("KZM_SERIAL_PORTS");
  }

  void Board(const std::string &script, std::vector<int> statuses = {}) {
    script_ = folder_ + "/input.txt";
    std::ofstream(script_) << script;
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SCRIPT;
    config.script_path = script_.c_str();
    for (size_t i = 0; i < statuses.size(); ++i) config.begin_statuses[i] = statuses[i];
    config.begin_status_count = (int)statuses.size();
    ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
  }

  static void Credit(const char *folder, unsigned failures) {
    wbq_host_config config = {};
    config.folder = folder;
    config.fail_calls = failures;
    ASSERT_EQ(wbq_host_configure(&config), 0);
  }

  // The main loop: frames until the boot ended and was joined, or `until`
  // holds; whether that happened within a generous bound. The boot waits out
  // silent devices' time-outs, which take most of a minute under
  // ThreadSanitizer on a loaded two-core machine.
  bool RunFrames(const std::function<bool()> &until = nullptr, int seconds = 300) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      UpdateIODevices();
      JoinDeviceBoot();
      if (until ? until() : !IsDeviceBootActive()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  kzm_test::host_folder files_{"device-boot"};
  std::string folder_ = files_.path(), script_;
};

class BootWithoutCredit : public Boot {
 protected:
  unsigned CreditFailures() const override { return WBQ_FAIL_INIT; }
};

TEST_F(BootWithoutCredit, FailingCreditLibraryFailsTheNetworkRow) {
  Board("");
  ASSERT_TRUE(StartDeviceBoot());
  ASSERT_TRUE(RunFrames());
  EXPECT_TRUE(IsDeviceBootFailed());
  EXPECT_EQ(ReadRow(kBootRowNetwork).display, kBootError);
  EXPECT_EQ(ReadRow(kBootRowNetwork).result, 3);
  EXPECT_EQ(ReadRow(kBootRowIoBoard).display, kBootOk);
}

TEST_F(Boot, SilentPartnerBoardStillBootsTheCabinet) {
  Board("");
  ASSERT_TRUE(StartDeviceBoot());
  ASSERT_TRUE(RunFrames());
  EXPECT_FALSE(IsDeviceBootFailed());
  EXPECT_EQ(ReadRow(kBootRowPartner).display, kBootError);
  EXPECT_EQ(ReadRow(kBootRowPartner).result, 0);
  EXPECT_EQ(ReadRow(kBootRowIoBoard).display, kBootOk);
  EXPECT_EQ(ReadRow(kBootRowBackup).display, kBootOk);
  // No table of the partner services is installed: the endpoint and token
  // requests fail, and that never fails the boot.
  EXPECT_EQ(ReadRow(kBootRowNetwork).display, kBootError);
  EXPECT_EQ(ReadRow(kBootRowNetwork).result, 0);
  EXPECT_EQ(g_clock_sets, 0) << "no server time, no clock change";
  std::string logged = PlatformBoot::Get().Logged();
  EXPECT_NE(logged.find("token length : 0"), std::string::npos);
  EXPECT_EQ(logged.find("token : "), std::string::npos);
  EXPECT_EQ(logged.find("secret : "), std::string::npos);
}

// Partner requests that succeed at once with g_answer, as the partner
// services would once the board answered.
PartnerAccess g_answer = {};
const DevicePartnerRequests kAnsweringRequests = {
    [] {}, [] {}, [] { return static_cast<int>(kPartnerRequestDone); },
    [] { return static_cast<int>(kPartnerRequestDone); }, [](PartnerAccess *access) { *access = g_answer; }};

TEST_F(Boot, FetchedTokenAndSecretAreLoggedOnlyByTheirLengths) {
  PartnerAccess access = {};
  std::snprintf(access.endpoint, sizeof access.endpoint, "https://partner.invalid/api");
  std::snprintf(access.token, sizeof access.token, "TOKEN-VALUE-0123456789");
  std::snprintf(access.secret, sizeof access.secret, "SECRET-VALUE-42");
  g_answer = access;
  SetDevicePartnerRequests(&kAnsweringRequests);
  Board("");
  ASSERT_TRUE(StartDeviceBoot());
  bool ended = RunFrames();
  SetDevicePartnerRequests(nullptr);
  ASSERT_TRUE(ended);
  EXPECT_FALSE(IsDeviceBootFailed());
  EXPECT_EQ(ReadRow(kBootRowNetwork).display, kBootOk);
  std::string logged = PlatformBoot::Get().Logged();
  EXPECT_NE(logged.find("token length : 22"), std::string::npos);
  EXPECT_NE(logged.find("secret length : 15"), std::string::npos);
  EXPECT_EQ(logged.find("TOKEN-VALUE"), std::string::npos);
  EXPECT_EQ(logged.find("SECRET-VALUE"), std::string::npos);
}

TEST_F(Boot, BoardStatusesOfEightOrMoreFailTheIoRowWithTheirName) {
  const struct {
    int status;
    const char *name;
  } cases[] = {{10, "ERROR_INIT_DEVICE_TIMEOUT"}, {40, "ERR_UNKNOWN"}};
  for (const auto &c : cases) {
    ResetBootRows();
    Board("", {1, c.status});
    ASSERT_TRUE(StartDeviceBoot());
    ASSERT_TRUE(RunFrames());
    EXPECT_TRUE(IsDeviceBootFailed()) << c.status;
    Row io = ReadRow(kBootRowIoBoard);
    EXPECT_EQ(io.display, kBootError) << c.status;
    EXPECT_EQ(io.result, 3) << c.status;
    EXPECT_EQ(io.detail, c.name) << c.status;
    TermDeviceBoot();
    DestroyIODevices();
  }
}

// A board that stays at a status below 8 keeps the boot waiting: there is
// no time limit, only the stop at shutdown.
TEST_F(Boot, BoardStatusThreeStillWaitsAtPassTenThousand) {
  Board("", {1, 3});
  ASSERT_TRUE(StartDeviceBoot());
  // Ten thousand passes of a millisecond each: ten seconds and more.
  ASSERT_TRUE(RunFrames([] { return GetDeviceBootPasses() >= 10000; }, 240));
  EXPECT_TRUE(IsDeviceBootActive());
  EXPECT_EQ(ReadRow(kBootRowIoBoard).display, kBootChecking);
  EXPECT_EQ(ReadRow(kBootRowBackup).display, kBootWaiting);
  StopDeviceBoot();
  ASSERT_TRUE(RunFrames());
  EXPECT_TRUE(IsDeviceBootFailed()) << "a stopped boot never counts as booted";
}

TEST_F(Boot, TermStopsABootThatWaitsForTheBackupChoice) {
  Board("0 button 0 down\n");
  SetDeviceBootBackupCheckHeld(true);
  ASSERT_TRUE(StartDeviceBoot());
  ASSERT_TRUE(RunFrames([] { return IsWaitingForBackupChoice(); }));
  TermDeviceBoot();
  EXPECT_FALSE(IsDeviceBootActive());
  EXPECT_TRUE(IsDeviceBootFailed());
}

TEST_F(Boot, TestHeldOffersTheBackupInitialisation) {
  const struct {
    int choice, display;
  } cases[] = {{1, kBootInitialized}, {0, kBootInitializeAborted}};
  for (const auto &c : cases) {
    ResetBootRows();
    Board("0 button 0 down\n");
    // The backup step waits for TEST, however late the main loop reads it.
    SetDeviceBootBackupCheckHeld(true);
    ASSERT_TRUE(StartDeviceBoot());
    ASSERT_TRUE(RunFrames([] { return IsWaitingForBackupChoice(); }));
    EXPECT_EQ(ReadRow(kBootRowBackup).display, kBootBackupComplete);
    SetBackupInitChoice(c.choice);
    ASSERT_TRUE(RunFrames());
    EXPECT_FALSE(IsDeviceBootFailed());
    EXPECT_EQ(ReadRow(kBootRowBackup).display, c.display) << c.choice;
    TermDeviceBoot();
    DestroyIODevices();
  }
}

TEST(BootStatusNames, NameEveryStatusAndUnknownBeyond) {
  EXPECT_STREQ(GetBeginStatusName(0), "NULL");
  EXPECT_STREQ(GetBeginStatusName(8), "ERROR");
  EXPECT_STREQ(GetBeginStatusName(34), "ERR_UNKNOWN");
  EXPECT_STREQ(GetBeginStatusName(35), "ERR_UNKNOWN");
  EXPECT_STREQ(GetBeginStatusName(-1), "ERR_UNKNOWN");
}

// The partner board answers with the server's time, in milliseconds.
class BootClock : public Boot {
 protected:
  void BootWithServerTime(int64_t seconds) {
    Board("");
    mirt_test::BoardSim sim("ports 1\nboard 1\nanswer 105 00\ntime " +
                            std::to_string(seconds * 1000) + "\ntransp ignore\n");
    SetDeviceBootPassPause(16);
    ASSERT_TRUE(StartDeviceBoot());
    // The link and the server time at the cabinet's pace, the rest at once.
    ASSERT_TRUE(RunFrames([] { return ReadRow(kBootRowIoBoard).display != kBootWaiting; }));
    SetDeviceBootPassPause(1);
    ASSERT_TRUE(RunFrames());
    EXPECT_EQ(ReadRow(kBootRowPartner).display, kBootOk);
    ReleaseInstanceAfterBoot();
  }

  // The partner library's object outlives the device; the next test links
  // afresh.
  static void ReleaseInstanceAfterBoot() {
    DestroyIODevices();
    ReleaseInstance();
  }
};

int64_t Now() { return (int64_t)std::time(nullptr); }

TEST_F(BootClock, ClockFarOffIsSetOnceAndTheProcessEnds) {
  BootWithServerTime(Now() + 400);
  EXPECT_EQ(g_clock_sets, 1);
  EXPECT_EQ(g_exits, 1);
  EXPECT_EQ(g_exit_code, 0);
}

TEST_F(BootClock, ClockThatCannotBeSetLeavesTheProcessRunning) {
  g_clock_works = false;
  BootWithServerTime(Now() - 400);
  EXPECT_EQ(g_clock_sets, 1);
  EXPECT_EQ(g_exits, 0);
  EXPECT_FALSE(IsDeviceBootFailed());
}

TEST_F(BootClock, ServerTimeBeforeTheBuildIsRefused) {
  BootWithServerTime(86400);
  EXPECT_EQ(g_clock_sets, 0);
  EXPECT_EQ(g_exits, 0);
  std::string logged = PlatformBoot::Get().Logged();
  EXPECT_NE(logged.find("before the build date"), std::string::npos) << logged;
}

}  // namespace
