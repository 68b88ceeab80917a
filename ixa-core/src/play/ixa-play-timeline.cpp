// The timeline of a play work: what its source tag makes of it, the tags
// of one frame, going to a frame forward and backward, and one tick.
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-movie-work.h"
#include "ixa-log.h"
#include "ixa-place.h"
#include "ixa-play-events.h"
#include "ixa-play-work.h"
#include "ixa-sound.h"
#include "ixa-text-field.h"

// Plays the timeline of a play work. Each tick enters at ixa_play_work_advance(), which moves the
// work by a step, visits its children and hands dead works to their release countdown. Every frame
// change ends in ixa_set_play_data_frame_core(), which applies the tags of one frame; jumps call
// it once per frame passed, with only the target shown. The flags in play_flags decide whether a
// work may move, while self_events and subtree_events let the walk pass over children that need no
// tick. Applying tags can kill the work itself, so the dead flag is tested again after such calls.
static const char kModule[] = "ixa-play";
enum { kFrameTable = 0x10, kFrameCount = 4, kScalingGridAttached = 1 };

static void unknown_tag(const char *operation, const ixa_tag *tag, int32_t id) {
  uint32_t code = ixa_tag_code(tag);
  ixa_log_error(kModule, "%s unknown tag(id=%d group=%d(%s)).", operation, (int)id, (int)code,
                ixa_tag_get_name(code));
}

const ixa_tags *ixa_tag_get_tags(const ixa_tag *tag) {
  uint32_t code = ixa_tag_code(tag);
  // A sprite without its work record falls through to null and is not logged, like buttons and
  // edit texts; other tag codes are logged as unknown.
  if (code == IXA_TAG_DEFINE_SPRITE && tag->work) return &static_cast<ixa_sprite_work *>(tag->work)->tags;
  if (code != IXA_TAG_DEFINE_BUTTON && code != IXA_TAG_DEFINE_EDIT_TEXT && code != IXA_TAG_DEFINE_SPRITE)
    unknown_tag("ixa_tag_get_tags", tag, -1);
  return nullptr;
}

const ixa_tags *ixa_play_work_timeline(const ixa_play_work *w) {
  // The root flag wins over src_tag, so a work that changes from loaded movie to character must
  // drop the flag to play the character's own frames.
  if (w->play_flags & IXA_PLAY_ROOT_TIMELINE) return w->data ? &w->data->root : nullptr;
  if (!w->src_tag || ixa_tag_code(w->src_tag) != IXA_TAG_DEFINE_SPRITE) return nullptr;
  return ixa_tag_get_tags(w->src_tag);
}

static int32_t count_of(const ixa_tags *t) {
  return t && t->timeline ? (int32_t)ixa_get_u32(t->timeline, kFrameCount) : 0;
}

int32_t ixa_play_work_frame_count(const ixa_play_work *w) {
  int32_t n = count_of(ixa_play_work_timeline(w));
  // Never below 1, so callers can take a remainder by it, and a work without a timeline behaves as
  // a single frame.
  return n < 1 ? 1 : n;
}

bool ixa_play_work_is_main_level(const ixa_play_work *w) {
  return !w->parent && w->level == 0 && w->depth == 0;
}

// Interactive display classes: MovieClip, Sprite, TextField, the
// containers, Loader, SimpleButton and InteractiveObject.
static bool interactive_type(int32_t type) {
  return type == IXA_TYPE_MOVIECLIP || type == IXA_TYPE_SPRITE || type == IXA_TYPE_TEXT_FIELD || type == 130 ||
         type == 131 || type == IXA_TYPE_BUTTON || type == 135;
}

// An interactive object of the newer dialect is a pointer target of its
// own, except a loaded movie's root.
static bool own_pointer_target(const ixa_play_work *w) {
  return (w->play_flags & IXA_PLAY_NEWER) && !(w->play_flags & IXA_PLAY_ROOT_TIMELINE) &&
         interactive_type(w->header.type);
}

void ixa_play_work_init_play_state(ixa_play_work *w) {
  bool quiet = (w->play_flags & (IXA_PLAY_STOPPED | IXA_PLAY_NO_ADVANCE)) != 0;
  // Replaces the whole set of bits, so any other self event held before is lost here.
  w->self_events = quiet ? 0 : IXA_EVENT_ADVANCE;
  if (own_pointer_target(w)) w->self_events |= IXA_EVENT_MOUSE_BUTTON;
  uint16_t raise = w->self_events & (IXA_EVENT_ADVANCE | IXA_EVENT_FRAME);
  if (raise) ixa_play_work_raise_events(w, raise);
}

void ixa_play_work_update_clip_event_mask(ixa_play_work *w) {
  // The flag has to be set before the call below, which reads it to decide whether the work asks
  // for ticks.
  if (ixa_play_work_frame_count(w) <= 1) w->play_flags |= IXA_PLAY_NO_ADVANCE;
  ixa_play_work_init_play_state(w);
}

static void become(ixa_play_work *w, int16_t type, int16_t class_index) {
  w->header.type = type;
  w->header.class_index = class_index;
  // Only movie clips keep the dynamic mark that allocation gives to each new work.
  if (type != IXA_TYPE_MOVIECLIP) w->header.object_flags &= ~(uint16_t)IXA_OBJ_DYNAMIC;
}

static void settle(ixa_play_work *w) {
  // The play state comes first, while the no-advance flag may still be clear: the work then asks
  // for one tick and is held from there on. In the other order it would not raise the advance
  // event at all.
  ixa_play_work_init_play_state(w);
  w->play_flags |= IXA_PLAY_NO_ADVANCE;
}

// A character imported from bound data plays from that data.
static void take_import_source(ixa_play_work *w, const ixa_tag *tag) {
  ixa_data *source = ixa_data_defining(w->data, tag);
  if (source == w->data) return;
  w->data = source;
  // The dialect follows the data that defines the character, so it is worked out again after the
  // switch of data.
  w->play_flags &= ~(uint32_t)IXA_PLAY_NEWER;
  if (source->flags & IXA_DATA_NEWER_DIALECT) w->play_flags |= IXA_PLAY_NEWER;
}

int32_t ixa_play_work_eval_src_tag(ixa_play_work *w) {
  ixa_tag *tag = w->src_tag;
  if (!tag) return IXA_OK;
  // An import whose source was missing at initialisation is resolved on
  // first use; one nothing exports stays unbound.
  if ((tag->kind & 1) && ixa_tag_code(tag) == 0) {
    if (w->data) ixa_data_resolve_import(w->data, tag);
    if (ixa_tag_code(tag) == 0) return IXA_E_ID;
  }
  take_import_source(w, tag);
  // ixa_play_work_timeline() tests this flag first; left set, a sprite would play the root
  // timeline of its data.
  w->play_flags &= ~(uint32_t)IXA_PLAY_ROOT_TIMELINE;
  bool newer = (w->play_flags & IXA_PLAY_NEWER) != 0;
  switch (ixa_tag_code(tag)) {
    case IXA_TAG_DEFINE_SPRITE: {
      if (tag->work && static_cast<ixa_sprite_work *>(tag->work)->scaling_grid)
        w->part_binding = kScalingGridAttached;
      ixa_play_work_update_clip_event_mask(w);
      // Runs after the event mask is set. The tags of frame 0 are applied even when the work
      // already stands on frame 0, which is how its first children get placed.
      ixa_play_work_set_frame(w, 0);
      return IXA_OK;
    }
    case IXA_TAG_DEFINE_BUTTON:
      become(w, IXA_TYPE_BUTTON, 269);
      settle(w);
      ixa_layer_set_state(IXA_LAYER_MOUSE_TARGETS);
      return IXA_OK;
    case IXA_TAG_DEFINE_TEXT:
      // In the older dialect the work stays a movie clip; static texts, shapes and morph shapes
      // change type only in the newer one.
      if (newer) become(w, IXA_TYPE_STATIC_TEXT, 272);
      settle(w);
      return IXA_OK;
    case IXA_TAG_DEFINE_EDIT_TEXT:
      become(w, IXA_TYPE_TEXT_FIELD, 264);
      ixa_text_field_setup(w);
      return IXA_OK;
    case IXA_TAG_DEFINE_MORPH_SHAPE:
      if (newer) become(w, IXA_TYPE_MORPH_SHAPE, 273);
      settle(w);
      return IXA_OK;
    case IXA_TAG_DEFINE_BITS:
      become(w, IXA_TYPE_BITMAP, 270);
      ixa_bitmap_define_bits(w);
      settle(w);
      return IXA_OK;
    case IXA_TAG_DEFINE_SHAPE:
      if (newer) become(w, IXA_TYPE_SHAPE, 268);
      ixa_shape_prepare_character(w->data, tag);
      settle(w);
      return IXA_OK;
    default:
      unknown_tag("ixa_play_work_eval_src_tag", tag, ixa_tag_get_character_id(tag));
      return IXA_OK;
  }
}

// First tag index and count of frame f, held inside the list.
int32_t ixa_timeline_frame_count(const ixa_tags *t) { return count_of(t); }

// Gives false for a frame outside the timeline, and then leaves first and count unset.
bool ixa_timeline_frame_tags(const ixa_tags *t, int32_t f, int32_t *first, int32_t *count) {
  if (!t || f < 0 || f >= count_of(t)) return false;
  // An entry holds the first tag index in its low 20 bits and the tag count in the 12 above.
  // 0x00300005 means 3 tags from index 5; in a list of 6 tags the count is cut to 1.
  uint32_t entry = ixa_get_u32(t->timeline, ixa_get_u32(t->timeline, kFrameTable) + 4u * (uint32_t)f);
  *first = (int32_t)(entry & 0xFFFFF);
  *count = (int32_t)(entry >> 20);
  if (*first > t->count) *first = t->count;
  if (*count > t->count - *first) *count = t->count - *first;
  return true;
}

// The newer dialect's scripts registered for a shown frame: at once when
// the frame is reached outside the clip's tick, queued when inside it.
static void run_frame_scripts(ixa_play_work *w, int32_t f) {
  if (!w->frame_scripts || (w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_REMOVED))) return;
  ixa_abc_clip_run_frame_scripts(w, f, !(w->header.object_flags & IXA_OBJ_IN_TICK));
}

// Applies the tags of frame f on the way to target. display is true only for the frame that is
// finally shown: actions, sounds and frame scripts run for it alone, while placements and removals
// are applied for every frame passed.
void ixa_set_play_data_frame_core(ixa_play_work *w, int32_t f, int32_t target, bool display,
                                  bool backward) {
  const ixa_tags *t = ixa_play_work_timeline(w);
  int32_t first = 0, count = 0;
  if (!ixa_timeline_frame_tags(t, f, &first, &count)) return;
  for (int32_t i = first; i < first + count; i++) {
    ixa_tag *tag = &t->tags[i];
    uint32_t code = ixa_tag_code(tag), length = ixa_tag_length(tag);
    switch (code) {
      case IXA_TAG_DO_ACTION:
        if (display) ixa_layer_queue_action(w, tag, f);
        break;
      case IXA_TAG_PLACE_OBJECT: {
        // The end frame lies in bytes 6 and 7 of the body, so a shorter tag is ignored.
        if (length < 8) break;
        uint16_t end = ixa_get_u16(tag->body, 6);
        // An object whose end frame is not past the target would be gone again on arrival, so it
        // is not placed. On a jump to frame 12, an object that ends at 10 is skipped.
        if (end > target) ixa_play_work_place_object(w, tag, f, end, display);
        break;
      }
      case IXA_TAG_REMOVE_OBJECT:
        if (length >= 4) ixa_remove_object_at_depth(w, f, ixa_get_u16(tag->body, 2));
        break;
      case IXA_TAG_START_SOUND:
        if (display) ixa_sound_start_tag(tag, w->data);
        break;
      case IXA_TAG_PLACE_CAMERA:
        ixa_place_camera(w, tag);
        break;
      default:
        // Definition tags between these two codes have nothing to do in a frame and pass in
        // silence; the rest are logged.
        if (code < IXA_TAG_DEFINE_FONT || code > IXA_TAG_SCALING_GRID || code == IXA_TAG_DEFINE_VIDEO ||
            code == 135)
          unknown_tag("ixa_set_play_data_frame_core", tag, i);
        break;
    }
    // A tag may have killed the work; the remaining tags and the frame scripts are then dropped.
    if (w->play_flags & IXA_PLAY_DEAD) return;
  }
  // On a backward jump the caller does these two steps itself, after it has removed the stale
  // children.
  if (display && !backward) {
    run_frame_scripts(w, f);
    ixa_reveal_update(w);
  }
}

void ixa_reveal_update(ixa_play_work *w) {
  if (!(w->display_flags & IXA_DISPLAY_REVEAL)) return;
  int32_t status = 0;
  int32_t frame = ixa_object_key_get_integer(&w->header, IXA_REVEAL_FRAME_KEY, &status);
  // If the key can't be read the reveal is given up for good, so later frames return at the test
  // above.
  if (status != 0) {
    w->display_flags &= ~(uint32_t)IXA_DISPLAY_REVEAL;
    return;
  }
  // The key counts frames from 1 and w->frame from 0: a reveal frame of 5 hides the work on frames
  // 0 to 3 and shows it from 4 on.
  if ((int32_t)w->frame < frame - 1) w->play_flags |= IXA_PLAY_HIDDEN;
  else w->play_flags &= ~(uint32_t)IXA_PLAY_HIDDEN;
}

static void count_loop(ixa_play_work *w, int32_t frame) {
  if (frame == w->frame) return;
  // Any arrival at frame 0 from another frame counts as a loop, a jump as much as a wrap.
  if (frame == 0) w->loop_count++;
  w->frame = (uint16_t)frame;
}

// Applies only the tags of the given frame, without those between, so it fits a step to the next
// frame or a first showing; jumps belong to ixa_play_work_goto_frame().
void ixa_play_work_set_frame(ixa_play_work *w, int32_t frame) {
  count_loop(w, frame);
  ixa_set_play_data_frame_core(w, frame, frame, true, false);
}

// Last part of a backward jump: kills the children that did not get the kept flag. They are not
// freed here but put back behind the placed children, because the tick finds dead works through
// the child list and counts them down there.
static void remove_unkept(ixa_play_work *w) {
  ixa_play_work *removed[64], **list = removed;
  int32_t n = 0, capacity = 64;
  for (ixa_play_work *c = w->first_child, *next; c; c = next) {
    // Read before the unlink, which clears the sibling links.
    next = c->next_sibling;
    if (c->play_flags & IXA_PLAY_KEPT) continue;
    // The unlink leaves c->parent set, and the kill needs it to raise events in the ancestors.
    ixa_play_work_unlink(c);
    ixa_play_work_kill(c);
    c->depth = IXA_DEPTH_REMOVED;
    // The first 64 entries live on the stack; past that the list moves to the heap and doubles.
    // Comparing list with removed tells whether there is something to free.
    if (n == capacity) {
      capacity *= 2;
      auto **grown = static_cast<ixa_play_work **>(ixa_alloc(capacity * (int32_t)sizeof(ixa_play_work *)));
      memcpy(grown, list, (size_t)n * sizeof *grown);
      if (list != removed) ixa_free(list);
      list = grown;
    }
    list[n++] = c;
  }
  ixa_play_work *anchor = nullptr;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (c->depth < IXA_DEPTH_REMOVED) anchor = c;
  // Each one goes directly behind the anchor, so walking backward keeps their order: C, then B,
  // then A gives A, B, C.
  for (int32_t i = n - 1; i >= 0; i--) {
    ixa_play_work *c = list[i];
    ixa_play_work *after = anchor ? anchor->next_sibling : w->first_child;
    c->prev_sibling = anchor;
    c->next_sibling = after;
    if (after) after->prev_sibling = c;
    if (anchor) anchor->next_sibling = c;
    else w->first_child = c;
  }
  if (list != removed) ixa_free(list);
}

// Jumps to a frame by replaying tags. From 3 to 6 it applies 4 and 5 unseen and shows 6. Going
// back, the state can't be undone, so it replays from frame 0 and then removes the children that
// no longer belong.
void ixa_play_work_goto_frame(ixa_play_work *w, int32_t target) {
  int32_t current = w->frame;
  if (target == current) return;
  // w->frame already holds the target while the frames in between are replayed.
  count_loop(w, target);
  if (current < target) {
    for (int32_t f = current + 1; f < target && !(w->play_flags & IXA_PLAY_DEAD); f++)
      ixa_set_play_data_frame_core(w, f, target, false, false);
    ixa_set_play_data_frame_core(w, target, target, true, false);
    return;
  }
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    c->play_flags &= ~(uint32_t)IXA_PLAY_KEPT;
    // Children placed by script have no tag that could bring them back in the replay, so they are
    // marked as kept beforehand.
    if (c->play_flags & IXA_PLAY_BY_SCRIPT) c->play_flags |= IXA_PLAY_KEPT;
  }
  for (int32_t f = 0; f < target && !(w->play_flags & IXA_PLAY_DEAD); f++)
    ixa_set_play_data_frame_core(w, f, target, false, true);
  ixa_set_play_data_frame_core(w, target, target, true, true);
  remove_unkept(w);
  // The replay above skipped the scripts; here they see the child list with the stale children
  // already dead.
  run_frame_scripts(w, target);
  ixa_reveal_update(w);
}

void ixa_play_work_goto_frame_sync(ixa_play_work *w, int32_t target) {
  // Does nothing if the work already stands on target, but the children below are still brought in
  // line.
  ixa_play_work_goto_frame(w, target);
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if ((c->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_NO_ADVANCE))) continue;
    int32_t n = ixa_play_work_frame_count(c);
    if (n <= 1) {
      c->play_flags |= IXA_PLAY_NO_ADVANCE;
      continue;
    }
    // A child's frame is the parent's distance from the frame that placed it, wrapped to the
    // child's length: parent at 7, placed at 2, 3 frames gives 2. The remainder can be negative,
    // so parent at 1, placed at 4, 5 frames gives -3 and then 2.
    int32_t f = ((int32_t)w->frame - (int32_t)c->place_frame) % n;
    if (f < 0) f += n;
    if (c->frame != f) ixa_play_work_goto_frame_sync(c, f);
  }
}

static bool at_last_frame(const ixa_play_work *w) {
  return w->frame + 1 >= ixa_play_work_frame_count(w);
}

// Tells whether an ancestor that holds on its last frame stops this work too. The main level ends
// the search, since it also answers for the layer's own freeze flag.
static bool frozen(const ixa_play_work *w) {
  for (const ixa_play_work *p = w->parent; p; p = p->parent) {
    if (ixa_play_work_is_main_level(p))
      return ((p->display_flags & IXA_DISPLAY_HOLD_FREEZE) ||
              (ixa_layer_render_flags() & IXA_RENDER_FREEZE_AT_END)) &&
             at_last_frame(p);
    if ((p->display_flags & IXA_DISPLAY_HOLD_FREEZE) && at_last_frame(p)) return true;
  }
  return false;
}

// Unlike frozen(), this holds wherever the ancestor stands, not just on its last frame.
static bool looping_forbidden(const ixa_play_work *w) {
  for (const ixa_play_work *p = w->parent; p; p = p->parent) {
    if (ixa_play_work_is_main_level(p))
      return (p->display_flags & IXA_DISPLAY_HOLD_BELOW) || (ixa_layer_render_flags() & IXA_RENDER_NO_LOOP);
    if (p->display_flags & IXA_DISPLAY_HOLD_BELOW) return true;
  }
  return false;
}

// Handles a step that left the timeline, either past the last frame or below 0. A one-frame work
// wraps to the frame it is on, and the jump then does nothing.
static void past_end(ixa_play_work *w, int32_t g, int32_t n) {
  if ((w->play_flags & IXA_PLAY_NO_LOOP) || (w->display_flags & (IXA_DISPLAY_HOLD_FREEZE | IXA_DISPLAY_HOLD_BELOW)))
    return;
  int32_t wrap = g < 0 ? n - 1 : 0;
  uint32_t eff = ixa_layer_render_flags();
  if (ixa_play_work_is_main_level(w)) {
    // The synchronised loop is tested first, so it wins over the flags that would end the
    // timeline.
    if ((w->display_flags & IXA_DISPLAY_SYNC_LOOP) || (eff & IXA_RENDER_SYNC_LOOP)) {
      ixa_play_work_goto_frame_sync(w, wrap);
    } else if ((eff & (IXA_RENDER_FREEZE_AT_END | IXA_RENDER_NO_LOOP)) || !(eff & IXA_RENDER_LOOP)) {
      ixa_layer_end_of_timeline();
    } else {
      ixa_play_work_goto_frame(w, wrap);
    }
    return;
  }
  // A synchronised loop of the work itself also overrides ancestors that forbid looping.
  if (w->display_flags & IXA_DISPLAY_SYNC_LOOP) ixa_play_work_goto_frame_sync(w, wrap);
  else if (!looping_forbidden(w)) ixa_play_work_goto_frame(w, wrap);
}

static void move(ixa_play_work *w, int32_t step) {
  int32_t n = ixa_play_work_frame_count(w), g = w->frame + step;
  // Takes effect from the next tick; the current step still goes on.
  if (n <= 1) w->play_flags |= IXA_PLAY_NO_ADVANCE;
  if (g >= n - 1 && ixa_play_work_is_main_level(w)) ixa_layer_raise_flags(IXA_RENDER_AT_END);
  // While this is set, frame scripts reached by the step are queued instead of run at once. It
  // must be cleared again on every way out, or later jumps would be treated as part of a tick.
  w->header.object_flags |= IXA_OBJ_IN_TICK;
  if (g >= 0 && g < n) {
    // A backward step has to replay from the start and realign the children; applying one frame's
    // tags can't undo later ones.
    if (step < 0) ixa_play_work_goto_frame_sync(w, g);
    else ixa_play_work_set_frame(w, g);
  } else {
    past_end(w, g, n);
  }
  w->header.object_flags &= ~(uint16_t)IXA_OBJ_IN_TICK;
}

// One tick of a work and its subtree. Callers must read the next sibling beforehand, because a
// dead work may be freed in here.
void ixa_play_work_advance(ixa_play_work *w, int32_t step) {
  if (w->play_flags & IXA_PLAY_DEAD) {
    ixa_play_work_release_step(w);
    return;
  }
  uint16_t events = w->self_events | w->header.listener_bits;
  // An off-stage work lives on only while it is shared or something listens for frames on it.
  if ((w->display_flags & IXA_DISPLAY_OFF_STAGE) && w->header.share_count == 0 &&
      !(events & (IXA_EVENT_FRAME | IXA_EVENT_EXIT_FRAME))) {
    ixa_play_work_kill(w);
    return;
  }
  bool newer = (w->play_flags & IXA_PLAY_NEWER) != 0;
  // The dialects differ in order: the older one ticks children before the parent moves, the newer
  // one after.
  if (!newer) ixa_play_work_children_advance(w, step);
  if (w->play_flags & IXA_PLAY_DEAD) return;
  // Read before the newly placed flag is cleared, so a fresh work sits out this tick and shows its
  // first frame before it moves.
  uint32_t held = w->play_flags & (IXA_PLAY_STOPPED | IXA_PLAY_NO_ADVANCE | IXA_PLAY_NEWLY_PLACED);
  w->play_flags &= ~(uint32_t)IXA_PLAY_NEWLY_PLACED;
  // Backward steps move only works on level 0; nested ones follow through the realigning jump.
  if (!held && step != 0 && (step > 0 || w->level == 0) && !frozen(w)) move(w, step);
  if (w->play_flags & IXA_PLAY_DEAD) return;
  if (newer) ixa_play_work_children_advance(w, step);
  // Worked out anew, since the step or a child may have stopped or started the work.
  w->self_events &= ~(uint16_t)IXA_EVENT_ADVANCE;
  if (!(w->play_flags & (IXA_PLAY_STOPPED | IXA_PLAY_NO_ADVANCE))) w->self_events |= IXA_EVENT_ADVANCE;
}

static bool wants_tick(const ixa_play_work *c) {
  return ((c->self_events | c->header.listener_bits | c->subtree_events) & IXA_EVENT_ADVANCE) != 0;
}

// Whether a live child is advanced; `always` tells it counts for the next
// tick whatever its bits say.
static bool advances(ixa_play_work *c, bool *always) {
  *always = false;
  bool newer = (c->play_flags & IXA_PLAY_NEWER) != 0;
  if (c->src_tag) {
    switch (ixa_tag_code(c->src_tag)) {
      case IXA_TAG_DEFINE_SPRITE:
      case IXA_TAG_DEFINE_BUTTON:
        return wants_tick(c);
      case IXA_TAG_DEFINE_EDIT_TEXT:
        *always = true;
        return newer;
      case IXA_TAG_DEFINE_MORPH_SHAPE:
        *always = true;
        return false;
      case IXA_TAG_DEFINE_TEXT:
      case IXA_TAG_DEFINE_BITS:
      case IXA_TAG_DEFINE_SHAPE:
      case IXA_TAG_DEFINE_VIDEO:
        // Static characters drop the bit they got when set up, so they stop asking for ticks.
        c->self_events &= ~(uint16_t)IXA_EVENT_ADVANCE;
        return false;
      default:
        unknown_tag("ixa_play_work_children_advance", c->src_tag, -1);
        c->self_events &= ~(uint16_t)IXA_EVENT_ADVANCE;
        return false;
    }
  }
  if (c->header.type == IXA_TYPE_TEXT_FIELD) {
    *always = true;
    return newer;
  }
  if (!ixa_play_work_container_type(c->header.type)) ixa_play_work_unknown_owner("ixa_play_work_children_advance", c);
  return wants_tick(c);
}

void ixa_play_work_children_advance(ixa_play_work *w, int32_t step) {
  bool any = false;
  for (ixa_play_work *c = w->first_child, *next; c; c = next) {
    // Read first, since both the release and the tick may free c.
    next = c->next_sibling;
    if (c->play_flags & IXA_PLAY_DEAD) {
      ixa_play_work_release_step(c);
      continue;
    }
    bool always = false;
    // Read before advances(), which may clear the bit, so a child's last request still counts and
    // the parent is visited once more.
    bool wanted = wants_tick(c);
    bool tick = advances(c, &always);
    any = any || wanted || always;
    if (tick) ixa_play_work_advance(c, step);
  }
  // Rebuilt on each walk: without a child that wants ticks the bit goes, and the parent's own walk
  // can then pass over this subtree.
  if (any) w->subtree_events |= IXA_EVENT_ADVANCE;
  else w->subtree_events &= ~(uint16_t)IXA_EVENT_ADVANCE;
}

void ixa_play_work_stop(ixa_play_work *w) {
  // The advance bit stays until the next tick works it out again.
  w->play_flags |= IXA_PLAY_STOPPED;
  if (ixa_play_work_is_main_level(w)) ixa_layer_clear_flags(IXA_RENDER_PLAYING);
}

void ixa_play_work_play(ixa_play_work *w) {
  w->play_flags &= ~(uint32_t)IXA_PLAY_STOPPED;
  // The raise below reaches only the ancestors, so the work's own bit is set here. A work marked
  // as not advancing remains held all the same.
  w->self_events |= IXA_EVENT_ADVANCE;
  ixa_play_work_raise_events(w, IXA_EVENT_ADVANCE);
  if (ixa_play_work_is_main_level(w)) ixa_layer_raise_flags(IXA_RENDER_PLAYING);
}

void ixa_play_work_deep_stop(ixa_play_work *w) {
  ixa_play_work_stop(w);
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (!(c->play_flags & IXA_PLAY_DEAD)) ixa_play_work_deep_stop(c);
}

void ixa_play_work_deep_play(ixa_play_work *w) {
  ixa_play_work_play(w);
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (!(c->play_flags & IXA_PLAY_DEAD)) ixa_play_work_deep_play(c);
}

void ixa_play_work_attach_data(ixa_play_work *w, ixa_data *data) {
  w->data = data;
  w->play_flags &= ~(uint32_t)IXA_PLAY_NEWER;
  if (data && (data->flags & IXA_DATA_NEWER_DIALECT)) w->play_flags |= IXA_PLAY_NEWER;
  // Must come before frame 0 is shown, since the timeline lookup picks the data's root by this
  // flag.
  w->play_flags |= IXA_PLAY_ROOT_TIMELINE;
  ixa_play_work_dispatch(w, IXA_EV_ADDED_TO_STAGE, IXA_EV_CLASS_DISPLAY_LIST);
  ixa_play_work_set_frame(w, 0);
  w->self_events |= IXA_EVENT_ADVANCE;
  w->play_flags &= ~(uint32_t)IXA_PLAY_STOPPED;
  // The first flag keeps frame 0 up for a tick; the second lets an unload return the work to its
  // parent's data.
  w->play_flags |= IXA_PLAY_NEWLY_PLACED | IXA_PLAY_INHERIT_DATA;
  ixa_play_work_raise_events(w, IXA_EVENT_ADVANCE);
  ixa_layer_set_state(IXA_LAYER_CLEAR_NEWLY_PLACED);
}

// Both ends of each link are cleared, so neither partner keeps a pointer to a work that may be
// freed next.
void ixa_play_work_dissolve_masks(ixa_play_work *w) {
  if (w->mask) {
    w->mask->masked = nullptr;
    w->mask->play_flags &= ~(uint32_t)IXA_PLAY_IS_MASK;
  }
  if (w->masked) {
    w->masked->mask = nullptr;
    w->masked->play_flags &= ~(uint32_t)IXA_PLAY_HAS_MASK;
  }
  w->mask = w->masked = nullptr;
  w->play_flags &= ~(uint32_t)(IXA_PLAY_HAS_MASK | IXA_PLAY_IS_MASK);
}

void ixa_play_work_free_members(ixa_play_work *w) {
  ixa_play_work_dissolve_masks(w);
  ixa_member_table_release(&w->header);
  w->display_flags &= 0xFF7FC1BFu;
}

// Empties the work but keeps it in its place in the tree. The children are only killed here, and
// are freed later by the release countdown.
void ixa_play_work_unload(ixa_play_work *w) {
  ixa_play_work_remove_all_children(w);
  if ((w->play_flags & IXA_PLAY_INHERIT_DATA) && w->parent) w->data = w->parent->data;
  ixa_play_work_free_members(w);
  ixa_play_work_free_graphics(w);
  w->play_flags &= 0xFCFFBAFFu;
  w->src_tag = nullptr;
  ixa_frame_scripts_free(w);
}

// Only records the jump. The play bit is cleared as well as set, so the last of several requests
// decides.
void ixa_play_work_defer_goto(ixa_play_work *w, int32_t frame, bool play) {
  w->pending_frame = (uint16_t)frame;
  w->display_flags |= IXA_DISPLAY_GOTO_PENDING;
  if (play) w->display_flags |= IXA_DISPLAY_GOTO_PLAYS;
  else w->display_flags &= ~(uint32_t)IXA_DISPLAY_GOTO_PLAYS;
}
