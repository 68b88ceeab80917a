// Reset detection shared by every context. Contexts ask to be lost on a
// reset where the driver offers it; elsewhere the status stays clear.
#include "gl/context.h"
#include "gl/gl.h"

namespace d3d9lite {

bool GlContext::Lost() { return glGetGraphicsResetStatus() != GL_NO_ERROR; }

}  // namespace d3d9lite
