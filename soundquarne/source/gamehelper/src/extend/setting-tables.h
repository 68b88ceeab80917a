// What the bonus and rank tables share.
#ifndef GAMEHELPER_SETTING_TABLES_H
#define GAMEHELPER_SETTING_TABLES_H

#include <cstdint>

#include "gamehelper-extend.h"

// The five texts of every extend entry of the type, in entry order.
void ApplyExtendTypeSettings(int32_t type, const SettingKeyTable *table);
// VQT id -1 and four free slots.
void ResetVqtList();

#endif
