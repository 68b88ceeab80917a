// The checks music select puts the stored folder and sort order through.
#include "app-stored-values.h"

int32_t ValidateFolderId(int32_t folder_id) { return folder_id >= 0 && folder_id <= 107 ? folder_id : -1; }

int32_t ValidateKind1To5(int32_t value) { return value >= 1 && value <= 5 ? value : 0; }

int32_t ValidateSortType(int32_t sort_index) { return sort_index >= 0 && sort_index <= 5 ? sort_index : -1; }

int32_t ValidateStoredFolderId(int32_t folder_id) {
  if (folder_id == 108) return 104;
  return folder_id >= 1 && folder_id <= 107 ? folder_id : 0;
}
