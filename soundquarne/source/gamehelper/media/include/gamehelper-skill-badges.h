// The skill badges: images of the loaded graphics packages drawn anew as
// the badge sprite of a skill level with a skill name written over it in
// a font set of their own. Main thread only; the packages holding the
// badge images and the level sprites must be loaded.
#ifndef GAMEHELPER_SKILL_BADGES_H
#define GAMEHELPER_SKILL_BADGES_H

#include <cstdint>

// True when the image was rewritten: the sprite of the level (level 0
// for an empty text or a level above 12) with the text at (60, 12).
bool RenderSkillBadge(const char *textureName, int32_t level, const char *text);
// The badge image of the kind shows the text of the name entry coloured
// for the level, over the sprite of the entry's own level.
bool SetSkillBadgeText(int32_t kind, int32_t level, int32_t entry, int32_t variant);
// Badge 0 with the player's skill level and name.
bool SetPlayerSkillBadgeText(int32_t variant);
// Both variants of every name entry into their own images; every badge
// is tried, and true only when all were rewritten (true for no entries).
bool RenderAllSkillBadges();

#endif
