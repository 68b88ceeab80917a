// The player-wide loader lists: LoaderInfo objects whose movie loads wait
// for the next frame (not held here) and URLLoader objects (held once
// each). Every listed object is stepped at frame begin inside its own
// layer; an object the step lets go of leaves its list.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"

// Two slot arrays in which null marks a free slot carry the work: adding fills the first gap or
// grows the array, removal only empties a slot, and the array shrinks only once a frame pass is
// over. The release of an object empties its slot through ixa_loader_list_remove_object, and this
// keeps the uncounted LoaderInfo entries from outliving their objects. A frame pass selects an
// object's layer around its step and puts the earlier one back. Layer removal clears the slots of
// one layer, while the final term clears what is left, frees both arrays and resets them for
// reuse.
static const char kModule[] = "ixa-mloader";
enum { kStep = 8, kRemained = -19 };

typedef struct object_list {
  ixa_object **entries;
  uint16_t capacity;
  // True when add takes a reference for the list, which layer removal or term must then give back.
  bool counted;
} object_list;

static object_list infos = {nullptr, 0, false};
static object_list url_loaders = {nullptr, 0, true};

// Forgets the arrays without freeing them, so term calls it only after both have been freed.
void ixa_loader_list_reset(void) {
  infos.entries = url_loaders.entries = nullptr;
  infos.capacity = url_loaders.capacity = 0;
}

static bool listed(const object_list *list, const ixa_object *o) {
  for (uint16_t i = 0; i < list->capacity; i++)
    if (list->entries[i] == o) return true;
  return false;
}

static bool grow(object_list *list) {
  // Rounds up to the next multiple of kStep: 0 becomes 8 and 8 becomes 16. The largest capacity
  // that fits the 16-bit field is 65528; the next step, 65536, is refused.
  int32_t capacity = (list->capacity + kStep) / kStep * kStep;
  if (capacity > UINT16_MAX) return false;
  auto **entries = (ixa_object **)ixa_realloc(list->entries, capacity * (int32_t)sizeof(ixa_object *));
  if (!entries) return false;
  // The tail from realloc holds undefined bytes, and add and the passes read a non-null slot as an
  // object.
  memset(entries + list->capacity, 0, (size_t)(capacity - list->capacity) * sizeof(ixa_object *));
  list->entries = entries;
  list->capacity = (uint16_t)capacity;
  return true;
}

static void add(object_list *list, ixa_object *o) {
  // A second add of the same object does nothing, so a counted list never holds more than one
  // reference to it.
  if (!o || listed(list, o)) return;
  uint16_t i = 0;
  while (i < list->capacity && list->entries[i]) i++;
  if (i == list->capacity && !grow(list)) {
    ixa_log_error(kModule, "%s no room for %p", "ixa_loader_list_add", (void *)o);
    return;
  }
  // After a successful grow, i is the old capacity and so the first of the new empty slots.
  list->entries[i] = o;
  if (list->counted) o->share_count++;
}

void ixa_loader_info_list_add(ixa_object *info) { add(&infos, info); }
void ixa_url_loader_list_add(ixa_object *loader) { add(&url_loaders, loader); }

// Leaves the gap in place and the array at its size, so a pass that is under way keeps its index.
// No reference is dropped here, even for the counted list.
static void forget(object_list *list, const ixa_object *o) {
  for (uint16_t i = 0; i < list->capacity; i++)
    if (list->entries[i] == o) list->entries[i] = nullptr;
}

void ixa_loader_list_remove_object(ixa_object *o) {
  if (o->type == IXA_TYPE_LOADER_INFO) forget(&infos, o);
  else if (o->type == IXA_TYPE_URL_LOADER) forget(&url_loaders, o);
}

// After a pass: room for the last used entry and up to 7 more; none at all
// frees the array.
static void shrink(object_list *list) {
  int32_t last = -1;
  for (int32_t i = 0; i < list->capacity; i++)
    if (list->entries[i]) last = i;
  // With no entry used, last is -1 and (-1 + 8) / 8 * 8 gives 0. A last entry at 7 gives 8, and
  // one at 8 gives 16.
  int32_t capacity = (last + kStep) / kStep * kStep;
  if (capacity >= list->capacity) return;
  if (capacity == 0) {
    ixa_free(list->entries);
    list->entries = nullptr;
  } else {
    list->entries = (ixa_object **)ixa_realloc(list->entries, capacity * (int32_t)sizeof(ixa_object *));
  }
  list->capacity = (uint16_t)capacity;
}

// Each entry is held over its step, so a step that drops the last other
// reference frees the object here (and the release empties the entry).
static void pass(object_list *list, void (*step)(ixa_object *)) {
  // Capacity and entries are read afresh on every turn because a step may add an object and so
  // move the array. An object added behind the current index is stepped in this same pass, one put
  // into an earlier gap waits for the next.
  for (uint16_t i = 0; i < list->capacity; i++) {
    ixa_object *o = list->entries[i];
    ixa_movie_work *m = o ? ixa_layer_lookup((int32_t)o->stamp, nullptr) : nullptr;
    if (!m) continue;
    ixa_movie_work *saved = ixa_layer_select(m);
    o->share_count++;
    step(o);
    // The release comes before the old layer is selected again, so an object freed here is freed
    // inside its own layer.
    ixa_object_delete(o);
    ixa_layer_select(saved);
  }
  shrink(list);
}

void ixa_loader_list_frame_begin(void) {
  pass(&infos, ixa_loader_run_pending);
  pass(&url_loaders, ixa_url_loader_step);
}

int32_t ixa_loader_list_remove_layer(int32_t layer_id) {
  bool reported = false;
  for (uint16_t i = 0; i < infos.capacity; i++) {
    ixa_object *o = infos.entries[i];
    if (!o || (int32_t)o->stamp != layer_id) continue;
    // A load that never ran still holds its Loader, which holds this entry.
    ixa_loader_cancel_pending(o);
    // Cancelling may have released the Loader and with it this LoaderInfo, so o must not be used
    // again until the slot is known to be filled.
    if (!infos.entries[i]) continue;
    if (!reported)
      ixa_log_error(kModule, "LoaderInfo system loader remain(%d) at layer(%#x)", infos.capacity, (unsigned)layer_id);
    reported = true;
    infos.entries[i] = nullptr;
  }
  int32_t result = 0;
  for (uint16_t i = 0; i < url_loaders.capacity; i++) {
    ixa_object *o = url_loaders.entries[i];
    if (!o || (int32_t)o->stamp != layer_id) continue;
    // A count of 0 means that the list is the only holder; above 0 something else still holds the
    // object. Only this case makes the result kRemained, and the list's own reference is given
    // back either way.
    if (o->share_count > 0 && result == 0) {
      ixa_log_warning(kModule, "URLLoader system loader remain(%d) at layer(%#x)", url_loaders.capacity,
                      (unsigned)layer_id);
      result = kRemained;
    }
    url_loaders.entries[i] = nullptr;
    ixa_object_delete(o);
  }
  return result;
}

int32_t ixa_loader_list_term(void) {
  int32_t result = 0;
  for (uint16_t i = 0; i < infos.capacity && result == 0; i++)
    if (infos.entries[i]) {
      ixa_log_warning(kModule, "LoaderInfo system loader remain.");
      result = kRemained;
    }
  // Only the array goes: the entries were never counted, so there is nothing to release.
  ixa_free(infos.entries);
  bool reported = false;
  for (uint16_t i = 0; i < url_loaders.capacity; i++) {
    ixa_object *o = url_loaders.entries[i];
    if (!o) continue;
    if (o->share_count > 0 && !reported) {
      ixa_log_warning(kModule, "URLLoader system loader remain(%d)", url_loaders.capacity);
      reported = true;
      result = kRemained;
    }
    url_loaders.entries[i] = nullptr;
    ixa_movie_work *saved = ixa_layer_select(ixa_layer_lookup((int32_t)o->stamp, nullptr));
    ixa_object_delete(o);
    ixa_layer_select(saved);
  }
  ixa_free(url_loaders.entries);
  ixa_loader_list_reset();
  return result;
}

void ixa_loader_list_dump(void) {
  static const char kDbg[] = "ixa-mem-dbg";
  for (uint16_t i = 0; i < infos.capacity; i++)
    if (infos.entries[i]) ixa_log_info(kDbg, "loader info %p", (void *)infos.entries[i]);
  if (infos.entries) ixa_log_info(kDbg, "loader infos %p", (void *)infos.entries);
  for (uint16_t i = 0; i < url_loaders.capacity; i++)
    if (url_loaders.entries[i]) ixa_log_info(kDbg, "loader %p", (void *)url_loaders.entries[i]);
  if (url_loaders.entries) ixa_log_info(kDbg, "loaders %p", (void *)url_loaders.entries);
}

ixa_object *ixa_loader_info_find_by_data(const ixa_data *data) {
  ixa_movie_work *m = ixa_layer_current();
  // The layer's own information is never added to the list, so it has to be matched before the
  // search. The pointer returned carries no new reference.
  if (m && data == m->data) return ixa_layer_own_loader_info();
  for (uint16_t i = 0; i < infos.capacity; i++) {
    ixa_member *m = infos.entries[i] ? ixa_object_find_key(infos.entries[i], IXA_LOADER_DATA_KEY) : nullptr;
    if (m && m->value.v.p == data) return infos.entries[i];
  }
  return nullptr;
}

int32_t ixa_loader_list_count(int32_t type) {
  // Types other than IXA_TYPE_URL_LOADER count the LoaderInfo list.
  const object_list *list = type == IXA_TYPE_URL_LOADER ? &url_loaders : &infos;
  int32_t count = 0;
  for (uint16_t i = 0; i < list->capacity; i++)
    if (list->entries[i]) count++;
  return count;
}
