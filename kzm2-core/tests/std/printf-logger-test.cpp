#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzm-log.h"

namespace {

std::vector<std::string> g_lines;

void capture(const void *data, uint32_t size, void *) {
  g_lines.emplace_back(static_cast<const char *>(data), size);
}

class PrintfLogger : public ::testing::Test {
 protected:
  void SetUp() override {
    g_lines.clear();
    log_boot_early(capture, nullptr, LOG_LEVEL_ALL);
  }
  void TearDown() override { log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL); }
};

// Text from outside travels as an argument and is written as it is.
TEST_F(PrintfLogger, UserTextWithDirectivesIsWrittenAsText) {
  log_warning("m", "%s", "100%n");
  log_warning("m", "%s", "%s%p%{errstr}%");
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0], "[----/--/-- --:--:--] W:m: 100%n\n");
  EXPECT_EQ(g_lines[1], "[----/--/-- --:--:--] W:m: %s%p%{errstr}%\n");
}

TEST_F(PrintfLogger, NamedConversionsUseTheLibraryEngine) {
  log_info("vfs", "open %s failed %{errstr}", "a.txt", (int)0x80070002);
  log_misc("net", "peer %{ip4} %5.1f", 0x0100007fu, 2.25);
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0], "[----/--/-- --:--:--] I:vfs: open a.txt failed [VFS:SC_NOENT]\n");
  EXPECT_EQ(g_lines[1], "[----/--/-- --:--:--] M:net: peer 127.0.0.1   2.3\n");
}

// A record longer than the line buffer is cut, never overrun.
TEST_F(PrintfLogger, LongRecordsAreCut) {
  std::string big(2000, 'x');
  log_warning("m", "%s", big.c_str());
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_LT(g_lines[0].size(), 600u);
  EXPECT_EQ(g_lines[0].back(), '\n');
}

}  // namespace
