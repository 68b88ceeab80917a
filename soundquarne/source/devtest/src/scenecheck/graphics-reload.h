// SCENE CHECK's graphics reload: every loaded package that no live layer
// shows is released and loaded again from its file as many times as it
// had been loaded, so that a developer sees a changed package without a
// restart and every package keeps its reference count. A package a layer
// still uses is left alone, as releasing it would pull the layer's
// pictures away.
#ifndef DEVTEST_SCENECHECK_GRAPHICS_RELOAD_H
#define DEVTEST_SCENECHECK_GRAPHICS_RELOAD_H

#include <cstdint>

// The packages reloaded.
int32_t ReloadUnusedGraphicPackages();

#endif
