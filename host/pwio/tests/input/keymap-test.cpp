#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/keymap.h"

namespace {

std::vector<std::string> g_map_log;
void keep_map_log(const char *line) { g_map_log.push_back(line); }

pwio::KeyMap parsed(const char *text) {
  pwio::KeyMap map;
  pwio::keymap_default(&map);
  g_map_log.clear();
  pwio::keymap_parse(&map, text, std::strlen(text), keep_map_log);
  return map;
}

bool same(const pwio::KeyMap &a, const pwio::KeyMap &b) {
  for (int t = 0; t < pwio::kTargetCount; ++t) {
    if (a.key[t] != b.key[t] || a.pad[t] != b.pad[t]) return false;
  }
  for (int k = 0; k < pwio::kKnobCount; ++k) {
    const pwio::KnobBinding &x = a.knob[k], &y = b.knob[k];
    if (x.key_down != y.key_down || x.key_up != y.key_up || x.axis != y.axis || x.mouse != y.mouse) {
      return false;
    }
  }
  return true;
}

TEST(KeyMap, DefaultsAreTheDocumentedOnes) {
  pwio::KeyMap map;
  pwio::keymap_default(&map);
  EXPECT_EQ(map.key[pwio::kInputTest], SDL_SCANCODE_F1);
  EXPECT_EQ(map.key[pwio::kInputStart], SDL_SCANCODE_RETURN);
  EXPECT_EQ(map.key[pwio::kInputEx3], SDL_SCANCODE_COMMA);
  EXPECT_EQ(map.key[pwio::kTargetKeypad + 7], SDL_SCANCODE_KP_7);
  EXPECT_EQ(map.key[pwio::kTargetKeypad + 10], SDL_SCANCODE_KP_ENTER);
  EXPECT_EQ(map.key[pwio::kTargetCard], SDL_SCANCODE_F5);
  EXPECT_EQ(map.pad[pwio::kInputService], SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(map.knob[1].key_up, SDL_SCANCODE_P);
  EXPECT_EQ(map.knob[1].axis, SDL_CONTROLLER_AXIS_RIGHTX);
  EXPECT_FALSE(map.knob[0].mouse);
}

TEST(KeyMap, EntriesReplaceOnlyTheirKind) {
  pwio::KeyMap map = parsed(
      "# cabinet at home\n"
      "BT-A key A\n"
      "START pad guide\n"
      "VOL-L keys Keypad_4 Keypad_6\n"
      "VOL-R axis righttrigger\n"
      "VOL-EX1 mouse\n"
      "CARD key Space\r\n");
  EXPECT_TRUE(g_map_log.empty());
  EXPECT_EQ(map.key[pwio::kInputBtA], SDL_SCANCODE_A);
  EXPECT_EQ(map.pad[pwio::kInputBtA], SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(map.key[pwio::kInputStart], SDL_SCANCODE_RETURN);
  EXPECT_EQ(map.pad[pwio::kInputStart], SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_EQ(map.knob[0].key_down, SDL_SCANCODE_KP_4);
  EXPECT_EQ(map.knob[0].key_up, SDL_SCANCODE_KP_6);
  EXPECT_EQ(map.knob[0].axis, SDL_CONTROLLER_AXIS_LEFTX);
  EXPECT_EQ(map.knob[1].axis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  EXPECT_TRUE(map.knob[2].mouse);
  EXPECT_EQ(map.key[pwio::kTargetCard], SDL_SCANCODE_SPACE);
}

struct BadCase {
  const char *entry;
  const char *logged;
};

TEST(KeyMap, BadEntriesAreLoggedByNameAndKeepTheDefault) {
  const BadCase cases[] = {
      {"BT-Q key A", "key map line 1: unknown input 'BT-Q', default kept"},
      {"BT-A key Hyperspace", "key map line 1: unknown key 'Hyperspace' for BT-A, default kept"},
      {"BT-A pad trigger", "key map line 1: unknown pad button 'trigger' for BT-A, default kept"},
      {"VOL-L keys Q Nope", "key map line 1: unknown key 'Nope' for VOL-L, default kept"},
      {"VOL-L axis sideways", "key map line 1: unknown pad axis 'sideways' for VOL-L, default kept"},
      {"BT-A key", "key map line 1: bad binding for BT-A, default kept"},
      {"VOL-L keys Q", "key map line 1: bad binding for VOL-L, default kept"},
  };
  pwio::KeyMap defaults;
  pwio::keymap_default(&defaults);
  for (const BadCase &c : cases) {
    SCOPED_TRACE(c.entry);
    pwio::KeyMap map = parsed(c.entry);
    EXPECT_EQ(g_map_log, std::vector<std::string>{c.logged});
    EXPECT_TRUE(same(map, defaults));
  }
}

}  // namespace
