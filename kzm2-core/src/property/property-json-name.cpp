// Member name rules of the JSON encoding, checked piece by piece as the
// parser hands a name over.
#include <cstring>

#include "kzm-error.h"
#include "property/property-json-name.h"
#include "property/property-json-parser.h"

namespace {

const char kValueName[] = "<value>";
const int32_t kValueNameLength = 7;

// Returns the negative code and puts the offending piece, not the whole name, into the error.
int32_t name_error(property_error_context *ctx, int32_t code, const char *text, int32_t length) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, code), text, (uint32_t)length);
}

// Sets the kind from the name's first bytes; the prefix to skip, or a code.
int32_t classify(property_error_context *ctx, int32_t special_allowed, int32_t *name_kind,
                 const char *piece, int32_t length) {
  *name_kind = JSON_NAME_NODE;
  if (length == 0) return name_error(ctx, KZM_PROP_JSON_OBJNAME, piece, 0);
  if (piece[0] == '<') {
    // The length test comes first, so the compare stays within the piece. Other names that start
    // with '<' are refused, as is this one in the top-level object.
    bool is_value = length == kValueNameLength && std::memcmp(piece, kValueName, 7) == 0;
    if (!is_value || !special_allowed) return name_error(ctx, KZM_PROP_JSON_OBJNAME, piece, length);
    *name_kind = JSON_NAME_VALUE;
    return 0;
  }
  if (piece[0] != '@') return 0;
  if (!special_allowed || length == 1) return name_error(ctx, KZM_PROP_JSON_OBJNAME, piece, length);
  // Attribute names may not start with two underscores; the error text leaves out the '@'.
  if (length >= 3 && piece[1] == '_' && piece[2] == '_')
    return name_error(ctx, KZM_PROP_JSON_ATTRNAME, piece + 1, length - 1);
  *name_kind = JSON_NAME_ATTRIBUTE;
  return 1;
}

}  // namespace

extern "C" {

// FNV-1a over the stored form. Packed names take 6 bits a character in whole 32-bit words: 7
// characters are 42 bits, so 2 words or 8 bytes are hashed. Unused bits in the last word count
// too, so equal names need them equal.
uint32_t json_name_hash(const property_nodename *record) {
  const uint8_t *bytes = record->bytes;
  uint32_t n;
  uint32_t hash = 2166136261u;
  if (record->bytes[24] & 1) {
    uint32_t chars = (record->bytes[24] - 1u) / 6;
    n = (6 * chars + 31) / 32 * 4;
    hash = (hash ^ record->bytes[24]) * 16777619u;
  } else {
    bytes = reinterpret_cast<const uint8_t *>(nodename_text(record));
    // A record without text hashes as an empty name.
    n = bytes ? record->ext.length : 0;
  }
  for (uint32_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

int32_t json_check_name(property_error_context *ctx, int32_t special_allowed, int32_t extended,
                        int32_t *name_kind, const char *piece, int32_t offset,
                        int32_t length_after) {
  int32_t length = length_after - offset;
  int32_t prefix = 0;
  if (offset == 0) {
    prefix = classify(ctx, special_allowed, name_kind, piece, length);
    if (prefix < 0) return prefix;
  }
  // The value name was matched whole, and its '<' is not put to the node name rules.
  if (*name_kind == JSON_NAME_VALUE) return 0;
  // The '@' does not count towards the limit: "@abc" has length 4 but a name of 3. This holds for
  // later pieces too, as length_after includes it.
  int32_t name_length = length_after - (*name_kind == JSON_NAME_ATTRIBUTE ? 1 : 0);
  int32_t limit = extended ? PROPERTY_EXTENDED_NAME_MAX : PROPERTY_COMPACT_NAME_MAX;
  if (name_length > limit) return name_error(ctx, KZM_PROP_JSON_TOOLONG, piece, length);
  const char *rest = piece + prefix;
  uint32_t rest_length = (uint32_t)(length - prefix);
  bool valid = extended ? nodename_check_extended(rest, rest_length)
                        : nodename_check_compact(rest, rest_length);
  if (!valid) return name_error(ctx, KZM_PROP_JSON_OBJNAME, piece, length);
  return prefix;
}

}  // extern "C"
