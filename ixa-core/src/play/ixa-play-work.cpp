// Play work records: allocation from the play pool with their movie-clip
// ids, the release that gives back one share at a time, and the child
// list kept in ascending depth with deferred release of removed children.
#include "ixa-play-work.h"

#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-image-record.h"
#include "ixa-movie-work.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-mask-path.h"
#include "ixa-motion.h"
#include "ixa-play-events.h"
#include "ixa-shape-bitmap.h"
#include "ixa-str32.h"
#include "ixa-tween.h"
#include "kzm-printf.h"

// Owns the play work records from allocation to release. A record gets a slot in the resolve table
// and an id made from it, then joins its parent's child list, kept by depth. Removal goes in
// stages: the work is moved to the removed depth and marked dead with its subtree, a countdown
// runs over later ticks, and only then is it unlinked and deleted. Deletion gives back one share
// at a time, so a shared work can outlive its place in the tree.
static const char kModule[] = "ixa-play";
// An id has the slot in its low 18 bits, an 11-bit serial above and the mark in bit 30: slot 5
// with serial 3 is 0x400C0005.
enum { kSlotBits = 18, kSerialMask = 0x7FF, kIdMark = 0x40000000u, kIdKindMask = 0x60000000u };

static uint32_t serial;

static ixa_allocator *pool(void) { return &ixa_allocators[IXA_POOL_PLAY]; }

// The resolve table grows to the pool's capacity whenever the pool grew.
static bool enter_id(ixa_play_work *w, int32_t slot) {
  // Ids hold 18 bits of slot: a record past them would share an id.
  if (slot < 0 || slot >= (1 << kSlotBits)) {
    ixa_log_error(kModule, "%s play works beyond %d are refused", "ixa_play_work_alloc", 1 << kSlotBits);
    return false;
  }
  int32_t needed = pool()->per_block * pool()->block_count;
  if (slot >= needed) needed = slot + 1;
  if (needed > ixa_resolve_table_length) {
    auto **table = static_cast<void **>(ixa_realloc(ixa_resolve_table, needed * (int32_t)sizeof(void *)));
    if (!table) return false;
    // The new tail must be null, since a null entry is what lookups and the live count take for a
    // free slot.
    memset(table + ixa_resolve_table_length, 0,
           (size_t)(needed - ixa_resolve_table_length) * sizeof(void *));
    ixa_resolve_table = table;
    ixa_resolve_table_length = needed;
  }
  ixa_resolve_table[slot] = w;
  w->mc_id = (uint32_t)slot | ((serial++ & kSerialMask) << kSlotBits) | kIdMark;
  return true;
}

ixa_play_work *ixa_play_work_alloc(ixa_data *data) {
  auto *w = static_cast<ixa_play_work *>(ixa_allocator_alloc(pool()));
  if (!w) return nullptr;
  if (!enter_id(w, ixa_allocator_index_of(pool(), w))) {
    // Without an id the record could not be found again, so it goes back to the pool.
    ixa_allocator_free(pool(), w);
    return nullptr;
  }
  w->header.stamp = (uint32_t)ixa_get_current_layer();
  w->header.type = IXA_TYPE_MOVIECLIP;
  w->header.class_index = IXA_CLASS_MOVIECLIP;
  w->header.object_flags = IXA_OBJ_DYNAMIC;
  w->play_flags = IXA_PLAY_MOUSE_ENABLED;
  w->display_flags = IXA_DISPLAY_ENABLED | IXA_DISPLAY_MOUSE_CHILDREN;
  w->clip_depth = -1;
  w->level = IXA_LEVEL_DETACHED;
  w->end_frame = IXA_NO_END_FRAME;
  ixa_play_work_reset_transform(w);
  ixa_play_work_reset_cxform(w);
  w->data = data;
  return w;
}

ixa_play_work *ixa_play_work_by_id(uint32_t id) {
  if ((id & kIdKindMask) != kIdMark) return nullptr;
  int32_t slot = (int32_t)(id & ((1u << kSlotBits) - 1));
  if (slot >= ixa_resolve_table_length) return nullptr;
  auto *w = static_cast<ixa_play_work *>(ixa_resolve_table[slot]);
  // A reused slot holds a work with another serial, so an old id gives null instead of the new
  // owner. Serials repeat after 2048 allocations.
  return w && w->mc_id == id ? w : nullptr;
}

// Dead works count too, until their record is really freed.
int32_t ixa_play_work_live_count(void) {
  int32_t n = 0;
  for (int32_t i = 0; i < ixa_resolve_table_length; i++) n += ixa_resolve_table[i] != nullptr;
  return n;
}

void ixa_play_work_share(ixa_play_work *w) { w->header.share_count++; }

static void free_name(ixa_play_work *w) {
  if ((w->play_flags & IXA_PLAY_NAMED) && !(w->play_flags & IXA_PLAY_NAME_NOT_OWNED))
    ixa_free(const_cast<char *>(w->name.text));
  w->name = {};
  w->play_flags &= ~(uint32_t)(IXA_PLAY_NAMED | IXA_PLAY_NAME_NOT_OWNED);
}

// Gives back one share and frees the record only when none is left: with a share count of 2, the
// first two calls return false and the third frees. Callers must not touch w after true.
bool ixa_play_work_delete(ixa_play_work *w) {
  if (!w) return false;
  if (w->header.share_count > 0) {
    w->header.share_count--;
    return false;
  }
  int32_t slot = (int32_t)(w->mc_id & ((1u << kSlotBits) - 1));
  // Cleared before the teardown starts, so the id no longer resolves to a half-freed work.
  if (slot < ixa_resolve_table_length && ixa_resolve_table[slot] == w) ixa_resolve_table[slot] = nullptr;
  ixa_layer_forget_play_work(w);
  // Tweens and animators never outlive the display objects they animate.
  ixa_tween_release_target(&w->header);
  ixa_animator_release_parent(w);
  ixa_animator_forget_target(w);
  for (ixa_play_work *c = w->first_child, *next; c; c = next) {
    next = c->next_sibling;
    // A shared child survives its delete below, so it must not keep pointers to this parent or to
    // its siblings.
    c->parent = nullptr;
    c->prev_sibling = c->next_sibling = nullptr;
    c->level = IXA_LEVEL_DETACHED;
    ixa_play_work_delete(c);
  }
  w->first_child = nullptr;
  ixa_play_work_free_members(w);
  ixa_play_work_delete_camera(w);
  ixa_filter_list_clear(&w->filters);
  ixa_free(w->host_shape);
  ixa_play_work_free_aep(w);
  ixa_play_work_free_graphics(w);
  ixa_play_work_free_morph(w);
  ixa_free(w->user_params);
  ixa_frame_scripts_free(w);
  if (w->image) ixa_image_record_release(w->image);
  free_name(w);
  ixa_allocator_free(pool(), w);
  return true;
}

void ixa_play_work_set_name(ixa_play_work *w, const char *name) {
  // Copied before the old name is freed, so name may point into the old text, and a failed copy
  // leaves the old name in place.
  char *copy = ixa_str32_dup(name);
  if (!copy) return;
  free_name(w);
  w->name = {copy, 1, 0};
  w->play_flags |= IXA_PLAY_NAMED;
}

const char *ixa_play_work_name_text(const ixa_play_work *w) {
  static char ring[8][16];
  static int next;
  if (w->play_flags & IXA_PLAY_NAMED) return w->name.text ? w->name.text : "";
  if (!w->instance) return "";
  // Generated names rotate through 8 static buffers, so a returned pointer holds until eight more
  // such names are made.
  char *out = ring[next++ & 7];
  std_snprintf(out, 16, "instance%d", (int)w->instance);
  return out;
}

void ixa_play_work_unknown_owner(const char *operation, const ixa_play_work *w) {
  const char *name = ixa_object_type_class_name(w->header.type);
  ixa_log_error(kModule, "%s unknown owner type(%d:%s).", operation, (int)w->header.type, name ? name : "");
}

int32_t ixa_play_work_nesting(const ixa_play_work *w) {
  int32_t n = 0;
  for (const ixa_play_work *p = w->parent; p; p = p->parent) n++;
  return n;
}

// w->parent is left set on purpose: relinking and the kill after an unlink both read it.
void ixa_play_work_unlink(ixa_play_work *w) {
  ixa_play_work *parent = w->parent;
  if (w->prev_sibling) w->prev_sibling->next_sibling = w->next_sibling;
  else if (parent && parent->first_child == w) parent->first_child = w->next_sibling;
  if (w->next_sibling) w->next_sibling->prev_sibling = w->prev_sibling;
  w->prev_sibling = w->next_sibling = nullptr;
}

// Links w into parent's list before `before` (at the end when null).
static void link_before(ixa_play_work *parent, ixa_play_work *w, ixa_play_work *before) {
  w->parent = parent;
  if (before) {
    w->next_sibling = before;
    w->prev_sibling = before->prev_sibling;
    if (before->prev_sibling) before->prev_sibling->next_sibling = w;
    else parent->first_child = w;
    before->prev_sibling = w;
    return;
  }
  ixa_play_work *last = parent->first_child;
  while (last && last->next_sibling) last = last->next_sibling;
  w->prev_sibling = last;
  w->next_sibling = nullptr;
  if (last) last->next_sibling = w;
  else parent->first_child = w;
}

// Dead children are not skipped; a removed one is passed over only because its depth has changed.
ixa_play_work *ixa_play_work_find_child(ixa_play_work *parent, int32_t depth) {
  for (ixa_play_work *c = parent->first_child; c; c = c->next_sibling)
    if (c->depth == depth) return c;
  return nullptr;
}

// Rewrites the levels below w from w's own level, which must be right beforehand: level 2 gives 3
// to the children and 4 to theirs.
void ixa_play_work_relevel(ixa_play_work *w) {
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    c->level = (int16_t)(w->level + 1);
    ixa_play_work_relevel(c);
  }
}

ixa_play_work *ixa_play_work_add_child_by_depth(ixa_play_work *parent, int32_t depth) {
  if (!parent) {
    ixa_log_warning(kModule, "%s parent is NULL", "ixa_play_work_add_child_by_depth");
    return nullptr;
  }
  if (ixa_play_work_nesting(parent) >= IXA_MAX_NESTING) {
    ixa_log_error(kModule, "%s play works nested deeper than %d", "ixa_play_work_add_child_by_depth",
                  IXA_MAX_NESTING);
    return nullptr;
  }
  // Ends because removal moves each old child to another depth. It happens before the allocation,
  // so the depth is vacated even if that fails.
  for (ixa_play_work *old; (old = ixa_play_work_find_child(parent, depth)) != nullptr;)
    ixa_play_work_remove(old);
  ixa_play_work *w = ixa_play_work_alloc(parent->data);
  if (!w) return nullptr;
  ixa_play_work *before = parent->first_child;
  while (before && before->depth <= depth) before = before->next_sibling;
  link_before(parent, w, before);
  w->depth = depth;
  w->level = (int16_t)(parent->level + 1);
  // The child takes over its parent's dialect, and as newly placed it sits out its first tick.
  w->play_flags |= (parent->play_flags & IXA_PLAY_NEWER) | IXA_PLAY_NEWLY_PLACED;
  ixa_layer_set_state(IXA_LAYER_CLEAR_NEWLY_PLACED);
  return w;
}

void ixa_play_work_set_depth(ixa_play_work *w, int32_t depth) {
  w->depth = depth;
  ixa_play_work *parent = w->parent;
  if (!parent) return;
  // Unlinked before the search, so the work can't be found as its own neighbour. Among equal
  // depths it lands in front, whereas a new child goes behind.
  ixa_play_work_unlink(w);
  ixa_play_work *before = parent->first_child;
  while (before && before->depth < depth) before = before->next_sibling;
  link_before(parent, w, before);
}

void ixa_play_work_insert_at(ixa_play_work *w, int32_t index) {
  ixa_play_work *parent = w->parent;
  if (!parent) return;
  ixa_play_work_unlink(w);
  ixa_play_work *before = parent->first_child;
  for (; before; before = before->next_sibling)
    if (!(before->play_flags & IXA_PLAY_DEAD) && index-- == 0) break;
  link_before(parent, w, before);
}

void ixa_play_work_raise_events(ixa_play_work *w, uint16_t bits) {
  for (ixa_play_work *p = w->parent; p; p = p->parent) {
    // An ancestor that has the bits passed them upward when it got them, so the climb can stop
    // there.
    if ((p->subtree_events & bits) == bits) break;
    p->subtree_events |= bits;
  }
}

static void mark_dead(ixa_play_work *w) {
  w->play_flags |= IXA_PLAY_DEAD | IXA_PLAY_REMOVED;
  ixa_layer_forget_play_work(w);
  w->self_events |= IXA_EVENT_ADVANCE;
  // Two release steps count this down to 0 and the third frees the work.
  w->release_countdown = 2;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (!(c->play_flags & IXA_PLAY_DEAD)) mark_dead(c);
}

void ixa_play_work_kill(ixa_play_work *w) {
  // A second kill must not restart the countdown.
  if (w->play_flags & IXA_PLAY_DEAD) return;
  ixa_play_work_raise_events(w, IXA_EVENT_ADVANCE);
  ixa_layer_set_state(IXA_LAYER_REMOVALS);
  mark_dead(w);
}

void ixa_play_work_remove(ixa_play_work *w) {
  // The move frees the depth for a new child at once, while the dead work stays in the list for
  // the release walk.
  ixa_play_work_set_depth(w, IXA_DEPTH_REMOVED);
  ixa_play_work_kill(w);
}

void ixa_play_work_remove_all_children(ixa_play_work *w) {
  // All children get the same depth, so the list stays ordered without relinking.
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) c->depth = IXA_DEPTH_REMOVED;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) ixa_play_work_kill(c);
}

static bool live(const ixa_play_work *c) { return !(c->play_flags & IXA_PLAY_DEAD); }

// Looks only at live children in the script range and gives 0 if there are none; a child at depth
// 16388 gives 5.
int32_t ixa_play_work_next_highest_depth(const ixa_play_work *w) {
  int32_t best = 0;
  for (const ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (live(c) && c->depth >= IXA_DEPTH_SCRIPT && c->depth - 0x3FFF > best) best = c->depth - 0x3FFF;
  return best;
}

int32_t ixa_play_work_lowest_depth(const ixa_play_work *w) {
  bool any = false;
  int32_t low = 0;
  for (const ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if (!live(c) || c->depth == IXA_DEPTH_REMOVED || c->depth == IXA_DEPTH_ROOT) continue;
    // The first match is taken as it is, since the starting 0 could be lower than every real
    // depth.
    if (!any || c->depth < low) low = c->depth;
    any = true;
  }
  return any ? low - 16385 : 0;
}

static void free_now(ixa_play_work *w) {
  if (w->parent) {
    ixa_play_work_unlink(w);
    // Detached before the delete, because a work with shares left survives it and must not point
    // into the tree.
    w->parent = nullptr;
  } else if (w->level == 0) {
    ixa_layer_unlink_root(w);
  }
  w->level = IXA_LEVEL_DETACHED;
  ixa_play_work_delete(w);
}

void ixa_play_work_release_step(ixa_play_work *w) {
  if (w->release_countdown <= 0) {
    free_now(w);
    return;
  }
  w->release_countdown--;
  ixa_layer_set_state(IXA_LAYER_REMOVALS);
}

// Frees dead works at once, without the countdown. It does not descend into them, since the delete
// takes care of their children.
void ixa_play_work_release_dead(ixa_play_work *first) {
  for (ixa_play_work *w = first, *next; w; w = next) {
    // Read first, as the release may free w.
    next = w->next_sibling;
    if (w->play_flags & IXA_PLAY_DEAD) {
      w->release_countdown = 0;
      ixa_play_work_release_step(w);
    } else {
      ixa_play_work_release_dead(w->first_child);
    }
  }
}

// Hit areas let go of removed play works before those are freed.
void ixa_play_work_sweep_removed(ixa_play_work *first) {
  ixa_play_work_hit_area_refresh(first);
  ixa_play_work_release_dead(first);
}

void ixa_play_work_clear_newly_placed(ixa_play_work *first) {
  for (ixa_play_work *w = first; w; w = w->next_sibling) {
    // Dead works are passed over together with everything below them.
    if (!live(w)) continue;
    w->play_flags &= ~(uint32_t)IXA_PLAY_NEWLY_PLACED;
    ixa_play_work_clear_newly_placed(w->first_child);
  }
}
