// The mouse as the developer tests that paint with it read it: the left
// button and the cursor in the window's client area, scaled onto the
// portrait 1080 x 1920 screen they draw on.
#ifndef DEVTEST_MOUSE_H
#define DEVTEST_MOUSE_H

#include <cstdint>

namespace TeldaneTest {

constexpr int32_t kTestMouseScreenWidth = 1080, kTestMouseScreenHeight = 1920;

struct TestMouse {
  bool leftDown;
  int32_t x, y, clientWidth, clientHeight;
};

// The cursor on the screen; false for a released button or a client area
// without size (nothing to scale to).
bool TestCursorOnScreen(const TestMouse &mouse, int32_t *x, int32_t *y);

// The mouse the shell reads (the window's, or the input script's in a
// headless run), installed by the shell; released, as a cabinet without
// one reads, until then.
void SetTestMouseReader(TestMouse (*reader)());
TestMouse ReadTestMouse();

}  // namespace TeldaneTest

#endif
