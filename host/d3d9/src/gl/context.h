// A current OpenGL 3.3 core context for the rendering thread.
#pragma once

#include <memory>
#include <string>

namespace d3d9lite {

class GlContext {
 public:
  virtual ~GlContext() = default;
  // Shows the default framebuffer's finished frame (no-op headless).
  virtual void Swap() = 0;
  // Size of the default framebuffer in pixels; 0 x 0 when there is none.
  virtual void DrawableSize(int *width, int *height) = 0;
  // The driver reset the context: every texture and target is gone.
  virtual bool Lost();
};

// Tunes the allocator for the software rasteriser's large scene buffers:
// without it glibc trims and refaults them on every state-changing draw.
void TuneAllocatorForRasteriser();

// Headless context on Mesa's surfaceless platform; null with `error` set
// when the platform or the version is unavailable.
std::unique_ptr<GlContext> MakeSurfacelessContext(std::string *error);

// A portrait window for a `width` x `height` back buffer, shown within
// 90 % of the display height; null with `error` set when there is none.
// `warning` is set when no display was found and the window is offscreen.
std::unique_ptr<GlContext> MakeWindowContext(unsigned width, unsigned height, std::string *error,
                                             std::string *warning);

}  // namespace d3d9lite
