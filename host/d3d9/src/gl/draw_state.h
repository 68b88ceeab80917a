// Setting GL's fixed stages from the device state at a draw.
#pragma once

#include "core/state.h"
#include "gl/gl.h"

namespace d3d9lite {

// Blending, colour mask, depth, stencil, scissor, cull and viewport.
// Without a depth-stencil surface depth and stencil always pass. A
// target drawn at `scale` of its size gets its viewport and scissor
// scaled; positions follow through the viewport.
void ApplyOutputState(const State &state, bool has_depth, float scale);

// The pixels of a target drawn at `scale` that `rect` covers, at least
// partly.
RECT ScaleRect(const RECT &rect, float scale);

// Filters and addressing of sampler stage `stage` onto `sampler`;
// anisotropic filtering is linear unless `anisotropy` allows it.
void ApplySampler(const State &state, unsigned stage, GLuint sampler, bool anisotropy);

}  // namespace d3d9lite
