// Making the OpenGL executor over a context current on this thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "executor/executor.h"
#include "gl/context.h"

namespace d3d9lite {

std::unique_ptr<Executor> MakeGlExecutor(std::unique_ptr<GlContext> context,
                                         std::function<void(const std::string &)> sink);

}  // namespace d3d9lite
