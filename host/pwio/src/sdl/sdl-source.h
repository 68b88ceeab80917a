// The SDL back end's sources: the keyboard state, every attached game
// controller and the mouse's relative motion, sampled without taking
// events from the queue (the application drains it).
#ifndef PWIO_SDL_SDL_SOURCE_H
#define PWIO_SDL_SDL_SOURCE_H

#include <SDL.h>

#include <vector>

#include "input/sampler.h"
#include "pwio-host.h"

namespace pwio {

struct SdlSource {
  bool open;
  std::vector<SDL_GameController *> pads;
};

// False when SDL's controller subsystem does not start (logged); the
// keyboard is still read then.
bool sdl_source_open(SdlSource *source, pwio_log_fn log);
void sdl_source_close(SdlSource *source);
void sdl_source_read(SdlSource *source, pwio_keyboard_fn keyboard, SourceFrame *frame);

}  // namespace pwio

#endif
