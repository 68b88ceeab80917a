// Setting GL's fixed stages from the device state at a draw.
#pragma once

#include "core/state.h"
#include "gl/gl.h"

namespace d3d9lite {

// Blending, colour mask, depth, stencil, scissor, cull and viewport.
// Without a depth-stencil surface depth and stencil always pass.
void ApplyOutputState(const State &state, bool has_depth);

// Filters and addressing of sampler stage `stage` onto `sampler`;
// anisotropic filtering is linear unless `anisotropy` allows it.
void ApplySampler(const State &state, unsigned stage, GLuint sampler, bool anisotropy);

}  // namespace d3d9lite
