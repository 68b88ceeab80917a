// The shell's mouse state, written by the window's events and the input
// script on the main thread and read there by the developer tests.
#include "window-mouse.h"

#include <SDL.h>

#include "app-main.h"

namespace {

constexpr int32_t kBackBufferWidth = 1080, kBackBufferHeight = 1920;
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

TeldaneTest::TestMouse ReadShellMouse() {
  int width = kBackBufferWidth, height = kBackBufferHeight;
  if (SDL_Window *window = GetMainWindow()) SDL_GetWindowSize(window, &width, &height);
  return {g_left_down, g_x, g_y, width, height};
}
