// The play frame's base: it owns the HUD, the 3D background and its model.
#include "play-objects.h"

cSGameBack::cSGameBack(cPlayFramePart *hud, cPlayFramePart *background, cPlayFramePart *model)
    : hud_(hud), background_(background), model_(model) {}

cSGameBack::~cSGameBack() {
  delete model_;
  delete background_;
  delete hud_;
}
