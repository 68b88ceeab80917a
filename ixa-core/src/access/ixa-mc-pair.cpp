// Parameters between two clips: a copy from one to the other and the
// exchange of one parameter, by ids or by paths in a layer.
#include <string.h>

#include "ixa-log.h"
#include "ixa-mc-param.h"

namespace {

// Copies one parameter from clip to clip or exchanges it between two, using the same table
// handlers that serve the host. A parameter number is first sorted into a kind, which fixes the C
// type its value has on the way through the variadic call. Reads and writes each select the layer
// of the clip they touch, and the common entry restores the caller's layer at the end. Depth goes
// its own way, because setting it can move other clips too.
enum kind { kNone, kFloats, kAngle, kInt, kByte, kDepth };

// Parameters that are not listed have no known value type and can't be carried between clips, even
// if the table has handlers for them.
kind kind_of(uint32_t mode) {
  switch (mode) {
    case 0x1000: case 0x1003: case 0x1004: case 0x1005: case 0x101B: return kFloats;
    case 0x1001: return kAngle;
    case 0x1002: return kDepth;
    case 0x1006: case 0x101A: return kInt;
    case 0x1007: case 0x1019: return kByte;
  }
  return kNone;
}

// Room for a value of any kind, with the member in use chosen by the kind. Callers zero it before
// a read.
struct value {
  float f[4];
  int32_t i;
  uint8_t b;
};

// Needed before each access because a newer root clip is indexed in the roots of the current
// layer, and the two clips may be in different layers.
void enter_layer_of(const ixa_play_work *w) { ixa_layer_select(ixa_layer_lookup((int32_t)w->header.stamp, nullptr)); }

// Getters store through a pointer, so each kind passes the address of the member with the matching
// type; a wrong kind would write the wrong number of bytes.
int32_t read(ixa_play_work *w, uint32_t mode, kind k, value *v) {
  enter_layer_of(w);
  ixa_mc_handler get = ixa_mc_param_of(mode)->get;
  if (k == kFloats || k == kAngle) return ixa_mc_call(get, w, v->f);
  if (k == kInt) return ixa_mc_call(get, w, &v->i);
  return ixa_mc_call(get, w, &v->b);
}

int32_t write(ixa_play_work *w, uint32_t mode, kind k, const value &v) {
  enter_layer_of(w);
  ixa_mc_handler set = ixa_mc_param_of(mode)->set;
  if (k == kFloats) return ixa_mc_call(set, w, v.f);
  // A float passed through an ellipsis arrives as a double, so the cast spells out what the setter
  // has to read. The byte below is widened to an int for the same reason.
  if (k == kAngle) return ixa_mc_call(set, w, (double)v.f[0]);
  return ixa_mc_call(set, w, k == kInt ? v.i : (int32_t)v.b);
}

bool same_parent(const ixa_play_work *a, const ixa_play_work *b) { return a->parent == b->parent; }

int32_t copy_depth(ixa_play_work *to, ixa_play_work *from) {
  // Siblings are refused since an older clip set to its sibling's depth would trade places with
  // it, which is no copy. Two root clips both have a null parent and are refused as well.
  if (same_parent(to, from)) {
    ixa_log_error(IXA_MC_MODULE, "%s two mc have same parent.", "copy_mc_param_depth");
    return IXA_E_REFUSED;
  }
  int32_t depth = 0;
  enter_layer_of(from);
  ixa_mc_get_depth(from, &depth);
  enter_layer_of(to);
  return ixa_mc_set_depth(to, depth);
}

int32_t swap_depth(ixa_play_work *a, ixa_play_work *b) {
  if (!same_parent(a, b)) {
    ixa_log_error(IXA_MC_MODULE, "%s two mc do not have same parent.", "ixa_mc_swap_depth");
    return IXA_E_REFUSED;
  }
  enter_layer_of(a);
  int32_t da = 0, db = 0;
  ixa_mc_get_depth(a, &da);
  ixa_mc_get_depth(b, &db);
  // One call is enough for older clips, as ixa_mc_set_depth moves the occupant of db to the old
  // depth of a.
  if (!(a->play_flags & IXA_PLAY_NEWER)) return ixa_mc_set_depth(a, db);
  ixa_play_work *high = da > db ? a : b, *low = da > db ? b : a;
  int32_t small = da > db ? db : da, large = da > db ? da : db;
  // Inserting shifts the clips in between, so both clips are placed. To swap B and D in A B C D, D
  // goes to 1, giving A D B C, then B goes to 3, giving A D C B.
  ixa_mc_set_depth(high, small);
  return ixa_mc_set_depth(low, large);
}

int32_t copy(uint32_t mode, ixa_play_work *to, ixa_play_work *from) {
  kind k = kind_of(mode);
  if (k == kNone) return IXA_MC_NULL_POINTER;
  if (k == kDepth) return copy_depth(to, from);
  value v = {};
  int32_t status = read(from, mode, k, &v);
  return status < 0 ? status : write(to, mode, k, v);
}

int32_t exchange(uint32_t mode, ixa_play_work *a, ixa_play_work *b) {
  kind k = kind_of(mode);
  if (k == kDepth) return swap_depth(a, b);
  // Both values are read before either is written, so a failed read leaves both clips unchanged.
  value va = {}, vb = {};
  int32_t status = read(a, mode, k, &va);
  if (status >= 0) status = read(b, mode, k, &vb);
  if (status < 0) return status;
  status = write(a, mode, k, vb);
  return status < 0 ? status : write(b, mode, k, va);
}

int32_t pair(const char *operation, uint32_t mode, ixa_mc_id first, ixa_mc_id second, bool copying) {
  ixa_play_work *a = ixa_mc_get_play_work_body((uint32_t)first);
  ixa_play_work *b = ixa_mc_get_play_work_body((uint32_t)second);
  if (!a || !b) return IXA_E_ID;
  if (a == b) {
    ixa_log_error(IXA_MC_MODULE, "%s[mode=%x] two mc is same.", operation, mode);
    return IXA_E_REFUSED;
  }
  // Copying lets through any number inside the table, and copy then returns IXA_MC_NULL_POINTER
  // for one without a kind. An exchange stops such a number here with IXA_E_MODE.
  bool known = copying ? ixa_mc_param_of(mode) != nullptr : kind_of(mode) != kNone;
  if (!known) {
    ixa_log_warning(IXA_MC_MODULE, "%s %s[%#x] is not supported now.", operation, "mode", mode);
    return IXA_E_MODE;
  }
  ixa_movie_work *saved = ixa_layer_current();
  int32_t result = copying ? copy(mode, a, b) : exchange(mode, a, b);
  // Runs after failures too, since the reads and writes leave the layer of the last clip selected.
  ixa_layer_select(saved);
  ixa_mc_stamp();
  return result;
}

// A clip of a path in a layer, "%s no %s." when there is none.
ixa_mc_id by_path(const char *operation, int32_t layer, const char *path) {
  ixa_mc_id id = ixa_mc_get_id(layer, path);
  if (id < 0) ixa_log_error(IXA_MC_MODULE, "%s no %s.", operation, path ? path : "NULL");
  return id;
}

}  // namespace

extern "C" int32_t ixa_mc_pair_op(uint32_t mode, ixa_mc_id first, ixa_mc_id second) {
  return pair("ixa_mc_pair_op", mode, first, second, false);
}

extern "C" int32_t ixa_mc_get_param(uint32_t mode, ixa_mc_id destination, ixa_mc_id source) {
  return pair("ixa_mc_get_param", mode, destination, source, true);
}

extern "C" int32_t ixa_mc_pair_op_path(int32_t layer, uint32_t mode, const char *first, const char *second) {
  ixa_mc_id a = by_path("ixa_mc_pair_op_path", layer, first);
  if (a < 0) return a;
  ixa_mc_id b = by_path("ixa_mc_pair_op_path", layer, second);
  return b < 0 ? b : ixa_mc_pair_op(mode, a, b);
}

extern "C" int32_t ixa_mc_get_param_path(int32_t layer, uint32_t mode, const char *destination, const char *source) {
  // The source is looked up first, so if both paths are wrong the source is the one logged.
  ixa_mc_id from = by_path("ixa_mc_get_param_path", layer, source);
  if (from < 0) return from;
  ixa_mc_id to = by_path("ixa_mc_get_param_path", layer, destination);
  return to < 0 ? to : ixa_mc_get_param(mode, to, from);
}
