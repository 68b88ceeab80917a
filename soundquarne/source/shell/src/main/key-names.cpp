// Letters, digits and F1..F12 run in both numberings; the few other keys
// the shell knows sit in one table.
#include "key-names.h"

#include <SDL.h>

namespace {

const struct {
  int32_t virtual_key;
  SDL_Keycode key;
  SDL_Scancode scancode;
} kOtherKeys[] = {
    {0x08, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE}, {0x09, SDLK_TAB, SDL_SCANCODE_TAB},
    {0x0D, SDLK_RETURN, SDL_SCANCODE_RETURN},       {0x1B, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {0x20, SDLK_SPACE, SDL_SCANCODE_SPACE},         {0x25, SDLK_LEFT, SDL_SCANCODE_LEFT},
    {0x26, SDLK_UP, SDL_SCANCODE_UP},               {0x27, SDLK_RIGHT, SDL_SCANCODE_RIGHT},
    {0x28, SDLK_DOWN, SDL_SCANCODE_DOWN},
};

const int32_t kVirtualKeyF1 = 0x70;

SDL_Scancode ScancodeOfVirtualKey(int32_t virtual_key) {
  if (virtual_key >= 'A' && virtual_key <= 'Z') return (SDL_Scancode)(SDL_SCANCODE_A + (virtual_key - 'A'));
  // SDL counts the digit row from 1 to 9, then 0.
  if (virtual_key == '0') return SDL_SCANCODE_0;
  if (virtual_key >= '1' && virtual_key <= '9') return (SDL_Scancode)(SDL_SCANCODE_1 + (virtual_key - '1'));
  if (virtual_key >= kVirtualKeyF1 && virtual_key < kVirtualKeyF1 + 12)
    return (SDL_Scancode)(SDL_SCANCODE_F1 + (virtual_key - kVirtualKeyF1));
  for (const auto &other : kOtherKeys)
    if (other.virtual_key == virtual_key) return other.scancode;
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

int32_t VirtualKeyOfSdlKey(int32_t sdl_key) {
  if (sdl_key >= SDLK_a && sdl_key <= SDLK_z) return 'A' + (sdl_key - SDLK_a);
  if (sdl_key >= SDLK_0 && sdl_key <= SDLK_9) return '0' + (sdl_key - SDLK_0);
  if (sdl_key >= SDLK_F1 && sdl_key <= SDLK_F12) return kVirtualKeyF1 + (sdl_key - SDLK_F1);
  for (const auto &other : kOtherKeys)
    if (other.key == sdl_key) return other.virtual_key;
  return -1;
}

std::string SdlNameOfVirtualKey(int32_t virtual_key) {
  SDL_Scancode scancode = ScancodeOfVirtualKey(virtual_key);
  return scancode == SDL_SCANCODE_UNKNOWN ? "" : SDL_GetScancodeName(scancode);
}
