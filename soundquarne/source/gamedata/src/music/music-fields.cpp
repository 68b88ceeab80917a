/*
 * Copies single child values from property nodes into record fields and converts the two that need
 * it, the limited code and the title. The typed readers share one template, which writes its
 * target only after a successful read, so callers put the default in first. The two text readers
 * differ: the raw one empties its field before reading, the override one leaves it alone on
 * failure. No state is kept between calls.
 */
#include "music/music-fields.h"

#include <cstring>

#include "app-property-strings.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace music_fields {

// The position in the array is the difficulty index used throughout the record, so both name lists
// must keep the same order.
const char *const kFileDifficultyNames[kDifficultyCount] = {"novice", "advanced", "exhaust",
                                                            "infinite", "maximum"};
const char *const kOverrideDifficultyNames[kDifficultyCount] = {"NOVICE", "ADVANCED", "EXHAUST",
                                                                "INFINITE", "MAXIMUM"};

namespace {

template <typename T, typename Reader>
bool read_present(property_node parent, const char *name, T *out, Reader reader) {
  property_node node = FindPropertyNode(parent, name);
  if (!node) return false;
  // Reading into a local keeps a failed read from touching the caller's field.
  T value{};
  if (reader(nullptr, node, "/", &value, sizeof value) <= 0) return false;
  *out = value;
  return true;
}

// size must be at least 1, as size - 1 would wrap for 0. A 300-byte text in a 256-byte field keeps
// 255 bytes and the terminator.
void copy_cut(const char *text, size_t length, char *out, uint32_t size) {
  if (length > size - 1) length = size - 1;
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

bool ReadU8(property_node parent, const char *name, uint8_t *out) {
  return read_present(parent, name, out, ReadPropertyU8);
}
bool ReadS8(property_node parent, const char *name, int8_t *out) {
  return read_present(parent, name, out, ReadPropertyS8);
}
bool ReadU16(property_node parent, const char *name, uint16_t *out) {
  return read_present(parent, name, out, ReadPropertyU16);
}
bool ReadU32(property_node parent, const char *name, uint32_t *out) {
  return read_present(parent, name, out, ReadPropertyU32);
}
bool ReadS32(property_node parent, const char *name, int32_t *out) {
  return read_present(parent, name, out, ReadPropertyS32);
}

void ReadRawText(property_node parent, const char *name, char *out, uint32_t size) {
  out[0] = '\0';
  property_node child = FindPropertyNode(parent, name);
  if (!child || (property_node_type(child) & 0x3f) != PROP_TYPE_STR) return;
  const char *data = static_cast<const char *>(property_node_refdata(child));
  int32_t bytes = property_node_datasize(child);
  if (!data || bytes <= 0) return;
  // The stored size bounds the search for the end, so text without a terminator is not read past
  // its data.
  copy_cut(data, strnlen(data, (size_t)bytes), out, size);
}

void ReadOverrideText(property_node parent, const char *name, char *out, uint32_t size) {
  if (!FindPropertyNode(parent, name)) return;
  char buffer[256];
  if (ReadPropertyString(parent, name, buffer, sizeof buffer) <= 0) return;
  copy_cut(buffer, strnlen(buffer, sizeof buffer), out, size);
}

// Unlisted codes, 1 and negative numbers among them, give 0.
int32_t ConvertLimited(int32_t value) {
  switch (value) {
    case 0:
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
  }
}

void EscapeTitle(MusicInfoData *record) {
  size_t room = sizeof record->title_escaped - 1, length = 0;
  for (const char *p = record->title_name; *p && length < room; ++p) {
    if (*p == '[') {
      // A doubled bracket needs two free bytes; with one left the copy stops, so no half pair ends
      // the text. "A[B" becomes "A[[B".
      if (length + 2 > room) break;
      record->title_escaped[length++] = '[';
    }
    record->title_escaped[length++] = *p;
  }
  record->title_escaped[length] = '\0';
}

}  // namespace music_fields
