// The script engines' pointer state: the host's sets between two frame
// ends count the presses and releases of the main button against the
// state the last frame end kept.
#include <gtest/gtest.h>

#include <vector>

#include "ixa-script-mouse.h"

namespace {

// One step: a set of (x, y, buttons), or a frame end when `frame_end`.
struct MouseStep {
  bool frame_end;
  int16_t x, y, buttons;
};
constexpr MouseStep Set(int16_t x, int16_t y, int16_t buttons) { return {false, x, y, buttons}; }
// The zeros only fill the fields; the replay loop reads no position or buttons from a frame end.
constexpr MouseStep kFrameEnd = {true, 0, 0, 0};

struct MouseCase {
  const char *what;
  std::vector<MouseStep> steps;
  // Counts left after the last step, not totals over the case, since a frame end zeroes both.
  int32_t presses, releases;
  int16_t previous_buttons;
};

TEST(ScriptMouseTest, PressesAndReleasesCountAgainstTheLastFrameEnd) {
  // Each set is compared with the kept buttons, not with the set before it: from kept 0, two sets
  // of 1 give two presses, while 1 then 0 gives one press and no release.
  const MouseCase cases[] = {
      {"nothing set", {}, 0, 0, 0},
      {"a press", {Set(1, 2, 1)}, 1, 0, 0},
      {"a press held into the next frame", {Set(1, 2, 1), kFrameEnd, Set(1, 2, 1)}, 0, 0, 1},
      {"a release", {Set(1, 2, 1), kFrameEnd, Set(1, 2, 0)}, 0, 1, 1},
      {"only bit 0 is the main button", {Set(1, 2, 6)}, 0, 0, 0},
      {"a press among other buttons", {Set(1, 2, 2), kFrameEnd, Set(1, 2, 3)}, 1, 0, 2},
      {"each set of a frame counts", {Set(1, 2, 1), Set(3, 4, 1)}, 2, 0, 0},
      {"a press and release in one frame", {Set(1, 2, 1), Set(1, 2, 0)}, 1, 0, 0},
      {"the frame end zeroes both counts", {Set(1, 2, 1), kFrameEnd}, 0, 0, 1},
  };
  for (const MouseCase &c : cases) {
    SCOPED_TRACE(c.what);
    // The state outlives a case: "a release" ends with kept buttons 1, so without this the next
    // case's set of 6 would count a release.
    ixa_script_mouse_init();
    for (const MouseStep &s : c.steps) {
      if (s.frame_end) ixa_script_mouse_frame_end();
      else ixa_script_mouse_set(s.x, s.y, s.buttons);
    }
    const ixa_script_mouse *m = ixa_script_mouse_state();
    EXPECT_EQ(m->presses, c.presses);
    EXPECT_EQ(m->releases, c.releases);
    EXPECT_EQ(m->previous_buttons, c.previous_buttons);
  }
}

TEST(ScriptMouseTest, FrameEndKeepsTheStateAndInitClearsIt) {
  ixa_script_mouse_init();
  ixa_script_mouse_set(-7, 300, 5);
  ixa_script_mouse_frame_end();
  const ixa_script_mouse *m = ixa_script_mouse_state();
  EXPECT_EQ((std::vector<int16_t>{m->x, m->y, m->buttons, m->previous_x, m->previous_y, m->previous_buttons}),
            (std::vector<int16_t>{-7, 300, 5, -7, 300, 5}));
  ixa_script_mouse_init();
  // The pointer was fetched before the second init, so this also relies on the state staying at
  // one address. The elements are int32_t here so that the counts fit without narrowing.
  EXPECT_EQ((std::vector<int32_t>{m->x, m->y, m->buttons, m->previous_x, m->previous_y, m->previous_buttons,
                                  m->presses, m->releases}),
            (std::vector<int32_t>(8, 0)));
}

}  // namespace
