#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/script-parse.h"

namespace {

using pwio::ScriptEvent;

struct LineCase {
  const char *line;
  int rc;
  uint32_t frame;
  pwio::ScriptOp op;
  int index, value;
};

const LineCase kLines[] = {
    {"12 key D down", 1, 12, pwio::kScriptKey, SDL_SCANCODE_D, 1},
    {"3 key Keypad Enter up", 1, 3, pwio::kScriptKey, SDL_SCANCODE_KP_ENTER, 0},
    {"3 key Keypad_Enter down\r", 1, 3, pwio::kScriptKey, SDL_SCANCODE_KP_ENTER, 1},
    {"0 button 16 down", 1, 0, pwio::kScriptButton, 16, 1},
    {"7 knob 3 1023", 1, 7, pwio::kScriptKnob, 3, 1023},
    {"5 coin", 1, 5, pwio::kScriptCoin, 0, 1},
    {"5 coin 255", 1, 5, pwio::kScriptCoin, 0, 255},
    {"9 nostatus", 1, 9, pwio::kScriptNoStatus, 0, 0},
    {"4 keypad 00 down", 1, 4, pwio::kScriptKeypad, 10, 1},
    {"4 keypad blank up", 1, 4, pwio::kScriptKeypad, 11, 0},
    {"  # a comment", 0, 0, pwio::kScriptKey, 0, 0},
    {"", 0, 0, pwio::kScriptKey, 0, 0},
    {"12 key NoSuchKey down", -1, 0, pwio::kScriptKey, 0, 0},
    {"12 key D sideways", -1, 0, pwio::kScriptKey, 0, 0},
    {"x key D down", -1, 0, pwio::kScriptKey, 0, 0},
    {"-1 button 1 down", -1, 0, pwio::kScriptKey, 0, 0},
    {"99999999999 button 1 down", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 button 17 down", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 knob 4 0", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 knob 0 1024", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 coin 0", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 coin 256", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 coin 2 3", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 nostatus now", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 keypad 12 down", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 card 0123", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 card 0123456789ABCDEG", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 card 0123456789ABCDEF mifare", -1, 0, pwio::kScriptKey, 0, 0},
    {"1 lamp 3", -1, 0, pwio::kScriptKey, 0, 0},
    {"1", -1, 0, pwio::kScriptKey, 0, 0},
};

TEST(ScriptParse, LineForms) {
  for (const LineCase &c : kLines) {
    SCOPED_TRACE(c.line);
    ScriptEvent event;
    ASSERT_EQ(pwio::script_parse_line(c.line, std::strlen(c.line), &event), c.rc);
    if (c.rc != 1) continue;
    EXPECT_EQ(event.frame, c.frame);
    EXPECT_EQ(event.op, c.op);
    EXPECT_EQ(event.index, c.index);
    EXPECT_EQ(event.value, c.value);
  }
}

TEST(ScriptParse, CardTakesItsUidAndMarks) {
  const struct {
    const char *line;
    int rc;
    bool felica, unsupported;
  } cases[] = {
      {"2 card 0123456789abcdef felica", 1, true, false},
      {"2 card 0123456789abcdef unsupported", 1, false, true},
      {"2 card 0123456789abcdef unsupported felica", 1, true, true},
      {"2 card 0123456789abcdef felica felica", 0, false, false},
      {"2 card 0123456789abcdef broken", 0, false, false},
      {"2 card 0123456789abcde", 0, false, false},
  };
  const uint8_t uid[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    ScriptEvent event = {};
    ASSERT_EQ(pwio::script_parse_line(c.line, std::strlen(c.line), &event) == 1, c.rc == 1);
    if (c.rc != 1) continue;
    EXPECT_EQ(std::memcmp(event.card, uid, 8), 0);
    EXPECT_EQ(event.felica, c.felica);
    EXPECT_EQ(event.unsupported, c.unsupported);
  }
}

std::vector<std::string> g_script_log;
void keep_script_log(const char *line) { g_script_log.push_back(line); }

TEST(ScriptParse, MalformedLinesAreLoggedByNumberAndTheRestKeptInFrameOrder) {
  const std::string text = "5 button 3 down\n# note\nbad line\n2 coin\n5 button 3 up\n1 knob 9 9";
  g_script_log.clear();
  auto events = pwio::script_parse(text.data(), text.size(), keep_script_log);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].op, pwio::kScriptCoin);
  EXPECT_EQ(events[1].value, 1);  // same frame: file order
  EXPECT_EQ(events[2].value, 0);
  ASSERT_EQ(g_script_log.size(), 2u);
  EXPECT_EQ(g_script_log[0], "script line 3: malformed, skipped");
  EXPECT_EQ(g_script_log[1], "script line 6: malformed, skipped");
}

}  // namespace
