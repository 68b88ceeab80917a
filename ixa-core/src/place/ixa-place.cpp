// Placement: a place record creates, moves, re-uses or replaces the child
// at its depth and writes what it carries into the child; a remove record
// takes out a child placed in an earlier frame.
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-movie-work.h"
#include "ixa-log.h"
#include "ixa-mask-path.h"
#include "ixa-place.h"
#include "ixa-play-events.h"
#include "ixa-render-table.h"
#include "ixa-sys-state.h"

// Applies place and remove records to the children of a timeline. A place record is decoded,
// matched to a child by depth and frame, and then written into that child: fields first, then name
// and member binding, then the character. Values a script has set on a child take precedence over
// the record in most of these steps, which is why transforms are saved, reset and partly restored.
// Decoded records point into the tag's body, and a child keeps some of those pointers, so the
// tag's data must outlive the child.
static const char kModule[] = "ixa-object";
enum { kNoSpecialFilter = 0x400, kFilterSpecial = 100, kFilterSpecialAlt = 101 };

// Both ranges are inclusive: 14 and 53 pass, 15 and 52 do not. Placement falls back to 0 for a
// refused code.
bool ixa_place_known_blend(uint32_t code) { return code <= 14 || (code >= 53 && code <= 86); }

// Clears what an earlier record left on the child before another record of the same frame is
// applied, yet keeps each part a script owns. The transform values are saved first because the
// reset comes before the flags decide what goes back.
void ixa_play_work_reset_placement(ixa_play_work *w) {
  float keep[2] = {w->matrix[12], w->matrix[13]};
  float scale[2] = {w->xscale, w->yscale}, rotation = w->rotation[2];
  bool host = w->host_shape != nullptr;
  float pivot[3] = {w->offset3d[0], w->offset3d[1], w->offset3d[2]};
  uint8_t has_pivot = w->has_offset3d;
  ixa_play_work_reset_transform(w);
  uint32_t d = w->display_flags;
  if (d & (IXA_DISPLAY_SCRIPT_SCALE | IXA_DISPLAY_SCRIPT_ROTATION)) {
    if (d & IXA_DISPLAY_SCRIPT_SCALE) w->xscale = scale[0], w->yscale = scale[1];
    if (d & IXA_DISPLAY_SCRIPT_ROTATION) w->rotation[2] = rotation;
    ixa_play_work_rebuild_matrix(w);
  }
  // Done after the rebuild, so the saved position stands whatever the rebuild left in the matrix.
  if (d & IXA_DISPLAY_SCRIPT_POSITION) w->matrix[12] = keep[0], w->matrix[13] = keep[1], w->matrix_identity = 0;
  // A child with a host shape keeps its pivot; apply_fields likewise refuses the record's pivot
  // for such a child.
  if (host) memcpy(w->offset3d, pivot, sizeof pivot), w->has_offset3d = has_pivot;
  else w->has_offset3d = 0;
  if (!(d & IXA_DISPLAY_SCRIPT_CXFORM)) ixa_play_work_reset_cxform(w);
  if (!(w->play_flags & IXA_PLAY_SCRIPT_TRANSFORM)) ixa_filter_list_clear(&w->filters);
  w->ratio = 0;
  if (!(w->play_flags & IXA_PLAY_SCRIPT_BLEND)) w->blend_mode = 0;
}

// The tag's matrix with the parts a script wrote put back.
static void apply_matrix(ixa_play_work *w, const ixa_place_record *r) {
  float tx = w->matrix[12], ty = w->matrix[13], sx = w->xscale, sy = w->yscale, rot = w->rotation[2];
  // Exact float comparison works here: an absent field leaves a plain 1 or 0, and a stored 1024 /
  // 1024 is exactly 1.
  bool identity = r->matrix[0] == 1 && r->matrix[1] == 0 &&
                  r->matrix[4] == 0 && r->matrix[5] == 1 && r->matrix[12] == 0 && r->matrix[13] == 0 &&
                  r->matrix[14] == 0;
  ixa_play_work_set_matrix_from_place(w, r->matrix, identity);
  uint32_t d = w->display_flags;
  if (d & (IXA_DISPLAY_SCRIPT_SCALE | IXA_DISPLAY_SCRIPT_ROTATION)) {
    // Scale and rotation are owned separately: if a script set only the rotation, the scale still
    // comes from the record, and the matrix is rebuilt from the mix.
    if (d & IXA_DISPLAY_SCRIPT_SCALE) w->xscale = sx, w->yscale = sy;
    if (d & IXA_DISPLAY_SCRIPT_ROTATION) w->rotation[2] = rot;
    ixa_play_work_rebuild_matrix(w);
  }
  if (d & IXA_DISPLAY_SCRIPT_POSITION) w->matrix[12] = tx, w->matrix[13] = ty, w->matrix_identity = 0;
}

// Starts from a reset transform, so an entry the record does not announce has its reset value and
// not the one from the previous placement. Unlike apply_matrix, it puts no script-written scale,
// rotation or position back.
static void apply_3d(ixa_play_work *w, const ixa_place_record *r) {
  ixa_play_work_reset_transform(w);
  if (r->flags & IXA_PLACE_MATRIX)
    w->matrix[12] = r->matrix[12], w->matrix[13] = r->matrix[13];
  if (r->flags & IXA_PLACE_Z) w->matrix[14] = r->matrix[14];
  if (r->flags & IXA_PLACE_MATRIX3)
    for (int row = 0; row < 3; row++)
      for (int col = 0; col < 3; col++) w->matrix[4 * row + col] = r->matrix[4 * row + col];
  w->matrix_identity = 0;
  w->matrix_dirty = w->rotation_stale = 1;
  w->display_flags |= IXA_DISPLAY_PLACED_3D;
}

// Sources first, then the path sets, as the record orders them.
static void apply_path_data(ixa_play_work *w, const ixa_place_record *r, int32_t frame, bool forced) {
  uint32_t e = r->extended;
  if (e & IXA_PLACE_EXT_MASK_PARAM_A) ixa_play_work_set_aep_solid(w, r->solid_colour, r->solid_size[0], r->solid_size[1]);
  if (e & IXA_PLACE_EXT_MASK_PARAM_B)
    ixa_play_work_set_aep_bitmap(w, r->bitmap_character, r->bitmap_size[0], r->bitmap_size[1]);
  // The mask word is passed by value and the entries behind it as the data, hence the 4 bytes
  // taken off both pointer and length.
  if (r->paths)
    ixa_play_work_set_aep_paths(w, frame, forced, ixa_get_u32(r->paths, 0), r->paths + 4, r->paths_length - 4);
  if (r->colour_paths) ixa_play_work_set_aep_color_paths(w, frame, forced, r->colour_paths, r->colour_paths_length);
}

// Writes the record into the child, group by group as the flags announce them. The filter list is
// handed over only if a filter flag is set; otherwise it stays with the caller, who clears it
// either way.
static void apply_fields(ixa_play_work *w, const ixa_place_record *r, ixa_filter_list *filters, int32_t frame,
                         bool forced) {
  uint32_t f = r->flags;
  // A transform taken over by a script blocks the whole record here, including ratio, visibility,
  // filters and path data, not only the matrix.
  if (w->play_flags & IXA_PLAY_SCRIPT_TRANSFORM) return;
  if (f & (IXA_PLACE_MATRIX | IXA_PLACE_Z | IXA_PLACE_MATRIX3)) {
    if (f & IXA_PLACE_3D) apply_3d(w, r);
    else apply_matrix(w, r);
  }
  if (!w->host_shape && (f & IXA_PLACE_PIVOT)) {
    memcpy(w->offset3d, r->pivot, sizeof r->pivot);
    w->has_offset3d = 1;
  }
  if ((f & IXA_PLACE_CXFORM) && !(w->display_flags & IXA_DISPLAY_SCRIPT_CXFORM)) {
    memcpy(w->cxform, r->cxform, sizeof r->cxform);
    w->display_flags |= IXA_DISPLAY_CXFORM;
  }
  if (f & IXA_PLACE_RATIO) w->ratio = r->ratio;
  if ((f & IXA_PLACE_BLEND) && !(w->play_flags & IXA_PLAY_SCRIPT_BLEND)) w->blend_mode = r->blend;
  // VISIBLE counts only together with VISIBILITY: 0x200000 alone hides the child, 0x600000 shows
  // it, and without 0x200000 the state stays as it was.
  if (f & IXA_PLACE_VISIBILITY) {
    if (f & IXA_PLACE_VISIBLE) w->play_flags &= ~(uint32_t)IXA_PLAY_HIDDEN;
    else w->play_flags |= IXA_PLAY_HIDDEN;
  }
  if (f & (IXA_PLACE_FILTERS | IXA_PLACE_SPECIAL_FILTER)) {
    // The old list is released before it is overwritten, and the source is emptied afterwards so
    // that the caller's clear does not free what the child now holds. A flagged but empty list
    // therefore removes the child's filters.
    ixa_filter_list_clear(&w->filters);
    w->filters = *filters;
    *filters = {};
  }
  apply_path_data(w, r, frame, forced);
}

static void name_child(ixa_play_work *w, const ixa_place_record *r) {
  // The first name stays: a later record at the same depth does not rename the child.
  if (w->play_flags & IXA_PLAY_NAMED) return;
  const char *text = (r->flags & IXA_PLACE_NAME) && w->data ? ixa_data_string(w->data, r->name) : nullptr;
  if (text) {
    // The text is borrowed from the data's string table, and the flag next to it marks it as not
    // owned by the child.
    w->name = {text, 1, 1};
    w->play_flags |= IXA_PLAY_NAMED | IXA_PLAY_NAME_NOT_OWNED;
  } else if (!w->instance) {
    // A child without a usable name gets an instance number once; later records leave it alone.
    w->instance = ixa_layer_next_instance();
  }
}

static void set_host_shape(ixa_play_work *w, uint32_t id) {
  // Re-uses an existing block, so repeated placements change the id and rectangle without
  // allocating again.
  if (!w->host_shape) w->host_shape = static_cast<ixa_host_shape *>(ixa_alloc(sizeof(ixa_host_shape)));
  w->host_shape->id = (int32_t)id;
  float rect[4] = {};
  ixa_render_live.get_shape_rect(id, rect);
  w->host_shape->rect = {rect[0], rect[1], rect[2], rect[3]};
}

// Gives the child its character; false when it was removed again.
static bool set_character(ixa_play_work *w, const ixa_place_record *r) {
  if (r->flags & IXA_PLACE_HOST_SHAPE) {
    set_host_shape(w, r->host_shape);
    return true;
  }
  // A child that turns from a host shape to a character must lose the shape, since a non-null
  // host_shape also changes how pivots are handled.
  ixa_free(w->host_shape);
  w->host_shape = nullptr;
  w->src_tag = w->data ? ixa_data_find_character(&w->data->index, r->character) : nullptr;
  // An unknown id is only logged here; the evaluation that follows decides whether the child
  // stays.
  if (!w->src_tag) ixa_log_error(kModule, "can not get src tag id=%d.", (int)r->character);
  if (ixa_play_work_eval_src_tag(w) == IXA_E_ID) {
    ixa_play_work_remove(w);
    return false;
  }
  return true;
}

static bool is_sprite(const ixa_tag *t) { return t && ixa_tag_code(t) == IXA_TAG_DEFINE_SPRITE; }

// Whether a move or re-use replaces the child's character. A child that
// plays a stream attached to it keeps that stream: the record's character
// id belongs to the parent's data, not to the stream the child now plays,
// where the same id may name something else entirely.
static bool replaces(const ixa_play_work *w, const ixa_place_record *r) {
  if (!(r->flags & IXA_PLACE_CHARACTER) || (w->play_flags & IXA_PLAY_ROOT_TIMELINE)) return false;
  const ixa_tag *now = w->src_tag;
  const ixa_tag *next = w->data ? ixa_data_find_character(&w->data->index, r->character) : nullptr;
  // If either side is a sprite the child keeps its present character, even when the ids differ.
  if (is_sprite(now) || is_sprite(next)) return false;
  // Bitmaps defined by this tag are compared by id, so two different tags with the same id count
  // as the same character.
  if (now && ixa_tag_code(now) == IXA_TAG_DEFINE_BITS) return ixa_tag_get_character_id(now) != r->character;
  // Compared by tag address. An id that is not found gives null, which counts as a change when the
  // child has a tag now.
  return now != next;
}

static void read_filters(ixa_filter_list *filters, const ixa_place_record *r) {
  if (r->flags & IXA_PLACE_FILTERS) ixa_filter_list_analize(filters, r->filters, r->filters_length);
  // The special filter is appended behind the record's own filters. Its three values are widened
  // to float and stored at offsets 4, 8 and 12 of the new entry.
  if ((r->flags & IXA_PLACE_SPECIAL_FILTER) && !(ixa_sys.flags & kNoSpecialFilter)) {
    int32_t kind = (r->extended & IXA_PLACE_EXT_SPECIAL_KIND) ? kFilterSpecialAlt : kFilterSpecial;
    uint8_t *record = ixa_filter_list_add(filters, kind);
    for (int i = 0; i < 3; i++) {
      float v = r->special[i];
      memcpy(record + 4 + 4 * i, &v, 4);
    }
  }
}

// The child the record works on, or null when the record is ignored.
static ixa_play_work *target(ixa_play_work *parent, const ixa_place_record *r, int32_t frame,
                             uint16_t end_frame, bool *fresh, bool *replace) {
  ixa_play_work *child = ixa_play_work_find_child(parent, r->depth);
  *fresh = false;
  // A move never creates a child: with nothing at the depth the result is null and the record is
  // ignored.
  if (r->flags & IXA_PLACE_MOVE) {
    if (child) *replace = replaces(child, r);
    return child;
  }
  // For a child placed by the timeline in frame 3, a record in frame 5 is ignored, one in frame 3
  // re-uses the child, and one in frame 1 goes on to add a new child. A child placed by script
  // also takes that last path.
  if (child && !(child->play_flags & IXA_PLAY_BY_SCRIPT) && child->place_frame <= frame) {
    if (child->place_frame < frame) return nullptr;
    if (!(child->play_flags & IXA_PLAY_SCRIPT_TRANSFORM)) ixa_play_work_reset_placement(child);
    *replace = replaces(child, r);
    return child;
  }
  child = ixa_play_work_add_child_by_depth(parent, r->depth);
  if (!child) return nullptr;
  child->place_frame = (uint16_t)frame;
  child->end_frame = end_frame;
  *fresh = *replace = true;
  return child;
}

// Runs one place tag against the parent. A record that is cut short, uses the reserved depth or
// finds no target changes nothing; an unknown blend code is replaced and the placement goes on.
void ixa_play_work_place_object(ixa_play_work *parent, ixa_tag *tag, int32_t frame,
                                uint16_t end_frame, bool run_init) {
  ixa_place_record r;
  if (ixa_place_record_decode(&r, tag->body, ixa_tag_length(tag)) != IXA_OK) {
    ixa_log_error(kModule, "%s place record of %u bytes is cut short", "ixa_play_work_place_object",
                  ixa_tag_length(tag));
    return;
  }
  // The depth is held signed, so the cast brings back its unsigned form: -1 compares as 65535.
  if ((uint16_t)r.depth == IXA_DEPTH_REMOVED) {
    ixa_log_error(kModule, "IXA_UNUSED_DEPTH used");
    return;
  }
  if ((r.flags & IXA_PLACE_BLEND) && !ixa_place_known_blend(r.blend)) {
    ixa_log_error(kModule, "%s unknown blend(%#x)", "set_display_object_has_blend", r.blend);
    r.blend = 0;
  }
  bool fresh = false, replace = false;
  ixa_play_work *child = target(parent, &r, frame, end_frame, &fresh, &replace);
  if (!child) return;
  // Only a new child takes clip actions, and it has them before its load actions are queued
  // further down. The pointer leads into the tag's body.
  if (fresh && (r.flags & IXA_PLACE_CLIP_ACTIONS)) {
    child->clip_actions = r.clip_actions;
    child->play_flags |= IXA_PLAY_CLIP_ACTIONS;
  }
  ixa_filter_list filters = {};
  read_filters(&filters, &r);
  apply_fields(child, &r, &filters, frame, run_init);
  // Frees whatever apply_fields did not take, such as when it returned early for a script-owned
  // transform.
  ixa_filter_list_clear(&filters);
  name_child(child, &r);
  // Must follow name_child: the member is looked up by the child's name, and an unnamed child
  // binds to nothing.
  if (r.flags & IXA_PLACE_NAME) ixa_place_bind_variable(parent, child);
  if (fresh) ixa_play_work_queue_load_actions(child);
  if (fresh && (r.flags & IXA_PLACE_CLIP_DEPTH)) child->clip_depth = r.clip_depth;
  if ((r.flags & IXA_PLACE_CHARACTER) && replace) {
    // The child has been removed at this point, so nothing below may touch it.
    if (!set_character(child, &r)) return;
  } else if (fresh && (r.flags & IXA_PLACE_CLASS_NAME)) {
    const char *name = child->data ? ixa_data_string(child->data, r.class_name) : nullptr;
    ixa_log_error(kModule, "place oblect class[%s] can not defined.", name ? name : "");
  }
  child->play_flags |= IXA_PLAY_KEPT;
  // A sprite whose symbol is linked to a class is an instance of it from
  // the frame that places it.
  if (fresh && run_init && (r.flags & IXA_PLACE_CHARACTER) && is_sprite(child->src_tag))
    ixa_class_instantiate_symbol(child, r.character);
}

int32_t ixa_remove_object_at_depth(ixa_play_work *parent, int32_t frame, int32_t depth) {
  ixa_play_work *child = ixa_play_work_find_child(parent, depth);
  // A remove record spares a child placed in the same frame or later: with place_frame 4, frame 4
  // leaves it and frame 5 takes it out. An empty depth is not an error.
  if (!child || child->place_frame >= frame) return IXA_OK;
  // A newer-dialect child hears of it first.
  if (child->play_flags & IXA_PLAY_NEWER) {
    ixa_play_work_dispatch(child, IXA_EV_REMOVED, IXA_EV_CLASS_DISPLAY_LIST);
    // Skipped when the topmost ancestor is already marked off stage.
    if (!(ixa_play_work_top(child)->display_flags & IXA_DISPLAY_OFF_STAGE)) ixa_play_work_removed_from_stage(child);
  }
  // The member's reference goes first: the display list's may be the last.
  ixa_place_unbind_variable(parent, child);
  ixa_play_work_remove(child);
  return IXA_OK;
}

// The character is evaluated first and the transform copied after it, so the source's values stand
// over anything the evaluation sets.
void ixa_play_work_copy_placement(ixa_play_work *target, const ixa_play_work *source) {
  target->src_tag = source->src_tag;
  target->data = source->data;
  ixa_play_work_eval_src_tag(target);
  memcpy(target->matrix, source->matrix, sizeof target->matrix);
  target->matrix_identity = source->matrix_identity;
  target->xscale = source->xscale, target->yscale = source->yscale;
  memcpy(target->rotation, source->rotation, sizeof target->rotation);
  target->skew = source->skew;
  memcpy(target->cxform, source->cxform, sizeof target->cxform);
  // Only the colour bit follows the source; the target's other display flags, including those for
  // script-owned parts, stay its own.
  target->display_flags = (target->display_flags & ~(uint32_t)IXA_DISPLAY_CXFORM) |
                          (source->display_flags & IXA_DISPLAY_CXFORM);
  target->ratio = source->ratio;
  // The pointer is shared with the source, not duplicated, and its flag bit below is copied along
  // with it so that the two agree.
  target->clip_actions = source->clip_actions;
  target->play_flags = (target->play_flags & ~(uint32_t)IXA_PLAY_CLIP_ACTIONS) |
                       (source->play_flags & IXA_PLAY_CLIP_ACTIONS) | IXA_PLAY_KEPT;
}
