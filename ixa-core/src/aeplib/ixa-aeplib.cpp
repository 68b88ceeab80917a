// The aeplib method switch and its frame-control and path operations.
#include "ixa-aeplib.h"

#include <string.h>

#include "ixa-data-lookup.h"
#include "ixa-library-call.h"
#include "ixa-log.h"
#include "ixa-mc-access.h"
#include "ixa-sprite.h"
#include "ixa-str32.h"
#include "ixa-voror.h"

// Dispatches aeplib calls through one table: ixa_aeplib_static finds the row for the called name,
// checks the argument count, takes the first argument as a display object and hands row and object
// to run_on_target. The row, not the name, carries what differs between sibling methods, such as
// play against stop or how a frame value is read. Answers go into call->result, while the returned
// number is a status, negative for an unknown method or a frame that can't be used. No state is
// kept here between calls; what lasts is written to the display objects themselves.
static const char kClass[] = "aeplib";
static const ixa_version_record kVersion = {"aeplib", 1, 0, 10, 2012, 5, 7, 12, 0};

// The label buffer adds a byte for the terminator to kLabelMax, while kPathMax already counts it,
// so the longest path has 255 characters. kNotFound is also what label_frame uses for a target
// without a timeline; callers see it as kLabelNotFound.
enum { kLabelMax = 63, kPathMax = 256, kNotFound = -4, kLabelNotFound = -18 };

// A child with one of these flags can't be found by name, so a path never leads to it or through
// it.
static const uint32_t kUnlisted = IXA_PLAY_DEAD | IXA_PLAY_REMOVED | IXA_PLAY_UNLOADED | IXA_PLAY_HIDDEN;

static bool placeholder(const ixa_play_work *w) {
  // A work may have no name at all, so the pointer is tested before strcmp.
  const char *name = ixa_mc_name(w);
  return name && strcmp(name, "aep_dummy") == 0;
}

// Children whose first child is a placeholder follow their parent.
template <typename Fn>
static void each_wrapper_child(ixa_play_work *w, Fn fn) {
  // The sibling link is read after fn returns, so fn must leave c alive and linked.
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (!(c->play_flags & IXA_PLAY_DEAD) && ixa_mc_dummy_child(c)) fn(c);
}

static void set_playing(ixa_play_work *w, bool play) { play ? ixa_play_work_play(w) : ixa_play_work_stop(w); }

// Playing state is applied in three places: the target, its parent when the target is itself the
// placeholder, and the children that wrap a placeholder. Without the last two, a clip and its
// placeholder would drift apart.
static void play_stop(ixa_play_work *target, bool play) {
  set_playing(target, play);
  if (placeholder(target) && target->parent) set_playing(target->parent, play);
  each_wrapper_child(target, [play](ixa_play_work *c) { set_playing(c, play); });
}

static void deep_play_stop(ixa_play_work *target, bool play) {
  // The deep call starts at the parent, so one pass from there takes in the placeholder as well.
  if (placeholder(target) && target->parent) target = target->parent;
  play ? ixa_play_work_deep_play(target) : ixa_play_work_deep_stop(target);
}

// Keeps the first line, whichever line end comes first: "a\nb\rc" becomes "a\nb" at the carriage
// return and then "a" at the line feed.
static void cut_line(char *text) {
  if (char *cr = strchr(text, '\r')) *cr = 0;
  if (char *lf = strchr(text, '\n')) *lf = 0;
}

static int32_t label_frame(ixa_play_work *target, const ixa_variant *value, const char *method) {
  char label[kLabelMax + 1];
  ixa_variant_get_string_core(value, label, sizeof label, 0);
  cut_line(label);
  const ixa_tags *t = ixa_play_work_timeline(target);
  // Without a timeline there are no labels to search, so it counts as not found and is reported
  // the same way as an unknown label.
  int32_t frame = t ? ixa_get_labeled_frame_no(target->data, t->timeline, label) : kNotFound;
  if (frame >= 0) return frame;
  ixa_report_arg_error(kClass, method, "label", value);
  // Just the plain "not found" is translated, -4 to -18; another negative result of the lookup
  // goes back unchanged.
  return frame == kNotFound ? kLabelNotFound : frame;
}

int32_t ixa_aeplib_frame_of(ixa_play_work *target, const ixa_variant *value, ixa_aeplib_frame_kind kind,
                            const char *method) {
  if (kind == IXA_AEPLIB_FRAME_INDEX) return ixa_variant_get_integer(value);
  // Script frames count from 1 and the timeline from 0: 10 gives index 9. A 0 gives -1, which
  // run_on_target returns without moving the target.
  if (kind == IXA_AEPLIB_FRAME_OR_LABEL && ixa_variant_is_number(value)) return ixa_variant_get_integer(value) - 1;
  return label_frame(target, value, method);
}

// Moves the target and then its wrapper children, so the whole group shows the same moment.
// Children are moved in their own frame count, not the target's.
static int32_t go(ixa_play_work *target, int32_t frame, bool play) {
  ixa_play_work_goto_frame(target, frame);
  set_playing(target, play);
  // Taken from the target after its move rather than from the argument, so the children follow the
  // frame it really holds.
  int32_t at = target->frame;
  each_wrapper_child(target, [at, play](ixa_play_work *c) {
    // A child's own frames start where it was placed: with the target at 30 and a child placed at
    // 10, the child goes to 20.
    ixa_play_work_goto_frame(c, at - c->place_frame);
    set_playing(c, play);
  });
  return 0;
}

// The jump is made on the target itself, while play or stop may go to its parent through
// deep_play_stop. The goto comes first, so the subtree starts or stops from the new frame.
static int32_t deep_go(ixa_play_work *target, int32_t frame, bool play) {
  ixa_play_work_goto_frame_sync(target, frame);
  deep_play_stop(target, play);
  return 0;
}

ixa_play_work *ixa_aeplib_child_named(ixa_play_work *w, const char *name) {
  alignas(4) char padded[kPathMax];
  // Converted once, ahead of the loop, to the form ixa_str32_compare is given for both names. With
  // two children of the same name, the first in sibling order wins.
  ixa_str32_from_text(padded, name, sizeof padded);
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if ((c->play_flags & kUnlisted) || !(c->play_flags & IXA_PLAY_NAMED) || !c->name.text) continue;
    if (ixa_str32_compare(c->name.text, padded) == 0) return c;
  }
  return nullptr;
}

// Cuts the path from its end: "a/b/c" becomes "a/b" plus "c", then "a" plus "b", and the children
// are looked up as the recursion returns. The text is overwritten on the way, so the caller passes
// a copy. A step that finds nothing makes the whole result null.
static ixa_play_work *walk(ixa_play_work *from, char *path) {
  if (!from || !*path) return from;
  // Leading parent steps are taken from the front instead: "../x" continues with "x" at the
  // parent, and ".." alone leaves an empty path, which is the parent itself. Above the root the
  // parent is null and the walk ends there.
  if (strncmp(path, "..", 2) == 0) return walk(from->parent, path[2] == '/' ? path + 3 : path + 2);
  char *last = strrchr(path, '/');
  if (!last) return ixa_aeplib_child_named(from, path);
  *last = 0;
  ixa_play_work *base = walk(from, path);
  return base ? ixa_aeplib_child_named(base, last + 1) : nullptr;
}

ixa_play_work *ixa_aeplib_resolve_path(ixa_play_work *target, const char *path) {
  size_t n = strlen(path);
  // A path that doesn't fit with its terminator gives null rather than being cut, since a
  // shortened name could match another clip.
  if (n >= kPathMax) return nullptr;
  char text[kPathMax];
  memcpy(text, path, n + 1);
  char *p = text;
  // The length shrinks along with the moved start, so the next test looks at the right last
  // character. "/a/b/" becomes "a/b", and "/" becomes empty, which means the target.
  if (*p == '/') p++, n--;
  if (n > 0 && p[n - 1] == '/') p[n - 1] = 0;
  return walk(target, p);
}

// Methods and their argument counts. An operation on a path or a name
// still acts on its first two arguments when given more.
typedef enum op_kind {
  OP_LOADED, OP_PLAY_STOP, OP_DEEP_PLAY_STOP, OP_GOTO, OP_DEEP_GOTO, OP_VERSION, OP_PATH, OP_CREATE,
  OP_ATTACH_MOVIE, OP_ATTACH_BITMAP, OP_RECT_MASK, OP_FRAME_CONTROL, OP_SET_FRAME, OP_SET_TEXT, OP_TEXT_SCROLL
} op_kind;

typedef struct method_row {
  const char *name;
  op_kind op;
  // Both bounds are inclusive. 127 is the largest int8_t, used by "loaded", which doesn't look at
  // its arguments.
  int8_t least, most;
  bool play;
  // Read by the goto operations alone; the other rows hold IXA_AEPLIB_FRAME_INDEX as a filler.
  ixa_aeplib_frame_kind frame_kind;
  const char *target_name;  // what a target that is no display object is reported as
} method_row;

// The frame kind makes the same argument mean different frames: 5 is index 5 for goto_play, index
// 4 for gotoAndPlay and the label "5" for goto_play_label. get_movie_clip and get_text_data share
// one operation, so both return whatever display object the path finds. Rows without a target name
// must be answered before target_of runs.
static const method_row kMethods[] = {
    {"loaded", OP_LOADED, 0, 127, false, IXA_AEPLIB_FRAME_INDEX, nullptr},
    {"play", OP_PLAY_STOP, 1, 1, true, IXA_AEPLIB_FRAME_INDEX, "object"},
    {"stop", OP_PLAY_STOP, 1, 1, false, IXA_AEPLIB_FRAME_INDEX, "object"},
    {"deepPlay", OP_DEEP_PLAY_STOP, 1, 1, true, IXA_AEPLIB_FRAME_INDEX, "object"},
    {"deepStop", OP_DEEP_PLAY_STOP, 1, 1, false, IXA_AEPLIB_FRAME_INDEX, "object"},
    {"gotoAndPlay", OP_GOTO, 2, 2, true, IXA_AEPLIB_FRAME_OR_LABEL, "object"},
    {"gotoAndStop", OP_GOTO, 2, 2, false, IXA_AEPLIB_FRAME_OR_LABEL, "object"},
    {"goto_play", OP_GOTO, 2, 2, true, IXA_AEPLIB_FRAME_INDEX, "object"},
    {"goto_stop", OP_GOTO, 2, 2, false, IXA_AEPLIB_FRAME_INDEX, "object"},
    {"goto_play_label", OP_GOTO, 2, 2, true, IXA_AEPLIB_FRAME_LABEL, "object"},
    {"goto_stop_label", OP_GOTO, 2, 2, false, IXA_AEPLIB_FRAME_LABEL, "object"},
    {"deepGotoAndPlay", OP_DEEP_GOTO, 2, 2, true, IXA_AEPLIB_FRAME_OR_LABEL, "object"},
    {"deepGotoAndStop", OP_DEEP_GOTO, 2, 2, false, IXA_AEPLIB_FRAME_OR_LABEL, "object"},
    {"deep_goto_play_label", OP_DEEP_GOTO, 2, 2, true, IXA_AEPLIB_FRAME_OR_LABEL, "object"},
    {"deep_goto_stop_label", OP_DEEP_GOTO, 2, 2, false, IXA_AEPLIB_FRAME_OR_LABEL, "object"},
    {"get_version", OP_VERSION, 0, 0, false, IXA_AEPLIB_FRAME_INDEX, nullptr},
    {"get_version_str", OP_VERSION, 0, 0, false, IXA_AEPLIB_FRAME_INDEX, nullptr},
    {"get_version_full_str", OP_VERSION, 0, 0, false, IXA_AEPLIB_FRAME_INDEX, nullptr},
    {"get_movie_clip", OP_PATH, 2, 2, false, IXA_AEPLIB_FRAME_INDEX, "target"},
    {"get_text_data", OP_PATH, 2, 2, false, IXA_AEPLIB_FRAME_INDEX, "target"},
    {"create_movie_clip", OP_CREATE, 2, 2, false, IXA_AEPLIB_FRAME_INDEX, "target"},
    {"attach_movie", OP_ATTACH_MOVIE, 2, 2, false, IXA_AEPLIB_FRAME_INDEX, "target"},
    {"attach_bitmap", OP_ATTACH_BITMAP, 2, 2, false, IXA_AEPLIB_FRAME_INDEX, "target"},
    {"aep_set_rect_mask", OP_RECT_MASK, 5, 5, false, IXA_AEPLIB_FRAME_INDEX, "parent"},
    {"aep_set_frame_control", OP_FRAME_CONTROL, 3, 3, false, IXA_AEPLIB_FRAME_INDEX, "parent"},
    {"aep_set_set_frame", OP_SET_FRAME, 2, 2, false, IXA_AEPLIB_FRAME_INDEX, "target"},
    {"set_text", OP_SET_TEXT, 2, 3, false, IXA_AEPLIB_FRAME_INDEX, "targt"},
    {"set_text_scroll", OP_TEXT_SCROLL, 2, 2, false, IXA_AEPLIB_FRAME_INDEX, "target"},
};

static const method_row *find_method(const ixa_native_call *call) {
  for (const method_row &row : kMethods)
    if (ixa_native_call_named(call, row.name)) return &row;
  return nullptr;
}

// A wrong count is reported; path operations go on with more arguments.
static bool counted(const method_row *row, const ixa_native_call *call) {
  if (call->argc >= row->least && call->argc <= row->most) return true;
  ixa_report_method_argc_of(kClass, call);
  bool named_operation = row->op == OP_PATH || row->op == OP_CREATE || row->op == OP_ATTACH_MOVIE ||
                         row->op == OP_ATTACH_BITMAP;
  return named_operation && call->argc > row->most;
}

static ixa_play_work *target_of(const method_row *row, ixa_native_call *call) {
  ixa_variant *v = ixa_native_call_arg(call, 0);
  // The type is tested before the cast, because a variant can hold objects that are not display
  // objects.
  bool display = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && ixa_type_is_display(v->sub);
  auto *w = display ? (ixa_play_work *)ixa_variant_get_object(v) : nullptr;
  if (!w) ixa_report_member_arg_class(kClass, row->name, row->target_name, "DisplayObject", v);
  return w;
}

static void clip_result(ixa_native_call *call, ixa_play_work *found) {
  // The variant gets the type from the object's own header, so a text field found by a path is not
  // passed off as a clip.
  if (found) ixa_variant_set_pointer(call->result, found, found->header.type);
  else ixa_variant_set_null(call->result);
}

// The second argument as text (a path or a name).
static void name_arg(const ixa_native_call *call, char *out) {
  ixa_variant_get_string_core(ixa_native_call_arg(call, 1), out, kPathMax, 0);
}

// A new empty clip named by the path (one leading and trailing "/" taken
// off) after the target's children.
static void create_clip(ixa_native_call *call, ixa_play_work *target) {
  char path[kPathMax];
  name_arg(call, path);
  size_t n = strlen(path);
  if (n > 0 && path[n - 1] == '/') path[n - 1] = 0;
  bool newer = (target->play_flags & IXA_PLAY_NEWER) != 0;
  // Works with IXA_PLAY_NEWER take the child count as depth, so after three children the new one
  // gets 3. For others the next free depth is shifted down by IXA_DEPTH_SCRIPT, and ixa_mc_create
  // gets 0 if that is negative.
  int32_t depth = newer ? ixa_container_num_children(target) : ixa_play_work_next_highest_depth(target) - IXA_DEPTH_SCRIPT;
  ixa_mc_id id = ixa_mc_create(ixa_mc_refer(target), path, depth < 0 ? 0 : depth);
  // A negative id means no clip was made, and the script gets null.
  clip_result(call, id >= 0 ? ixa_play_work_by_id((uint32_t)id) : nullptr);
}

// Leaves call->result untouched for both kinds.
static void attach(ixa_native_call *call, ixa_play_work *target, bool bitmap) {
  char name[kPathMax];
  name_arg(call, name);
  ixa_mc_id id = ixa_mc_refer(target);
  if (bitmap) ixa_mc_set_bitmap(id, name, 0);
  else ixa_mc_attach_library(id, name);
}

// The rectangle (left, right, top, bottom) masks the placeholder child, or
// the target without one, in its own space.
static void set_rect_mask(ixa_native_call *call, ixa_play_work *target) {
  // The lookup skips hidden and removed children, so with such a placeholder the target itself is
  // masked.
  ixa_play_work *masked = ixa_aeplib_child_named(target, "aep_dummy");
  if (!masked) masked = target;
  float v[4];
  // Arguments 1 to 4 are there because the row demands exactly five. The values 0, 100, 0, 50 give
  // a mask from 0 to 100 across and 0 to 50 down.
  for (int32_t i = 0; i < 4; i++) v[i] = ixa_variant_get_fv(ixa_native_call_arg(call, 1 + i));
  masked->rect_mask = ixa_rect{v[0], v[1], v[2], v[3]};
  // The other mask modes are cleared first, so the flags don't name two modes at once.
  masked->display_flags = (masked->display_flags & ~(uint32_t)IXA_DISPLAY_RECT_MASK_ANY) | IXA_DISPLAY_RECT_MASK_CURRENT;
}

// The child at the depth shows from the given frame on, checked at once
// and then with every frame it reaches.
static void set_frame_control(ixa_native_call *call, ixa_play_work *parent) {
  ixa_variant *depth = ixa_native_call_arg(call, 1);
  ixa_play_work *child = ixa_play_work_find_child(parent, ixa_variant_get_integer(depth));
  // A dead child can still be found at its depth, hence the second test.
  if (!child || (child->play_flags & IXA_PLAY_DEAD)) {
    ixa_report_arg_error(kClass, "aep_set_frame_control", "depth", depth);
    return;
  }
  child->display_flags |= IXA_DISPLAY_REVEAL;
  ixa_object_key_set_integer(&child->header, IXA_REVEAL_FRAME_KEY,
                             ixa_variant_get_integer(ixa_native_call_arg(call, 2)));
  // Comes last because it is passed just the child: the flag and the stored frame must already be
  // in place.
  ixa_reveal_update(child);
}

static int32_t run_on_target(const method_row *row, ixa_native_call *call, ixa_play_work *target) {
  switch (row->op) {
    case OP_PLAY_STOP: play_stop(target, row->play); return 0;
    case OP_DEEP_PLAY_STOP: deep_play_stop(target, row->play); return 0;
    case OP_GOTO:
    case OP_DEEP_GOTO: {
      int32_t frame = ixa_aeplib_frame_of(target, ixa_native_call_arg(call, 1), row->frame_kind, row->name);
      // The status of a bad frame goes back to the caller, and the target keeps its frame and
      // playing state.
      if (frame < 0) return frame;
      return row->op == OP_GOTO ? go(target, frame, row->play) : deep_go(target, frame, row->play);
    }
    case OP_PATH: {
      char path[kPathMax];
      name_arg(call, path);
      clip_result(call, ixa_aeplib_resolve_path(target, path));
      return 0;
    }
    case OP_CREATE: create_clip(call, target); return 0;
    case OP_ATTACH_MOVIE: attach(call, target, false); return 0;
    case OP_ATTACH_BITMAP: attach(call, target, true); return 0;
    case OP_RECT_MASK: set_rect_mask(call, target); return 0;
    case OP_FRAME_CONTROL: set_frame_control(call, target); return 0;
    case OP_SET_FRAME:
      // Stores the number as a hidden member; the target's timeline is not moved here.
      ixa_object_key_set_integer(&target->header, IXA_AEPLIB_SET_FRAME_KEY,
                                 ixa_variant_get_integer(ixa_native_call_arg(call, 1)));
      return 0;
    case OP_SET_TEXT: ixa_aeplib_set_text(call, target); return 0;
    case OP_TEXT_SCROLL: ixa_aeplib_set_text_scroll(call, target); return 0;
    // OP_LOADED and OP_VERSION would land here, but ixa_aeplib_static answers them before it needs
    // a target.
    default: return 0;
  }
}

int32_t ixa_aeplib_static(ixa_native_call *call) {
  const method_row *row = find_method(call);
  if (!row) return -4;
  // Set before the checks, so a wrong count or a wrong target also answers false.
  if (row->op == OP_SET_TEXT || row->op == OP_TEXT_SCROLL) ixa_variant_set_boolean(call->result, false);
  if (!counted(row, call)) return 0;
  if (row->op == OP_LOADED) {
    ixa_variant_set_boolean(call->result, true);
    return 0;
  }
  if (row->op == OP_VERSION) return ixa_version_answer(&kVersion, call);
  ixa_play_work *target = target_of(row, call);
  // A wrong target has already been reported by target_of and is no failure of the call, so the
  // status is 0.
  return target ? run_on_target(row, call, target) : 0;
}
