// Line format of the early stage: headers, cuts, line splitting, gates and
// hex dump rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzm-log.h"
#include "kzm-std-number.h"
#include "logger/logger.h"

namespace {

std::vector<std::string> g_lines;

void capture(const void *data, uint32_t size, void *) {
  g_lines.emplace_back(static_cast<const char *>(data), size);
}

class LoggerFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    g_lines.clear();
    log_boot_early(capture, nullptr, LOG_LEVEL_ALL);
  }
  void TearDown() override { log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL); }
};

const std::string kStamp = "[----/--/-- --:--:--] ";

TEST_F(LoggerFormat, LevelsModulesAndLineSplitting) {
  log_warning("m", "a\n\nb\n");
  log_info(nullptr, "x%d", 7);
  log_misc("boot", "%s", "finish");
  log_logger_print(nullptr, LOG_LEVEL_INFO, "e", "%s", "");
  std::vector<std::string> expected = {kStamp + "W:m: a\n",     kStamp + "W:m: \n",
                                       kStamp + "W:m: b\n",     kStamp + "I:--: x7\n",
                                       kStamp + "M:boot: finish\n", kStamp + "I:e: \n"};
  EXPECT_EQ(g_lines, expected);
}

TEST_F(LoggerFormat, RefusedRecordsLeaveNoLine) {
  log_logger_print(nullptr, LOG_LEVEL_ALL, "m", "five");
  log_logger_print(nullptr, 9, "m", "nine");
  log_logger_print(nullptr, LOG_LEVEL_DISABLE, "m", "zero");
  log_logger_print(nullptr, LOG_LEVEL_WARNING, "m", nullptr);
  log_logger_dump(nullptr, LOG_LEVEL_WARNING, "m", nullptr, 4);
  EXPECT_TRUE(g_lines.empty());
}

TEST_F(LoggerFormat, EarlyLevelFiltersAndNewWriterReplacesOld) {
  log_boot_early(capture, nullptr, LOG_LEVEL_WARNING);
  log_info("m", "dropped");
  log_warning("m", "kept");
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0], kStamp + "W:m: kept\n");
  log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
  log_warning("m", "to nowhere");
  EXPECT_EQ(g_lines.size(), 1u);
}

TEST_F(LoggerFormat, LongModuleCutsHeaderTo63WithTrailingBlank) {
  std::string module(60, 'q');
  log_warning(module.c_str(), "text");
  ASSERT_EQ(g_lines.size(), 1u);
  std::string header = kStamp + "W:" + module + ": ";
  std::string cut = header.substr(0, 62) + " ";
  EXPECT_EQ(g_lines[0], cut + "text\n");
}

TEST_F(LoggerFormat, LongMessageIsCutTo511Characters) {
  std::string text(600, 'x');
  log_warning("m", "%s", text.c_str());
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0].size(), 512u);
  EXPECT_EQ(g_lines[0], kStamp + "W:m: " + std::string(511 - kStamp.size() - 5, 'x') + "\n");
}

TEST_F(LoggerFormat, CutTextKeepsEveryLineWhole) {
  std::string text = "first\n" + std::string(600, 'y');
  log_info("m", "%s", text.c_str());
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0], kStamp + "I:m: first\n");
  size_t h = kStamp.size() + 5;
  EXPECT_EQ(g_lines[1], kStamp + "I:m: " + std::string(511 - h - 6, 'y') + "\n");
}

TEST_F(LoggerFormat, HexDumpRowsAlignOnTheAddress) {
  alignas(16) unsigned char bytes[32] = {0};
  unsigned char *at = bytes + 14;
  at[0] = 0x41;
  at[1] = 0x00;
  at[2] = 0x7f;
  log_logger_dump(nullptr, LOG_LEVEL_INFO, "d", at, 3);
  ASSERT_EQ(g_lines.size(), 2u);
  char address[2][17];
  std::snprintf(address[0], 17, "%016llx", (unsigned long long)(uintptr_t)bytes);
  std::snprintf(address[1], 17, "%016llx", (unsigned long long)(uintptr_t)(bytes + 16));
  std::string first = kStamp + "I:d: 0x" + address[0] + " " + std::string(14 * 3, ' ') +
                      "41 00 |" + std::string(14, ' ') + "A.|\n";
  std::string second = kStamp + "I:d: 0x" + address[1] + " 7f " + std::string(15 * 3, ' ') +
                       "|." + std::string(15, ' ') + "|\n";
  EXPECT_EQ(g_lines[0], first);
  EXPECT_EQ(g_lines[1], second);
}

TEST_F(LoggerFormat, HexDumpOfFullRowAndOfNothing) {
  alignas(16) unsigned char bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = (unsigned char)('a' + i);
  log_logger_dump(nullptr, LOG_LEVEL_WARNING, "d", bytes, 16);
  log_logger_dump(nullptr, LOG_LEVEL_WARNING, "d", bytes, 0);
  ASSERT_EQ(g_lines.size(), 2u);
  char address[17];
  std::snprintf(address, 17, "%016llx", (unsigned long long)(uintptr_t)bytes);
  EXPECT_EQ(g_lines[0], kStamp + "W:d: 0x" + address +
                            " 61 62 63 64 65 66 67 68 69 6a 6b 6c 6d 6e 6f 70 |abcdefghijklmnop|\n");
  EXPECT_EQ(g_lines[1], kStamp + "W:d: 0x" + address + " " + std::string(48, ' ') + "|" +
                            std::string(16, ' ') + "|\n");
}

TEST(LoggerHeader, TimedHeaderShowsLocalTimeAndKeepsNewerSecond) {
  std_tm tm;
  std::memset(&tm, 0, sizeof tm);
  const uint32_t t = 1797000000u;
  std_localtime(&tm, t);
  char expected[64];
  std::snprintf(expected, sizeof expected, "[%04d/%02d/%02d %02d:%02d:%02d] I:boot: ",
                tm.year + 1900, tm.mon + 1, tm.mday, tm.hour, tm.min, tm.sec);
  char buf[LOG_RECORD_SIZE];
  uint32_t h = logger_header_timed(buf, sizeof buf, t, LOG_LEVEL_INFO, "boot");
  EXPECT_EQ(std::string(buf, h), expected);
  // One second older: the cache keeps the newer text.
  h = logger_header_timed(buf, sizeof buf, t - 1, LOG_LEVEL_INFO, "boot");
  EXPECT_EQ(std::string(buf, h), expected);
  h = logger_header_plain(buf, sizeof buf, 0, 7, nullptr);
  EXPECT_EQ(std::string(buf, h).substr(21), " ?:--: ");
  logger_stamp_dashes();
}

TEST(LoggerHeader, LevelNamesIgnoreCase) {
  struct {
    const char *name;
    int32_t level;
  } const cases[] = {{"all", 5},  {"DISABLE", 0}, {"Fatal", 1},   {"WARNING", 2}, {"info", 3},
                     {"misc", 4}, {"verbose", -1}, {"", -1},      {"alll", -1}};
  for (const auto &c : cases) EXPECT_EQ(logger_level_by_name(c.name), c.level) << c.name;
}

TEST(LoggerHeader, NamesPackFirstCharacterLowest) {
  EXPECT_EQ(logger_name_pack("ab"), 0x6261u);
  EXPECT_EQ(logger_name_pack("default"), 0x746c7561666564ull);
  EXPECT_NE(logger_name_pack("12345678"), 0u);
  for (const char *bad : {"", "123456789", "a-b", "a b"}) EXPECT_EQ(logger_name_pack(bad), 0u) << bad;
  EXPECT_EQ(logger_name_pack(nullptr), 0u);
  char out[9];
  logger_name_unpack(logger_name_pack("game_1"), out);
  EXPECT_STREQ(out, "game_1");
}

}  // namespace
