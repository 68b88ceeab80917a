// The three activities the my room's panels lead to: the crew select, the
// live station and the appeal-card select.
#ifndef SCENE_MYROOM_ACTIVITIES_H
#define SCENE_MYROOM_ACTIVITIES_H

#include <cstdint>
#include <memory>

#include "scene-appeal-card-select.h"
#include "scene-crew-select.h"
#include "scene-livestation.h"

#endif
