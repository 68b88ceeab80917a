// The font library's table: creation and term, font ids and their checks,
// new and freed entries, the code arrays, and the releases by level and by
// package that run when packages go.
#include "fontlib/ixau-fontlib.h"

#include <string.h>

#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-package.h"

namespace {

// Null means the library is not running. The lookups and exported calls test for that, but the
// static helpers, new_font, grow_codes and insert_code use the pointer directly and need a running
// library.
ixau_fontlib *library;

// Runs the hit loop before nr_codes is cleared, because the count says how many hit blocks there
// are. hits is null unless the library keeps hit data, hence the test in the loop condition.
void free_codes(ixau_font *font) {
  for (uint16_t i = 0; font->hits && i < font->nr_codes; i++) ixau_free(font->hits[i]);
  ixau_free(font->hits);
  ixau_free(font->codes);
  ixau_free(font->index);
  font->hits = nullptr;
  font->codes = nullptr;
  font->index = nullptr;
  font->nr_codes = font->code_capacity = 0;
}

// Other fonts refer to this one by id, so their link_id and base_id are zeroed first and none is
// left naming a freed font. The table slot still holds the pointer afterwards; free_slot clears
// it.
void free_font(ixau_font *font) {
  for (uint16_t i = 0; i < library->capacity; i++) {
    ixau_font *other = library->fonts[i];
    if (!other || other == font) continue;
    if (other->link_id == font->id) other->link_id = 0;
    if (other->base_id == font->id) other->base_id = 0;
  }
  if (font->nr_codes) ixau_log_warning(ixau_module_fontlib, "font %s remain %d codes.", font->name, font->nr_codes);
  free_codes(font);
  for (uint16_t i = 0; i < font->nr_linked; i++) ixau_free(font->linked[i]);
  for (uint16_t i = 0; i < font->nr_vdata; i++) ixau_free(font->vdata[i]);
  ixau_free(font->linked);
  ixau_free(font->vdata);
  ixau_free(font->packages);
  ixau_free(font->name);
  ixau_free(font->face_name);
  ixau_free(font->link_name);
  ixau_free(font->base_name);
  ixau_free(font);
}

void free_slot(uint16_t slot) {
  ixau_font *font = library->fonts[slot];
  if (!font) return;
  free_font(font);
  library->fonts[slot] = nullptr;
}

// Shrinking discards the pointers in the cut slots without freeing their fonts, so the caller
// frees those slots first, as compact_table does. Slots gained by growing start null, which the
// table scans read as empty.
void resize_table(uint16_t capacity) {
  if (capacity == library->capacity) return;
  if (capacity == 0) {
    ixau_free(library->fonts);
    library->fonts = nullptr;
  } else {
    library->fonts = static_cast<ixau_font **>(ixau_realloc(library->fonts, capacity * (int32_t)sizeof(ixau_font *)));
    for (uint16_t i = library->capacity; i < capacity; i++) library->fonts[i] = nullptr;
  }
  library->capacity = capacity;
}

void compact_table(void) {
  int32_t highest = -1;
  for (int32_t i = 0; i < library->capacity; i++) {
    const ixau_font *font = library->fonts[i];
    // A name alone keeps an entry here, even with no codes. Only unnamed, unlinked and empty fonts
    // can lie above the last kept slot.
    if (font && (font->nr_codes || font->name || font->link_name)) highest = i;
  }
  // Rounds the slots in use up to a whole step of 8: highest 7 gives 8, highest 8 gives 16, and -1
  // (nothing kept) gives 0, which makes resize_table free the table.
  uint16_t capacity = (uint16_t)((highest + 1 + IXAU_FONT_TABLE_STEP - 1) / IXAU_FONT_TABLE_STEP * IXAU_FONT_TABLE_STEP);
  for (uint16_t i = capacity; i < library->capacity; i++) free_slot(i);
  resize_table(capacity);
}

bool font_has_package(const ixau_font *font) {
  for (uint16_t i = 0; i < font->nr_packages; i++)
    if (font->packages[i]) return true;
  return false;
}

// Drops the code records for which `drop` holds; the index stays sorted.
template <typename Drop>
void drop_codes(ixau_font *font, Drop drop) {
  // The extra element keeps the size above zero for a font without codes, since ixau_malloc
  // refuses sizes below 1.
  uint16_t *renumber = static_cast<uint16_t *>(ixau_malloc((font->nr_codes + 1) * (int32_t)sizeof(uint16_t)));
  uint16_t kept = 0;
  for (uint16_t i = 0; i < font->nr_codes; i++) {
    // The test sees the record in its old place, before the copy below, so whatever it changes in
    // a record it keeps moves along with it.
    if (drop(&font->codes[i])) {
      if (font->hits) ixau_free(font->hits[i]);
      // 0xFFFF can mark a dropped record because a font holds at most 0xFFFF codes, so real record
      // numbers end at 0xFFFE.
      renumber[i] = 0xFFFF;
      continue;
    }
    renumber[i] = kept;
    font->codes[kept] = font->codes[i];
    if (font->hits) font->hits[kept] = font->hits[i];
    kept++;
  }
  uint16_t entries = 0;
  for (uint16_t i = 0; i < font->nr_codes; i++) {
    // Walks the index in code order and rewrites the record numbers. With entries {0x41,2}
    // {0x42,0} {0x43,1} and record 0 dropped, renumber is {0xFFFF,0,1} and the index becomes
    // {0x41,1} {0x43,0}, still sorted by code.
    uint16_t record = renumber[font->index[i].record];
    if (record != 0xFFFF) font->index[entries++] = {font->index[i].code, record};
  }
  ixau_free(renumber);
  font->nr_codes = kept;
}

}  // namespace

ixau_fontlib *ixau_fontlib_get(void) { return library; }

void ixau_fontlib_create(uint8_t use_hit) {
  if (library) ixau_log_fatal(ixau_module_fontlib, "fontlib system already running");
  library = static_cast<ixau_fontlib *>(ixau_malloc(sizeof(ixau_fontlib)));
  memset(library, 0, sizeof *library);
  if (use_hit) library->flags |= IXAU_FONTLIB_KEEP_HIT;
}

int32_t ixau_fontlib_term(void) {
  if (!library) return IXAU_E_FONTLIB;
  if (library->capacity) ixau_log_warning(ixau_module_fontlib, "font list remain %d fonts.", library->capacity);
  // The library pointer has to stay set during this loop, because free_font scans the table for
  // links. Each slot is nulled once freed, so later scans skip it.
  for (uint16_t i = 0; i < library->capacity; i++) free_slot(i);
  ixau_free(library->fonts);
  ixau_free(library);
  library = nullptr;
  return IXAU_OK;
}

int32_t ixau_fontlib_slot_count(void) { return library ? library->capacity : 0; }

int32_t ixau_fontlib_package_font_count(int32_t package_id) {
  int32_t count = 0;
  for (uint16_t i = 0; library && i < library->capacity; i++) {
    const ixau_font *font = library->fonts[i];
    for (uint16_t j = 0; font && j < font->nr_packages; j++)
      if (font->packages[j] == package_id) {
        count++;
        // One match is enough: the result counts fonts, not list entries.
        break;
      }
  }
  return count;
}

ixau_font *ixau_fontlib_font_of(const char *operation, int32_t id) {
  if (!library || id <= 0) return nullptr;
  if (ixau_id_kind(id) != IXAU_FONT_KIND) {
    ixau_log_warning(ixau_module_fontlib, "%s package id invalid(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  // The low 15 bits of an id are its slot in the table.
  int32_t slot = id & 0x7FFF;
  if (slot >= library->capacity || !library->fonts[slot]) {
    ixau_log_warning(ixau_module_fontlib, "%s font index error(%d)", operation, slot);
    return nullptr;
  }
  ixau_font *font = library->fonts[slot];
  // The slot may have been given to another font since the id was handed out, so the whole id is
  // compared and not just the slot bits.
  if (font->id != id) {
    ixau_log_warning(ixau_module_fontlib, "%s font id is old?(%#x)", operation, (unsigned)id);
    return nullptr;
  }
  return font;
}

ixau_font *ixau_fontlib_find_by_name(const char *name) {
  for (uint16_t i = 0; library && i < library->capacity; i++) {
    ixau_font *font = library->fonts[i];
    if (font && font->name && strcmp(font->name, name) == 0) return font;
  }
  return nullptr;
}

ixau_font *ixau_fontlib_new_font(const char *name) {
  int32_t slot = -1;
  for (uint16_t i = 0; slot < 0 && i < library->capacity; i++) {
    const ixau_font *font = library->fonts[i];
    // An entry with neither codes nor a link name counts as free even if it has a name. A font
    // returned from here can therefore be freed by the next call unless it has received codes or a
    // link name by then.
    if (!font || (!font->nr_codes && !font->link_name)) slot = i;
  }
  if (slot < 0) {
    // Taken before the table grows, so it is the first of the new slots: a full table of 8 gives
    // slot 8 and a capacity of 16.
    slot = library->capacity;
    resize_table((uint16_t)(library->capacity + IXAU_FONT_TABLE_STEP));
  }
  // Frees the empty font that may still sit in the reused slot, which also clears links to its id
  // before the new font moves in.
  free_slot((uint16_t)slot);
  auto *font = static_cast<ixau_font *>(ixau_malloc(sizeof(ixau_font)));
  memset(font, 0, sizeof *font);
  font->level = library->level;
  font->name = ixau_strdup(name);
  font->id = ixau_make_id(IXAU_FONT_KIND, 0, slot);
  library->fonts[slot] = font;
  return font;
}

// Narrows to the first entry whose code is not below the wanted one. With codes 0x41, 0x43, 0x50,
// looking for 0x44 moves low to 2, then high to 2, and returns false with position 2, where 0x44
// belongs.
bool ixau_fontlib_find_code(const ixau_font *font, uint16_t code, int32_t *position) {
  int32_t low = 0, high = font->nr_codes;
  while (low < high) {
    int32_t middle = (low + high) / 2;
    if (font->index[middle].code < code)
      low = middle + 1;
    else
      high = middle;
  }
  *position = low;
  // The bound is tested first, because low equals nr_codes when every code is smaller; the
  // position then means append.
  return low < font->nr_codes && font->index[low].code == code;
}

void ixau_fontlib_grow_codes(ixau_font *font, int32_t more) {
  if (more <= 0) return;
  int32_t capacity = font->code_capacity + more;
  // The cap keeps the capacity within its 16-bit field. `more` adds to the capacity, not to the
  // number of codes in use.
  if (capacity > IXAU_FONT_CODES_MAX) capacity = IXAU_FONT_CODES_MAX;
  font->index = static_cast<ixau_font_index *>(ixau_realloc(font->index, capacity * (int32_t)sizeof(ixau_font_index)));
  font->codes = static_cast<ixau_font_code *>(ixau_realloc(font->codes, capacity * (int32_t)sizeof(ixau_font_code)));
  if (library->flags & IXAU_FONTLIB_KEEP_HIT) {
    font->hits = static_cast<uint8_t **>(ixau_realloc(font->hits, capacity * (int32_t)sizeof(uint8_t *)));
    // free_codes and drop_codes free hit pointers by record number, so new ones must be null and
    // not whatever realloc left there.
    for (int32_t i = font->code_capacity; i < capacity; i++) font->hits[i] = nullptr;
  }
  font->code_capacity = (uint16_t)capacity;
}

// The position must come from a failed ixau_fontlib_find_code on the same font, or the index loses
// its order. The arrays are not grown here; callers do that beforehand with
// ixau_fontlib_grow_codes. The returned record pointer holds only until the arrays are next grown
// or compacted.
ixau_font_code *ixau_fontlib_insert_code(ixau_font *font, uint16_t code, int32_t position) {
  if (font->nr_codes >= font->code_capacity) {
    ixau_log_warning(ixau_module_fontlib, "font %s holds %d codes: code %#x skipped", font->name, font->nr_codes, code);
    return nullptr;
  }
  // Only the small index entries shift. The record itself goes at the end of codes, so the record
  // numbers in the other entries stay right.
  memmove(&font->index[position + 1], &font->index[position],
          (size_t)(font->nr_codes - position) * sizeof(ixau_font_index));
  font->index[position] = {code, font->nr_codes};
  ixau_font_code *record = &font->codes[font->nr_codes++];
  memset(record, 0, sizeof *record);
  record->code = code;
  record->level = library->level;
  return record;
}

// A zero in the list is a free entry and nr_packages counts those too. The whole list is searched
// for the id before a free entry is used, because a hole may come before an existing entry: in {0,
// id} the id must not be added again.
void ixau_fontlib_add_package(ixau_font *font, int32_t package_id) {
  if (ixau_id_kind(package_id) != IXAU_KIND_PACKAGE) return;
  for (uint16_t i = 0; i < font->nr_packages; i++)
    if (font->packages[i] == package_id) return;
  for (uint16_t i = 0; i < font->nr_packages; i++)
    if (!font->packages[i]) {
      font->packages[i] = package_id;
      return;
    }
  uint16_t old = font->nr_packages;
  font->packages = static_cast<int32_t *>(ixau_realloc(font->packages, (old + 8) * (int32_t)sizeof(int32_t)));
  memset(font->packages + old, 0, 8 * sizeof(int32_t));
  font->packages[old] = package_id;
  font->nr_packages = (uint16_t)(old + 8);
}

void ixau_fontlib_remove_package(int32_t package_id) {
  if (!library) return;
  for (uint16_t i = 0; i < library->capacity; i++) {
    ixau_font *font = library->fonts[i];
    if (!font) continue;
    bool listed = false;
    for (uint16_t j = 0; j < font->nr_packages; j++)
      if (font->packages[j] == package_id) {
        // Cleared before the codes are offered around, so the font no longer lists the leaving
        // package while the recheck runs.
        font->packages[j] = 0;
        listed = true;
      }
    if (!listed) continue;
    drop_codes(font, [&](ixau_font_code *record) {
      // Records of other packages are kept without a recheck. A record of the leaving package
      // stays only when the recheck returns true.
      return record->package_id == package_id && !ixau_package_font_texture_recheck_font_code(font, record, package_id);
    });
    if (!font->nr_codes && !font_has_package(font)) free_slot(i);
  }
  // Runs after the loop because it may shrink the table the loop is walking.
  compact_table();
}

extern "C" {

int32_t ixau_fontlib_set_bitmap_lookup(ixau_fontlib_bitmap_lookup lookup) {
  if (!library) return IXAU_E_FONTLIB;
  library->lookup = lookup;
  return IXAU_OK;
}

int32_t ixau_fontlib_set_fallback(int32_t on) {
  if (!library) return IXAU_E_FONTLIB;
  // Just the low byte decides, so 0x100 switches the fallback off.
  if (on & 0xFF)
    library->flags |= IXAU_FONTLIB_FALLBACK;
  else
    library->flags &= (uint8_t)~IXAU_FONTLIB_FALLBACK;
  return IXAU_OK;
}

int32_t ixau_fontlib_set_level(int32_t level) {
  if (!library) return IXAU_E_FONTLIB;
  // The level given to fonts and codes added from now on; ixau_fontlib_release_level compares
  // against it.
  library->level = (uint8_t)level;
  return IXAU_OK;
}

int32_t ixau_fontlib_release_level(int32_t level) {
  if (!library) return IXAU_E_FONTLIB;
  for (uint16_t i = 0; i < library->capacity; i++) {
    ixau_font *font = library->fonts[i];
    if (!font) continue;
    // Releasing level 2 drops codes entered at levels 2 and 3 and keeps those of level 1. A font
    // made at a lower level is not freed by the next line even when it ends up empty.
    drop_codes(font, [&](ixau_font_code *record) { return record->level >= level; });
    if (!font->nr_codes && font->level >= level) free_slot(i);
  }
  compact_table();
  return IXAU_OK;
}

int32_t ixau_fontlib_release_package(int32_t package_id) {
  if (!library) return IXAU_E_FONTLIB;
  ixau_fontlib_remove_package(package_id);
  return IXAU_OK;
}

}  // extern "C"
