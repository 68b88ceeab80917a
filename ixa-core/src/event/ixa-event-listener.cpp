// Listener lists: registration with the receiver cycle guard, removal and
// queries, the release that waits for a dispatch holding the list, the
// reach step and the receiver drop of unloaded movies.
#include <string.h>

#include "ixa-closure.h"
#include "ixa-event-listener.h"
#include "ixa-event.h"
#include "ixa-heap.h"
#include "ixa-play-events.h"
#include "ixa-play-work.h"
#include "ixa-str32.h"

// Keeps, for each object and event type, a list of listener entries stored as an event member of
// the object. Adding finds or makes the list, takes a cleared or new entry, decides how the bound
// receiver is held, and may queue a late call. Removing clears entries in place, so the positions
// of the others stay valid for a dispatch walking the list, and drops the member once no entry is
// live. A walk raises the list's hold count, which puts off the freeing. Keys are made canonical
// before lookup and storage.
enum {
  kLoaderInfo = 66,
  kTypeNameSize = 64,
  kInit = 28,
  kComplete = 27,
  kInitRow = 10,
  kCompleteRow = 11
};

// The buffer must have at least 64 bytes and outlive the key, whose text may lie in it.
ixa_name_key ixa_event_type_key(const ixa_variant *type, char *buffer) {
  ixa_name_ref name;
  ixa_variant_get_name(type, &name, buffer, kTypeNameSize);
  return ixa_name_key{name.text, name.id, 0};
}

static ixaEventListenerList *list_of(ixa_member *m) {
  if (!m || m->value.tag != IXA_TAG_OBJECT || m->value.sub != IXA_TYPE_LISTENER_LIST) return nullptr;
  return (ixaEventListenerList *)m->value.v.p;
}

ixaEventListenerList *ixa_event_listener_list_of(ixa_object *object, const ixa_name_key *type) {
  ixa_name_key key = ixa_name_key_canonical(type);
  return list_of(ixa_object_find_event_member(object, &key));
}

// A new empty list stored as the object's member of the type, which gives
// the object the interest bits of the type.
static ixaEventListenerList *new_list(ixa_object *object, const ixa_name_key *type) {
  auto *list = (ixaEventListenerList *)ixa_alloc(sizeof(ixaEventListenerList));
  if (!list) return nullptr;
  memset(list, 0, sizeof *list);
  // The list is allocated before the member is added, so a failure of either leaves no member
  // without a list.
  ixa_member *m = ixa_object_add_event_member(object, type);
  if (!m) {
    ixa_free(list);
    return nullptr;
  }
  m->value.tag = IXA_TAG_OBJECT;
  m->value.sub = IXA_TYPE_LISTENER_LIST;
  m->value.v.p = list;
  ixa_object_add_listener_bits(object, ixa_event_listener_bits(m->name_id, object->type));
  return list;
}

// Compares closure pointers, so two closures over the same code count as different listeners. A
// cleared entry never matches.
static bool same_function(const ixa_variant *a, const ixa_variant *b) {
  return a->tag != IXA_TAG_UNDEFINED && a->v.p == b->v.p;
}

// Cleared entries are reused first, so call order can differ from the order of adding: with A, B,
// C, removing B and adding D gives A, D, C.
static ixa_event_listener_entry *free_or_new_entry(ixaEventListenerList *list) {
  for (uint16_t i = 0; i < list->count; i++)
    if (list->entries[i].listener.tag == IXA_TAG_UNDEFINED) return &list->entries[i];
  if (list->count >= list->capacity) {
    // Rounds up to the next multiple of the step, which must be a power of two for the mask to
    // work; with a step of 4, a full list of 4 grows to 8.
    int32_t capacity = (list->count + IXA_LISTENER_STEP) & ~(IXA_LISTENER_STEP - 1);
    if (capacity > UINT16_MAX) return nullptr;
    // Growing may move the array, so entry pointers taken before an add must not be used after it.
    // On failure the old array stays in place.
    auto *grown = (ixa_event_listener_entry *)ixa_realloc(
        list->entries, capacity * (int32_t)sizeof(ixa_event_listener_entry));
    if (!grown) return nullptr;
    list->entries = grown;
    list->capacity = (uint16_t)capacity;
  }
  ixa_event_listener_entry *entry = &list->entries[list->count++];
  // bind_receiver leaves the receiver unset in several cases, so a new entry has to start as
  // undefined.
  memset(entry, 0, sizeof *entry);
  return entry;
}

// The object the function is bound to is held only when that cannot keep
// the dispatcher alive; display objects live by their layer and are
// referred to without a count.
static void bind_receiver(ixa_event_listener_entry *entry, ixa_object *dispatcher) {
  ixa_object *bound = ((const ixa_closure *)entry->listener.v.p)->receiver;
  if (!bound || bound == dispatcher || bound->type == IXA_TYPE_CLASS) return;
  ixa_variant value = {};
  value.tag = IXA_TAG_OBJECT;
  value.sub = bound->type;
  value.v.p = bound;
  if (ixa_type_is_display(bound->type)) {
    ixa_variant_set_pointer(&entry->receiver, bound, bound->type);
    return;
  }
  // Asks whether the bound object leads back to the dispatcher. If it does, a counted reference
  // would close a ring from dispatcher to list to receiver and back, so the receiver is left
  // undefined.
  ixa_reach_state reach = {dispatcher, 0, 0};
  if (!ixa_object_reaches(&reach, &value)) ixa_variant_copy(&entry->receiver, &value, IXA_COPY_SHARE);
}

static void clear_entry(ixa_event_listener_entry *entry) {
  variant_object_free(&entry->listener);
  variant_object_free(&entry->receiver);
  entry->capture = 0;
}

// A loader whose content has already loaded answers a new "init" or
// "complete" listener at once, by a queued call of that listener alone.
static void deliver_late(ixa_object *object, const ixa_name_key *type, const ixa_event_listener_entry *entry) {
  if (!ixa_object_find_key(object, IXA_EVENT_LOADED_SLOT)) return;
  int32_t number;
  if (type->id == ixa_event_name_id(kInit)) number = kInit;
  else if (type->id == ixa_event_name_id(kComplete)) number = kComplete;
  else return;
  ixa_object *event = ixa_event_make_and_set_data(object, number, nullptr);
  if (!event) return;
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 0);
  ixa_value_stack_push(&stack, 1);
  // The stack takes over the event's first reference, so the pop below releases it and no separate
  // delete follows.
  ixa_variant_set_pointer(ixa_value_stack_at(&stack, 0), event, event->type);
  ixa_value_stack_at(&stack, 0)->tag = IXA_TAG_OBJECT;
  ixa_native_call args = ixa_native_call_over_stack(nullptr, &stack, 1, nullptr);
  ixa_event_call_listener(entry, &args, number == kInit ? kInitRow : kCompleteRow, type->id);
  ixa_value_stack_pop(&stack, 1);
  ixa_value_stack_release(&stack);
}

int32_t ixa_event_listener_add(ixa_object *object, const ixa_name_key *given, const ixa_variant *listener,
                               bool capture) {
  ixa_name_key type = ixa_name_key_canonical(given);
  ixaEventListenerList *list = ixa_event_listener_list_of(object, &type);
  if (!list && !(list = new_list(object, &type))) return -18;
  for (uint16_t i = 0; i < list->count; i++) {
    const ixa_event_listener_entry *e = &list->entries[i];
    // The whole list is searched before an entry is taken, since a cleared entry may stand before
    // the existing registration. A duplicate returns 0 and gets no second late call.
    if (same_function(&e->listener, listener) && e->capture == capture) return 0;
  }
  ixa_event_listener_entry *entry = free_or_new_entry(list);
  if (!entry) return -18;
  ixa_object_object_share(listener->v.p, IXA_TYPE_FUNCTION);
  entry->listener = *listener;
  // Marked as a counted object whatever tag the script's value had, so that clearing the entry
  // gives back the reference just taken.
  entry->listener.tag = IXA_TAG_OBJECT;
  entry->capture = capture;
  bind_receiver(entry, object);
  deliver_late(object, &type, entry);
  return 0;
}

static bool matches(const ixa_event_listener_entry *e, const ixa_variant *listener, bool capture) {
  if (e->listener.tag == IXA_TAG_UNDEFINED || e->capture != capture) return false;
  return !listener || same_function(&e->listener, listener);
}

// Serves as removal and as query. Returns 0 when a live entry matched and -4 otherwise; a null
// listener matches any function with the same capture flag.
int32_t ixa_event_listener_remove(ixa_object *object, const ixa_name_key *given, const ixa_variant *listener,
                                  bool capture, bool remove) {
  ixa_name_key type = ixa_name_key_canonical(given);
  ixaEventListenerList *list = ixa_event_listener_list_of(object, &type);
  if (!list) return -4;
  bool matched = false, left = false;
  for (uint16_t i = 0; i < list->count; i++) {
    ixa_event_listener_entry *e = &list->entries[i];
    bool match = matches(e, listener, capture);
    matched |= match;
    if (match && remove) clear_entry(e);
    // Read after the clearing, so an entry just removed no longer counts, while one with the other
    // capture flag still keeps the list.
    left |= e->listener.tag != IXA_TAG_UNDEFINED;
  }
  // A list with no registration left goes with its member (and with it the
  // object's interest in the type).
  if (!left) {
    ixa_object_delete_event_member(object, &type);
    ixa_object_update_listener_bits(object);
  }
  return matched ? 0 : -4;
}

// Returns 0 when the contents are gone and the caller should free the record itself. With one walk
// holding the list, deleting the member lowers holds from 1 to 0 and returns -6; the walk's own
// release then frees the entries. If the member stays, the walk's release merely undoes its hold.
int32_t ixa_event_listener_list_release(void *record) {
  auto *list = (ixaEventListenerList *)record;
  if (list->holds > 0) {
    list->holds--;
    return -6;
  }
  for (uint16_t i = 0; i < list->count; i++) clear_entry(&list->entries[i]);
  ixa_free(list->entries);
  list->entries = nullptr;
  list->count = list->capacity = 0;
  return 0;
}

// Follows the receivers alone; the listener functions are not searched.
bool ixa_event_listener_list_reaches(ixa_reach_state *state, const ixaEventListenerList *list) {
  for (uint16_t i = 0; i < list->count; i++)
    if (ixa_object_reaches(state, &list->entries[i].receiver)) return true;
  return false;
}

// Starts at the parent, so an object is not its own ancestor, and a null start gives false.
static bool is_ancestor(const ixa_play_work *of, const void *candidate) {
  for (const ixa_play_work *p = of ? of->parent : nullptr; p; p = p->parent)
    if (&p->header == candidate) return true;
  return false;
}

static void drop_receivers_in(ixa_object *holder, const ixa_play_work *display) {
  for (int32_t i = 0; i < holder->member_count; i++) {
    ixa_member *m = &holder->members[i];
    if (ixaEventListenerList *list = m->kind == IXA_KIND_EVENT ? list_of(m) : nullptr) {
      // Only the receiver is dropped; the listener stays registered.
      for (uint16_t k = 0; k < list->count; k++)
        if (is_ancestor(display, list->entries[k].receiver.v.p)) variant_object_free(&list->entries[k].receiver);
    } else if (m->kind == IXA_KIND_NAMED && m->value.sub == kLoaderInfo && m->value.v.p &&
               (m->value.tag == IXA_TAG_OBJECT || m->value.tag == IXA_TAG_POINTER)) {
      // A loader info member is searched against the ancestors of the display object that holds
      // it.
      drop_receivers_in((ixa_object *)m->value.v.p, display);
    }
  }
}

void ixa_event_drop_ancestor_receivers(ixa_object *object) {
  if (!object) return;
  const ixa_play_work *display = ixa_type_is_display(object->type) ? (const ixa_play_work *)object : nullptr;
  drop_receivers_in(object, display);
  if (!display) return;
  // Each child is tested against its own ancestors, so a listener in the subtree bound to the
  // starting display object loses that receiver too.
  for (ixa_play_work *c = display->first_child; c; c = c->next_sibling) ixa_event_drop_ancestor_receivers(&c->header);
}
