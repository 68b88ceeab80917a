// The DisplayObjectContainer methods. Misuse is reported and leaves the
// tree as it was; a container never takes itself or one of its ancestors
// as a child, so drawing, hit tests and level updates never loop.
#include <string.h>

#include "ixa-array.h"
#include "ixa-display.h"
#include "ixa-event-listener.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-sprite.h"
#include "ixa-str32.h"

// Runs a script's method call on a container, where null means the Stage. ixa_container_method
// finds the row by name and hands over the call; the method reads its arguments, changes the tree
// by detaching and linking again, and writes call->result. The returned number is a status: a
// reported misuse gives 0, a listener failure its own number. Removal events go out while the
// child is still in its old place, added events once it is in the new one.
static const char kModule[] = "ixa-action";
static const char kDisplayObject[] = "DisplayObject";

static const char *class_text(const ixa_play_work *c) {
  return ixa_variant_type_name(IXA_TAG_OBJECT, c ? (int32_t)c->header.type : (int32_t)IXA_TYPE_STAGE);
}

// A script error, or a pending exception, raised by a listener.
static bool failed(int32_t status) { return status == -17 || (status <= -1000 && status >= -2999); }

static ixa_play_work *display_arg(const ixa_variant *v) {
  if (!v || !ixa_type_is_display(v->sub)) return nullptr;
  return static_cast<ixa_play_work *>(ixa_variant_get_object(v));
}

static void set_child_result(ixa_native_call *call, ixa_play_work *child) {
  ixa_variant_set_pointer(call->result, child, child->header.type);
}

// The container as the "is not child of" message describes it.
static const char *describe(const ixa_play_work *c) {
  if (!c) return "stage";
  const char *name = ixa_play_work_name_text(c);
  return name[0] ? name : "???";
}

// The display-object argument `i` that must be a child of the container;
// null after the report when it is not.
static ixa_play_work *child_arg(ixa_play_work *c, ixa_native_call *call, int32_t i, const char *argument) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  ixa_play_work *child = display_arg(v);
  const char *member = ixa_native_call_member(call);
  if (!child) {
    ixa_report_member_arg_class(class_text(c), member, argument, kDisplayObject, v);
    return nullptr;
  }
  // A child flagged as removed has index -1 too, so it is refused even if it is still linked.
  if (ixa_container_child_index(c, child) < 0) {
    ixa_log_error(kModule, "%s.%s %s[%s] is not child of [%s]", class_text(c), member, argument,
                  ixa_variant_get_debug_string(v), describe(c));
    return nullptr;
  }
  return child;
}

// The numeric argument `i`, reported when it is none.
static bool index_arg(ixa_play_work *c, ixa_native_call *call, int32_t i, const char *argument, int32_t *out) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  if (!v || !ixa_variant_is_number(v)) {
    ixa_report_member_arg_class(class_text(c), ixa_native_call_member(call), argument, "Number", v);
    return false;
  }
  *out = ixa_variant_get_integer(v);
  return true;
}

// Must run before the child is detached: ixa_play_work_on_stage climbs the parent links, and a
// detached child no longer leads to its old root. A failed first dispatch skips the second.
static int32_t removed_events(ixa_play_work *child, ixa_variant *result) {
  int32_t status = ixa_event_dispatch_new_bubbling(&child->header, result, IXA_EV_REMOVED, nullptr);
  if (!failed(status) && ixa_play_work_on_stage(child))
    status = ixa_event_dispatch_new_to_tree(&child->header, result, IXA_EV_REMOVED_FROM_STAGE, nullptr);
  return status;
}

// Must run after the child is linked and its off-stage flag is cleared, or a new root would count
// as off the stage and get no added-to-stage event.
static int32_t added_events(ixa_play_work *child, ixa_variant *result) {
  int32_t status = ixa_event_dispatch_new_bubbling(&child->header, result, IXA_EV_ADDED, nullptr);
  if (!failed(status) && ixa_play_work_on_stage(child))
    status = ixa_event_dispatch_new_to_tree(&child->header, result, IXA_EV_ADDED_TO_STAGE, nullptr);
  return status;
}

// Climbs from `c` to its root. With C inside B inside A, adding A to C meets C, B, then A and is
// refused. For the Stage `c` is null, so the walk is empty and the answer is false.
static bool is_ancestor_or_self(const ixa_play_work *w, const ixa_play_work *c) {
  for (const ixa_play_work *p = c; p; p = p->parent)
    if (p == w) return true;
  return false;
}

// addChild and addChildAt (`index` null for the end).
static int32_t add_child(ixa_play_work *c, ixa_native_call *call, const int32_t *index) {
  const ixa_variant *v = ixa_native_call_arg(call, 0);
  if (!v) return 0;
  ixa_play_work *child = display_arg(v);
  if (!child) {
    ixa_report_member_arg_class(class_text(c), ixa_native_call_member(call), "child", kDisplayObject, v);
    return 0;
  }
  if (is_ancestor_or_self(child, c)) {
    ixa_log_error(kModule, "%s.%s %s is itself", class_text(c), ixa_native_call_member(call), "child");
    return 0;
  }
  int32_t status = 0;
  // A parked child has no parent to be removed from, so it gets no removed event and the status
  // stays 0.
  if (ixa_play_work_is_parked(child)) {
    if (ixa_play_work_on_stage(child))
      ixa_event_dispatch_new_to_tree(&child->header, call->result, IXA_EV_REMOVED_FROM_STAGE, nullptr);
  } else {
    status = removed_events(child, call->result);
  }
  // Linking overwrites the sibling pointers, so the child must leave its old list first or its old
  // neighbours would still point at it.
  if (child->parent || child->level >= 0) ixa_play_work_detach(child);
  if (c) ixa_object_clear_member_refs(c, child);
  // The index counts the children left after the detach: moving A to 2 in A, B, C gives B, C, A.
  if (index) ixa_container_insert_child(c, child, *index);
  else ixa_container_append_child(c, child);
  child->display_flags &= ~(uint32_t)IXA_DISPLAY_OFF_STAGE;
  // A failure in a removed listener does not undo the move: the child is already linked here, and
  // only the added events and the result are left out.
  if (status == -17) return status;
  if (!failed(status)) status = added_events(child, call->result);
  if (failed(status)) return status;
  set_child_result(call, child);
  return 0;
}

static int32_t add_child_last(ixa_play_work *c, ixa_native_call *call) { return add_child(c, call, nullptr); }

static int32_t add_child_at(ixa_play_work *c, ixa_native_call *call) {
  const ixa_variant *v = ixa_native_call_arg(call, 1);
  // A missing index means 0. The range is not reported: in a list of two, 2 puts the child last
  // and 3 puts it first.
  int32_t index = v ? ixa_variant_get_integer(v) : 0;
  return add_child(c, call, &index);
}

// Off the list and parked; the result is the child.
static int32_t take_out(ixa_play_work *child, ixa_native_call *call) {
  // The events need the old parent, so they come first. The child is detached and parked even if a
  // listener failed; then only the result is left out.
  int32_t status = removed_events(child, call->result);
  ixa_play_work_detach(child);
  ixa_play_work_register_unparented(child);
  if (failed(status)) return status;
  set_child_result(call, child);
  return 0;
}

static int32_t remove_child(ixa_play_work *c, ixa_native_call *call) {
  ixa_play_work *child = child_arg(c, call, 0, "child");
  return child ? take_out(child, call) : 0;
}

// The child at the index argument, reported when there is none.
static ixa_play_work *child_at_arg(ixa_play_work *c, ixa_native_call *call) {
  int32_t index;
  if (!index_arg(c, call, 0, "index", &index)) return nullptr;
  ixa_play_work *child = ixa_container_child_at(c, index);
  if (!child)
    ixa_report_arg_error(class_text(c), ixa_native_call_member(call), "index", ixa_native_call_arg(call, 0));
  return child;
}

static int32_t remove_child_at(ixa_play_work *c, ixa_native_call *call) {
  ixa_play_work *child = child_at_arg(c, call);
  return child ? take_out(child, call) : 0;
}

static int32_t get_child_at(ixa_play_work *c, ixa_native_call *call) {
  ixa_play_work *child = child_at_arg(c, call);
  if (child) set_child_result(call, child);
  else ixa_variant_set_null(call->result);
  return 0;
}

static int32_t get_child_index(ixa_play_work *c, ixa_native_call *call) {
  ixa_play_work *child = child_arg(c, call, 0, "child");
  ixa_variant_set_integer(call->result, child ? ixa_container_child_index(c, child) : 0);
  return 0;
}

static void move_to(ixa_play_work *c, ixa_play_work *child, int32_t index) {
  ixa_play_work_detach(child);
  ixa_container_insert_child(c, child, index);
}

static int32_t set_child_index(ixa_play_work *c, ixa_native_call *call) {
  ixa_play_work *child = child_arg(c, call, 0, "child");
  int32_t index;
  if (!child || !index_arg(c, call, 1, "index", &index)) return 0;
  // The child itself is still counted, so the last allowed index is the count minus one: 0 to 2
  // for three children.
  if (index < 0 || index >= ixa_container_num_children(c)) {
    ixa_report_arg_error(class_text(c), ixa_native_call_member(call), "index", ixa_native_call_arg(call, 1));
    return 0;
  }
  move_to(c, child, index);
  return 0;
}

static void swap(ixa_play_work *c, ixa_play_work *a, ixa_play_work *b) {
  if (a == b) return;
  int32_t ia = ixa_container_child_index(c, a), ib = ixa_container_child_index(c, b);
  ixa_play_work *low = ia < ib ? a : b, *high = ia < ib ? b : a;
  int32_t low_index = ia < ib ? ia : ib, high_index = ia < ib ? ib : ia;
  ixa_play_work_detach(low);
  ixa_play_work_detach(high);
  // The lower place is filled first. Swapping B and D in A, B, C, D leaves A, C; D at 1 gives A,
  // D, C, and B at 3 gives A, D, C, B. In the other order index 3 would lie past the end of A, C
  // and B would land first.
  ixa_container_insert_child(c, high, low_index);
  ixa_container_insert_child(c, low, high_index);
}

static int32_t swap_children(ixa_play_work *c, ixa_native_call *call) {
  ixa_play_work *a = child_arg(c, call, 0, "child1");
  ixa_play_work *b = child_arg(c, call, 1, "child2");
  if (a && b) swap(c, a, b);
  return 0;
}

static ixa_play_work *child_at_index_arg(ixa_play_work *c, ixa_native_call *call, int32_t i, const char *argument) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  // Unlike index_arg, this converts the value without asking for a number; a missing value and an
  // index without a child share one report.
  ixa_play_work *child = v ? ixa_container_child_at(c, ixa_variant_get_integer(v)) : nullptr;
  if (!child) ixa_report_arg_unknown_type(class_text(c), ixa_native_call_member(call), argument, v);
  return child;
}

static int32_t swap_children_at(ixa_play_work *c, ixa_native_call *call) {
  ixa_play_work *a = child_at_index_arg(c, call, 0, "index1");
  ixa_play_work *b = child_at_index_arg(c, call, 1, "index2");
  if (a && b) swap(c, a, b);
  return 0;
}

static int32_t get_child_by_name(ixa_play_work *c, ixa_native_call *call) {
  const ixa_variant *v = ixa_native_call_arg(call, 0);
  ixa_play_work *child = nullptr;
  if (v) {
    char buffer[256];
    ixa_name_ref name = {};
    char *text = ixa_variant_get_name_text(v, &name, buffer, sizeof buffer);
    child = ixa_play_work_find_child_by_member(c, name.id, name.text);
    // Freed only after the lookup, because `name` may point into this text; the stack buffer must
    // not be freed.
    if (text && text != buffer) ixa_free(text);
  }
  if (child) set_child_result(call, child);
  else ixa_variant_set_null(call->result);
  return 0;
}

static int32_t contains(ixa_play_work *c, ixa_native_call *call) {
  const ixa_variant *v = ixa_native_call_arg(call, 0);
  ixa_play_work *w = display_arg(v);
  bool found;
  if (w) found = ixa_container_contains_work(c, w);
  else found = !c && v && (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->sub == IXA_TYPE_STAGE;
  ixa_variant_set_boolean(call->result, found);
  return 0;
}

// Every display object under the point, searched from the container (from
// each member of the root list for the Stage); the point is given in the
// coordinates of the container's root.
static void collect_under(ixa_play_work *from, const float *point, ixa_object *array) {
  float m[16], p[2];
  ixa_play_work_full_world(m, ixa_play_work_root(from), false);
  // Takes the point to world space with z as 0; elements 12 and 13 hold the shift. With scale 2
  // and shift (10, 20), the point (3, 4) becomes (16, 28).
  p[0] = m[0] * point[0] + m[4] * point[1] + m[12];
  p[1] = m[1] * point[0] + m[5] * point[1] + m[13];
  ixa_hit_list hits = {};
  ixa_check_on_point_play_work(from, p, nullptr, IXA_HIT_ALL | IXA_HIT_FROM_WORLD, &hits);
  // Hits go behind those already in the array, since the Stage calls this once for each live root:
  // with 3 stored, 2 more take slots 3 and 4.
  int32_t at = ixa_array_length(array);
  if (hits.count && ixa_array_set_length(array, at + hits.count) == 0) {
    for (int32_t i = 0; i < hits.count; i++) {
      ixa_variant item = {};
      ixa_variant_set_pointer(&item, hits.items[i], hits.items[i]->header.type);
      ixa_array_store_slot(array, at + i, &item, 4);
    }
  }
  ixa_hit_list_release(&hits);
}

static int32_t get_objects_under_point(ixa_play_work *c, ixa_native_call *call) {
  ixa_object *array = ixa_array_new(0);
  if (!array) return -18;
  // Set before the argument is checked, so a bad point still answers an empty array.
  ixa_array_set_value(call->result, array);
  const ixa_variant *v = ixa_native_call_arg(call, 0);
  const float *point = v ? ixa_geom_point_of(v) : nullptr;
  if (!point) {
    ixa_report_member_arg_class(class_text(c), ixa_native_call_member(call), "point", "Point", v);
    return 0;
  }
  if (c) {
    collect_under(c, point, array);
    return 0;
  }
  ixa_movie_work *m = ixa_layer_current();
  for (ixa_play_work *r = m ? m->roots : nullptr; r; r = r->next_sibling)
    if (!(r->play_flags & IXA_PLAY_DEAD)) collect_under(r, point, array);
  return 0;
}

typedef int32_t (*container_method)(ixa_play_work *c, ixa_native_call *call);

// `argc` serves only the count report; a method becomes callable by getting a row here.
static const struct method_row {
  const char *name;
  int32_t argc;
  container_method method;
} kMethods[] = {
    {"getChildByName", 1, get_child_by_name},
    {"getChildIndex", 1, get_child_index},
    {"addChild", 1, add_child_last},
    {"removeChildAt", 1, remove_child_at},
    {"getChildAt", 1, get_child_at},
    {"setChildIndex", 2, set_child_index},
    {"addChildAt", 2, add_child_at},
    {"removeChild", 1, remove_child},
    {"swapChildren", 2, swap_children},
    {"swapChildrenAt", 2, swap_children_at},
    {"getObjectsUnderPoint", 1, get_objects_under_point},
    {"contains", 1, contains},
};

int32_t ixa_container_method(ixa_play_work *container, ixa_native_call *call) {
  for (const method_row &row : kMethods) {
    if (!ixa_native_call_named(call, row.name)) continue;
    // A wrong count is reported but the method still runs, so methods must cope with arguments
    // that are missing.
    if (call->argc != row.argc)
      ixa_report_method_argc(class_text(container), row.name, call->name_id, call->argc);
    return row.method(container, call);
  }
  return -4;
}

int32_t ixa_container_get_num_children(ixa_play_work *container, ixa_native_call *call) {
  ixa_variant_set_integer(call->result, ixa_container_num_children(container));
  return 0;
}
