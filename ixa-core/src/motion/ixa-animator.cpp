// Animators: the Animator3D record and its members, the registry of
// animators by parent clip, the per-frame processing and the showing of a
// keyframe on the target.
#include <string.h>

#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-error.h"
#include "ixa-filter-class.h"
#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-matrix44-ops.h"
#include "ixa-matrix-internal.h"
#include "ixa-motion.h"
#include "ixa-movie-work.h"
#include "ixa-play-work.h"
#include "ixa-script.h"
#include "ixa-str32.h"

// Plays motions on display objects in step with the frames of a parent clip. The member setters
// fill in a motion or motion array, a target name and its parent; registerParentFrameHandler then
// lists the animator under the parent in g_registry. ixa_animator_frame_pass runs the registered
// animators whose parent changed frame, and process decides whether one starts, moves, loops or
// ends. Frames reach the target through ixa_animator_goto, which picks a keyframe for
// show_keyframe. The registry holds plain pointers, so animators and parents have to be taken out
// of it before they go away.
static const char kClass[] = "Animator3D";
static const char kBaseClass[] = "AnimatorBase";

enum { kErrorNullObject = 1009, kAnimatorBaseClass = 296 };

// One entry per parent clip.
typedef struct registry_entry {
  // The parent frame of the last pass that ran to its end; -1 makes the first pass count as a
  // change.
  int32_t last_frame;
  // Null marks the slot as free, and entry_of uses it again for a new parent.
  ixa_play_work *parent;
  int32_t count;
  ixa_animator **animators;
} registry_entry;

static struct {
  // While this is 0, ixa_animator_frame_pass does nothing.
  uint8_t in_frame;
  registry_entry *entries;
  int32_t count;
} g_registry;

int32_t ixa_animator_construct(ixa_native_call *call) {
  auto *a = (ixa_animator *)ixa_alloc(sizeof(ixa_animator));
  memset(a, 0, sizeof *a);
  a->apply_transform = 1;
  a->frame_event = IXA_NAME_ENTER_FRAME;
  // -1 stands for no frame shown and no span set, so a first ixa_animator_goto to frame 0 is not
  // taken for a repeat.
  a->current_frame = a->last_keyframe = a->start_frame = a->end_frame = -1;
  a->repeat_count = 1;
  a->scale = ixa_motion_data_scale(call);
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = IXA_TYPE_ANIMATOR;
  call->result->v.p = a;
  return 0;
}

// Gives back the references by putting each object in a variant and freeing the variant. The
// fields are cleared afterwards, so a second call finds nothing to release.
static void drop_motion(ixa_animator *a) {
  ixa_variant v = {};
  if (a->motion) ixa_geom_set_result(&v, &a->motion->header);
  variant_object_free(&v);
  if (a->motion_array) ixa_array_set_value(&v, a->motion_array);
  variant_object_free(&v);
  a->motion = nullptr;
  a->motion_array = nullptr;
}

// count holds the references beyond the first, so -6 means that the animator is still in use and
// was left intact. The last release frees what the record owns and zeroes the record, but does not
// free it.
int32_t ixa_animator_release(ixa_animator *a) {
  if (a->count > 0) {
    a->count--;
    return -6;
  }
  // The registry keeps no reference, so the slots with this animator are set to null here. They
  // are not closed up, which keeps the index of a loop over them valid, and the search runs on
  // after a match because an animator can be registered more than once.
  for (int32_t e = 0; e < g_registry.count; e++) {
    registry_entry *entry = &g_registry.entries[e];
    for (int32_t i = 0; i < entry->count; i++)
      if (entry->animators[i] == a) entry->animators[i] = nullptr;
  }
  drop_motion(a);
  ixa_free(a->target_name);
  memset(a, 0, sizeof *a);
  return 0;
}

static ixa_animator *animator_of(const ixa_variant *v) {
  bool reference = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER);
  return reference && v->sub == IXA_TYPE_ANIMATOR ? (ixa_animator *)v->v.p : nullptr;
}

static ixa_play_work *display_of(const ixa_variant *v, bool container) {
  bool reference = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->v.p;
  if (!reference) return nullptr;
  if (container ? !ixa_play_work_container_type(v->sub) : v->sub != IXA_TYPE_MOVIECLIP) return nullptr;
  return (ixa_play_work *)v->v.p;
}

// Members.

int32_t ixa_animator_get_member(ixa_animator *a, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "repeatCount")) return -4;
  ixa_variant_set_integer(call->result, a->repeat_count);
  return 0;
}

static int32_t motion_array_duration(ixa_object *list) {
  int32_t sum = 0;
  for (int32_t i = 0; i < ixa_array_length(list); i++) {
    ixa_motion *m = ixa_motion_of(ixa_array_slot(list, i));
    if (m) sum += ixa_motion_duration(m);
  }
  return sum;
}

static void set_motion(ixa_animator *a, ixa_native_call *call) {
  ixa_motion *m = ixa_motion_of(call->result);
  bool is_null = call->result->tag == IXA_TAG_POINTER && !call->result->v.p;
  if (!m && !is_null) {
    ixa_report_data_class(IXA_ACCESS_SET, kClass, "motion", "MotionBase", call->result);
    return;
  }
  // Has to come before drop_motion, which clears motion_array. The span came from the array, and
  // an end of -1 lets end_frame_of work it out from the motion instead.
  if (a->motion_array) a->start_frame = a->end_frame = -1;
  drop_motion(a);
  if (m) m->header.share_count++;
  a->motion = m;
}

static void set_motion_array(ixa_animator *a, ixa_native_call *call) {
  ixa_object *list = ixa_array_of_value(call->result);
  bool is_null = call->result->tag == IXA_TAG_POINTER && !call->result->v.p;
  if ((!list || list->type != IXA_TYPE_ARRAY) && !is_null) {
    ixa_report_data_class(IXA_ACCESS_SET, kClass, "motionArray", "Array", call->result);
    return;
  }
  drop_motion(a);
  if (!list) return;
  list->share_count++;
  a->motion_array = list;
  ixa_motion *first = ixa_array_length(list) ? ixa_motion_of(ixa_array_slot(list, 0)) : nullptr;
  // Array spans count in parent frames. A first span starting at 10 and durations of 5 and 7 give
  // an end of 10 - 1 + 12 = 21. An empty array gives 0 and -1, a span that no frame falls in.
  a->start_frame = first ? first->span_start : 0;
  a->end_frame = (int16_t)(a->start_frame - 1 + motion_array_duration(list));
}

// A bad name is reported and then replaced by IXA_NAME_ENTER_FRAME, so the former event is not
// kept.
static void set_frame_event(ixa_animator *a, ixa_native_call *call) {
  const char *text = ixa_variant_get_text(call->result);
  int32_t id = text ? ixa_script_name_id(text) : 0;
  if (id != IXA_NAME_ENTER_FRAME && id != IXA_NAME_FRAME_CONSTRUCTED) {
    ixa_report_data_class(IXA_ACCESS_SET, kClass, "frameEvent", "String", call->result);
    id = IXA_NAME_ENTER_FRAME;
  }
  a->frame_event = (uint16_t)id;
}

static void set_point(ixa_animator *a, ixa_native_call *call) {
  ixa_object *point = ixa_geom_object_of(call->result, IXA_TYPE_POINT);
  if (!point) {
    ixa_report_data_class(IXA_ACCESS_SET, kClass, "transformationPoint", "Point", call->result);
    return;
  }
  float xy[2];
  ixa_point_get(point, xy);
  a->point[0] = xy[0] * a->scale;
  a->point[1] = xy[1] * a->scale;
}

static void set_initial_position(ixa_animator *a, ixa_native_call *call) {
  ixa_object *list = ixa_array_of_value(call->result);
  if (!list || list->type != IXA_TYPE_ARRAY) {
    ixa_report_data_class(IXA_ACCESS_SET, kClass, "initialPosition", "Array", call->result);
    return;
  }
  int32_t n = ixa_array_length(list);
  // A wrong length is reported but does not stop the copy: two items set x and y and leave z as it
  // was, and items past the third are ignored.
  if (n != 3) ixa_report_value_error_of(kClass, call);
  for (int32_t i = 0; i < n && i < 3; i++) a->initial[i] = ixa_variant_get_fv(ixa_array_slot(list, i));
}

static void set_target_parent(ixa_animator *a, ixa_native_call *call) {
  ixa_play_work *w = display_of(call->result, true);
  if (!w) ixa_report_data_class(IXA_ACCESS_SET, kClass, "targetParent", "DisplayObjectContainer", call->result);
  else a->target_parent = w;
}

static void set_target_name(ixa_animator *a, ixa_native_call *call) {
  char *text = ixa_variant_get_string_core(call->result, nullptr, 0, 0);
  ixa_free(a->target_name);
  a->target_name = text;
}

// -4 means an unknown member. The last three names are accepted without being stored, and a value
// of the wrong type still returns 0, since the setters report it themselves.
int32_t ixa_animator_set_member(ixa_animator *a, ixa_native_call *call) {
  if (ixa_native_call_named(call, "frameEvent")) set_frame_event(a, call);
  else if (ixa_native_call_named(call, "motion")) set_motion(a, call);
  else if (ixa_native_call_named(call, "motionArray")) set_motion_array(a, call);
  else if (ixa_native_call_named(call, "transformationPoint")) set_point(a, call);
  else if (ixa_native_call_named(call, "transformationPointZ")) a->point[2] = ixa_variant_get_fv(call->result) * a->scale;
  else if (ixa_native_call_named(call, "targetParent")) set_target_parent(a, call);
  else if (ixa_native_call_named(call, "targetName")) set_target_name(a, call);
  else if (ixa_native_call_named(call, "initialPosition")) set_initial_position(a, call);
  else if (!ixa_native_call_named(call, "sceneName") && !ixa_native_call_named(call, "placeholderName") &&
           !ixa_native_call_named(call, "instanceFactoryClass"))
    return -4;
  return 0;
}

// Showing a keyframe on the target.

static void apply_color(ixa_play_work *w, const ixa_keyframe *k) {
  ixaColorTransform c;
  ixa_color_transform_identity(&c);
  // One source of colour wins, in the order tint, brightness, channels; a keyframe with none
  // returns early and leaves the target's colour alone. A tint multiplier without a colour tints
  // with black.
  if (k->flags_a & (IXA_KEY_TINT_COLOR | IXA_KEY_TINT_MULTIPLIER)) {
    ixa_color_transform_tint(&c, (k->flags_a & IXA_KEY_TINT_COLOR) ? k->offsets & 0xFFFFFF : 0, k->tint_multiplier);
  } else if (k->flags_a & IXA_KEY_BRIGHTNESS) {
    float b = k->brightness;
    ixa_color_transform_tint(&c, b >= 0 ? 0xFFFFFF : 0, b >= 0 ? b : -b);
  } else if (k->channels) {
    ixa_object *o = ixa_keyframe_color_transform(k);
    c = *ixa_geom_color_transform_data(o);
    ixa_object_delete(o);
  } else {
    return;
  }
  memcpy(w->cxform, c.mult, sizeof c.mult);
  memcpy(w->cxform + 4, c.add, sizeof c.add);
  w->display_flags |= IXA_DISPLAY_CXFORM | IXA_DISPLAY_SCRIPT_CXFORM;
}

// The 2-D scale and skew of a keyframe, scaling about the transformation
// point. Keyframes keep their skew in degrees.
static ixaMatrix scale_skew(const ixa_keyframe *k, const float *point) {
  float sc[4];
  ixa_sincos2(sc, k->skew_x * IXA_RADIANS_PER_DEGREE, k->skew_y * IXA_RADIANS_PER_DEGREE);
  float sx = k->scale_x, sy = k->scale_y;
  // sc holds the sine and cosine of skew_x, then those of skew_y. Without skew, the translation (1
  // - s) * point holds the point still: at x = 10 and a scale of 2 it is -10, and 10 * 2 - 10 =
  // 10.
  return ixaMatrix{sx * sc[3], sx * sc[2], -sy * sc[0], sy * sc[1], (1 - sx) * point[0], (1 - sy) * point[1]};
}

// The keyframe's rotation about the transformation point, which lands on
// initial position + keyframe position.
static void motion_matrix(float *out, const ixa_animator *a, const ixa_keyframe *k) {
  float m[16];
  ixa_m44_identity(m);
  // An unset rotation is 0, so one rule covers each axis alone and any mix.
  ixa_matrix44_from_euler(m, m, k->rotation_x, k->rotation_y, k->rotation_z);
  m[12] = a->initial[0] + k->x;
  m[13] = a->initial[1] + k->y;
  m[14] = a->initial[2] + k->z;
  // Comes after the rotation and translation are set, because the shift passes through the
  // rotation rows. Without a rotation, a point at 10, an initial x of 100 and a keyframe x of 5
  // give 95, so local 10 lands on 105.
  ixa_matrix44_translate_local_3d(m, -a->point[0], -a->point[1], -a->point[2]);
  if (!(k->flags_b & (IXA_KEY_SCALE_X | IXA_KEY_SCALE_Y | IXA_KEY_SKEW_X | IXA_KEY_SKEW_Y))) {
    memcpy(out, m, sizeof m);
    return;
  }
  ixaMatrix two = scale_skew(k, a->point);
  ixa_matrix44_concat_expanded(out, m, &two);
}

// A keyframe's own 3-D matrix wins; otherwise only a 3-D motion moves the
// target (a 2-D one leaves its position to the timeline).
static void apply_transform(ixa_animator *a, const ixa_motion *m, ixa_play_work *w, const ixa_keyframe *k) {
  // Values carried by the motion overwrite the animator's own and stay there for later keyframes.
  if (m->flags & IXA_MOTION_TRANSFORMATION_POINT) a->point[0] = m->point_x, a->point[1] = m->point_y;
  if (m->flags & IXA_MOTION_INITIAL_POSITION) memcpy(a->initial, m->initial, sizeof a->initial);
  if (k->flags_a & IXA_KEY_MATRIX3D) {
    ixa_play_work_set_matrix44(w, k->matrix3d);
  } else if (m->flags & IXA_MOTION_3D) {
    float matrix[16];
    motion_matrix(matrix, a, k);
    ixa_play_work_set_matrix44(w, matrix);
  }
}

// A motion with filter classes gives the target its keyframe's filters
// (none on a keyframe no filter range reached); one without leaves the
// target's own filters.
static void apply_filters(ixa_play_work *w, const ixa_motion *m, const ixa_keyframe *k) {
  if (!m->filter_class_count) return;
  ixa_variant list = {};
  ixa_array_set_value(&list, ixa_keyframe_base_get_filters_array(k));
  ixa_play_work_replace_filters(w, ixa_array_of_value(&list));
  variant_object_free(&list);
}

static void show_keyframe(ixa_animator *a, const ixa_motion *m, const ixa_keyframe *k) {
  ixa_play_work *w = a->target;
  // A blank keyframe just hides the target; matrix, colour, filters and blend mode stay as they
  // were. The next keyframe shown without IXA_KEY_BLANK or IXA_KEY_HIDDEN makes it visible again.
  if (k->flags_c & IXA_KEY_BLANK) {
    w->play_flags |= IXA_PLAY_HIDDEN;
    return;
  }
  if (a->apply_transform) apply_transform(a, m, w, k);
  apply_color(w, k);
  apply_filters(w, m, k);
  ixa_play_work_set_blend_name(w, ixa_builtin_name_get(k->blend_mode));
  if (k->flags_c & IXA_KEY_HIDDEN) w->play_flags |= IXA_PLAY_HIDDEN;
  else w->play_flags &= ~(uint32_t)IXA_PLAY_HIDDEN;
}

// The script error 1009 naming the member: its message becomes pending
// and the caller answers -1009.
static void raise_null(const char *name) {
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_error_text_null(IXA_TYPE_ANIMATOR, &key);
}

// The frame counts from 0 for a single motion and in parent frames for a motion array. Single
// motions are clamped: with a duration of 10, frame 12 gives index 9. Returns -1009 when there is
// no motion to show.
int32_t ixa_animator_goto(ixa_animator *a, int32_t frame) {
  if (frame == a->current_frame) return 0;
  ixa_motion *m = a->motion;
  int32_t index = frame;
  if (m) {
    int32_t duration = ixa_motion_duration(m);
    index = frame < 0 ? 0 : frame > duration - 1 ? duration - 1 : frame;
  } else if (a->motion_array && ixa_array_length(a->motion_array)) {
    m = ixa_motion_of(ixa_array_slot(a->motion_array, 0));
    if (m) index = frame - m->span_start;
  }
  if (!m) {
    raise_null("time");
    return -kErrorNullObject;
  }
  // Keeps the requested frame, not the clamped index, and is set even without a target, so asking
  // for the same frame again returns at once.
  a->current_frame = (int16_t)frame;
  // A frame past the keyframes of its motion leaves the target as it was.
  const ixa_keyframe *k = ixa_motion_keyframe(m, index);
  if (!k || !a->target || index == a->last_keyframe) return 0;
  show_keyframe(a, m, k);
  a->last_keyframe = (int16_t)index;
  return 0;
}

// Starting, ending and looping.

static void resolve_target(ixa_animator *a) {
  // A target already set is kept. target_by_name records that the lookup found it, which lets a
  // rewinding end drop it so that the next start looks again.
  if (a->target || !a->target_parent || !a->target_name || !a->target_name[0]) return;
  a->target = ixa_play_work_child_by_name(a->target_parent, a->target_name);
  a->target_by_name = a->target != nullptr;
  if (!a->target)
    ixa_log_error("ixa-motion", "AnimatorBase %s is not child of %s", a->target_name,
                  ixa_play_work_name_text(a->target_parent));
}

static int32_t start(ixa_animator *a, int32_t motion_frame, bool in_frame) {
  if (!a->playing) {
    resolve_target(a);
    // Set before the target test, so the frame pass runs and can try again for a child that is not
    // there yet.
    if (in_frame) g_registry.in_frame = 1;
    if (!a->target) return 0;
    a->playing = 1;
  }
  a->loops_done = 0;
  return motion_frame >= 0 ? ixa_animator_goto(a, motion_frame) : 0;
}

static int32_t end(ixa_animator *a, bool rewind, bool clear_in_frame) {
  if (clear_in_frame) g_registry.in_frame = 0;
  a->playing = 0;
  a->loops_done = 0;
  if (!a->motion && !a->motion_array) {
    raise_null("duration");
    return -kErrorNullObject;
  }
  // The last frame is shown before the rewind, because ixa_animator_goto needs the target. The two
  // values differ in kind: a motion counts from 0, an array in parent frames.
  int32_t last = a->motion ? ixa_motion_duration(a->motion) - 1 : a->end_frame;
  int32_t status = last != a->current_frame ? ixa_animator_goto(a, last) : 0;
  if (rewind) {
    if (a->target_by_name) a->target = nullptr, a->target_by_name = 0;
    a->current_frame = a->last_keyframe = -1;
  }
  return status;
}

static int32_t loop(ixa_animator *a) {
  a->loops_done++;
  // A repeat_count of 0 loops without end; with 1, set by the constructor, the first arrival at
  // the last frame ends the play.
  if (a->repeat_count != 0 && a->loops_done >= a->repeat_count) return end(a, true, false);
  return 0;
}

// With no end set, the motion gives it: start 5 and duration 10 end at 14. Without a motion
// either, the result is negative and process takes any frame from 0 up as outside.
static int32_t end_frame_of(const ixa_animator *a) {
  if (a->end_frame >= 0 || !a->motion) return a->end_frame;
  return a->start_frame + ixa_motion_duration(a->motion) - 1;
}

static int32_t process(ixa_play_work *parent, ixa_animator *a, bool in_frame, bool from_script) {
  // Every parent here is a clip with its script object; an animator that
  // was not registered for frame processing waits for its own play call.
  if (!a->registered) return 0;
  int32_t f = parent->frame;
  int32_t last = end_frame_of(a);
  // Outside its span a playing animator is ended unless the call comes from a script, while a
  // script call for an idle one opens the gate, so that the frame pass can start it when the
  // parent gets there.
  if (f < a->start_frame || f > last) {
    if (a->playing && !from_script) return end(a, true, false);
    if (!a->playing && from_script) g_registry.in_frame = 1;
    return 0;
  }
  int32_t motion_frame = a->motion_array ? f : f - a->start_frame;
  if (!a->playing) return start(a, motion_frame, in_frame);
  if (from_script) return 0;
  return f == last ? loop(a) : ixa_animator_goto(a, motion_frame);
}

// The registry.

static registry_entry *entry_of(ixa_play_work *parent) {
  // Finds the parent's entry or takes a free or new one. Growing the array can move it, so a
  // returned pointer holds until the next new entry.
  registry_entry *free_entry = nullptr;
  for (int32_t e = 0; e < g_registry.count; e++) {
    if (g_registry.entries[e].parent == parent) return &g_registry.entries[e];
    if (!g_registry.entries[e].parent && !free_entry) free_entry = &g_registry.entries[e];
  }
  if (!free_entry) {
    g_registry.entries = (registry_entry *)ixa_realloc(g_registry.entries,
                                                       (g_registry.count + 1) * (int32_t)sizeof(registry_entry));
    free_entry = &g_registry.entries[g_registry.count++];
    memset(free_entry, 0, sizeof *free_entry);
  }
  free_entry->parent = parent;
  free_entry->last_frame = -1;
  return free_entry;
}

static void add_animator(registry_entry *entry, ixa_animator *a) {
  entry->animators = (ixa_animator **)ixa_realloc(entry->animators, (entry->count + 1) * (int32_t)sizeof(ixa_animator *));
  entry->animators[entry->count++] = a;
}

void ixa_animator_release_parent(ixa_play_work *parent) {
  for (int32_t e = 0; e < g_registry.count; e++) {
    registry_entry *entry = &g_registry.entries[e];
    if (entry->parent != parent) continue;
    ixa_free(entry->animators);
    // Zeroing the entry clears parent, which makes the slot free for entry_of. The animators
    // themselves are not released.
    memset(entry, 0, sizeof *entry);
  }
}

// Stops the registered animators on this target and drops their pointers to it. target_name stays,
// so a later start can look the name up again.
void ixa_animator_forget_target(ixa_play_work *target) {
  for (int32_t e = 0; e < g_registry.count; e++) {
    registry_entry *entry = &g_registry.entries[e];
    for (int32_t i = 0; i < entry->count; i++) {
      ixa_animator *a = entry->animators[i];
      if (!a || a->target != target) continue;
      a->target = nullptr;
      a->target_by_name = 0;
      a->playing = 0;
    }
  }
}

void ixa_animator_registry_free(void) {
  for (int32_t e = 0; e < g_registry.count; e++) ixa_free(g_registry.entries[e].animators);
  ixa_free(g_registry.entries);
  memset(&g_registry, 0, sizeof g_registry);
}

static bool is_script_error(int32_t status) { return status == -17 || (status <= -1000 && status >= -2999); }

// Each parent's animators run in the parent's layer.
static int32_t entry_pass(registry_entry *entry) {
  ixa_play_work *parent = entry->parent;
  bool changed = parent->frame != entry->last_frame;
  ixa_layer_select_live((int32_t)parent->header.stamp);
  for (int32_t i = 0; i < entry->count; i++) {
    ixa_animator *a = entry->animators[i];
    // Null slots belong to released animators. Registered ones wait until the parent's frame has
    // moved, however often the pass is called.
    if (!a || (a->registered && !changed)) continue;
    int32_t status = process(parent, a, true, false);
    if (is_script_error(status)) return status;
  }
  // Not reached after a script error, so the next pass runs the same frame again.
  entry->last_frame = parent->frame;
  return 0;
}

int32_t ixa_animator_frame_pass(void) {
  if (!g_registry.in_frame) return 0;
  ixa_movie_work *saved = ixa_layer_current();
  int32_t status = 0;
  for (int32_t e = 0; e < g_registry.count && status == 0; e++)
    if (g_registry.entries[e].parent) status = entry_pass(&g_registry.entries[e]);
  // Restored after an error too, since entry_pass switches to the parent's layer.
  ixa_layer_select(saved);
  return status;
}

// The static members of AnimatorBase.

static bool checked_args(ixa_native_call *call, int32_t min, int32_t max, ixa_play_work **parent, ixa_animator **a) {
  if (call->argc < min || call->argc > max) ixa_report_method_argc_of(kBaseClass, call);
  *parent = display_of(ixa_native_call_arg(call, 0), false);
  *a = animator_of(ixa_native_call_arg(call, 1));
  if (!*parent) ixa_report_member_arg_class(kBaseClass, ixa_native_call_member(call), "parent", "MovieClip", ixa_native_call_arg(call, 0));
  else if (!*a) ixa_report_member_arg_class(kBaseClass, ixa_native_call_member(call), "anim", "AnimatorBase", ixa_native_call_arg(call, 1));
  return *parent && *a;
}

static bool bool_arg(const ixa_native_call *call, int32_t i) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  return v && ixa_variant_get_boolean(v);
}

static int32_t register_parent_frame_handler(ixa_native_call *call) {
  ixa_play_work *parent;
  ixa_animator *a;
  if (!checked_args(call, 3, 5, &parent, &a)) return 0;
  const ixa_variant *start_arg = ixa_native_call_arg(call, 2);
  int32_t start_frame = start_arg ? ixa_variant_get_integer(start_arg) : -1;
  // A start of -1, or none, means the frame the parent is on now.
  if (start_frame == -1) start_frame = parent->frame;
  // Without a true fifth argument the animator is listed but process passes over it. A motion
  // array has already set its own start frame.
  if (bool_arg(call, 4)) {
    a->registered = 1;
    if (!a->motion_array) a->start_frame = (int16_t)start_frame;
  }
  add_animator(entry_of(parent), a);
  return 0;
}

static int32_t process_current_frame(ixa_native_call *call) {
  ixa_play_work *parent;
  ixa_animator *a;
  if (!checked_args(call, 3, 4, &parent, &a)) return 0;
  int32_t status = process(parent, a, bool_arg(call, 2), bool_arg(call, 3));
  // The status goes to the script as the call's result; the call itself returns 0.
  ixa_variant_set_integer(call->result, status);
  return 0;
}

int32_t ixa_animator_static_get(ixa_native_call *call) {
  // These names have to match the tests in ixa_animator_static, which runs the methods.
  static const char *const kStatics[] = {"registerParentFrameHandler", "processCurrentFrame"};
  return ixa_static_methods(call, kAnimatorBaseClass, kStatics);
}

int32_t ixa_animator_static(ixa_native_call *call) {
  if (ixa_native_call_named(call, "registerParentFrameHandler")) return register_parent_frame_handler(call);
  if (ixa_native_call_named(call, "processCurrentFrame")) return process_current_frame(call);
  return -4;
}
