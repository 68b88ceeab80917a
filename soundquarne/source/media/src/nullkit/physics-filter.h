// The chest-sway filter of a model's physics settings: every setting whose
// dictionary name contains "胸揺れ" goes, with its dictionary entry and its
// count. Text of another shape comes back as it came.
#ifndef MEDIA_NULLKIT_PHYSICS_FILTER_H
#define MEDIA_NULLKIT_PHYSICS_FILTER_H

#include <string>

std::string FilterPhysicsSettings(const std::string &text);

#endif
