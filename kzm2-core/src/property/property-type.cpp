// Node types: the table of sizes, element kinds and names, and the name
// lookup used by the text formats.
#include "property/property.h"

namespace {

struct TypeRow {
  const char *name;
  int32_t size;
  int32_t count;
  int32_t elem_size;
  int32_t elem_kind;
};

// The vector rows of count c: s8, u8, s16, u16, s32, u32, s64, u64, f, d.
#define VECTORS(c)                                                                              \
  {#c "s8", c, c, 1, 2}, {#c "u8", c, c, 1, 3}, {#c "s16", 2 * c, c, 2, 4},                     \
      {#c "u16", 2 * c, c, 2, 5}, {#c "s32", 4 * c, c, 4, 6}, {#c "u32", 4 * c, c, 4, 7},       \
      {#c "s64", 8 * c, c, 8, 8}, {#c "u64", 8 * c, c, 8, 9}, {#c "f", 4 * c, c, 4, 14},        \
      {#c "d", 8 * c, c, 8, 15}

constexpr TypeRow kTypes[] = {
    {nullptr, 0, 0, 0, 1},
    {"void", 0, 0, 0, 1},
    {"s8", 1, 1, 1, 2},
    {"u8", 1, 1, 1, 3},
    {"s16", 2, 1, 2, 4},
    {"u16", 2, 1, 2, 5},
    {"s32", 4, 1, 4, 6},
    {"u32", 4, 1, 4, 7},
    {"s64", 8, 1, 8, 8},
    {"u64", 8, 1, 8, 9},
    {"bin", -1, 1, 1, 10},
    {"str", -1, 1, 1, 11},
    {"ip4", 4, 1, 4, 12},
    {"time", 4, 1, 4, 13},
    {"float", 4, 1, 4, 14},
    {"double", 8, 1, 8, 15},
    VECTORS(2),
    VECTORS(3),
    VECTORS(4),
    {"attr", -1, 1, 1, 11},
    {"array", 0, 0, 0, 47},
    {"vs8", 16, 16, 1, 2},
    {"vu8", 16, 16, 1, 3},
    {"vs16", 16, 8, 2, 4},
    {"vu16", 16, 8, 2, 5},
    {"bool", 1, 1, 1, 52},
    {"2b", 2, 2, 1, 52},
    {"3b", 3, 3, 1, 52},
    {"4b", 4, 4, 1, 52},
    {"vb", 16, 16, 1, 52},
};
#undef VECTORS

constexpr uint32_t kTypeRows = sizeof kTypes / sizeof kTypes[0];
static_assert(sizeof kTypes / sizeof kTypes[0] == 57, "rows 0 to 56");

// Rows 57 to 63 do not exist; they answer like row 0.
const TypeRow &row_of(uint32_t type) {
  uint32_t index = type & PROP_TYPE_MASK;
  return kTypes[index < kTypeRows ? index : 0];
}

struct NamedType {
  const char *name;
  uint32_t type;
};

constexpr NamedType kAliases[] = {{"b", 52},      {"binary", 10}, {"d", 15},   {"f", 14},
                                  {"string", 11}, {"vd", 25},     {"vf", 44},  {"vs32", 40},
                                  {"vs64", 22},   {"vu32", 41},   {"vu64", 23}};

enum { kLookupSlots = 128, kNameWordBytes = 8 };

// A name shorter than a word as the word of its bytes in order, zero
// after them; 0 for a longer one, as no type is named that long.
constexpr uint64_t name_word(const char *name) {
  uint64_t word = 0;
  for (uint32_t i = 0; i < kNameWordBytes; ++i) {
    if (!name[i]) return word;
    word |= (uint64_t)(uint8_t)name[i] << (8 * i);
  }
  return 0;
}

constexpr uint32_t word_slot(uint64_t word) {
  return (uint32_t)((word * 0x9e3779b97f4a7c15ull) >> 57);
}

struct LookupSlot {
  uint64_t word; // 0 for free
  uint32_t type;
};

// Every name a text may give a type by, open-addressed by its word: every
// value of a typed document is looked up by its type name, and a word
// compares in one step. The names are distinct, so the first equal word
// is the only one.
struct LookupTable {
  LookupSlot slots[kLookupSlots];
};

constexpr void add_name(LookupTable &table, const char *name, uint32_t type) {
  uint64_t word = name_word(name);
  uint32_t slot = word_slot(word);
  while (table.slots[slot].word) slot = (slot + 1) % kLookupSlots;
  table.slots[slot] = {word, type};
}

constexpr LookupTable lookup_table() {
  LookupTable table{};
  for (uint32_t t = 1; t < kTypeRows; ++t)
    if (t != PROP_TYPE_ATTR && t != PROP_TYPE_ARRAY) add_name(table, kTypes[t].name, t);
  for (const NamedType &alias : kAliases) add_name(table, alias.name, alias.type);
  return table;
}

constinit const LookupTable kLookup = lookup_table();

}  // namespace

extern "C" {

int32_t property_type_valid(uint32_t type) {
  uint32_t low = type & PROP_TYPE_MASK;
  return type <= 127 && low >= 1 && low <= 56;
}

int32_t property_type_size(uint32_t type) { return row_of(type).size; }
int32_t property_type_count(uint32_t type) { return row_of(type).count; }
int32_t property_type_elem_size(uint32_t type) { return row_of(type).elem_size; }
int32_t property_type_elem_kind(uint32_t type) { return row_of(type).elem_kind; }

int32_t property_type_swap_size(uint32_t type) {
  return (type & PROP_TYPE_MASK) == PROP_TYPE_IP4 ? 0 : row_of(type).elem_size;
}

const char *property_type_name(uint32_t type) { return row_of(type).name; }

int32_t property_type_value_size(uint32_t type) {
  return (type & PROP_TYPE_ARRAY_BIT) ? -1 : row_of(type).size;
}

uint32_t property_type_lookup(const char *name) {
  if (!name) return 0;
  uint64_t word = name_word(name);
  if (word == 0) return 0;
  for (uint32_t slot = word_slot(word); kLookup.slots[slot].word; slot = (slot + 1) % kLookupSlots)
    if (kLookup.slots[slot].word == word) return kLookup.slots[slot].type;
  return 0;
}

}  // extern "C"
