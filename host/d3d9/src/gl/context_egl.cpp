// Headless GL through EGL's surfaceless platform: no window, no display
// server, rendering only into framebuffer objects.
//
// The display is one per process and stays initialised: terminating it
// unloads the driver while its caches still hold memory, and the next
// device would pay the driver's start-up again.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <malloc.h>

#include <cstdio>

#include "gl/context.h"

namespace d3d9lite {

void TuneAllocatorForRasteriser() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
}

namespace {

class SurfacelessContext final : public GlContext {
 public:
  SurfacelessContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
  ~SurfacelessContext() override {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglReleaseThread();
  }
  void Swap() override {}
  void DrawableSize(int *width, int *height) override { *width = *height = 0; }

 private:
  EGLDisplay display_;
  EGLContext context_;
};

std::unique_ptr<GlContext> Fail(std::string *error, const char *what, EGLDisplay display) {
  char code[32];
  snprintf(code, sizeof code, " (EGL error %#x)", (unsigned)eglGetError());
  *error = std::string(what) + code;
  if (display != EGL_NO_DISPLAY) eglTerminate(display);
  return nullptr;
}

}  // namespace

std::unique_ptr<GlContext> MakeSurfacelessContext(std::string *error) {
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return Fail(error, "no surfaceless EGL display", display);
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return Fail(error, "EGL initialisation failed", EGL_NO_DISPLAY);
  if (!eglBindAPI(EGL_OPENGL_API)) return Fail(error, "EGL has no desktop GL", display);
  EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                         EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY, EGL_LOSE_CONTEXT_ON_RESET, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {  // a driver without reset notification
    attributes[6] = EGL_NONE;
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  }
  if (context == EGL_NO_CONTEXT) return Fail(error, "no GL 3.3 core context", display);
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return Fail(error, "surfaceless context cannot be made current", display);
  }
  return std::make_unique<SurfacelessContext>(display, context);
}

}  // namespace d3d9lite
