// Texture data ("TXP2"): after the header and the section flags, one slot
// per present section in flag bit order, each a count and an offset, a
// single offset or a value; records, name packs ("NAMP") and mesh
// geometries lie at the offsets, counted from the start of the block.
#include "log/ixau-log.h"
#include "swap/ixau-bin.h"

namespace {


enum {
  TXP2_FLAGS = 20,
  TXP2_SLOTS = 24,
  NAMP_HEADER = 28,
  SECTION_BITS = 18
};

// Slot kinds.
enum { SLOT_NONE, SLOT_RECORDS, SLOT_PACK, SLOT_VALUE, SLOT_ONE_RECORD, SLOT_GEOMETRIES, SLOT_LAST };

struct section_kind {
  uint8_t slot;
  uint8_t record_values;  // values per record
  uint8_t value_size;     // 4 or 2 bytes
};

// Indexed by flag bit, so an entry's position matters. Bit 3, for example, has records of five
// 2-byte values, 10 bytes each.
const section_kind section_kinds[SECTION_BITS] = {
    {SLOT_RECORDS, 3, 4},    {SLOT_PACK, 0, 0},   {SLOT_NONE, 0, 0},    {SLOT_RECORDS, 5, 2},
    {SLOT_PACK, 0, 0},       {SLOT_NONE, 0, 0},   {SLOT_RECORDS, 4, 4}, {SLOT_PACK, 0, 0},
    {SLOT_RECORDS, 2, 2},    {SLOT_PACK, 0, 0},   {SLOT_VALUE, 0, 0},   {SLOT_RECORDS, 3, 4},
    {SLOT_PACK, 0, 0},       {SLOT_GEOMETRIES, 3, 4}, {SLOT_PACK, 0, 0}, {SLOT_ONE_RECORD, 3, 4},
    {SLOT_ONE_RECORD, 3, 4}, {SLOT_LAST, 3, 4},
};

// One present section as its slot describes it.
struct section {
  unsigned bit;
  uint8_t slot;
  // Where the slot itself lies, kept so that the slot can be swapped after the data it points to.
  uint32_t slot_offset;
  uint32_t count;
  // Where the section's data starts; for a value slot it holds the value itself and is not
  // followed.
  uint32_t offset;
  uint32_t record_size;
};

// The slot kind of section 17: records counted by section 11 (export 46)
// or a value (export 47).
uint8_t slot_of(unsigned bit, bool second) {
  // Both readings of section 17 take a four-byte slot, so `second` changes how the slot is
  // understood, not where anything lies.
  uint8_t slot = section_kinds[bit].slot;
  if (slot == SLOT_LAST) return second ? SLOT_VALUE : SLOT_RECORDS;
  return slot;
}

// Walks the slots; `visit` sees each present section. False when a slot
// lies outside the block or the flags name an unknown section.
template <typename Visit>
bool walk_sections(const ixau_bin_view *v, bool second, Visit visit) {
  uint32_t flags = ixau_bin_u32(v, TXP2_FLAGS);
  if (flags >> SECTION_BITS) return false;
  uint32_t at = TXP2_SLOTS, section11 = 0;
  for (unsigned bit = 0; bit < SECTION_BITS; bit++) {
    // A SLOT_NONE section takes no slot even when its flag is set, so the position stays where it
    // is.
    if (!(flags & (1u << bit)) || section_kinds[bit].slot == SLOT_NONE) continue;
    // A count of 1 stands for packs, values and single records, whose slots store no count.
    section s = {bit, slot_of(bit, second), at, 1, 0, 0};
    const section_kind &k = section_kinds[bit];
    s.record_size = (uint32_t)k.record_values * k.value_size;
    bool counted = s.slot == SLOT_GEOMETRIES || (s.slot == SLOT_RECORDS && bit != 17);
    // With sections 0 and 1 present, the first slot is 8 bytes at 24, the second 4 bytes at 32,
    // and a further slot would start at 36.
    uint32_t slot_size = counted ? 8 : 4;
    if (!ixau_bin_fits(v, at, slot_size)) return false;
    if (counted) {
      s.count = ixau_bin_u32(v, at);
      s.offset = ixau_bin_u32(v, at + 4);
    } else {
      s.offset = ixau_bin_u32(v, at);
      // Bit order guarantees section 11 was met first. If it is absent the count is 0 and section
      // 17 passes as empty.
      if (bit == 17) s.count = section11;
    }
    if (bit == 11) section11 = s.count;
    if (!visit(s)) return false;
    at += slot_size;
  }
  return true;
}

bool records_fit(const ixau_bin_view *v, const section &s, ixau_regions *regions) {
  // An empty section's offset is not looked at, so it may be 0 or anything else.
  if (s.count == 0) return true;
  // The product is taken in 64 bits so that a large count cannot wrap to a small size. Adding the
  // range before the fit test does no harm, as a failed fit refuses the block anyway.
  ixau_regions_add(regions, s.offset, (uint64_t)s.count * s.record_size);
  return s.offset != 0 && ixau_bin_fits(v, s.offset, (uint64_t)s.count * s.record_size);
}

bool pack_fits(const ixau_bin_view *v, uint32_t at, ixau_regions *regions) {
  // The header has to fit before its fields are read; && stops at the first failure.
  if (!ixau_bin_fits(v, at, NAMP_HEADER) || ixau_bin_u32(v, at) != IXAU_MAGIC_NAMP) return false;
  // The entries' offset counts from the start of the whole block, not from the pack. An entry
  // takes 12 bytes.
  uint32_t count = ixau_bin_u32(v, at + 16), entries = ixau_bin_u32(v, at + 24);
  ixau_regions_add(regions, at, NAMP_HEADER);
  ixau_regions_add(regions, entries, 12ull * count);
  return count == 0 || ixau_bin_fits(v, entries, 12ull * count);
}

bool section_fits(const ixau_bin_view *v, const section &s, const char *operation, ixau_regions *regions) {
  switch (s.slot) {
    case SLOT_RECORDS:
    case SLOT_ONE_RECORD:
      return records_fit(v, s, regions);
    case SLOT_PACK:
      return pack_fits(v, s.offset, regions);
    case SLOT_GEOMETRIES:
      // The records must fit first, since the loop reads a geometry offset from the third word of
      // each 12-byte record.
      if (!records_fit(v, s, regions)) return false;
      for (uint32_t i = 0; i < s.count; i++) {
        uint32_t at = ixau_bin_u32(v, s.offset + 12 * i + 8);
        if (at == 0 || at >= v->length) return false;
        // This view starts at the geometry, so the geometry check works with its own offsets;
        // passing `at` as the base moves its ranges back to the whole block's.
        ixau_bin_view geometry = {v->data + at, v->length - at, v->swapped};
        // Geometry ranges join the same set as the other sections' ranges, so overlaps between
        // them are found too.
        if (!ixau_bin_geo_check_into(&geometry, operation, regions, at)) return false;
      }
      return true;
    default:
      return true;
  }
}

void swap_name_pack(uint8_t *data, uint32_t at, bool stored_swapped) {
  ixau_bin_view v = {data, IXAU_BIN_UNBOUNDED, stored_swapped};
  // Both fields are needed in stored order, so they are read before the header is swapped below.
  uint32_t count = ixau_bin_u32(&v, at + 16), entries = ixau_bin_u32(&v, at + 24);
  ixau_bin_swap32(data + entries, 3 * count);
  // Five words, two 16-bit values and one word make up the 28-byte header.
  ixau_bin_swap32(data + at, 5);
  ixau_bin_swap16(data + at + 20, 2);
  ixau_bin_swap32(data + at + 24, 1);
}

void swap_section(uint8_t *data, const section &s, bool stored_swapped) {
  switch (s.slot) {
    case SLOT_RECORDS:
    case SLOT_ONE_RECORD:
    case SLOT_GEOMETRIES: {
      const section_kind &k = section_kinds[s.bit];
      uint32_t values = s.count * k.record_values;
      // Geometries go before their records: each offset is read from a record still in stored
      // order, and the swap below turns those offsets round.
      if (s.slot == SLOT_GEOMETRIES) {
        ixau_bin_view v = {data, IXAU_BIN_UNBOUNDED, stored_swapped};
        for (uint32_t i = 0; i < s.count; i++)
          ixauloc_bin_geo_swap_data(data + ixau_bin_u32(&v, s.offset + 12 * i + 8), stored_swapped);
      }
      if (k.value_size == 2)
        ixau_bin_swap16(data + s.offset, values);
      else
        ixau_bin_swap32(data + s.offset, values);
      break;
    }
    case SLOT_PACK:
      swap_name_pack(data, s.offset, stored_swapped);
      break;
    default:
      break;
  }
  // The same test as `counted` in walk_sections: two words for a count and an offset, otherwise
  // one. The two must stay in step.
  ixau_bin_swap32(data + s.slot_offset, s.slot == SLOT_GEOMETRIES || (s.slot == SLOT_RECORDS && s.bit != 17) ? 2 : 1);
}

int32_t swap_texture_data(void *data, bool second, const char *operation) {
  uint32_t magic = ixau_bin_magic(data);
  // A block already in this machine's order is left alone, so a second call on the same data
  // changes nothing.
  if (magic == IXAU_MAGIC_TXP2) return IXAU_OK;
  if (magic != __builtin_bswap32(IXAU_MAGIC_TXP2)) {
    ixau_log_warning(ixau_module_swap, "texture data magic error[%x]\n", magic);
    return IXAU_E_MAGIC;
  }
  ixau_bin_view v = {static_cast<uint8_t *>(data), IXAU_BIN_UNBOUNDED, true};
  // The check must come before the swap, which follows counts and offsets without testing them.
  if (!ixau_texture_data_check(&v, second, operation)) return IXAU_E_ARG;
  ixau_texture_data_swap(v.data, second, true);
  return IXAU_OK;
}

}  // namespace

void ixau_texture_data_swap(uint8_t *data, bool second, bool stored_swapped) {
  // Every slot is read in the stored order before any is swapped.
  ixau_bin_view v = {data, IXAU_BIN_UNBOUNDED, stored_swapped};
  // The walk visits a flag bit at most once, so one entry per bit is enough.
  section sections[SECTION_BITS];
  int32_t count = 0;
  walk_sections(&v, second, [&](const section &s) {
    sections[count++] = s;
    return true;
  });
  for (int32_t i = 0; i < count; i++) swap_section(data, sections[i], stored_swapped);
  // The six words before the slots, flags included; the walk has already read the flags in stored
  // order.
  ixau_bin_swap32(data, 6);
}

uint32_t ixau_texture_data_check(const ixau_bin_view *v, bool second, const char *operation) {
  if (!ixau_bin_fits(v, 0, TXP2_SLOTS)) return ixau_bin_broken(operation, "texture data header", 0);
  if (ixau_bin_u32(v, 0) != IXAU_MAGIC_TXP2) return ixau_bin_broken(operation, "texture data magic", 0);
  // `failed` stays 0 when the walk itself refuses the flags or a slot, so the warning then names
  // offset 0.
  uint32_t failed = 0, slots_end = TXP2_SLOTS;
  ixau_regions regions = {};
  bool ok = walk_sections(v, second, [&](const section &s) {
    // Ends at the last slot visited, so that the header and slots can be added as one range after
    // the walk.
    slots_end = s.slot_offset + (s.slot == SLOT_GEOMETRIES || (s.slot == SLOT_RECORDS && s.bit != 17) ? 8 : 4);
    if (section_fits(v, s, operation, &regions)) return true;
    failed = s.slot_offset;
    return false;
  });
  ixau_regions_add(&regions, 0, slots_end);
  // Runs before `ok` is looked at because it also frees the set; a failed section is then reported
  // ahead of an overlap.
  bool disjoint = ixau_regions_disjoint(&regions);
  if (!ok) return ixau_bin_broken(operation, "texture data section", failed);
  if (!disjoint) return ixau_bin_broken(operation, "texture data ranges", 0);
  // Only a yes, not the block's extent as the vector check gives.
  return 1;
}

extern "C" {

// Answers 0 both for data in this machine's order and, after a warning, for an unknown magic, so 0
// does not prove that this is texture data.
int32_t ixau_texture_data_needs_swap(const void *data) {
  uint32_t magic = ixau_bin_magic(data);
  if (magic == IXAU_MAGIC_TXP2) return 0;
  if (magic == __builtin_bswap32(IXAU_MAGIC_TXP2)) return 1;
  ixau_log_warning(ixau_module_swap, "texture data magic error[%x]\n", magic);
  return 0;
}

int32_t ixau_swap_texture_data(void *data) { return swap_texture_data(data, false, "ixau_swap_texture_data"); }

int32_t ixau_swap_texture_data2(void *data) { return swap_texture_data(data, true, "ixau_swap_texture_data2"); }

int32_t ixau_swap_records12(void *records, int32_t count) {
  // A record is three 32-bit words; a zero or negative count swaps nothing and still succeeds.
  if (count > 0) ixau_bin_swap32(static_cast<uint8_t *>(records), 3u * (uint32_t)count);
  return IXAU_OK;
}

// Like the texture data test, an unknown magic warns and answers 0.
int32_t ixau_ngp_needs_swap(const void *magic) {
  uint32_t value = ixau_bin_magic(magic);
  if (value == IXAU_MAGIC_NGP_NATIVE) return 0;
  if (value == IXAU_MAGIC_NGP_SWAPPED) return 1;
  ixau_log_warning(ixau_module_swap, "ngp data magic error[%x]\n", value);
  return 0;
}

}  // extern "C"
