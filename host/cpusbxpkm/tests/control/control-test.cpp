/*
 * Feeds control text straight to control_parse, without a file, and checks the settings that come
 * out and the lines that get logged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/control.h"

namespace {

// LogFn carries no context pointer, so the lines are collected in a global that parsed() clears
// before each run.
std::vector<std::string> g_log;
void keep(const char *line) { g_log.push_back(line); }

cpux::Control parsed(const std::string &text) {
  cpux::Control control;
  cpux::control_default(&control);
  g_log.clear();
  cpux::control_parse(&control, text.data(), text.size(), keep);
  return control;
}

TEST(Control, SettingsAndResults) {
  cpux::Control c = parsed(
      "# printer out of cards\n"
      "printers 1\nstatus 2\npaper 0\nmedia 0x4802\nprint_time 0\n"
      "result media 1014\nresult progress -5\nresult check 0x528\n");
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(c.paper, 0);
  EXPECT_EQ(c.media, 0x4802);
  EXPECT_EQ(c.print_time_ms, 0);
  EXPECT_EQ(c.result[cpux::kCallMedia], 1014);
  EXPECT_EQ(c.result[cpux::kCallProgress], -5);
  // 0x528 is 5 * 256 + 2 * 16 + 8 = 1320.
  EXPECT_EQ(c.result[cpux::kCallCheck], 1320);
  EXPECT_EQ(c.result[cpux::kCallSearch], 0);
}

TEST(Control, MalformedLinesAreLoggedByNumberAndChangeNothing) {
  // Several values sit just outside their range; 99999999999 has 11 characters, so it passes the
  // length check and fails as too large.
  const char *bad[] = {"printers 2", "paper 65536",     "paper -1",        "media x",
                       "print_time 60001", "result lamp 3", "result media", "status",
                       "status 99999999999", "volume 3"};
  cpux::Control defaults;
  cpux::control_default(&defaults);
  for (const char *line : bad) {
    SCOPED_TRACE(line);
    cpux::Control c = parsed(std::string("status 0\n") + line + "\n");
    EXPECT_EQ(g_log, std::vector<std::string>{"printer control line 2: malformed, skipped"});
    // A bytewise comparison works because both start zeroed and the fields are 32-bit integers
    // with no padding between them.
    EXPECT_EQ(std::memcmp(&c, &defaults, sizeof c), 0);
  }
}

}  // namespace
