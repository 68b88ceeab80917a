// The window's keys in the two forms the shell meets them: virtual-key
// numbers (the game configuration's key map, the input file, the
// developer keys) and SDL's keys (the window's events, the I/O layer's
// key names).
#ifndef APP_MAIN_KEY_NAMES_H
#define APP_MAIN_KEY_NAMES_H

#include <cstdint>
#include <string>

// The virtual-key number of an SDL key code, or -1.
int32_t VirtualKeyOfSdlKey(int32_t sdl_key);
// SDL's name of the key a virtual-key number stands for ("A", "Return",
// "F1"), or "" for a number without an SDL key.
std::string SdlNameOfVirtualKey(int32_t virtual_key);

#endif
