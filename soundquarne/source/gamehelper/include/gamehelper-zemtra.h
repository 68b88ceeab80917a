// The ZEMTRA rating: the sum of the player's 50 best chart values, mapped
// to one of 40 steps and 10 classes, and the sprite names that show them.
// A chart's value itself is computed by the music records
// (ComputeZemtraValue); the summary keeps the top 50 in parameter lists
// (4, 4) (chart keys, music id x 10 + difficulty) and (4, 5) (values), best
// first, and the total, the 50th value, the step and the class in the
// profile.
#ifndef GAMEHELPER_ZEMTRA_H
#define GAMEHELPER_ZEMTRA_H

#include <cstdint>

#include "gamedata-player.h"

constexpr int32_t kZemtraTopCount = 50;
constexpr int32_t kZemtraStepCount = 40;
constexpr int32_t kZemtraClassCount = 10;

// The largest step whose threshold the total reaches: 0..39.
int32_t GetZemtraStep(uint32_t total);
// step / 4, clamped into 0..9.
int32_t GetZemtraClass(int32_t step);
int32_t GetZemtraClassOfTotal(uint32_t total);

// Rebuilds the top 50 and the profile's four values from the music
// records; the current profile, or null without the game data.
PlayerInfoData *UpdateZemtraSummary();

// Sprite names; null for an index outside the table.
const char *GetClassEmblemName(int32_t index);      // 0..9: "emblem_1".."emblem_10"
const char *GetPlayDateEmblemName(int32_t index);   // 0..9: "play_date_emblem_1"..
const char *GetForceStarName(int32_t index);        // 0..3: "force_star_01_usr"..
const char *GetIconMName(int32_t index);            // 0..9: "icon_m01".."icon_m10"

#endif
