// The mouse the developer tests paint with: the window's left button and
// cursor, or, in a headless run, the input script's mouse lines, which
// place the cursor on the 1080 x 1920 back buffer itself.
#ifndef APP_MAIN_WINDOW_MOUSE_H
#define APP_MAIN_WINDOW_MOUSE_H

#include <cstdint>

// The window's or the script's cursor and left button.
void SetShellMouse(int32_t x, int32_t y, bool left_down);
void MoveShellMouse(int32_t x, int32_t y);
void GetShellMouse(int32_t *x, int32_t *y, bool *left_down);

#endif
