// Depth and order parameters of movie clips, and those that reach names,
// text fields, script variables, the host's parameter block and shapes.
#include <string.h>

#include "ixa-data-lookup.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-mc-param.h"
#include "ixa-render-query.h"
#include "ixa-str32.h"
#include "ixa-tag.h"
#include "ixa-text-field.h"
#include "kzm-std.h"

namespace {

// Answers the order and content parameters of a clip through getter and setter handlers that take
// their arguments from a va_list and are entered by index into a shared table. Depth has two
// meanings, chosen by a play flag: newer clips are ordered by their index among live siblings,
// older ones by a stored depth with the offset IXA_DEPTH_SCRIPT. Comparing two clips lifts them to
// siblings and subtracts their order, while layer priorities decide when the layers differ. A
// newer root clip finds its siblings in the current layer, so its own layer must be selected
// before its index is read.
bool newer(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_NEWER) != 0; }
bool live(const ixa_play_work *w) { return !(w->play_flags & IXA_PLAY_DEAD); }

// The list a newer-dialect clip is counted in: its parent's children, or
// the layer's roots.
ixa_play_work *first_of_list(const ixa_play_work *w) {
  if (w->parent) return w->parent->first_child;
  ixa_movie_work *m = ixa_layer_current();
  return m ? m->roots : nullptr;
}

// Counts the live clips in front of this one, so a dead sibling takes up no index. With siblings
// live, dead, live, the third has index 1.
int32_t index_of(const ixa_play_work *w) {
  int32_t i = 0;
  for (const ixa_play_work *c = first_of_list(w); c && c != w; c = c->next_sibling) i += live(c);
  return i;
}

int32_t live_count(const ixa_play_work *first) {
  int32_t n = 0;
  for (const ixa_play_work *c = first; c; c = c->next_sibling) n += live(c);
  return n;
}

int32_t get_depth(ixa_play_work *w, va_list ap) {
  int32_t depth = 0;
  ixa_mc_get_depth(w, &depth);
  return ixa_mc_give<int32_t>(ap, depth);
}
int32_t set_depth(ixa_play_work *w, va_list ap) { return ixa_mc_set_depth(w, va_arg(ap, int32_t)); }

int32_t get_next_highest(ixa_play_work *w, va_list ap) {
  if (!newer(w)) return ixa_mc_give<int32_t>(ap, ixa_play_work_next_highest_depth(w));
  ixa_log_warning(IXA_MC_MODULE, "%s depth is useless at AS3", "ixa_mc_get_next_highest_depth");
  // Children hold the indexes 0 to count - 1, so the live count is the next free one: three live
  // children give 3. The warning does not stop the value from being stored.
  return ixa_mc_give<int32_t>(ap, live_count(w->first_child));
}
int32_t get_prev_lowest(ixa_play_work *w, va_list ap) {
  if (!newer(w)) return ixa_mc_give<int32_t>(ap, ixa_play_work_lowest_depth(w));
  ixa_log_warning(IXA_MC_MODULE, "%s depth is useless at AS3", "ixa_mc_get_prev_lowest_depth");
  // Indexes start at 0 whatever the children are, so nothing has to be searched.
  return ixa_mc_give<int32_t>(ap, 0);
}
int32_t get_child_count(ixa_play_work *w, va_list ap) { return ixa_mc_give<int32_t>(ap, live_count(w->first_child)); }
// The header stamp serves as the layer's id; the priority comparison and the pair operations look
// layers up by it.
int32_t get_layer_id(ixa_play_work *w, va_list ap) { return ixa_mc_give<int32_t>(ap, (int32_t)w->header.stamp); }

// Text fields: the clip, its only child, or the only child of its only
// "aep_dummy" child.
bool is_text_field(const ixa_play_work *w) { return w && w->header.type == IXA_TYPE_TEXT_FIELD; }
// Looks at the links and not at the flags, so a second child gives null even if it is dead.
ixa_play_work *only_child(const ixa_play_work *w) {
  return w->first_child && !w->first_child->next_sibling ? w->first_child : nullptr;
}
ixa_play_work *text_field_of(ixa_play_work *w, const char *operation) {
  if (is_text_field(w)) return w;
  ixa_play_work *c = only_child(w);
  if (is_text_field(c)) return c;
  // The inner only_child may give null, which is_text_field accepts and answers with false.
  if (c && ixa_mc_dummy_child(w) == c && is_text_field(only_child(c))) return only_child(c);
  ixa_log_error(IXA_MC_MODULE, "%s MovieClip[%s] is not TextField", operation, ixa_mc_display_name(w));
  return nullptr;
}

int32_t get_text(ixa_play_work *w, va_list ap) {
  char *buffer = va_arg(ap, char *);
  uint32_t size = va_arg(ap, uint32_t);
  if (!buffer) return IXA_MC_NULL_POINTER;
  ixa_play_work *field = text_field_of(w, "pw_get_text");
  // A clip without a text field is IXA_E_ID here, while set_text logs the same case and returns
  // IXA_OK.
  return field ? ixa_text_field_get_text(field, buffer, size) : IXA_E_ID;
}
int32_t set_text(ixa_play_work *w, va_list ap) {
  const char *text = va_arg(ap, const char *);
  if (!text) return IXA_MC_NULL_POINTER;
  ixa_play_work *field = text_field_of(w, "pw_set_text");
  ixa_mc_stamp();
  return field ? ixa_text_field_set_text(field, text) : IXA_OK;
}

// Bit position in the field's format flags, so the mask is 1 << 21 = 0x200000.
enum { kTextFlagShift = 21 };

int32_t get_text_flag(ixa_play_work *w, va_list ap) {
  ixa_play_work *field = text_field_of(w, "pw_get_text_flag");
  uint32_t flags = 0;
  int32_t status = field ? ixa_text_field_get_format_flags(field, &flags) : IXA_E_ID;
  if (status < 0) return status;
  // The value goes out as one byte, so the caller's pointer must be to a uint8_t and not to an
  // int.
  return ixa_mc_give<uint8_t>(ap, (uint8_t)((flags >> kTextFlagShift) & 1));
}
int32_t set_text_flag(ixa_play_work *w, va_list ap) {
  int32_t value = va_arg(ap, int32_t);
  ixa_play_work *field = text_field_of(w, "pw_set_text_flag");
  uint32_t flags = 0;
  int32_t status = field ? ixa_text_field_get_format_flags(field, &flags) : IXA_E_ID;
  if (status < 0) return status;
  // Replaces the one bit and keeps the rest of the word: flags 0x5 with value 1 become 0x200005,
  // and value 0 turns that back into 0x5.
  uint32_t changed = (flags & ~(1u << kTextFlagShift)) | ((uint32_t)(uint8_t)value << kTextFlagShift);
  // An unchanged word is not written back to the field.
  return changed == flags ? IXA_OK : ixa_text_field_set_format_flags(field, changed);
}

int32_t get_instance_name(ixa_play_work *w, va_list ap) {
  char *buffer = va_arg(ap, char *);
  uint32_t size = va_arg(ap, uint32_t);
  if (!buffer) return IXA_MC_NULL_POINTER;
  // The whole name's length, so a cut name shows in the result.
  const char *name = ixa_play_work_name_text(w);
  std_strlcpy(buffer, name, (int32_t)size);
  return (int32_t)strlen(name);
}
int32_t set_instance_name(ixa_play_work *w, va_list ap) {
  const char *name = va_arg(ap, const char *);
  if (!name) return IXA_MC_NULL_POINTER;
  ixa_play_work_set_name(w, name);
  return IXA_OK;
}

int32_t get_symbol_name(ixa_play_work *w, va_list ap) {
  // A newer root timeline counts as character 0 without a look at its tag. Other clips take the id
  // of the tag that placed them, and -1 stands for no tag, which skips the name lookup.
  int32_t id = (w->play_flags & IXA_PLAY_NEWER) && (w->play_flags & IXA_PLAY_ROOT_TIMELINE) ? 0
               : w->src_tag ? ixa_tag_get_character_id(w->src_tag)
                            : -1;
  const char *name = id >= 0 && w->data ? ixa_data_character_name(w->data, (uint16_t)id) : nullptr;
  if (!name) ixa_log_error(IXA_MC_MODULE, "%s[%s] can not get symbol name", "pw_get_symbol_name", ixa_mc_display_name(w));
  // A missing name is stored as null and the result is still IXA_OK, so the caller has to test the
  // pointer as well as the status.
  return ixa_mc_give<const char *>(ap, name);
}

// Script variables through the clip's member getter and setter, named by
// a word-padded copy of the caller's name (members keep their own copy).
ixa_name_key variable_key(const char *padded) {
  // Names without a positive builtin id get id 1. The key carries the padded pointer itself, so
  // the caller must free the copy after the member call and not before.
  int32_t id = ixa_builtin_name_find(padded);
  return {padded, (uint16_t)(id > 0 ? id : 1), 0};
}

int32_t get_flash_var(ixa_play_work *w, va_list ap) {
  const char *name = va_arg(ap, const char *);
  char *buffer = va_arg(ap, char *);
  uint32_t size = va_arg(ap, uint32_t);
  if (!name || !buffer) return IXA_MC_NULL_POINTER;
  ixa_variant value = {};
  char *padded = ixa_str32_dup(name);
  if (!padded) return IXA_E_ID;
  ixa_property_request r = {variable_key(padded), 0, nullptr, &value};
  int32_t status = ixa_play_work_get_member(w, w->header.type, &r);
  // The request is finished here, so the copy can go before the status is looked at; the log line
  // below uses the caller's own name.
  ixa_free(padded);
  if (status < 0) {
    ixa_log_warning(IXA_MC_MODULE, "%s[%s] failed.", "pw_get_flash_var", name);
    return status;
  }
  // With size 0 nothing is written and the result is still IXA_OK, which tells the caller that the
  // variable could be read. The value is cleared after the conversion because the text is taken
  // from it.
  if (size > 0) ixa_variant_get_string_core(&value, buffer, (int32_t)size, 0);
  ixa_value_clear(&value);
  return IXA_OK;
}
int32_t set_flash_var(ixa_play_work *w, va_list ap) {
  const char *name = va_arg(ap, const char *);
  const char *text = va_arg(ap, const char *);
  if (!name || !text) return IXA_MC_NULL_POINTER;
  ixa_variant value = {};
  char *padded = ixa_str32_dup(name);
  if (!padded) return IXA_E_ID;
  ixa_variant_set_text(&value, text);
  ixa_property_request r = {variable_key(padded), 0, &value, nullptr};
  int32_t status = ixa_play_work_set_member(w, w->header.type, &r);
  // Both the value and the name copy are released before the status is tested, so success and
  // failure share one cleanup.
  ixa_value_clear(&value);
  ixa_free(padded);
  if (status < 0) ixa_log_warning(IXA_MC_MODULE, "%s[%s] failed.", "pw_set_flash_var", name);
  return status < 0 ? status : IXA_OK;
}

// Keeps a private copy of the host's block with its byte count in front: 10 bytes of data take 14,
// with copy[0] = 10 and the data from copy + 1.
int32_t set_user_params(ixa_play_work *w, va_list ap) {
  const void *data = va_arg(ap, const void *);
  uint32_t size = va_arg(ap, uint32_t);
  if (!data) return IXA_MC_NULL_POINTER;
  auto *copy = static_cast<uint32_t *>(ixa_alloc((int32_t)(size + sizeof(uint32_t))));
  // Without memory the earlier block stays in place and the caller still gets IXA_OK.
  if (!copy) return IXA_OK;
  copy[0] = size;
  memcpy(copy + 1, data, size);
  // The old block is freed after the copy is filled, so data may point into the old block.
  ixa_free(w->user_params);
  w->user_params = copy;
  w->display_flags |= 0x40;
  return IXA_OK;
}

int32_t get_shape_id(ixa_play_work *w, va_list ap) {
  if (!w->host_shape) return IXA_E_ID;
  return ixa_mc_give<int32_t>(ap, w->host_shape->id);
}
int32_t set_shape_id(ixa_play_work *w, va_list ap) {
  int32_t id = va_arg(ap, int32_t);
  // The shape record is allocated on the first call and reused by later ones, which then replace
  // its id and rectangle.
  if (!w->host_shape) w->host_shape = static_cast<ixa_host_shape *>(ixa_alloc(sizeof(ixa_host_shape)));
  if (!w->host_shape) return IXA_E_ID;
  w->host_shape->rect = {};
  w->host_shape->id = id;
  memset(w->offset3d, 0, sizeof w->offset3d);
  w->has_offset3d = 0;
  w->matrix_dirty = 1;
  w->play_flags |= IXA_PLAY_PLACE_EXT;
  ixa_mc_stamp();
  // The query fills the rectangle through the address of its first member. If it fails the caller
  // gets IXA_E_ID, but the new id is already stored and get_shape_id will report it.
  return ixa_render_shape_rect((uint32_t)id, &w->host_shape->rect.xmin) < 0 ? IXA_E_ID : IXA_OK;
}

// Priority of one clip against another: layers first, then the place in
// the common tree.
ixa_play_work *ancestor_at(ixa_play_work *w, int32_t level) {
  while (w && w->level > level) w = w->parent;
  return w;
}

// Collects the clip and its ancestors upwards, then prints them from the top down with two more
// spaces for each level. At most 256 clips, counted from the starting one, are shown.
void print_chain(const ixa_play_work *w) {
  const ixa_play_work *chain[256];
  int32_t n = 0;
  for (; w && n < 256; w = w->parent) chain[n++] = w;
  char indent[256];
  for (int32_t i = n - 1, depth = 1; i >= 0; i--, depth++) {
    // One byte of the buffer is kept for the terminator: depth 127 gives 254 spaces, and from
    // depth 128 on the width stays at 255.
    int32_t width = 2 * depth < 255 ? 2 * depth : 255;
    memset(indent, ' ', (size_t)width);
    indent[width] = 0;
    ixa_log_info(IXA_MC_MODULE, "%s%s", indent, ixa_context_debug_string(&chain[i]->header));
  }
}

// Returns 0 as the difference, so the host sees the same answer as for equal priority, with
// IXA_OK. The log with both chains is what tells the cases apart.
int32_t diff_failed(ixa_play_work *a, ixa_play_work *b, const char *reason) {
  ixa_log_error(IXA_MC_MODULE, "%s %s.", "ixa_mc_get_priority_diff", reason);
  print_chain(a);
  print_chain(b);
  return 0;
}

int32_t tree_diff(ixa_play_work *a, ixa_play_work *b) {
  // An index and a stored depth are on different scales, so clips of the two dialects can't be
  // subtracted.
  if (newer(a) != newer(b)) return diff_failed(a, b, "AS not match");
  ixa_play_work *x = a, *y = b;
  // Brings the deeper clip up to the other's level: for levels 5 and 3, the first is replaced by
  // its ancestor at level 3.
  if (x->level > y->level) x = ancestor_at(x, y->level);
  else y = ancestor_at(y, x->level);
  // Meeting the other clip after the lift means that one contains the other. The inner clip ranks
  // higher, so the result is 1 when a lies inside b and -1 when b lies inside a.
  if (x == b) return 1;
  if (y == a) return -1;
  while (x && y && x->parent != y->parent) x = x->parent, y = y->parent;
  if (!x || !y) return diff_failed(a, b, "can not get parent");
  // x and y are now siblings below the nearest common parent, or both roots. Indexes 4 and 1 give
  // 3, and a positive result means a is in front in the order.
  if (newer(a)) return index_of(x) - index_of(y);
  return x->depth - y->depth;
}

int32_t get_priority_diff(ixa_play_work *w, va_list ap) {
  ixa_mc_id other_id = va_arg(ap, ixa_mc_id);
  int32_t *out = va_arg(ap, int32_t *);
  ixa_play_work *other = ixa_mc_get_play_work_body((uint32_t)other_id);
  if (!other || !out) return IXA_MC_NULL_POINTER;
  // Differing stamps mean differing layers, and then the trees are not compared at all. Priorities
  // 5 and 2 give 3, and a layer that is not found counts as priority 0.
  if (other->header.stamp != w->header.stamp) {
    ixa_movie_work *mine = ixa_layer_lookup((int32_t)w->header.stamp, nullptr);
    ixa_movie_work *theirs = ixa_layer_lookup((int32_t)other->header.stamp, nullptr);
    *out = (mine ? mine->priority : 0) - (theirs ? theirs->priority : 0);
    return IXA_OK;
  }
  *out = other == w ? 0 : tree_diff(w, other);
  return IXA_OK;
}

}  // namespace

int32_t ixa_mc_get_depth(ixa_play_work *w, int32_t *depth) {
  *depth = newer(w) ? index_of(w) : w->depth - IXA_DEPTH_SCRIPT;
  return IXA_OK;
}

int32_t ixa_mc_set_depth(ixa_play_work *w, int32_t depth) {
  if (newer(w)) {
    // The count includes the clip itself when it is live, so with three live children the valid
    // indexes are 0 to 2. A bad index or a root clip is logged and left as it is, with IXA_OK.
    if (!w->parent || depth < 0 || depth >= live_count(w->parent->first_child)) {
      ixa_log_error(IXA_MC_MODULE, "%s index[%d] error", "pw_set_depth", depth);
      return IXA_OK;
    }
    ixa_play_work_insert_at(w, depth);
    return IXA_OK;
  }
  // Undoes the offset that the getter takes off, so a depth read from an older clip can be passed
  // back unchanged.
  int32_t target = depth + IXA_DEPTH_SCRIPT, old = w->depth;
  if (target == old || !w->parent) return IXA_OK;
  // The occupant must be looked up before the clip moves, since afterwards the clip itself has the
  // target depth.
  ixa_play_work *other = ixa_play_work_find_child(w->parent, target);
  ixa_play_work_set_depth(w, target);
  w->play_flags |= IXA_PLAY_BY_SCRIPT;
  if (other) {
    // The occupant takes the vacated depth, so moving from 3 to an occupied 7 is an exchange.
    // swap_depth relies on this for older clips.
    ixa_play_work_set_depth(other, old);
    other->play_flags |= IXA_PLAY_BY_SCRIPT;
  }
  ixa_mc_stamp();
  return IXA_OK;
}

void ixa_mc_order_params(ixa_mc_param *t) {
  // Turns a parameter number into a table index: 0x103D becomes 61, the last of the 62 entries. A
  // null in a pair means that this direction is answered with IXA_E_MODE.
  auto at = [t](uint32_t mode) -> ixa_mc_param & { return t[mode - IXA_MC_PARAM_FIRST]; };
  at(0x1002) = {get_depth, set_depth};
  at(0x1009) = {get_text, set_text};
  at(0x101A) = {get_shape_id, set_shape_id};
  at(0x1026) = {get_child_count, nullptr};
  at(0x1027) = {get_symbol_name, nullptr};
  at(0x1028) = {get_flash_var, set_flash_var};
  at(0x1029) = {get_instance_name, set_instance_name};
  at(0x1037) = {nullptr, set_user_params};
  at(0x1038) = {get_next_highest, nullptr};
  at(0x1039) = {get_prev_lowest, nullptr};
  at(0x103B) = {get_layer_id, nullptr};
  at(0x103C) = {get_priority_diff, nullptr};
  at(0x103D) = {get_text_flag, set_text_flag};
}
