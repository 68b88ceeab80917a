// The window's keys as the developer keys read them: the shell hands each
// key message over, and once a frame the hold counts grow. The cabinet's
// buttons and knobs are the device library's input functions.
#ifndef APP_VIRTUAL_KEYS_H
#define APP_VIRTUAL_KEYS_H

#include <cstdint>

enum { kVirtualKeyCount = 256 };

// From the window's key messages; keys outside 0..255 are ignored.
void InputKeyEvent(int32_t virtual_key, bool down);
// Once a frame, before the move pass: grows the hold counts.
void VirtualKeysUpdate();
// Frames a key has been held (0 when up).
int32_t GetKeyHeldFrames(int32_t virtual_key);
// Releases every key.
void VirtualKeysReset();

#endif
