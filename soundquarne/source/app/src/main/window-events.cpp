// SDL events into the input stand-in. Pad buttons map onto the cabinet's
// buttons in SDL's order; the two sticks' x axes turn knobs 0 and 1.
#include "window-events.h"

#include <SDL.h>

#include <vector>

#include "app-input.h"
#include "app-main.h"

namespace {

std::vector<SDL_GameController *> g_controllers;

struct PadButton {
  SDL_GameControllerButton pad;
  int32_t button;
};

const PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, kButtonBtA},          {SDL_CONTROLLER_BUTTON_B, kButtonBtA + 1},
    {SDL_CONTROLLER_BUTTON_X, kButtonBtA + 2},      {SDL_CONTROLLER_BUTTON_Y, kButtonBtA + 3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kButtonFxL}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kButtonFxR},
    {SDL_CONTROLLER_BUTTON_START, kButtonStart},    {SDL_CONTROLLER_BUTTON_BACK, kButtonTest},
    {SDL_CONTROLLER_BUTTON_GUIDE, kButtonService},
};

void PadButtonEvent(uint8_t pad, bool down) {
  for (const PadButton &map : kPadButtons)
    if (map.pad == pad) InputPadButton(map.button, down);
}

void PadAxisEvent(uint8_t axis, int16_t value) {
  int32_t knob = axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : axis == SDL_CONTROLLER_AXIS_RIGHTX ? 1 : -1;
  if (knob < 0) return;
  InputPadKnob(knob, ((int32_t)value + 32768) * kKnobRange / 65536);
}

void OpenController(int32_t index) {
  if (!SDL_IsGameController(index)) return;
  if (SDL_GameController *controller = SDL_GameControllerOpen(index)) g_controllers.push_back(controller);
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
      if (event.key.repeat) break;
      if (int32_t key = VirtualKeyOfSdlKey(event.key.keysym.sym); key >= 0)
        InputKeyEvent(key, event.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButtonEvent(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      PadAxisEvent(event.caxis.axis, event.caxis.value);
      break;
  }
}

}  // namespace

int32_t VirtualKeyOfSdlKey(int32_t sdl_key) {
  if (sdl_key >= SDLK_a && sdl_key <= SDLK_z) return 'A' + (sdl_key - SDLK_a);
  if (sdl_key >= SDLK_0 && sdl_key <= SDLK_9) return '0' + (sdl_key - SDLK_0);
  if (sdl_key >= SDLK_F1 && sdl_key <= SDLK_F12) return 0x70 + (sdl_key - SDLK_F1);
  switch (sdl_key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: return 0x0D;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    default: return -1;
  }
}

// SDL announces the controllers already there with added events too.
bool OpenGameControllers() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  return true;
}

void CloseGameControllers() {
  for (SDL_GameController *controller : g_controllers) SDL_GameControllerClose(controller);
  g_controllers.clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DrainWindowEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}
