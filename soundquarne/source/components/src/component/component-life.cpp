// Frees the shared components, whose layers belong to the 2D engine.
#include "app-component-life.h"

#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "app-stage-loading.h"

void ReleaseSharedComponents() {
  CMenuBG2::Destroy();
  CStageLoading::Destroy();
  CShutter::Destroy();
}
