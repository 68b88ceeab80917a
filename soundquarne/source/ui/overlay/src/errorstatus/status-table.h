// The status rows in both languages, converted to the Japanese code page
// once at first use.
#ifndef UI_OVERLAY_STATUS_TABLE_H
#define UI_OVERLAY_STATUS_TABLE_H

#include <cstdint>
#include <string>

#include "ui-error-status.h"

namespace ui_overlay {

struct StatusRow {
  std::string title;
  const char *codeFormat;  // null: no code line
  std::string lines[kErrorStatusDetailLines];
  int32_t lineCount;
  int32_t layout;
  int32_t firstHint, secondHint;
};

// Status 0..33 of the Japanese (region J) or the English table.
const StatusRow &GetStatusRow(bool japanese, int32_t status);
// The hint text of a hint value, by language.
const std::string &GetHintText(bool japanese, int32_t hint);

}  // namespace ui_overlay

#endif
