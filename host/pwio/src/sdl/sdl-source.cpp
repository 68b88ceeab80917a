#include "sdl/sdl-source.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/log.h"

namespace pwio {

namespace {

void drop_detached(SdlSource *source) {
  auto &pads = source->pads;
  for (auto it = pads.begin(); it != pads.end();) {
    if (SDL_GameControllerGetAttached(*it)) {
      ++it;
    } else {
      SDL_GameControllerClose(*it);
      it = pads.erase(it);
    }
  }
}

bool is_open(const SdlSource &source, SDL_JoystickID id) {
  for (SDL_GameController *pad : source.pads) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return true;
  }
  return false;
}

void open_new_pads(SdlSource *source) {
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i) || is_open(*source, SDL_JoystickGetDeviceInstanceID(i))) continue;
    SDL_GameController *pad = SDL_GameControllerOpen(i);
    if (pad) source->pads.push_back(pad);
  }
}

void read_pads(const SdlSource &source, SourceFrame *frame) {
  for (SDL_GameController *pad : source.pads) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b))) {
        frame->pad_button[b] = true;
      }
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
      int value = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a));
      if (std::abs(value) > std::abs(frame->pad_axis[a])) frame->pad_axis[a] = value;
    }
  }
}

void open_controllers(SdlSource *source, pwio_log_fn log) {
  source->tried = true;
  source->open = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!source->open) log_line(log, "game controllers unavailable: %s", SDL_GetError());
}

}  // namespace

void sdl_source_close(SdlSource *source) {
  for (SDL_GameController *pad : source->pads) SDL_GameControllerClose(pad);
  source->pads.clear();
  if (source->open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  source->open = false;
  source->tried = false;
}

void sdl_source_read(SdlSource *source, pwio_keyboard_fn keyboard, pwio_log_fn log,
                     SourceFrame *frame) {
  std::memset(frame, 0, sizeof *frame);
  if (!source->tried) open_controllers(source, log);
  frame->keys = keyboard ? keyboard(&frame->key_count) : SDL_GetKeyboardState(&frame->key_count);
  if (source->open) {
    // Refreshes the controllers' state; any events this queues stay for
    // the application.
    SDL_GameControllerUpdate();
    drop_detached(source);
    open_new_pads(source);
    read_pads(*source, frame);
  }
  int dy;
  SDL_GetRelativeMouseState(&frame->mouse_dx, &dy);
}

}  // namespace pwio
