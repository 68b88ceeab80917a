// Field readers the music file and the service's replacements share: a
// field is written only when its node is there and reads, so an absent
// optional node leaves the default and logs nothing.
#ifndef GAMEDATA_MUSIC_FIELDS_H
#define GAMEDATA_MUSIC_FIELDS_H

#include <cstdint>

#include "gamedata-music-info.h"
#include "kzm-property.h"

namespace music_fields {

extern const char *const kFileDifficultyNames[kDifficultyCount];
extern const char *const kOverrideDifficultyNames[kDifficultyCount];

// The typed reader of T on the child, when the child exists.
bool ReadU8(property_node parent, const char *name, uint8_t *out);
bool ReadS8(property_node parent, const char *name, int8_t *out);
bool ReadU16(property_node parent, const char *name, uint16_t *out);
bool ReadU32(property_node parent, const char *name, uint32_t *out);
bool ReadS32(property_node parent, const char *name, int32_t *out);

// The child's string bytes as stored, cut to size - 1 bytes; empty when the
// child is missing or holds no string.
void ReadRawText(property_node parent, const char *name, char *out, uint32_t size);
// The child's text in code page 932 through a 256-byte buffer; the field
// changes only when the read gave more than 0.
void ReadOverrideText(property_node parent, const char *name, char *out, uint32_t size);

// 0 or 2 -> 1 (unlock), 3 -> 3 (everybody), 4 -> 2 (entered player), else 0.
int32_t ConvertLimited(int32_t value);
// The title with every "[" doubled, cut to the escaped field.
void EscapeTitle(MusicInfoData *record);

}  // namespace music_fields

#endif
