// The pictures the launcher's --png-at asks for, written from the back
// buffer after the render of their frame.
#ifndef APP_FRAME_PICTURES_H
#define APP_FRAME_PICTURES_H

#include <vector>

#include "app-game-config.h"
#include "d3d9lite/d3d9.h"

// Whether `pictures` has one of `frame`.
bool FramePictured(int32_t frame, const std::vector<GameConfig::PngAt> &pictures);
// Writes every picture of `pictures` whose frame is `frame`; one log line
// for each, written or not. False when one was not written.
bool WriteFramePictures(IDirect3DDevice9 *device, int32_t frame, const std::vector<GameConfig::PngAt> &pictures);

#endif
