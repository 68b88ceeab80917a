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
  bool tried;  // opened on the first sample, on the thread that samples
  bool open;
  std::vector<SDL_GameController *> pads;
};

void sdl_source_close(SdlSource *source);
// The first read starts SDL's controller subsystem; when that fails
// (logged once) the keyboard and mouse are still read.
void sdl_source_read(SdlSource *source, pwio_keyboard_fn keyboard, pwio_log_fn log,
                     SourceFrame *frame);

}  // namespace pwio

#endif
