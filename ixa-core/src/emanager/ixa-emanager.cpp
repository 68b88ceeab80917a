// eManager records of the layers: events attached by path, changed paths
// collected from script writes and the game's exports, and the dispatch
// that calls the attached methods.
#include "ixa-emanager.h"

#include <string.h>

#include "ixa-abc-member.h"
#include "ixa-heap.h"
#include "ixa-layer.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-script.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"
#include "ixa-xml.h"

// Keeps, for each layer, the attached events and a list of changed paths. Attaching resolves a
// path to its node once; writes by scripts or through the exports append paths to the list.
// ixa_emanager_dispatch then takes the list and calls the methods whose event path begins one of
// the changed paths. An entry with a null path is free: releasing an event clears its slot in
// place, so other entries keep their index. Most functions work on the current layer's record, so
// the right layer must be selected first.
static const char kModule[] = "ixa-emanager";
enum { kGrowBy = 8, kNameSize = 64, kMethodName = 256, kCallModeHost = 3 };

ixa_emanager *ixa_emanager_record(bool create) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return nullptr;
  if (!m->emanager && create) {
    m->emanager = (ixa_emanager *)ixa_alloc(sizeof(ixa_emanager));
    // Zero is the valid starting state: no events, no changes, and a next_id whose first use gives
    // 1.
    memset(m->emanager, 0, sizeof *m->emanager);
  }
  return m->emanager;
}

static void release_event(ixa_emanager_event *e) {
  variant_object_free(&e->target);
  variant_object_free(&e->method);
  variant_object_free(&e->node_value);
  ixa_free(e->path);
  // Clearing path marks the slot as free for free_entry.
  memset(e, 0, sizeof *e);
}

static void free_changed(char **changed, int32_t count) {
  for (int32_t i = 0; i < count; i++) ixa_free(changed[i]);
  ixa_free(changed);
}

void ixa_emanager_release(ixa_emanager *record) {
  free_changed(record->changed, record->changed_count);
  for (int32_t i = 0; i < record->event_count; i++) release_event(&record->events[i]);
  ixa_free(record->events);
  variant_object_free(&record->data_top);
  // The record's memory stays with the caller; it is emptied and could be filled again.
  memset(record, 0, sizeof *record);
}

static void release_layer_events_of(ixa_movie_work *m, void *object) {
  ixa_emanager *record = m->emanager;
  if (!record) return;
  for (int32_t i = 0; i < record->event_count; i++) {
    ixa_emanager_event *e = &record->events[i];
    // The object is only compared by address here. Free slots are skipped first, as their target
    // is cleared.
    if (!e->path || e->target.v.p != object) continue;
    // Logged before the release, because the text is made from the target that release_event
    // clears.
    ixa_log_warning(kModule, "eManager obj(%s) deleted before detach.",
                    ixa_variant_get_debug_string(&e->target));
    release_event(e);
  }
}

void ixa_emanager_object_deleted(const void *object) {
  ixa_layer_for_each(release_layer_events_of, const_cast<void *>(object));
}

static property_node top_node(const ixa_emanager *record) {
  ixa_xml_node *top = ixa_xml_node_of_value(&record->data_top);
  return top ? top->node : nullptr;
}

// The names from the node up to (not including) `top`, joined with '/',
// in at most IXA_EMANAGER_PATH_LIMIT bytes.
static void path_below(property_node node, property_node top, char *path) {
  char names[IXA_EMANAGER_PATH_LIMIT] = {};
  path[0] = 0;
  // Climbs from the node and puts each name in front: "c", then "b/c", then "a/b/c". The top
  // itself gives an empty path, and without a top the climb goes on until there is no parent.
  for (property_node n = node; n && n != top; n = property_node_traversal(n, PROP_TRAVERSE_PARENT)) {
    char name[kNameSize];
    ixa_xml_name_of(n, name, sizeof name);
    size_t have = strlen(path), add = strlen(name) + (have ? 1 : 0);
    // Leaves room for the terminator. When a name no longer fits, the climb ends and the path
    // keeps the lower names gathered so far.
    if (have + add >= IXA_EMANAGER_PATH_LIMIT) break;
    // The old path is copied aside because the new name is written over its start; have + 1
    // includes the terminator.
    memcpy(names, path, have + 1);
    memcpy(path, name, strlen(name));
    if (have) path[strlen(name)] = '/';
    memcpy(path + add, names, have + 1);
  }
}

static void record_path(ixa_emanager *record, const char *path) {
  record->changed = (char **)ixa_realloc(record->changed, (record->changed_count + 1) * (int32_t)sizeof(char *));
  // The list owns this copy until free_changed. Duplicates are kept and are harmless, since one
  // match is enough to fire an event.
  record->changed[record->changed_count++] = ixa_str32_dup(path);
}

void ixa_emanager_mark_node(property_node node) {
  ixa_emanager *record = ixa_emanager_record(true);
  if (!record || !node) return;
  char path[IXA_EMANAGER_PATH_LIMIT];
  path_below(node, top_node(record), path);
  record_path(record, path);
}

void ixa_emanager_mark_path(property_node base, const char *tail) {
  ixa_emanager *record = ixa_emanager_record(true);
  if (!record || !base) return;
  char path[IXA_EMANAGER_PATH_LIMIT];
  path_below(base, top_node(record), path);
  size_t have = strlen(path);
  // Base "a/b" and tail "c" give "a/b/c". If the tail does not fit, the base path alone is
  // recorded, which still matches events on the base or on nodes above it.
  if (have && have + 1 + strlen(tail) < IXA_EMANAGER_PATH_LIMIT) {
    path[have] = '/';
    strcpy(path + have + 1, tail);
  } else if (!have) {
    // An empty base path means that the base is the data top, so the tail is already the whole
    // path.
    ixa_str32_from_text(path, tail, sizeof path);
  }
  record_path(record, path);
}

// The path text trimmed of one leading and one trailing '/'.
static char *trimmed_copy(const char *text) {
  // Recorded paths have no slash at either end, so "/a/b/" must become "a/b" for the prefix
  // comparison to work. The caller owns the copy.
  if (text[0] == '/') text++;
  char *copy = ixa_str32_dup(text);
  size_t length = strlen(copy);
  if (length && copy[length - 1] == '/') copy[length - 1] = 0;
  return copy;
}

static ixa_emanager_event *free_entry(ixa_emanager *record) {
  for (int32_t i = 0; i < record->event_count; i++)
    if (!record->events[i].path) return &record->events[i];
  int32_t count = record->event_count + kGrowBy;
  // Growing may move the array, so pointers to entries taken before an attach must not be used
  // after it.
  record->events = (ixa_emanager_event *)ixa_realloc(record->events, count * (int32_t)sizeof(ixa_emanager_event));
  memset(record->events + record->event_count, 0, kGrowBy * sizeof(ixa_emanager_event));
  ixa_emanager_event *entry = &record->events[record->event_count];
  record->event_count = (int16_t)count;
  return entry;
}

// 0 when the path is refused (too long), else the new event's id.
int32_t ixa_emanager_attach(ixa_emanager *record, ixa_variant *target, const char *path, ixa_variant *method) {
  size_t length = strlen(path);
  if (length >= IXA_EMANAGER_PATH_LIMIT) {
    ixa_log_error(kModule, "path length overflow(%d)", (int)length);
    return 0;
  }
  ixa_emanager_event *e = free_entry(record);
  // Incremented before use, which keeps 0 free to mean a refused path.
  e->id = ++record->next_id;
  ixa_variant_copy(&e->target, target, IXA_COPY_SHARE);
  ixa_variant_copy(&e->method, method, IXA_COPY_SHARE);
  e->path = trimmed_copy(path);
  e->path_length = (uint8_t)strlen(e->path);
  property_node top = top_node(record);
  property_node node = top ? property_search(nullptr, top, e->path) : nullptr;
  ixa_xml_node *owner_of_top = ixa_xml_node_of_value(&record->data_top);
  // A node was found, so owner_of_top cannot be null here. Without a node the event is still
  // stored and gets an id, but its node_value stays empty and dispatch will not call its method.
  if (node) ixa_xml_set_node_result(&e->node_value, owner_of_top->owner, node, 0);
  else ixa_report_arg_error(ixa_class_text(IXA_CLASS_EMANAGER), "attach_event", "path", nullptr);
  return e->id;
}

// Releases the entries that match; the number released.
int32_t ixa_emanager_detach(ixa_emanager *record, int32_t id, const void *target, bool all) {
  int32_t released = 0;
  for (int32_t i = 0; i < record->event_count; i++) {
    ixa_emanager_event *e = &record->events[i];
    // The order matters: all wins over a target, and the id counts only when no target is given.
    bool match = all || (target ? e->target.v.p == target : e->id == id);
    if (!e->path || !match) continue;
    release_event(e);
    released++;
  }
  return released;
}

static bool changed_below(const ixa_emanager_event *e, char **changed, int32_t count) {
  for (int32_t i = 0; i < count; i++)
    if (strncmp(changed[i], e->path, e->path_length) == 0) return true;
  return false;
}

// Calls the entry's method with its node object; the entry's values are
// copied first, as the method may attach or detach events.
static void fire(const ixa_emanager_event *e) {
  ixa_variant target = {}, argument = {}, answer = {};
  ixa_variant_copy(&target, const_cast<ixa_variant *>(&e->target), IXA_COPY_SHARE);
  ixa_variant_copy(&argument, const_cast<ixa_variant *>(&e->node_value), IXA_COPY_SHARE);
  char name[kMethodName];
  ixa_variant_get_string_core(&e->method, name, sizeof name, 0);
  ixa_value_stack arguments;
  ixa_value_stack_init(&arguments, 1);
  ixa_value_stack_push(&arguments, 1);
  // Moved onto the stack, which releases it later; that is why argument is not freed with answer
  // and target below.
  ixa_variant_move(ixa_value_stack_at(&arguments, 0), &argument);
  ixa_native_call call = {};
  int32_t id = ixa_script_name_id(name);
  // A name with a known id is passed by id alone; otherwise the text is passed along with id 1.
  call.name = id ? nullptr : name;
  call.name_id = (uint16_t)(id ? id : 1);
  call.result = &answer;
  call.stack = &arguments;
  call.argc = 1;
  call.mode = kCallModeHost;
  call.in_order = 1;
  // A method given up ends only itself: the entry's copies are released.
  ixa_script_guarded([&] { return ixa_abc_callproperty_on(&target, nullptr, &call, 0, 0, false); });
  variant_object_free(&answer);
  variant_object_free(&target);
  ixa_value_stack_pop(&arguments, arguments.count);
  ixa_value_stack_release(&arguments);
}

void ixa_emanager_dispatch(ixa_emanager *record) {
  char **changed = record->changed;
  int32_t count = record->changed_count;
  // The list is detached before any method runs. Paths marked by the methods go to a new list for
  // the next dispatch, and the one being read cannot be reallocated.
  record->changed = nullptr;
  record->changed_count = 0;
  for (int32_t i = 0; i < record->event_count; i++) {
    ixa_emanager_event *e = &record->events[i];
    // An event not yet fired passes without any change: one on "a/b" is called at the first
    // dispatch, and afterwards only when a recorded path begins with "a/b".
    if (!e->path || ((e->fired & 1) && !changed_below(e, changed, count))) continue;
    bool has_node = e->node_value.tag == IXA_TAG_OBJECT && e->node_value.v.p;
    if (has_node) fire(e);
    // Indexed anew instead of through e, since the method may have attached an event and moved the
    // array.
    record->events[i].fired |= 1;
  }
  free_changed(changed, count);
}

// Writes through the exports: 1 when the value changed, 0 when it was
// already stored, else the error.
static int32_t write_node(property_node node, int32_t type, int32_t value) {
  static const char kWriter[] = "ixa_property_node_write_node_write";
  int32_t size = type == 2 || type == 3 || type == PROP_TYPE_BOOL ? 1
                 : type == 4 || type == 5                        ? 2
                 : (type >= 6 && type <= 7) || type == PROP_TYPE_TIME ? 4
                                                                       : 0;
  // Size 0 marks a type that cannot be written here; it is refused before the node is touched.
  if (!size) {
    ixa_log_error(kModule, "%s unknown property type(%d)", kWriter, (int)type);
    return IXA_E_ARG;
  }
  uint8_t stored[8] = {};
  int32_t status = property_node_read(node, (uint32_t)type, stored, sizeof stored);
  bool same = false;
  if (status >= 0) {
    // Any nonzero value counts as true, so a stored 1 and a new 2 are equal. Other types compare
    // just the bytes of their size.
    if (type == PROP_TYPE_BOOL) same = (stored[0] != 0) == (value != 0);
    else same = memcmp(stored, &value, (size_t)size) == 0;
    if (same) return 0;
    status = property_node_write(node, (uint32_t)type, value);
  }
  // A failed read arrives here as well, with no write attempted, and is logged the same way as a
  // failed write.
  if (status >= 0) return 1;
  char name[32];
  ixa_xml_name_of(node, name, sizeof name);
  ixa_log_error(kModule, "%s to \"%s\"[type:%#x] fail[err:%#x].", kWriter, name, (unsigned)type,
                (unsigned)status);
  return status;
}

extern "C" int32_t ixa_emanager_write(void *node, int32_t type, int32_t value) {
  if (!node) return 0;
  int32_t changed = write_node((property_node)node, type, value);
  // Layers are notified only after a real change; an unchanged value gives 0 and a failure its
  // error code.
  if (changed <= 0) return changed;
  return ixa_layer_notify_property_all(node);
}

extern "C" int32_t ixa_emanager_access(int32_t layer_id, void *node, int32_t type, int32_t value) {
  if (!node) return 0;
  int32_t changed = write_node((property_node)node, type, value);
  if (changed <= 0) return changed;
  // The value is already stored at this point, so an error for an unknown layer does not mean that
  // the write failed.
  ixa_movie_work *m = ixa_layer_lookup(layer_id, "ixa_emanager_access");
  if (!m) return IXA_E_ARG;
  // ixa_emanager_mark_node records into the current layer, so the requested one is selected for
  // the call and the former one restored afterwards.
  ixa_movie_work *saved = ixa_layer_select(m);
  ixa_emanager_mark_node((property_node)node);
  ixa_layer_select(saved);
  return 0;
}
