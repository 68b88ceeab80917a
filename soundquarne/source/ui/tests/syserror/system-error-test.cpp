// The fatal error is raised once per run, so one test walks it through:
// clamping, the code text, the trace line and the dump, then a second
// raise that changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "ui-partner-error.h"
#include "ui-system-error.h"

namespace {

std::vector<std::string> g_told;

void RecordPartner(const char *code_text) { g_told.push_back(code_text); }

TEST(SystemErrorTest, TheFirstRaiseIsKeptClampedAndTraced) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::string folder = std::filesystem::temp_directory_path().string() + "/ui-syserror-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  std::filesystem::current_path(folder);
  ClearDebugTraces();
  SetPartnerErrorSink(RecordPartner);

  EXPECT_FALSE(IsSystemErrorShown());
  EXPECT_STREQ(GetSystemErrorCodeText(), "");
  ShowSystemError(7, 12, "READ FAILED");
  ShowSystemError(0, 2, "SECOND");

  EXPECT_TRUE(IsSystemErrorShown());
  EXPECT_STREQ(GetSystemErrorCodeText(), "CEM:0003-0012");
  EXPECT_STREQ(GetSystemErrorMessage(), "READ FAILED");
  std::vector<std::string> trace = ReadDebugTrace();
  ASSERT_FALSE(trace.empty());
  EXPECT_NE(trace.back().find("Err3-12"), std::string::npos);
  for (const std::string &line : trace) EXPECT_EQ(line.find("Err0-2"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(APP_DEBUG_DUMP_PATH));
  EXPECT_EQ(g_told, std::vector<std::string>{"CEM:0003-0012"});

  SetPartnerErrorSink(nullptr);

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

}  // namespace
