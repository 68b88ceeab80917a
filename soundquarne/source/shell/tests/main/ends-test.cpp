// How the process ends: the watchdog's bite and a scene's fatal fault,
// each in a child process of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app-debug-trace.h"
#include "app-dispatcher.h"
#include "app-ends.h"
#include "app-sequence.h"
#include "app-watchdog.h"

namespace {

// A fresh working folder with the dump folder, where the files go. The
// death tests' children run the test again from the start: they find the
// folder through the environment.
class EndsDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char *given = std::getenv("SHELL_ENDS_ROOT")) {
      root_ = given;
    } else {
      char pattern[] = "/tmp/shell-ends-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      root_ = pattern;
      setenv("SHELL_ENDS_ROOT", pattern, 1);
      owner_ = true;
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    std::filesystem::create_directories("debug/dump");
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    if (!owner_) return;
    unsetenv("SHELL_ENDS_ROOT");
    std::filesystem::remove_all(root_);
  }
  static std::string Read(const char *path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path root_, previous_;
  bool owner_ = false;
};

TEST_F(EndsDeathTest, WatchdogWithoutKicksEndsWith0xADAndADump) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartWatchdog(50, 1000);
        for (;;) pause();
      },
      ::testing::ExitedWithCode(kWatchdogExitCode), "Watchdog: no kick for 1[0-9]{3} ms");
  std::string dump = Read(APP_DEBUG_DUMP_PATH);
  EXPECT_NE(dump.find("Watchdog: no kick"), std::string::npos) << dump;
}

TEST_F(EndsDeathTest, KickedWatchdogStaysQuietAndStops) {
  StartWatchdog(10, 1000);
  for (int i = 0; i < 20; ++i) {
    KickWatchdog();
    usleep(10000);
  }
  EXPECT_TRUE(IsWatchdogRunning());
  StopWatchdog();
  EXPECT_FALSE(IsWatchdogRunning());
}

// Touches a page it may not, a fault no sanitizer reports first.
struct FaultingScene : CSequence {
  void OnMove(bool, intptr_t) override {
    void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char *>(page) = 1;
  }
};
CProcess *MakeFaultingScene() { return new FaultingScene; }
const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kFaultTable[] = {
    {0, 1, MakeFaultingScene, "FAULT", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

TEST_F(EndsDeathTest, SceneFaultWritesTheExceptionFileAndDiesOfTheSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InstallFatalSignalHandlers();
        SetLastMessage("loading the fault scene");
        CrashLogPrintf("crumb before the fault");
        SetCrashFrame(42);
        CDispatcher dispatcher(kFaultTable);
        dispatcher.PostCreate(0, 0);
        for (;;) dispatcher.RunFrame();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  std::string report = Read(APP_EXCEPTION_PATH);
  std::string first = report.substr(0, report.find('\n'));
  EXPECT_EQ(first.rfind("{fatal signal}{loading the fault scene}11 42 ", 0), 0u) << report;
  EXPECT_NE(report.find("crumb before the fault"), std::string::npos) << report;
}

}  // namespace
