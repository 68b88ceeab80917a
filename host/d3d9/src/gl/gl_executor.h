// Making the OpenGL executor over a context current on this thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "executor/executor.h"
#include "gl/context.h"

namespace d3d9lite {

struct GlOptions {
  float render_scale = 1.0f;  // of the back buffer, the textures drawn into and the depth surfaces drawn with them
  bool anisotropy = false;
};

std::unique_ptr<Executor> MakeGlExecutor(std::unique_ptr<GlContext> context, const GlOptions &options,
                                         std::function<void(const std::string &)> sink);

}  // namespace d3d9lite
