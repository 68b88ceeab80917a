// SDL events of the window. The mouse goes to the shell's mouse state.
// Keys go two ways: as virtual keys to the
// developer keys' hold counts, and into a keyboard state by scancode that
// the I/O layer samples for the cabinet's inputs. SDL's own keyboard state
// would serve the layer as well for real keys, but not for events pushed
// onto the queue, which the window's tests and tools use; game
// controllers the layer reads itself.
#include "window-events.h"

#include <SDL.h>

#include <cstring>

#include "app-main.h"
#include "app-partner-login-key.h"
#include "app-virtual-keys.h"
#include "key-names.h"
#include "window-mouse.h"

namespace {

uint8_t g_keyboard[SDL_NUM_SCANCODES];

void KeyEvent(const SDL_KeyboardEvent &key, bool down) {
  if (key.keysym.scancode > SDL_SCANCODE_UNKNOWN && key.keysym.scancode < SDL_NUM_SCANCODES)
    g_keyboard[key.keysym.scancode] = down;
  if (key.repeat) return;
  if (int32_t virtual_key = VirtualKeyOfSdlKey(key.keysym.sym); virtual_key >= 0) {
    InputKeyEvent(virtual_key, down);
    PartnerLoginKeyEvent(virtual_key, down);
  }
}

void HandleEvent(const SDL_Event &event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestQuit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(event.key, event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      MoveShellMouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT)
        SetShellMouse(event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN);
      break;
  }
}

}  // namespace

void DrainWindowEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

const uint8_t *GetWindowKeyboard(int *count) {
  *count = SDL_NUM_SCANCODES;
  return g_keyboard;
}

void ResetWindowKeyboard() { std::memset(g_keyboard, 0, sizeof g_keyboard); }
