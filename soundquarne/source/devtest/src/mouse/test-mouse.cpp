// The cursor scaled onto the tests' screen, and the reader the shell installs.
#include "devtest-mouse.h"

namespace TeldaneTest {

bool TestCursorOnScreen(const TestMouse &mouse, int32_t *x, int32_t *y) {
  if (!mouse.leftDown || mouse.clientWidth <= 0 || mouse.clientHeight <= 0) return false;
  *x = (int32_t)((int64_t)mouse.x * kTestMouseScreenWidth / mouse.clientWidth);
  *y = (int32_t)((int64_t)mouse.y * kTestMouseScreenHeight / mouse.clientHeight);
  return true;
}

namespace {
TestMouse (*g_reader)() = nullptr;
}  // namespace

void SetTestMouseReader(TestMouse (*reader)()) { g_reader = reader; }

TestMouse ReadTestMouse() { return g_reader ? g_reader() : TestMouse{false, 0, 0, 0, 0}; }

}  // namespace TeldaneTest
