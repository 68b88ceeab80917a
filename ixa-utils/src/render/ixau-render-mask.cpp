// Render masks: one entry per nesting level. The entries let the renderer
// cull content that lies wholly outside a mask's rectangle and take back,
// before the host sees them, masks that change nothing: those whose content
// was all culled and those whose rectangular shape encloses all of it.
//
// A level past the table never stops drawing: its records are dropped and
// everything drawn inside it is culled, with one warning a frame.
#include <string.h>

#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

namespace {

// ixau_render_set_mask_inline takes a mask level through start, use and end, and the level's entry
// keeps its rectangle, its state and pointers to its records in the primitive buffer. Draws report
// through ixau_render_mask_event how they lie to the current mask, and next_state folds those
// reports into the entry's state. When the level ends, clean_mask reads that state and either
// rewrites the buffered records so that the mask vanishes or lets an end record follow. The
// pointers hold only until the buffer is flushed, when ixau_render_masks_flushed drops them. The
// table can move when it grows, so take entry references after make_room.
enum { MODE_START = 0, MODE_USE = 1, MODE_END = 2, MODE_INDEPENDENT = 128 };
enum { MASK_RECORD_BYTES = 32 };

// New state by old state (0, 1, 2, 4) and event (1 to 4).
uint8_t next_state(uint8_t state, int32_t event) {
  // State 1 is kept whatever follows, event 1 overrides each other state, and event 3 changes none
  // of them. From 0, the events 2, 2, 4 lead to 2, 2, 4, and a later 2 leaves 4 as it is.
  static const uint8_t table[5][5] = {
      {0, 1, 2, 0, 4}, {1, 1, 1, 1, 1}, {2, 1, 2, 2, 4}, {0, 0, 0, 0, 0}, {4, 1, 4, 4, 4}};
  return table[state][event];
}

bool host_has_set_mask(void) { return ixau_render.host->callbacks[IXA_RENDER_SET_MASK - 1] != nullptr; }

ixau_mask_entry *current_entry(void) {
  return ixau_render.mask_current < 0 ? nullptr : &ixau_render.masks[ixau_render.mask_current];
}

ixau_record_header header_at(const uint8_t *record) {
  ixau_record_header header;
  memcpy(&header, record, sizeof header);
  return header;
}

// Overwrites the kind alone. The size behind it must survive, because the walks over the buffer
// step across removed records by it.
void set_kind(uint8_t *record, uint16_t kind) { memcpy(record, &kind, sizeof kind); }

// Arguments follow a 4-byte header: index 0 is the mode, 1 the level, 2 and 3 the left and top, 4
// and 5 the width and height.
int32_t record_i32(const uint8_t *record, int32_t index) {
  int32_t value;
  memcpy(&value, record + 4 + 4 * index, sizeof value);
  return value;
}

uint8_t *mask_buffer_end(void) { return ixau_render.buffer + ixau_render.used; }

uint8_t *add_mask_record(int32_t mode, const ixau_mask_entry &entry) {
  uint8_t *record = ixau_render_add_command(IXA_RENDER_SET_MASK, MASK_RECORD_BYTES);
  const int32_t *b = entry.bounds;
  // Bounds are stored as left, right, top, bottom, while the record wants position and size:
  // bounds 10, 110, 20, 70 become 10, 20, 100, 50.
  int32_t args[6] = {mode, entry.level, b[0], b[2], b[1] - b[0], b[3] - b[2]};
  memcpy(record + 4, args, sizeof args);
  return record;
}

// A mask record that says the same as `entry`'s last use, with no other
// mask change after it in the buffer.
bool repeats_last_use(const ixau_mask_entry &entry) {
  if (!entry.last_use) return false;
  const int32_t *b = entry.bounds;
  if (record_i32(entry.last_use, 0) != MODE_USE || record_i32(entry.last_use, 1) != entry.level ||
      record_i32(entry.last_use, 2) != b[0] || record_i32(entry.last_use, 3) != b[2] ||
      record_i32(entry.last_use, 4) != b[1] - b[0] || record_i32(entry.last_use, 5) != b[3] - b[2])
    return false;
  // A later mask record of any level means the host no longer has this use in force, so it must be
  // sent again. An unreadable record also answers false, which costs one extra record at most.
  for (uint8_t *r = entry.last_use + header_at(entry.last_use).size; r < mask_buffer_end();) {
    ixau_record_header header = header_at(r);
    if (header.kind == IXA_RENDER_SET_MASK || header.kind > IXAU_KIND_LAST || header.size == 0) return false;
    r += header.size;
  }
  return true;
}

int32_t clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

// Narrows a new level into its parent and tells the parent where it lies.
void narrow_into_parent(ixau_mask_entry &entry) {
  ixau_mask_entry &parent = ixau_render.masks[entry.level - 1];
  int32_t event = IXAU_MASK_PARTLY;
  // If either mask is independent, the child keeps its own bounds and the parent takes a partly
  // event, since nothing is known of how the two overlap.
  if (!((parent.flags | entry.flags) & IXAU_MASK_INDEPENDENT)) {
    int32_t *b = entry.bounds;
    const int32_t *p = parent.bounds;
    bool beyond = b[1] < p[0] || b[0] > p[1] || b[3] < p[2] || b[2] > p[3];
    int32_t before[4];
    memcpy(before, b, sizeof before);
    // With a parent of 0 to 100 on both axes, a child of x 50 to 150 is cut to 50 to 100 and
    // counts as partly. One of x 120 to 150 collapses to 100, 100 and counts as outside; beyond is
    // therefore worked out before clamping. Touching edges are not beyond.
    b[0] = clamp(b[0], p[0], p[1]), b[1] = clamp(b[1], p[0], p[1]);
    b[2] = clamp(b[2], p[2], p[3]), b[3] = clamp(b[3], p[2], p[3]);
    event = beyond ? IXAU_MASK_OUTSIDE : memcmp(before, b, sizeof before) ? IXAU_MASK_PARTLY : IXAU_MASK_INSIDE;
  }
  parent.state = next_state(parent.state, event);
}

void define_entry(ixau_mask_entry &entry, int32_t mode, const int32_t *args) {
  entry.flags |= IXAU_MASK_DEFINED;
  // The rectangle keeps what the player asked for, while the bounds may be narrowed below.
  // ixau_render_check_mask_position tests against the former, the rectangle builders and the cover
  // test use the latter.
  memcpy(entry.rect, args + 2, sizeof entry.rect);
  entry.bounds[0] = args[2], entry.bounds[1] = args[2] + args[4];
  entry.bounds[2] = args[3], entry.bounds[3] = args[3] + args[5];
  if (mode == MODE_INDEPENDENT) entry.flags |= IXAU_MASK_INDEPENDENT;
  // Level 1 is not narrowed into level 0; nesting starts to count at level 2.
  if (entry.level > 1) narrow_into_parent(entry);
}

// Removes a mask whose records change nothing for the host.
void change_mask_invalidate(ixau_mask_entry &entry, const char *reason) {
  IXAU_ASSERT(entry.first_use);
  // The records stay in place and are only marked, so pointers held by other entries remain valid.
  set_kind(entry.start, IXAU_KIND_REMOVED);
  set_kind(entry.first_use, IXAU_KIND_REMOVED);
  // Between start and first use lie the draws that shaped the mask. With the mask gone they would
  // show up as ordinary content, so they are removed together with their filters and draw
  // rectangles.
  for (uint8_t *r = entry.start + header_at(entry.start).size; r < entry.first_use;) {
    ixau_record_header header = header_at(r);
    if (header.kind > IXAU_KIND_LAST || header.size == 0) {
      ixau_log_warning(ixau_module_render_pack, "%s(%s) type %d error at start mask", "change_mask_invalidate", reason,
                       header.kind);
      break;
    }
    if (header.kind == IXA_RENDER_SET_FILTER || header.kind == IXA_RENDER_DRAW_PRIMITIVE ||
        header.kind == IXA_RENDER_SET_DRAW_RECT || header.kind == IXA_RENDER_FILTER_NO_DATA)
      set_kind(r, IXAU_KIND_REMOVED);
    r += header.size;
  }
  for (uint8_t *r = entry.first_use; r < mask_buffer_end();) {
    ixau_record_header header = header_at(r);
    if (header.kind > IXAU_KIND_LAST || header.size == 0) {
      ixau_log_warning(ixau_module_render_pack, "%s(%s) type %d error at start color", "change_mask_invalidate", reason,
                       header.kind);
      break;
    }
    if (header.kind == IXA_RENDER_SET_MASK) {
      // Masks nested deeper move up one level to close the gap: when level 2 is removed, a record
      // for level 3 is rewritten to 2. Further uses of the removed level itself disappear.
      int32_t level = record_i32(r, 1);
      if (level > entry.level) {
        level--;
        memcpy(r + 8, &level, sizeof level);
      } else if (level == entry.level && record_i32(r, 0) == MODE_USE) {
        set_kind(r, IXAU_KIND_REMOVED);
      }
    } else if (header.kind == IXAU_KIND_PLACEHOLDER) {
      set_kind(r, IXAU_KIND_REMOVED);
    }
    r += header.size;
  }
}

// The clean-mask decision: true when the mask was taken back.
bool clean_mask(ixau_mask_entry &entry) {
  // A mask can be taken back only while both its start and its first use are still in the buffer;
  // once the host has seen part of it, it has to run to its end.
  if (!ixau_render.clean_mask || (entry.flags & IXAU_MASK_SENT) || !entry.first_use || !entry.start)
    return false;
  // State 0 at the end means that no draw since the first use left a mark, so there is nothing to
  // clip.
  if (entry.state == 0) {
    change_mask_invalidate(entry, "NoData");
    return true;
  }
  // Here all counted content lies inside and the entry is flagged as covered, so clipping would
  // cut nothing away.
  if (entry.state == IXAU_MASK_INSIDE && (entry.flags & IXAU_MASK_COVERED)) {
    change_mask_invalidate(entry, "AllIn");
    return true;
  }
  return false;
}

// The record at `from` is not looked at itself. An unreadable size answers false, which keeps the
// use record.
bool only_removed_between(const uint8_t *from, const uint8_t *to) {
  for (const uint8_t *r = from + header_at(from).size; r < to;) {
    ixau_record_header header = header_at(r);
    if (header.kind != IXAU_KIND_REMOVED || header.size == 0) return false;
    r += header.size;
  }
  return true;
}

void end_entry(ixau_mask_entry &entry) {
  if (!clean_mask(entry) && host_has_set_mask()) {
    uint8_t *end = add_mask_record(MODE_END, entry);
    // When the level was used more than once and nothing live stands between its last use and the
    // end, that use clips nothing and is dropped. A flush in between has nulled last_use, and the
    // record is then left alone.
    if ((entry.flags & IXAU_MASK_USES) && entry.last_use && only_removed_between(entry.last_use, end))
      set_kind(entry.last_use, IXAU_KIND_REMOVED);
  }
  entry.flags = 0;
  entry.start = entry.first_use = entry.last_use = nullptr;
  ixau_render.mask_current = -1;
}

// Two flags serve as a counter that stops at two: the first use sets ONE_USE, the second swaps it
// for USES, later ones change nothing.
void count_use(ixau_mask_entry &entry) {
  if (entry.flags & IXAU_MASK_USES) return;
  if (entry.flags & IXAU_MASK_ONE_USE)
    entry.flags = (uint8_t)((entry.flags & ~IXAU_MASK_ONE_USE) | IXAU_MASK_USES);
  else
    entry.flags |= IXAU_MASK_ONE_USE;
}

void record_start_or_use(ixau_mask_entry &entry, int32_t mode) {
  if (mode == MODE_USE && repeats_last_use(entry)) return;
  IXAU_ASSERT(mode == MODE_START || mode == MODE_INDEPENDENT || mode == MODE_USE);
  if (mode == MODE_USE) {
    // State gathered while the mask's shape was drawn must not pass for content, so it starts
    // again at 0 with the first use.
    if (!entry.first_use) entry.state = 0;
    if (!host_has_set_mask()) return;
    entry.last_use = add_mask_record(mode, entry);
    if (!entry.first_use) entry.first_use = entry.last_use;
    return;
  }
  // A level has to end before it can start again; a start record still held here would be lost to
  // the new one.
  IXAU_ASSERT(!entry.start);
  entry.state = 0;
  if (host_has_set_mask()) entry.start = add_mask_record(mode, entry);
}

// Grows a table without a fixed limit to hold `level`; false when the level
// cannot be held.
bool make_room(int32_t level, const char *module) {
  if (level < ixau_render.mask_capacity) return true;
  if (ixau_render.mask_limit < 0 && level < IXAU_MASK_LEVELS_MAX) {
    // Grows to just the level asked for: with a capacity of 3, level 5 gives six entries, of which
    // 3 to 5 are zeroed below. Zeroing matters, since flags and record pointers are read before
    // anything is written to them.
    size_t bytes = sizeof(ixau_mask_entry) * (size_t)(level + 1);
    auto *grown = static_cast<ixau_mask_entry *>(ixau_realloc(ixau_render.masks, (int32_t)bytes));
    memset(grown + ixau_render.mask_capacity, 0,
           sizeof(ixau_mask_entry) * (size_t)(level + 1 - ixau_render.mask_capacity));
    ixau_render.masks = grown;
    ixau_render.mask_capacity = (uint8_t)(level + 1);
    return true;
  }
  if (!ixau_render.mask_overflow_reported) {
    ixau_render.mask_overflow_reported = true;
    ixau_log_warning(module, "max nr masks(%d) overflow.", ixau_render.mask_limit);
  }
  return false;
}

// A level past the table: nothing of it reaches the host and whatever is
// drawn inside it is culled until it ends.
void overflow_level(int32_t mode, int32_t level) {
  if (mode == MODE_END) {
    // mask_overflow holds the outermost level that did not fit, 0 meaning none. With room for
    // levels 0 to 3, starting 4 and then 5 keeps it at 4; the end of 5 changes nothing and the end
    // of 4 clears it.
    if (level <= ixau_render.mask_overflow) ixau_render.mask_overflow = 0;
    return;
  }
  if (ixau_render.mask_overflow == 0 || level < ixau_render.mask_overflow) ixau_render.mask_overflow = level;
}

}  // namespace

// The arguments are mode, level, left, top, width and height, in the order of the record.
void ixau_render_set_mask_inline(const int32_t args[6], const char *module) {
  int32_t mode = args[0], level = args[1];
  ixau_render_count_player(IXA_RENDER_SET_MASK);
  IXAU_ASSERT(args[4] >= 0 && args[5] >= 0 && level >= 0);
  if (!make_room(level, module)) return overflow_level(mode, level);
  if (level > ixau_render.mask_peak) ixau_render.mask_peak = (uint8_t)level;
  ixau_mask_entry &entry = ixau_render.masks[level];
  entry.level = (uint8_t)level;
  entry.mode = (uint8_t)mode;
  // The first record of a level fixes its rectangle. Later ones do not change it until end_entry
  // clears the flags.
  if (!(entry.flags & IXAU_MASK_DEFINED)) define_entry(entry, mode, args);
  if (mode == MODE_END) return end_entry(entry);
  if (mode == MODE_USE) count_use(entry);
  record_start_or_use(entry, mode);
  // After an end no mask is current and the previous level counts as 0. A use that steps deeper,
  // say from level 1 to 2, flags the level as covered, which allows clean_mask its second case.
  int32_t previous = ixau_render.mask_current < 0 ? 0 : ixau_render.mask_level;
  ixau_render.mask_current = level;
  ixau_render.mask_level = (uint8_t)level;
  if (level > previous && mode == MODE_USE) entry.flags |= IXAU_MASK_COVERED;
}

// Judges a shape by its corners: without a current mask everything is inside, and without corners
// there is nothing to draw, so the answer is outside.
int32_t ixau_render_check_mask_position(const float *corners, int32_t dimension, int32_t count) {
  if (count <= 0) return IXAU_MASK_OUTSIDE;
  const ixau_mask_entry *entry = current_entry();
  if (!entry) return IXAU_MASK_INSIDE;
  if (dimension >= 2) return IXAU_MASK_UNDECIDABLE;
  // Dimension 1 stands for x, y pairs, two floats a corner.
  int32_t stride = dimension + 1;
  float left = (float)entry->rect[0], right = (float)(entry->rect[0] + entry->rect[2]);
  float top = (float)entry->rect[1], bottom = (float)(entry->rect[1] + entry->rect[3]);
  float x = corners[0], y = corners[1];
  // The first corner chooses which side is worth testing, and the loop checks whether the others
  // agree with it.
  int32_t column = x < left ? 0 : x > right ? 2 : 1;
  int32_t row = y < top ? 0 : y > bottom ? 8 : 4;
  bool all_inside = true, all_left = true, all_right = true, all_above = true, all_below = true;
  for (int32_t i = 1; i < count; i++) {
    float cx = corners[i * stride], cy = corners[i * stride + 1];
    all_inside = all_inside && cx >= left && cx <= right && cy >= top && cy <= bottom;
    all_left = all_left && cx < left;
    all_right = all_right && cx > right;
    all_above = all_above && cy < top;
    all_below = all_below && cy > bottom;
  }
  if (column == 1 && row == 4) return all_inside ? IXAU_MASK_INSIDE : IXAU_MASK_PARTLY;
  // Outside needs all corners beyond one and the same side. For a mask of 0 to 100, corners (-10,
  // 50) and (-5, 200) are both left of it and are outside; (-10, 50) and (50, -10) share no side
  // and give partly, so a doubtful shape is kept rather than culled.
  bool beyond_vertical = (column == 0 && all_left) || (column == 2 && all_right);
  bool beyond_horizontal = (row == 0 && all_above) || (row == 8 && all_below);
  return beyond_vertical || beyond_horizontal ? IXAU_MASK_OUTSIDE : IXAU_MASK_PARTLY;
}

// Tells whether a rectangle, carried through the world matrix, fills the current mask: 0 when it
// does, IXAU_MASK_INSIDE when it falls short.
int32_t ixau_render_check_mask_rect_rect(float x0, float x1, float y0, float y1) {
  const float *m = ixau_render.world;
  float rx0, rx1, ry0, ry1;
  switch (ixau_render.matrix_type) {
    case IXAU_MATRIX_IDENTITY:
      rx0 = x0, rx1 = x1, ry0 = y0, ry1 = y1;
      break;
    case IXAU_MATRIX_TRANSLATE:
      rx0 = x0 + m[12], rx1 = x1 + m[12], ry0 = y0 + m[13], ry1 = y1 + m[13];
      break;
    case IXAU_MATRIX_SCALE:
      rx0 = m[0] * x0 + m[12], rx1 = m[0] * x1 + m[12], ry0 = m[5] * y0 + m[13], ry1 = m[5] * y1 + m[13];
      break;
    case IXAU_MATRIX_QUARTER:
      rx0 = m[4] * y0 + m[12], rx1 = m[4] * y1 + m[12], ry0 = m[1] * x0 + m[13], ry1 = m[1] * x1 + m[13];
      break;
    default:
      // Under a free 2D or 3D matrix the result need not be an upright rectangle, so it is never
      // taken as filling the mask.
      return IXAU_MASK_INSIDE;
  }
  const ixau_mask_entry *entry = current_entry();
  IXAU_ASSERT(entry);
  const int32_t *e = entry->bounds;
  // A negative scale or a quarter turn can swap the edges, so they are put in order first.
  float min_x = rx0 < rx1 ? rx0 : rx1, max_x = rx0 < rx1 ? rx1 : rx0;
  float min_y = ry0 < ry1 ? ry0 : ry1, max_y = ry0 < ry1 ? ry1 : ry0;
  // Less than one unit of shortfall a side is forgiven: against a mask of 0 to 100, edges at 0.5
  // and 99.5 still fill it, an edge at 1 does not.
  if (min_x - (float)e[0] >= 1 || (float)e[1] - max_x >= 1 || min_y - (float)e[2] >= 1 ||
      (float)e[3] - max_y >= 1)
    return IXAU_MASK_INSIDE;
  return 0;
}

// Writes eight floats from the narrowed bounds, in the corner order top left, top right, bottom
// left, bottom right; a mask must be current.
void ixau_render_make_mask_rect4(float *v) {
  const ixau_mask_entry *entry = current_entry();
  IXAU_ASSERT(entry);
  float x0 = (float)entry->bounds[0], x1 = (float)entry->bounds[1];
  float y0 = (float)entry->bounds[2], y1 = (float)entry->bounds[3];
  const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
  memcpy(v, corners, sizeof corners);
}

void ixau_render_make_mask_rect6(float *v) {
  float corners[8];
  ixau_render_make_mask_rect4(corners);
  static const int order[6] = {0, 1, 2, 1, 3, 2};  // A, B, C, B, D, C
  for (int i = 0; i < 6; i++) v[2 * i] = corners[2 * order[i]], v[2 * i + 1] = corners[2 * order[i] + 1];
}

void ixau_render_current_mask_set_frame(void) {
  ixau_mask_entry *entry = current_entry();
  IXAU_ASSERT(entry);
  entry->flags |= IXAU_MASK_COVERED;
}

void ixau_render_mask_event(int32_t event, bool spread) {
  ixau_mask_entry *entry = current_entry();
  if (!entry) return;
  entry->state = next_state(entry->state, event);
  // Only a partly event met while a mask is being defined reaches the levels below.
  if (!spread || event != IXAU_MASK_PARTLY || entry->level == 0 || entry->mode != MODE_START) return;
  // The levels below are forced to partly, so that clean_mask does not take them for masks that
  // clip nothing. The walk stops at the first level that is so already.
  for (int32_t level = entry->level - 1; level >= 0; level--) {
    ixau_mask_entry &lower = ixau_render.masks[level];
    if (lower.state == IXAU_MASK_PARTLY) break;
    lower.state = IXAU_MASK_PARTLY;
  }
}

bool ixau_render_mask_defining(void) {
  const ixau_mask_entry *entry = current_entry();
  return entry && entry->mode == MODE_START;
}

// While a level past the table is open, the position result no longer matters and everything is
// culled.
bool ixau_render_mask_culls(int32_t result) {
  return result == IXAU_MASK_OUTSIDE || ixau_render.mask_overflow != 0;
}

void ixau_render_masks_allocate(void) {
  // A negative limit leaves the table empty here and make_room grows it on demand; a limit of 0
  // leaves it empty for good.
  ixau_render.mask_capacity = ixau_render.mask_limit > 0 ? (uint8_t)ixau_render.mask_limit : 0;
  ixau_render.mask_current = -1;
  if (ixau_render.mask_capacity == 0) return;
  size_t bytes = sizeof(ixau_mask_entry) * ixau_render.mask_capacity;
  ixau_render.masks = static_cast<ixau_mask_entry *>(ixau_malloc((int32_t)bytes));
  memset(ixau_render.masks, 0, bytes);
}

void ixau_render_masks_free(void) {
  ixau_free(ixau_render.masks);
  ixau_render.masks = nullptr;
  ixau_render.mask_capacity = 0;
  ixau_render.mask_current = -1;
}

// Has to run while the records can still be read, as it looks at their kinds. Removed records do
// not mark a level as sent; the pointers are dropped because the buffer space will be used again.
void ixau_render_masks_flushed(void) {
  for (int32_t level = 0; level < ixau_render.mask_capacity; level++) {
    ixau_mask_entry &entry = ixau_render.masks[level];
    uint8_t *records[3] = {entry.start, entry.first_use, entry.last_use};
    for (uint8_t *record : records)
      if (record && header_at(record).kind == IXA_RENDER_SET_MASK) entry.flags |= IXAU_MASK_SENT;
    entry.start = entry.first_use = entry.last_use = nullptr;
  }
}

void ixau_render_masks_begin_frame(void) {
  ixau_render.mask_current = -1;
  ixau_render.mask_level = 0;
  // Lets the next frame give its own overflow warning.
  ixau_render.mask_overflow_reported = false;
}
