// The window's events: close raises the quit flag, keys feed the
// developer keys and the keyboard the I/O layer samples, the mouse the
// shell's mouse state.
#ifndef APP_MAIN_WINDOW_EVENTS_H
#define APP_MAIN_WINDOW_EVENTS_H

#include <cstdint>

// Handles every waiting event.
void DrainWindowEvents();
// The keys down by scancode, as the window's events left them; the I/O
// layer's keyboard (pwio_keyboard_fn).
const uint8_t *GetWindowKeyboard(int *count);
// Every key up, for a new window.
void ResetWindowKeyboard();

#endif
