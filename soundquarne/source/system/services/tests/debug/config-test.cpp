// The developer configuration: absent, read, hexadecimal masks, garbage
// values, and the flags and modes read from it; the application settings.
#include <cstring>

#include "app-debug-config.h"
#include "support/platform-fixture.h"

namespace {

using ConfigTest = app_test::PlatformTest;

TEST_F(ConfigTest, ParsedValues) {
  struct Case {
    const char *name, *text;
    uint32_t mask;
    int32_t mode, date;
  } cases[] = {
      {"empty", "", 0, 0, 0},
      {"hex", "[DEBUG]\n80\n", 0x80, 0, 0},
      {"hex with prefix", "[DEBUG]\r\n0x804\r\n", 0x804, 0, 0},
      {"upper hex", "[DEBUG]\nFFFFFFFF\n", 0xffffffffu, 0, 0},
      {"garbage mask", "[DEBUG]\nlots\n", 0, 0, 0},
      {"mask too wide", "[DEBUG]\n1FFFFFFFF\n", 0, 0, 0},
      {"all keys", "[DEBUGAUTOSTART]\n2\n[DEBUG]\n4\n[TESTDATE]\n20261219\n", 4, 2, 20261219},
      {"mode out of range", "[DEBUGAUTOSTART]\n4\n", 0, 0, 0},
      {"negative mode", "[DEBUGAUTOSTART]\n-1\n", 0, 0, 0},
      {"garbage date", "[TESTDATE]\n2026-12-19\n", 0, 0, 0},
      {"key without value", "[DEBUG]", 0, 0, 0},
      {"unknown keys skipped", "[OTHER]\n[DEBUG]\n[DEBUG]\n10\n", 0x10, 0, 0},
      {"blanks around", "  [DEBUG]  \n  20 \n", 0x20, 0, 0},
  };
  for (const Case &c : cases) {
    DebugConfig config = ParseDebugConfig(c.text, std::strlen(c.text));
    EXPECT_TRUE(config.present) << c.name;
    EXPECT_EQ(config.debug_mask, c.mask) << c.name;
    EXPECT_EQ(config.auto_start_mode, c.mode) << c.name;
    EXPECT_EQ(config.test_date, c.date) << c.name;
  }
}

TEST_F(ConfigTest, AbsentFileSetsOnlyTheTopBit) {
  EXPECT_EQ(LoadDebugConfig("no-such-config.txt"), 0);
  EXPECT_TRUE(IsDebugFlag(0x80000000u));
  EXPECT_FALSE(IsDebugFlag(0x7fffffffu));
  EXPECT_EQ(GetAutoStartMode(), 0);
  EXPECT_EQ(GetFixedTestDate(), 0);
}

TEST_F(ConfigTest, DefaultPathIsAboveTheWorkingDirectory) {
  std::filesystem::create_directories(std::filesystem::path(root_) / "run");
  WriteHostFile("config.txt", "[DEBUG]\n0x880\n[DEBUGAUTOSTART]\n3\n[TESTDATE]\n20260401\n");
  std::filesystem::current_path(std::filesystem::path(root_) / "run");
  EXPECT_EQ(LoadDebugConfig(nullptr), 1);
  std::filesystem::current_path(root_);
  EXPECT_TRUE(IsDebugFlag(0x80));
  EXPECT_TRUE(IsDebugFlag(0x800));
  EXPECT_FALSE(IsDebugFlag(0x80000000u));
  EXPECT_EQ(GetAutoStartMode(), 3);
  EXPECT_EQ(GetFixedTestDate(), 20260401);
  std::string start = GetDebugStartTimeText();
  EXPECT_EQ(start.size(), 8u) << start;
  EXPECT_EQ(start[5], ':');
}

TEST_F(ConfigTest, SetDebugFlagAddsBits) {
  WriteHostFile("dev.txt", "[DEBUG]\n1\n");
  LoadDebugConfig("dev.txt");
  EXPECT_FALSE(IsDebugFlag(4));
  SetDebugFlag(4);
  EXPECT_TRUE(IsDebugFlag(4));
  EXPECT_TRUE(IsDebugFlag(1));
}

TEST_F(ConfigTest, AutoExecuteIsDueEvery841stCall) {
  WriteHostFile("dev.txt", "[DEBUG]\n800\n");
  LoadDebugConfig("dev.txt");
  int due = 0, first_due = 0;
  for (int call = 1; call <= 841 * 3; ++call) {
    if (IsDebugAutoExecuteDue()) {
      if (!due) first_due = call;
      ++due;
    }
  }
  EXPECT_EQ(due, 3);
  EXPECT_GE(first_due, 1);
  LoadDebugConfig("no-such-config.txt");
  for (int call = 0; call < 841 * 2; ++call) EXPECT_FALSE(IsDebugAutoExecuteDue());
}

TEST_F(ConfigTest, ApplicationSettings) {
  CApplicationConfig &config = GetApplicationConfig();
  config.Clear();
  EXPECT_EQ(config.GetInt("qc_mode"), 0);
  EXPECT_EQ(config.GetInt("qc_mode", -1), -1);
  config.SetInt("qc_mode", 1);
  EXPECT_EQ(config.GetInt("qc_mode"), 1);
  struct Case {
    const char *text;
    int32_t value;
  } cases[] = {{"0x10", 16}, {"-3", -3}, {"12abc", 7}, {"", 7}, {"99999999999", 7}};
  for (const Case &c : cases) {
    config.SetString("office_mode", c.text);
    EXPECT_EQ(config.GetInt("office_mode", 7), c.value) << c.text;
  }
  EXPECT_EQ(config.GetString("office_mode"), "99999999999");
  config.Clear();
}

}  // namespace
