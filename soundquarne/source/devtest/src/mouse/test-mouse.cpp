// The cursor scaled onto the tests' screen.
#include "devtest-mouse.h"

namespace TeldaneTest {

bool TestCursorOnScreen(const TestMouse &mouse, int32_t *x, int32_t *y) {
  if (!mouse.leftDown || mouse.clientWidth <= 0 || mouse.clientHeight <= 0) return false;
  *x = (int32_t)((int64_t)mouse.x * kTestMouseScreenWidth / mouse.clientWidth);
  *y = (int32_t)((int64_t)mouse.y * kTestMouseScreenHeight / mouse.clientHeight);
  return true;
}

TestMouse ReadTestMouseReleased() { return {false, 0, 0, 0, 0}; }

}  // namespace TeldaneTest
