// Key state buffers, the frame's trigger list and the queries the button,
// event and controller code ask of them.
#include "ixa-key.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-layer.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-system.h"

// Keeps key state in two forms: flag buffers, one per layer on demand plus one for all layers, and
// a list of the frame's transitions in order of arrival. ixa_key_control feeds both through
// record; the queries and the event dispatch read them for the current layer if it takes keys, and
// the all-layers input counts for each such layer. The frame end ages the all-layers buffer and
// empties the list, so the list must be read before it. Suspension hides all but the down state
// from the queries, while input is still recorded.
static const char kModule[] = "ixa-key";
enum { kKeyEventRow = 7 };

typedef struct key_trigger {
  uint8_t down;
  uint8_t key;
  int32_t layer;  // 0 once its layer went
} key_trigger;

static struct {
  uint8_t *all;
  key_trigger *triggers;
  int32_t count;
  bool suspended;
} keys;

// Zeroed, so every key starts as up. On failure the stored pointer stays null and the next
// ixa_key_buffer_for_layer call tries again.
static uint8_t *new_buffer(void) {
  auto *b = static_cast<uint8_t *>(ixa_alloc(IXA_KEY_BUFFER_SIZE));
  if (b) memset(b, 0, IXA_KEY_BUFFER_SIZE);
  return b;
}

uint8_t *ixa_key_buffer_get(int32_t layer_id) {
  if (layer_id == IXA_ALL_ID) return keys.all;
  ixa_movie_work *m = ixa_layer_lookup(layer_id, nullptr);
  return m ? m->key_buffer : nullptr;
}

uint8_t *ixa_key_buffer_for_layer(int32_t layer_id) {
  if (layer_id == IXA_ALL_ID) {
    if (!keys.all) keys.all = new_buffer();
    return keys.all;
  }
  ixa_movie_work *m = ixa_layer_lookup(layer_id, nullptr);
  if (!m) return nullptr;
  if (!m->key_buffer) m->key_buffer = new_buffer();
  return m->key_buffer;
}

// The copy comes first, so the previous half still has the transition bits that the loop then
// clears. A key pressed this frame is down and went-down; after ageing it is just down, while
// ixa_key_went_down_before sees the press.
void ixa_key_age_buffer(uint8_t *buffer) {
  memcpy(buffer + IXA_KEY_PREVIOUS, buffer, IXA_KEY_CODES);
  for (int32_t i = 0; i < IXA_KEY_CODES; i++) buffer[i] &= IXA_KEY_DOWN | IXA_KEY_KEPT;
}

// A repeated down (or up) is no transition: the host's key repeat stops here.
static void record(int32_t layer_id, uint8_t *b, uint8_t key, bool down) {
  if (!b) return;
  if (down) {
    if (b[key] & IXA_KEY_DOWN) return;
    b[key] |= IXA_KEY_DOWN | IXA_KEY_WENT_DOWN;
    // Byte 0 gathers the transitions of the whole buffer, so asking ixa_key_went_down for key 0
    // tells whether any key went down.
    b[0] |= IXA_KEY_WENT_DOWN;
  } else {
    if (!(b[key] & IXA_KEY_DOWN)) return;
    b[key] = (uint8_t)((b[key] & ~IXA_KEY_DOWN) | IXA_KEY_WENT_UP);
    b[0] |= IXA_KEY_WENT_UP;
  }
  auto *grown = static_cast<key_trigger *>(ixa_realloc(keys.triggers, (keys.count + 1) * (int32_t)sizeof(key_trigger)));
  // The old list stays valid when growing fails. The flags are already set by then, so only the
  // list lacks this transition.
  if (!grown) return;
  keys.triggers = grown;
  keys.triggers[keys.count++] = {(uint8_t)down, key, layer_id};
}

extern "C" int32_t ixa_key_control(int32_t layer_id, int32_t key, int32_t down) {
  // Checked before the casts to uint8_t below, which would wrap 256 to 0.
  if (key < 0 || key >= IXA_KEY_CODES) {
    ixa_log_error(kModule, "%s key code(%d) out of range", "ixa_key_control", (int)key);
    return IXA_E_ARG;
  }
  if (layer_id == IXA_ALL_ID) {
    record(layer_id, ixa_key_buffer_for_layer(layer_id), (uint8_t)key, down != 0);
    return IXA_OK;
  }
  ixa_movie_work *m = ixa_layer_lookup(layer_id, "ixa_key_control");
  if (!m) return IXA_E_ARG;
  if (m->render_flags & IXA_RENDER_KEYS) record(layer_id, ixa_key_buffer_for_layer(layer_id), (uint8_t)key, down != 0);
  return IXA_OK;
}

// The current layer when it takes key input.
static ixa_movie_work *key_layer(void) {
  ixa_movie_work *m = ixa_layer_current();
  return m && (m->render_flags & IXA_RENDER_KEYS) ? m : nullptr;
}

// Asks the layer's own buffer first, then the all-layers one; a hit in either is enough. The
// offset picks the current half (0) or the previous one.
static bool has_bit(int32_t key, uint8_t bit, int32_t offset, bool while_suspended) {
  ixa_movie_work *m = key_layer();
  if (!m || key < 0 || key >= IXA_KEY_CODES || (keys.suspended && !while_suspended)) return false;
  if (m->key_buffer && (m->key_buffer[offset + key] & bit)) return true;
  return keys.all && (keys.all[offset + key] & bit);
}

// The down state alone is answered while suspended, so held keys and the modifiers stay known.
bool ixa_key_is_down(int32_t key) { return has_bit(key, IXA_KEY_DOWN, 0, true); }
bool ixa_key_went_down(int32_t key) { return has_bit(key, IXA_KEY_WENT_DOWN, 0, false); }
bool ixa_key_went_down_before(int32_t key) { return has_bit(key, IXA_KEY_WENT_DOWN, IXA_KEY_PREVIOUS, false); }
bool ixa_key_went_up(int32_t key) { return has_bit(key, IXA_KEY_WENT_UP, 0, false); }
bool ixa_key_is_used(int32_t key) { return has_bit(key, IXA_KEY_USED, 0, false); }

int32_t ixa_key_mark_used(int32_t key) {
  ixa_movie_work *m = key_layer();
  if (!m || keys.suspended || key < 0 || key >= IXA_KEY_CODES) return 0;
  // Just one buffer gets the mark; has_bit reads both, so ixa_key_is_used finds it either way.
  uint8_t *b = m->key_buffer ? m->key_buffer : keys.all;
  if (b) b[key] |= IXA_KEY_USED;
  return 0;
}

int32_t ixa_key_modifiers(void) {
  return (ixa_key_is_down(18) ? IXA_KEY_MOD_ALT : 0) | (ixa_key_is_down(17) ? IXA_KEY_MOD_CTRL : 0) |
         (ixa_key_is_down(16) ? IXA_KEY_MOD_SHIFT : 0);
}

static int32_t trigger_list(uint8_t *out, int32_t size, bool down) {
  ixa_movie_work *m = key_layer();
  if (!m || keys.suspended) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < keys.count; i++) {
    const key_trigger &t = keys.triggers[i];
    if (t.down != down || (t.layer != m->id && t.layer != IXA_ALL_ID)) continue;
    if (n >= size) {
      ixa_log_fatal(kModule, "get trg list list size %d overflow", (int)size);
      break;
    }
    out[n++] = t.key;
  }
  return n;
}

int32_t ixa_key_down_list(uint8_t *out, int32_t size) { return trigger_list(out, size, true); }
int32_t ixa_key_up_list(uint8_t *out, int32_t size) { return trigger_list(out, size, false); }

// Entries are disowned, not removed, so a layer that later got the same id would not see these
// keys.
void ixa_key_forget_layer(int32_t layer_id) {
  for (int32_t i = 0; i < keys.count; i++)
    if (keys.triggers[i].layer == layer_id) keys.triggers[i].layer = 0;
}

void ixa_key_clear_triggers(void) {
  ixa_free(keys.triggers);
  keys.triggers = nullptr;
  keys.count = 0;
}

// The all-layers buffer ages with the frame like the layers' own, so its
// went-down and went-up bits last one frame there too.
void ixa_key_frame_end(void) {
  if (keys.all) ixa_key_age_buffer(keys.all);
  ixa_key_clear_triggers();
}

void ixa_key_reset(void) {
  ixa_key_clear_triggers();
  keys.suspended = false;
}

// Also frees the all-layers buffer, which ixa_key_reset keeps; the layers' own buffers are not
// touched here.
void ixa_key_system_term(void) {
  ixa_key_reset();
  ixa_free(keys.all);
  keys.all = nullptr;
}

void ixa_key_set_suspend(bool value) { keys.suspended = value; }

void ixa_key_debug_dump(void) {
  if (keys.triggers) ixa_log_info("ixa-mem-dbg", "keysystem trg list %p", (void *)keys.triggers);
}

// Each key as one event, its code in the low byte of the event data and the
// modifier mask above it.
static void dispatch_keys(ixa_object *o, int32_t number, int32_t (*list)(uint8_t *, int32_t)) {
  if (!ixa_event_enabled(number)) return;
  uint8_t codes[IXA_KEY_CODES];
  // The codes are copied out before the first event goes out, so a handler that changes the
  // trigger list does not disturb the loop.
  int32_t n = list(codes, IXA_KEY_CODES);
  int32_t modifiers = ixa_key_modifiers();
  for (int32_t i = 0; i < n; i++) {
    ixa_variant data = {};
    ixa_variant_set_integer(&data, codes[i] | modifiers << 8);
    ixa_object_set_abc_property_event(o, number, kKeyEventRow, &data);
  }
}

// Downs go out before ups, whatever their order within the frame.
void ixa_key_dispatch_events(ixa_object *o) {
  dispatch_keys(o, IXA_EV_KEY_DOWN, ixa_key_down_list);
  dispatch_keys(o, IXA_EV_KEY_UP, ixa_key_up_list);
}
