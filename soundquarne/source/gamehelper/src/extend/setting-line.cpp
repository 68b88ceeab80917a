// The setting-line interpreter shared by the bonus, rank and timing tables.
#include <cstring>

#include "gamehelper-extend.h"

namespace {

const SettingRow *find_setting_row(const SettingRow *rows, int32_t count, const char *text) {
  for (int32_t i = 0; i < count; ++i) {
    size_t length = std::strlen(rows[i].key);
    if (std::strncmp(text, rows[i].key, length) == 0) return &rows[i];
  }
  return nullptr;
}

// Every "[" group names a condition that holds, each closed by "]".
bool conditions_hold(const char *line, const SettingKeyTable *table) {
  // The search covers the whole line, so a "[" inside the setting's own text also counts as a
  // condition.
  const char *open = std::strchr(line, '[');
  while (open) {
    const char *operand = open + 1;
    const SettingRow *row = find_setting_row(table->conditions, table->conditionCount, operand);
    // The condition handler gets everything after its key, including the "]" and the rest of the
    // line, and has to stop by itself.
    if (!row || !row->handler(operand + std::strlen(row->key))) return false;
    const char *close = std::strchr(operand, ']');
    if (!close) return false;
    open = std::strchr(close + 1, '[');
  }
  return true;
}

}  // namespace

void ApplyConditionalSettingLine(const char *line, const SettingKeyTable *table) {
  if (!line || !*line || !table) return;
  // A leading ":" skips the conditions, which lets the setting's text contain "[" freely.
  if (line[0] == ':') {
    ++line;
  } else if (!conditions_hold(line, table)) {
    return;
  }
  // The key must stand at the start of the line, so condition groups come after it and remain in
  // the text passed to the handler.
  const SettingRow *row = find_setting_row(table->settings, table->settingCount, line);
  if (row) row->handler(line + std::strlen(row->key));
}
