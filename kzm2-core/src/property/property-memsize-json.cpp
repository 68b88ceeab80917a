// Size pass of the JSON encoding: counts the nodes, value bytes and name
// bytes a read of the text would take, one count per open level so that a
// typed array can drop what its elements counted.
#include <cstring>

#include "property/property-format.h"
#include "property/property-json-name.h"
#include "property/property-json-parser.h"
#include "property/property-size.h"

namespace {

struct Counts {
  uint32_t nodes;
  uint32_t data;
  uint32_t names;
};

// Values at depth d count into level d + 1; a container at depth d opens
// level d + 2 (the top-level object, at depth -1, opens level 1).
struct Sizer {
  int32_t extended;
  Counts levels[JSON_MAX_DEPTH + 3];
};

void count_node(Sizer *s, Counts *into, int32_t name_length, int32_t name_kind) {
  ++into->nodes;
  if (name_kind == JSON_NAME_ATTRIBUTE) --name_length;
  if (name_length > 0 && s->extended)
    into->names += (uint32_t)property_block_size((uint32_t)name_length);
}

void add_counts(Counts *into, const Counts &from) {
  into->nodes += from.nodes;
  into->data += from.data;
  into->names += from.names;
}

uint32_t scalar_data(int32_t kind, int32_t name_kind, const json_value *value) {
  if (kind == JSON_KIND_STRING || kind == JSON_KIND_STRING_MORE)
    return value->u.string.total < 0 ? 0 : (uint32_t)property_value_block((uint32_t)value->u.string.total + 1);
  if (name_kind == JSON_NAME_ATTRIBUTE) {
    // Attributes hold numbers as text, which may need a block of its own.
    char text[JSON_ATTRIBUTE_TEXT_MAX];
    return (uint32_t)property_value_block((uint32_t)json_attribute_text(kind, value, text) + 1);
  }
  if (kind == JSON_KIND_S64 || kind == JSON_KIND_U64 || kind == JSON_KIND_DOUBLE) return 8;
  return 0;
}

void on_array_end(Sizer *s, int32_t depth, int32_t name_length, int32_t name_kind,
                  const json_array_info *info) {
  Counts *into = &s->levels[depth + 1];
  const Counts &own = s->levels[depth + 2];
  if (info->count == 0 || info->code != 0) {
    count_node(s, into, name_length, name_kind);
    into->data += property_round4((uint32_t)(info->elem_size * info->count));
    return;
  }
  add_counts(into, own);
}

void on_value(property_error_context *, int32_t depth, const char *, int32_t name_length,
              int32_t name_kind, int32_t kind, const json_value *value, void *user) {
  Sizer *s = static_cast<Sizer *>(user);
  Counts *into = &s->levels[depth + 1];
  switch (kind) {
    case JSON_KIND_OBJECT_START:
      count_node(s, into, name_length, name_kind);
      s->levels[depth + 2] = Counts{0, 0, 0};
      return;
    case JSON_KIND_OBJECT_END:
      add_counts(into, s->levels[depth + 2]);
      return;
    case JSON_KIND_ARRAY_START:
      s->levels[depth + 2] = Counts{0, 0, 0};
      return;
    case JSON_KIND_ARRAY_END:
      on_array_end(s, depth, name_length, name_kind, &value->u.array);
      return;
    default:
      break;
  }
  bool first_piece = kind != JSON_KIND_STRING_MORE;
  if (first_piece && name_kind != JSON_NAME_VALUE) count_node(s, into, name_length, name_kind);
  into->data += scalar_data(kind, name_kind, value);
}

const char *member_name_piece(property_error_context *ctx, int32_t depth, const char *,
                              const char *piece, int32_t offset, int32_t length_after,
                              int32_t *name_kind, void *user) {
  Sizer *s = static_cast<Sizer *>(user);
  if (json_check_name(ctx, depth > 0, s->extended, name_kind, piece, offset, length_after) < 0)
    return nullptr;
  return piece;
}

}  // namespace

extern "C" {

int32_t property_memsize_json(property_error_context *ctx, int32_t extended, property_istream *in,
                              uint32_t *nodes, uint32_t *value_bytes, uint32_t *name_bytes) {
  Sizer s;
  std::memset(&s, 0, sizeof s);
  s.extended = extended;
  json_events events = {member_name_piece, nullptr, nullptr, on_value, on_value, in};
  int32_t result = json_parse_document(ctx, &events, &s);
  if (result < 0) return result;
  const Counts &total = s.levels[0];
  if (nodes) *nodes = total.nodes ? total.nodes - 1 : 0;
  if (value_bytes) *value_bytes = total.data;
  if (name_bytes) *name_bytes = total.names;
  return result;
}

}  // extern "C"
