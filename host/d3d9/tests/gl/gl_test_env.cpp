// The headless GL tests draw on Mesa's software rasteriser. Its worker
// threads now and then leave blocks of a draw unrasterised after a window
// swap (about one run in a hundred); rasterising on the calling thread
// gives the same picture every time. The shader disk cache stays off: its
// writer thread can still be running when the leak checker stops the
// process's threads at exit, and the checker's tracer then crashes; it is
// also state shared between test runs. The settings are made here, before
// any test runs, rather than in the tests' ctest environment, which test
// discovery cuts to its first variable. A variable already set is kept.
#include <stdlib.h>

namespace {

const bool g_softwareGl = [] {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  setenv("LP_NUM_THREADS", "0", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return true;
}();

}  // namespace
