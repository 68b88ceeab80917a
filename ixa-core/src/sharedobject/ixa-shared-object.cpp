// SharedObject: getLocal hands out one object per name from the player's
// store; data is the object itself so so.data.x and so.x are one member.
#include "ixa-shared-object.h"

#include <string.h>

#include "ixa-str32.h"

// Script calls arrive by name, and each handler returns -4 for a name it does not serve. Objects
// live in one store created on demand, so they last until that store is released, and repeated
// requests for a name find the same entry.
static const char kClass[] = "SharedObject";
static const char kClassWarning[] = "SharedObject_W";
// Longest store key, "_sol" included.
static const int32_t kKeyMax = 255;

static ixa_object *store;

ixa_object *ixa_shared_object_store(void) {
  if (!store) store = ixa_object_new(IXA_TYPE_OBJECT);
  return store;
}

// Clearing the pointer lets the next request start a new, empty store.
void ixa_shared_object_store_release(void) {
  ixa_object_delete(store);
  store = nullptr;
}

ixa_object *ixa_shared_object_new(void) { return ixa_object_new(IXA_TYPE_SHARED_OBJECT); }

// The store key of a getLocal name: its text and "_sol", cut to 255 bytes.
static ixa_name_key store_key(const ixa_variant *name, char *padded, int32_t size) {
  char text[kKeyMax + 1];
  ixa_variant_get_string_core(name, text, sizeof text, 0);
  // Room for a 255-byte name plus "_sol" and its terminator.
  char key[kKeyMax + 5];
  size_t length = strlen(text);
  memcpy(key, text, length);
  memcpy(key + length, "_sol", 5);
  // A 253-byte name gives 257 bytes and keeps only "_s" of the suffix. Names alike in their first
  // 255 bytes share one object.
  key[kKeyMax] = '\0';
  ixa_str32_from_text(padded, key, size);
  // The raw key points into the caller's buffer, which must outlive it.
  ixa_name_key raw = {padded, 1, 0};
  return ixa_name_key_canonical(&raw);
}

static void get_local(ixa_native_call *call) {
  ixa_variant *name = ixa_native_call_arg(call, 0);
  ixa_object *shared = ixa_shared_object_store();
  if (!name || !shared) return;
  alignas(4) char padded[kKeyMax + 5];
  ixa_name_key key = store_key(name, padded, sizeof padded);
  ixa_object *found = nullptr;
  if (ixa_object_find_member(shared, &key)) {
    found = ixa_object_get_object(shared, &key, IXA_TYPE_SHARED_OBJECT);
  } else {
    found = ixa_shared_object_new();
    if (found) ixa_object_set_object(shared, &key, found);
  }
  ixa_variant_set_pointer(call->result, found, IXA_TYPE_SHARED_OBJECT);
}

int32_t ixa_shared_object_call_static(ixa_native_call *call) {
  if (!ixa_native_call_named(call, "getLocal")) return -4;
  // A wrong count is reported but the call goes on; without arguments the result is left
  // untouched.
  if (call->argc < 1 || call->argc > 3) ixa_report_method_argc_of(kClass, call);
  get_local(call);
  return 0;
}

int32_t ixa_shared_object_get(ixa_object *self, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "data")) return -4;
  ixa_variant_set_pointer(call->result, self, IXA_TYPE_OBJECT);
  return 0;
}

int32_t ixa_shared_object_call(ixa_object *, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "flush")) return -4;
  // Nothing needs saving, so flush only checks its argument count.
  if (call->argc != 0) ixa_report_method_argc_of(kClassWarning, call);
  return 0;
}
