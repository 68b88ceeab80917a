// The checks of the folder and sort values music select stores with the
// player.
#ifndef APP_STORED_VALUES_H
#define APP_STORED_VALUES_H

#include <cstdint>

// 0..107 unchanged, else -1 (the stored folder as music select loads it).
int32_t ValidateFolderId(int32_t folder_id);
// 1..5 unchanged, else 0.
int32_t ValidateKind1To5(int32_t value);
// 0..5 unchanged, else -1.
int32_t ValidateSortType(int32_t sort_index);
// The folder music select stores: 1..107 unchanged, 108 (open only on
// its stage) as 104, else 0.
int32_t ValidateStoredFolderId(int32_t folder_id);

#endif
