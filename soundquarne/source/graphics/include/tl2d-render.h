// The game's render parameter block for the player and its utilities, and
// the screen values its queries answer.
#ifndef TL2D_RENDER_H
#define TL2D_RENDER_H

#include <cstdint>

#include "ixa-system.h"

namespace TL2D {

constexpr uint32_t kRenderDataVersion = 0x200;

// Lives in static data; the priority hooks replace three of its entries.
ixa_render_params *GetGameRenderParams();

void SetScreenSize(int32_t width, int32_t height);
void GetScreenSize(int32_t *width, int32_t *height);
void SetNearFar(float nearPlane, float farPlane);
void GetNearFar(float *nearPlane, float *farPlane);

}  // namespace TL2D

#endif
