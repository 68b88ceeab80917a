// LocalConnection: the player-wide list of connections and queued sends.
#include "ixa-local-connection.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-str32.h"
#include "ixa-abc-vm.h"

// Passes method calls between scripts by name. connect ties a name to an object and to the layer
// current at that time; send only copies its arguments into a queue.
// ixa_local_connection_frame_end then finds the connection for each queued send, selects its layer
// and calls the method on the client, or on the connection object when no client is set. Entries
// keep plain object pointers, so ixa_local_connection_close_object has to run before a connected
// object is freed.
static const char kModule[] = "ixa-net";
static const char kClass[] = "LocalConnection";
// Longest method name a send looks up.
static const int32_t kMethodNameMax = 64;
enum { kFunctionAs3 = 146, kFunctionAs2 = 45, kFunctionAs2Native = 8 };

// Slots are emptied and reused, not taken out of the array, so connect_count counts slots and not
// live connections. The entry owns name but takes no share of object.
struct connect_entry {
  ixa_object *object;  // null: free
  int32_t layer_id;
  char *name;
};

// Owns args and the values in it. send queues nothing with fewer than two arguments, which is what
// lets deliver read args[0] and args[1] unchecked.
struct send_entry {
  int32_t argc;
  ixa_variant *args;  // connection name, method name, the method's arguments
};

// connects can move when free_entry grows it, so an entry pointer must not be kept across a
// connect. deliver has finished with its entry before it calls into a script, which may connect.
static struct {
  int32_t connect_count;
  connect_entry *connects;
  int32_t send_count;
  send_entry *sends;
} list;

static char *copy_name(const ixa_variant *v) {
  char buffer[256];
  // Heap text is asked for first, with the stack buffer as the fallback; the pointer test at the
  // end frees only heap text.
  char *text = ixa_variant_get_string_core(v, nullptr, 0, 0);
  if (!text) {
    ixa_variant_get_string_core(v, buffer, sizeof buffer, 0);
    text = buffer;
  }
  // Names from connect and from send both pass through here, so ixa_str32_compare gets them in the
  // same padded form.
  int32_t size = ixa_str32_padded((int32_t)strlen(text));
  char *copy = (char *)ixa_alloc(size);
  if (copy) ixa_str32_from_text(copy, text, size);
  if (text != buffer) ixa_free(text);
  return copy;
}

static bool same_name(const char *a, const char *b) {
  // Two null names count as equal, and a null never equals a text.
  if (!a || !b) return a == b;
  return ixa_str32_compare(a, b) == 0;
}

static connect_entry *find_connection(const char *name) {
  for (int32_t i = 0; i < list.connect_count; i++) {
    connect_entry *e = &list.connects[i];
    // The object test must come first: a free slot has no name to compare.
    if (e->object && same_name(e->name, name)) return e;
  }
  return nullptr;
}

// With slots A, free, B the new entry goes to index 1; the array grows by one only when no slot is
// free.
static connect_entry *free_entry(void) {
  for (int32_t i = 0; i < list.connect_count; i++) {
    if (!list.connects[i].object) return &list.connects[i];
  }
  int32_t size = (int32_t)sizeof(connect_entry) * (list.connect_count + 1);
  auto *grown = (connect_entry *)ixa_realloc(list.connects, size);
  // list.connects and the count are still unchanged here, so a failed realloc leaves the existing
  // connections usable.
  if (!grown) return nullptr;
  list.connects = grown;
  connect_entry *e = &list.connects[list.connect_count++];
  *e = connect_entry{};
  return e;
}

// A name a live connection holds is refused: the first connection of a
// name would otherwise take every send meant for a later one.
static void connect(ixa_object *self, ixa_native_call *call) {
  if (call->argc != 1) return ixa_report_method_argc_of(kClass, call);
  char *name = copy_name(ixa_native_call_arg(call, 0));
  if (!name) return;
  if (find_connection(name)) {
    ixa_log_error(kModule, "%s.connect name(%s) is already connected", kClass, name);
    ixa_free(name);
    return;
  }
  connect_entry *e = free_entry();
  if (!e) {
    ixa_free(name);
    return;
  }
  // The layer is kept by id, and 0 stands for none; deliver looks the layer up again when a send
  // arrives.
  ixa_movie_work *layer = ixa_layer_current();
  e->object = self;
  e->layer_id = layer ? layer->id : 0;
  // From here the entry owns the name, which free_connection releases.
  e->name = name;
}

// The connection name isn't looked up yet, so a send can come before the connect it is meant for,
// as long as both happen before delivery.
static void send(ixa_native_call *call) {
  if (call->argc <= 1) return ixa_report_method_argc_of(kClass, call);
  auto *args = (ixa_variant *)ixa_alloc((int32_t)sizeof(ixa_variant) * call->argc);
  int32_t size = (int32_t)sizeof(send_entry) * (list.send_count + 1);
  auto *grown = (send_entry *)ixa_realloc(list.sends, size);
  if (!args || !grown) {
    ixa_free(args);
    // When only args failed, the realloc has already replaced the old block, so the new pointer
    // must be stored. The count stays as it was, and the extra slot isn't used.
    if (grown) list.sends = grown;
    return;
  }
  list.sends = grown;
  for (int32_t i = 0; i < call->argc; i++) {
    // The memory comes straight from ixa_alloc, so each variant is cleared before it is copied
    // into.
    args[i] = ixa_variant{};
    ixa_variant_copy(&args[i], ixa_native_call_arg(call, i), IXA_COPY_SHARE);
  }
  // Counted only after all arguments are in place; release_send later frees them.
  list.sends[list.send_count++] = send_entry{call->argc, args};
}

int32_t ixa_local_connection_call(ixa_object *self, ixa_native_call *call) {
  if (ixa_native_call_named(call, "connect")) connect(self, call);
  else if (ixa_native_call_named(call, "send")) send(call);
  else return -4;
  return 0;
}

int32_t ixa_local_connection_set(ixa_object *self, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "client")) return -4;
  ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_object *client = value && value->tag == IXA_TAG_OBJECT ? (ixa_object *)ixa_variant_get_object(value) : nullptr;
  // A value that isn't an object is reported, and the client set earlier stays.
  if (!client) {
    ixa_report_value_unknown_type(IXA_ACCESS_SET, kClass, "client", value);
    return 0;
  }
  ixa_name_key key = ixa_builtin_name_key("client");
  ixa_object_set_object(self, &key, client);
  // The script keeps its own hold on the client, so the member's hold is added as a further share.
  ixa_object_object_share(client, client->type);
  return 0;
}

// Clearing object is what marks the slot as free for free_entry.
static void free_connection(connect_entry *e) {
  ixa_free(e->name);
  *e = connect_entry{};
}

void ixa_local_connection_close_object(ixa_object *object) {
  // Goes through the whole list, because one object may have connected under several names.
  for (int32_t i = 0; i < list.connect_count; i++) {
    if (list.connects[i].object == object) free_connection(&list.connects[i]);
  }
}

// Frees the values before the array that holds them; the entry itself belongs to the caller's
// array.
static void release_send(send_entry *s) {
  for (int32_t i = 0; i < s->argc; i++) variant_object_free(&s->args[i]);
  ixa_free(s->args);
}

static void call_method(const ixa_variant *function, ixa_object *target, const send_entry *s) {
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 0);
  // The two names are not passed on: a send with five arguments gives the method three, with
  // args[2] as its first, and a send with two gives none.
  ixa_value_stack_push(&stack, s->argc - 2);
  for (int32_t i = 2; i < s->argc; i++) {
    ixa_variant_copy(&stack.items[i - 2], &s->args[i], IXA_COPY_SHARE);
  }
  ixa_variant result = {};
  ixa_variant receiver = {};
  // The target becomes the receiver, so a method found on the client runs with the client as its
  // object.
  ixa_variant_set_pointer(&receiver, target, target->type);
  ixa_native_call call = ixa_native_call_over_stack(nullptr, &stack, stack.count, &result);
  ixa_object_call_function(ixa_variant_get_object(function), &receiver, &call,
                           IXA_CALL_KIND_LOCAL_CONNECTION_SEND);
  // The method's return value is dropped, as the sender has long since moved on.
  variant_object_free(&result);
  ixa_value_stack_pop(&stack, stack.count);
  ixa_value_stack_release(&stack);
}

static void deliver(const send_entry *s) {
  char *name = copy_name(&s->args[0]);
  connect_entry *e = name ? find_connection(name) : nullptr;
  ixa_free(name);
  // A send to a name nobody holds is dropped without a log line and isn't kept for a later pass.
  if (!e) return;
  // Selected before the method lookup and the call, so that both happen in the receiver's layer;
  // the caller restores the previous one.
  ixa_layer_select(ixa_layer_lookup(e->layer_id, nullptr));
  ixa_name_key client_key = ixa_builtin_name_key("client");
  ixa_object *client = ixa_object_get_object(e->object, &client_key, -1);
  ixa_object *target = client ? client : e->object;
  // method.text may point into this buffer, so it has to last as long as the key built from it.
  alignas(4) char buffer[kMethodNameMax];
  ixa_name_ref method;
  ixa_variant_get_name(&s->args[1], &method, buffer, sizeof buffer);
  ixa_name_key key = {method.text, method.id, 0};
  ixa_member *m = ixa_object_find_member(target, &key);
  // A name known by id alone has no text, so the text for the log comes from the builtin table.
  const char *method_text = method.text ? method.text : ixa_builtin_name_get(method.id);
  if (!method_text) method_text = "???";
  if (!m) {
    ixa_log_error(kModule, "%s.%s no %s at %s", kClass, "send", "cstr", method_text);
    return;
  }
  // A member that isn't an object or pointer gets -1, which matches no function kind and ends in
  // the log line below.
  int32_t kind = (m->value.tag == IXA_TAG_OBJECT || m->value.tag == IXA_TAG_POINTER) ? m->value.sub : -1;
  if (kind == kFunctionAs3 && ixa_variant_get_object(&m->value)) return call_method(&m->value, target, s);
  // Members of these two kinds end the delivery with no call and no log line.
  if (kind == kFunctionAs2 || kind == kFunctionAs2Native) return;
  ixa_log_error(kModule, "%s.%s unknown %s[%s] at %s", kClass, "send", "cstr",
                ixa_variant_get_debug_string(&m->value), method_text);
}

void ixa_local_connection_frame_end(void) {
  // The queue is taken whole: a send made while it is delivered goes to a
  // new queue for the next pass.
  int32_t count = list.send_count;
  send_entry *sends = list.sends;
  list.send_count = 0;
  list.sends = nullptr;
  if (!sends) return;
  // deliver changes the current layer, so it is noted here and selected again after the last send.
  ixa_movie_work *previous = ixa_layer_current();
  for (int32_t i = 0; i < count; i++) {
    deliver(&sends[i]);
    // Released only after the call, which copies its arguments out of this entry.
    release_send(&sends[i]);
  }
  ixa_free(sends);
  ixa_layer_select(previous);
}

int32_t ixa_local_connection_connect_list_finish(void) {
  static const char kFunction[] = "ixa_local_connection_connect_list_finish";
  bool remained = false;
  for (int32_t i = 0; i < list.connect_count; i++) {
    connect_entry *e = &list.connects[i];
    // Free slots don't count as remaining; a list with nothing but free slots and no sends returns
    // 0.
    if (!e->object) continue;
    ixa_log_warning(kModule, "%s connect remain(%s)", kFunction, e->name ? e->name : "");
    free_connection(e);
    remained = true;
  }
  for (int32_t i = 0; i < list.send_count; i++) {
    ixa_log_warning(kModule, "%s send remain(%s)", kFunction, ixa_variant_get_debug_string(&list.sends[i].args[0]));
    release_send(&list.sends[i]);
    remained = true;
  }
  ixa_free(list.connects);
  ixa_free(list.sends);
  // Resets counts and pointers together, so a later connect or send starts from an empty list.
  list = {};
  return remained ? -24 : 0;
}

void ixa_local_connection_debug_dump(void) {
  static const char kDebug[] = "ixa-mem-dbg";
  ixa_log_info(kDebug, "local connection connect list %p", (void *)&list);
  if (list.connect_count) ixa_log_info(kDebug, "local connection connect list connects %p", (void *)list.connects);
  for (int32_t i = 0; i < list.connect_count; i++) {
    connect_entry *e = &list.connects[i];
    // Free slots are passed over, so the printed indexes can have gaps.
    if (e->object) ixa_log_info(kDebug, "local connection connect list connect %d %p %p", (int)i, (void *)e, (void *)e->name);
  }
  if (list.send_count) ixa_log_info(kDebug, "local connection connect list sends %p", (void *)list.sends);
  for (int32_t i = 0; i < list.send_count; i++) {
    send_entry *s = &list.sends[i];
    ixa_log_info(kDebug, "local connection connect list send %d %p %p", (int)i, (void *)s, (void *)s->args);
  }
}
