// The option items' movies and the clip paths the icons and windows share.
#ifndef MUSICSELECT_OPTIONS_OPTION_TABLE_H
#define MUSICSELECT_OPTIONS_OPTION_TABLE_H

#include <cstdint>
#include <string>

constexpr int32_t kOptionPackage = 35;

extern const char *const kOptionWindowMovies[10];
extern const char *const kOptionIconMovies[10];
extern const char *const kOptionWindowClips[2];

// "option_icon_usr/option_iconNN_usr" of slot position 0..8.
std::string OptionIconSlotPath(int32_t position);
// "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]", the titles' look.
extern const char *const kOptionTitleStyle;
int32_t ClampOptionItem(int32_t item);
// The table's entry at the index clamped into it.
const char *PickOptionName(const char *const *table, int32_t count, int32_t index);
// The picture a jacket shows until its own is loaded.
constexpr const char *kOptionJacketPlaceholder = "jk_005_dummy";

#endif
