// A GL context in a portrait window: the back buffer is shown scaled to
// fit within 90 % of the display's height, without vertical sync.
#include <SDL2/SDL.h>

#include "gl/context.h"

namespace d3d9lite {

namespace {

class SdlContext final : public GlContext {
 public:
  SdlContext(SDL_Window *window, SDL_GLContext context) : window_(window), context_(context) {}
  ~SdlContext() override {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void Swap() override { SDL_GL_SwapWindow(window_); }
  void DrawableSize(int *width, int *height) override { SDL_GL_GetDrawableSize(window_, width, height); }

 private:
  SDL_Window *window_;
  SDL_GLContext context_;
};

std::unique_ptr<GlContext> Fail(std::string *error, const char *what, SDL_Window *window) {
  *error = std::string(what) + ": " + SDL_GetError();
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return nullptr;
}

// With no display to talk to, SDL falls back to its offscreen driver: the
// device works and nobody sees its frames. Only a run that named that
// driver itself means to be without a display.
bool FellBackOffscreen() {
  const char *driver = SDL_GetCurrentVideoDriver();
  const char *asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver && SDL_strcmp(driver, "offscreen") == 0 && !(asked && SDL_strcmp(asked, "offscreen") == 0);
}

}  // namespace

std::unique_ptr<GlContext> MakeWindowContext(unsigned width, unsigned height, std::string *error,
                                             std::string *warning) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  if (FellBackOffscreen())
    *warning = "GL window: no display found, frames are drawn offscreen and not shown; "
               "run with --headless (or SDL_VIDEODRIVER=offscreen) to run without a display";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Rect usable{0, 0, (int)width, (int)height};
  SDL_GetDisplayUsableBounds(0, &usable);
  int window_height = usable.h * 9 / 10 > 0 ? usable.h * 9 / 10 : (int)height;
  int window_width = (int)((long)window_height * width / height);
  // Any size the player gives it: each present scales the frame to fit.
  SDL_Window *window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                                        window_height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!window) return Fail(error, "no window", nullptr);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {  // a driver without reset notification
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
    context = SDL_GL_CreateContext(window);
  }
  if (!context) return Fail(error, "no GL 3.3 core context", window);
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(0);
  return std::make_unique<SdlContext>(window, context);
}

}  // namespace d3d9lite
