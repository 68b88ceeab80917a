// The window's events: close raises the quit flag, keys and game
// controllers feed the input stand-in.
#ifndef APP_MAIN_WINDOW_EVENTS_H
#define APP_MAIN_WINDOW_EVENTS_H

#include <cstdint>

// Opens the game controllers SDL knows; false when SDL's controller part
// cannot start.
bool OpenGameControllers();
void CloseGameControllers();
// Handles every waiting event.
void DrainWindowEvents();
// The virtual-key number of an SDL key code, or -1.
int32_t VirtualKeyOfSdlKey(int32_t sdl_key);

#endif
