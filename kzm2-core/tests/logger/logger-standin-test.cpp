#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzm-log.h"

namespace {

std::vector<std::string> g_lines;

void capture(const void *data, uint32_t size, void *) {
  g_lines.emplace_back(static_cast<const char *>(data), size);
}

TEST(LoggerStandin, WritesOneHeaderPerLine) {
  g_lines.clear();
  log_boot_early(capture, nullptr, LOG_LEVEL_ALL);
  log_warning("m", "a\n\nb\n");
  log_warning(nullptr, "x");
  ASSERT_EQ(g_lines.size(), 4u);
  EXPECT_EQ(g_lines[0], "[----/--/-- --:--:--] W:m: a\n");
  EXPECT_EQ(g_lines[1], "[----/--/-- --:--:--] W:m: \n");
  EXPECT_EQ(g_lines[2], "[----/--/-- --:--:--] W:m: b\n");
  EXPECT_EQ(g_lines[3], "[----/--/-- --:--:--] W:--: x\n");
  log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
}

}  // namespace
