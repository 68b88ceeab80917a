// The shell's mouse state, written by the window's events and the input
// script on the main thread and read there by the developer tests.
#include "window-mouse.h"

namespace {

int32_t g_x = 0, g_y = 0;
bool g_left_down = false;

}  // namespace

void SetShellMouse(int32_t x, int32_t y, bool left_down) {
  MoveShellMouse(x, y);
  g_left_down = left_down;
}

void MoveShellMouse(int32_t x, int32_t y) {
  g_x = x;
  g_y = y;
}

void GetShellMouse(int32_t *x, int32_t *y, bool *left_down) {
  *x = g_x;
  *y = g_y;
  *left_down = g_left_down;
}
