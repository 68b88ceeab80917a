// Layer settings the host makes: speed, transforms, clip rectangle,
// colour, priority, group, mouse, renderer data, root variables and the
// property tree; the play command that applies many at once; queries and
// lookups of layers; once-layers.
#include <math.h>
#include <string.h>

#include "ixa-emanager.h"
#include "ixa-heap.h"
#include "kzm-property.h"
#include "ixa-layer.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-matrix-internal.h"
#include "ixa-mc-access.h"
#include "ixa-movie-work.h"
#include "ixa-script-mouse.h"
#include "ixa-str32.h"
#include "ixa-stream-table.h"
#include "ixa-sys-state.h"

// Lets the host change and query layers by id; a setter whose lookup fails returns `IXA_E_ARG`.
// Most setters only store values in the layer, which the next advance or draw picks up. The play
// command packs many such changes into one flag word and one parameter block, and shares its
// helpers with the single setters. Where a called service works on the current layer, the layer is
// selected around the call and the previous selection restored afterwards.
static const char kModule[] = "ixa-sys";

// The mask covers bits 0x1 to 0x4000, the cases of `apply_bit`; a new command needs a case there,
// a wider mask here and a higher loop bound in `play_command`.
enum { kKnownCommandBits = 0x7FFF, kNameWords = 64 };

static ixa_movie_work *layer_of(int32_t id, const char *caller) { return ixa_layer_lookup(id, caller); }

// Stored as edges in the order left, right, top, bottom, which `ixa_layer_draw` relies on. An x of
// 10 with a width of 100 is kept as 10 and 110.
static void set_clip_rect(ixa_movie_work *m, int32_t x, int32_t y, int32_t w, int32_t h) {
  m->clip_rect[0] = (float)x, m->clip_rect[1] = (float)(x + w);
  m->clip_rect[2] = (float)y, m->clip_rect[3] = (float)(y + h);
  m->own_flags |= IXA_RENDER_CLIP_RECT;
  m->render_flags |= IXA_RENDER_CLIP_RECT;
}

// Four multipliers followed by four addends, made on first use as the identity (1 and 0). A layer
// that never had a colour set keeps null, and drawing then skips the colour transform.
static float *cxform_of(ixa_movie_work *m) {
  if (!m->cxform) {
    m->cxform = static_cast<float *>(ixa_alloc(8 * sizeof(float)));
    if (!m->cxform) return nullptr;
    for (int i = 0; i < 4; i++) m->cxform[i] = 1.0f, m->cxform[4 + i] = 0.0f;
  }
  return m->cxform;
}

// The layer owns a copy with its length in the first word; drawing hands the renderer the address
// just after that word. Without a root, or with a negative length, nothing is stored.
static void send_data(ixa_movie_work *m, const void *data, int32_t length) {
  if (!m->roots || length < 0) return;
  auto *block = static_cast<uint32_t *>(ixa_alloc(length + (int32_t)sizeof(uint32_t)));
  if (!block) return;
  block[0] = (uint32_t)length;
  if (length) memcpy(block + 1, data, (size_t)length);
  // The old block goes only after the new one is filled, so a failed allocation leaves the former
  // data in place.
  ixa_free(m->renderer_data);
  m->renderer_data = block;
  m->state |= IXA_LAYER_RENDERER_DATA;
}

// The play command's parameter block: 8-byte slots read in order.
typedef struct command_block {
  // The cursor knows no end: the caller must supply the slots that the flags call for.
  const uint8_t *at;
} command_block;

static const uint8_t *take_slots(command_block *b, int32_t slots) {
  const uint8_t *p = b->at;
  b->at += 8 * slots;
  return p;
}
static float take_float(command_block *b) {
  float v;
  // A value sits in the first bytes of its slot and the rest is skipped. Copying avoids any demand
  // on the block's alignment.
  memcpy(&v, take_slots(b, 1), sizeof v);
  return v;
}
static int32_t take_int(command_block *b) {
  int32_t v;
  memcpy(&v, take_slots(b, 1), sizeof v);
  return v;
}
static const void *take_pointer(command_block *b) {
  const void *v;
  memcpy(&v, take_slots(b, 1), sizeof v);
  return v;
}

// Row scaling and rotation applied before the matrix (row vectors).
static void scale_rows(float *m, float sx, float sy) {
  // Only the first two rows change, so the translation in elements 12 to 14 is not scaled.
  for (int i = 0; i < 4; i++) m[i] *= sx, m[4 + i] *= sy;
}
static void rotate_rows(float *m, float angle) {
  float c = cosf(angle), s = sinf(angle);
  for (int i = 0; i < 4; i++) {
    // Both old values are saved first, since each new row mixes the two. Turning the identity by a
    // quarter circle gives rows (0, 1) and (-1, 0).
    float x = m[i], y = m[4 + i];
    m[i] = c * x + s * y;
    m[4 + i] = -s * x + c * y;
  }
}

// Absolute mode overwrites the two diagonal elements and leaves 1 and 4 alone; relative mode
// multiplies whole rows, so scaling by 2 twice gives 4.
static void apply_scale(ixa_movie_work *m, float sx, float sy, bool absolute) {
  if (!absolute) return scale_rows(m->matrix, sx, sy);
  m->matrix[0] = sx, m->matrix[5] = sy;
}

static void apply_angle(ixa_movie_work *m, float angle, bool absolute) {
  if (!absolute) return rotate_rows(m->matrix, angle);
  // The row lengths recover the present scale, so an absolute angle replaces the rotation and
  // keeps the size. Rows (0, 2) and (-3, 0) have lengths 2 and 3; angle 0 puts those on the
  // diagonal.
  float sx = sqrtf(m->matrix[0] * m->matrix[0] + m->matrix[1] * m->matrix[1]);
  float sy = sqrtf(m->matrix[4] * m->matrix[4] + m->matrix[5] * m->matrix[5]);
  float c = cosf(angle), s = sinf(angle);
  m->matrix[0] = sx * c, m->matrix[1] = sx * s, m->matrix[4] = -sy * s, m->matrix[5] = sy * c;
}

static void apply_2d(ixa_movie_work *m, const float *v) {
  // Starting from the identity wipes any depth terms that an earlier 4x4 matrix left behind.
  ixa_m44_identity(m->matrix);
  m->matrix[0] = v[0], m->matrix[1] = v[1], m->matrix[4] = v[2], m->matrix[5] = v[3];
  m->matrix[12] = v[4], m->matrix[13] = v[5];
}

static void apply_colour(ixa_movie_work *m, command_block *b, int32_t at) {
  float *c = cxform_of(m);
  for (int i = 0; i < 4; i++) {
    // Read even when there is no colour array, so the cursor still ends at the next command's
    // slots.
    float v = take_float(b);
    if (c) c[at + i] = v;
  }
}

static void apply_bit(ixa_movie_work *m, uint32_t bit, command_block *b, bool absolute) {
  switch (bit) {
    case 0x1: m->priority = (int16_t)take_int(b); return;
    case 0x2: m->matrix[12] = take_float(b), m->matrix[13] = take_float(b); return;
    case 0x4: {
      // Both values are taken before the root test, so a layer without a root still moves the
      // cursor past them.
      float x = take_float(b), y = take_float(b);
      if (m->roots) ixa_mc_set_offset(m->roots, x, y);
      return;
    }
    case 0x8: {
      float sx = take_float(b), sy = take_float(b);
      return apply_scale(m, sx, sy, absolute);
    }
    case 0x10: return apply_angle(m, take_float(b), absolute);
    // The six floats lie packed in the first 24 bytes, while the cursor moves on by six slots, 48
    // bytes.
    case 0x20: return apply_2d(m, reinterpret_cast<const float *>(take_slots(b, 6)));
    case 0x40: {
      // Separate declarations fix the reading order; calls placed side by side as function
      // arguments could run in any order.
      int32_t x = take_int(b), y = take_int(b), w = take_int(b), h = take_int(b);
      return set_clip_rect(m, x, y, w, h);
    }
    case 0x80:
      if (float *c = cxform_of(m)) c[3] = take_float(b);
      return;
    case 0x100: return apply_colour(m, b, 0);
    case 0x200: return apply_colour(m, b, 4);
    case 0x400:
      if (m->roots) m->roots->blend_mode = (uint8_t)take_int(b);
      return;
    case 0x800: {
      const void *data = take_pointer(b);
      return send_data(m, data, take_int(b));
    }
    case 0x1000: {
      uint32_t mask = (uint32_t)take_int(b);
      ixa_layer_set_flags(m->id, mask, (uint32_t)take_int(b));
      return;
    }
    case 0x2000: {
      const uint8_t *v = take_slots(b, 16);
      // Allocated once and reused afterwards. While it exists, drawing uses it as the projection
      // in place of the view made from the layer's size.
      if (!m->matrix3d) m->matrix3d = static_cast<float *>(ixa_alloc(16 * sizeof(float)));
      if (m->matrix3d) memcpy(m->matrix3d, v, 16 * sizeof(float));
      return;
    }
    case 0x4000: {
      const char *name = static_cast<const char *>(take_pointer(b));
      // The layer owns its name as a copy; a null pointer in the slot removes the name.
      ixa_free(m->name);
      m->name = name ? ixa_str32_dup(name) : nullptr;
      return;
    }
  }
}

// Applies the block; false for bits it does not know (those before them
// stay applied) or for flags without a block.
static bool play_command(ixa_movie_work *m, uint32_t flags, const void *block, bool absolute) {
  if (!flags) return true;
  if (!block) return false;
  command_block b = {static_cast<const uint8_t *>(block)};
  // Commands run from the lowest bit up, and the block must hold their values in that order. Flags
  // 0x9 read the priority from slot 0 and the scale from slots 1 and 2. The order also puts an
  // absolute scale before the angle, which then preserves it.
  for (uint32_t bit = 1; bit <= 0x4000; bit <<= 1)
    if (flags & bit) apply_bit(m, bit, &b, absolute);
  if (flags & ~(uint32_t)kKnownCommandBits) return false;
  ixa_layer_process_draw_list(m);
  return true;
}

static void bad_params(const char *operation, const char *name, uint32_t flags) {
  ixa_log_error(kModule, "%s(%s) flag=%x, bad params", operation, name, flags);
}

// A rejected command is only logged: the layer has been taken by then and its id is still
// returned. Scale and angle are absolute here, unlike in `ixa_layer_play_command`.
static int32_t once_layer(const ixa_sprite_bitmap *bitmap, uint32_t flags, const void *block, const char *operation,
                          const char *name) {
  ixa_movie_work *m = ixa_layer_take_once(bitmap);
  if (!m) return IXA_E_ARG;
  ixa_movie_work *saved = ixa_layer_select(m);
  if (!play_command(m, flags, block, true)) bad_params(operation, name ? name : "NULL", flags);
  ixa_layer_select(saved);
  return m->id;
}

extern "C" int32_t ixa_layer_create_ex(const char *bitmap, uint32_t flags, const void *block) {
  ixa_sprite_bitmap b = {};
  // A missing or unknown bitmap name leads to a null bitmap, not to an early error; the name is
  // still passed on for the log.
  bool known = bitmap && ixa_layer_bitmap_by_name(&b, bitmap, "ixa_layer_create_ex");
  return once_layer(known ? &b : nullptr, flags, block, "ixa_layer_create_ex", bitmap);
}

extern "C" int32_t ixa_layer_create_from_desc_ex(const ixa_layer_desc *desc, uint32_t flags, const void *block) {
  ixa_sprite_bitmap b = {};
  if (desc) ixa_layer_bitmap_from_desc(&b, desc);
  return once_layer(desc ? &b : nullptr, flags, block, "ixa_layer_create_from_desc_ex", desc ? desc->name : nullptr);
}

extern "C" int32_t ixa_layer_play_command(int32_t id, uint32_t flags, const void *block) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_play_command");
  if (!m) return IXA_E_ARG;
  ixa_movie_work *saved = ixa_layer_select(m);
  bool ok = play_command(m, flags, block, false);
  ixa_layer_select(saved);
  if (ok) return IXA_OK;
  bad_params("ixa_layer_play_command", "NONAME", flags);
  return IXA_E_ARG;
}

extern "C" int32_t ixa_layer_set_speed(int32_t id, float speed) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_speed");
  if (!m) return IXA_E_ARG;
  m->speed = speed;
  // Any speed restarts a stopped layer, even 0, though with speed 0 an advance runs no ticks. A
  // negative speed makes the ticks run with direction -1.
  m->state &= ~(uint32_t)IXA_LAYER_STOPPED;
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_matrix(int32_t id, const float *mat) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_matrix");
  if (!m) return IXA_E_ARG;
  if (ixa_action_null_arguments("ixa_layer_set_matrix", 1, "mat", (const void *)mat)) return IXA_E_ARG;
  apply_2d(m, mat);
  return IXA_OK;
}

extern "C" int32_t ixa_layer_get_matrix(int32_t id, float *mat) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_get_matrix");
  if (!m) return IXA_E_ARG;
  if (ixa_action_null_arguments("ixa_layer_get_matrix", 1, "mat", (const void *)mat)) return IXA_E_ARG;
  const float *f = m->matrix;
  // Picks the same six elements that `apply_2d` fills, so a matrix read here can be passed back to
  // `ixa_layer_set_matrix` unchanged.
  mat[0] = f[0], mat[1] = f[1], mat[2] = f[4], mat[3] = f[5], mat[4] = f[12], mat[5] = f[13];
  return IXA_OK;
}

extern "C" int32_t ixa_layer_get_matrix44(int32_t id, float *mat) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_get_matrix44");
  if (!m) return IXA_E_ARG;
  if (ixa_action_null_arguments("ixa_layer_get_matrix44", 1, "mat", (const void *)mat)) return IXA_E_ARG;
  memcpy(mat, m->matrix, sizeof m->matrix);
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_matrix44(int32_t id, const float *mat) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_matrix44");
  if (!m) return IXA_E_ARG;
  if (ixa_action_null_arguments("ixa_layer_set_matrix44", 1, "mat", (const void *)mat)) return IXA_E_ARG;
  memcpy(m->matrix, mat, sizeof m->matrix);
  // These elements tie x or y to z, or move the layer along z. Any of them being nonzero makes
  // drawing push a projection for the layer; a z scale alone in element 10 does not count.
  bool depth = mat[2] != 0 || mat[6] != 0 || mat[8] != 0 || mat[9] != 0 || mat[14] != 0;
  m->state = depth ? m->state | IXA_LAYER_MATRIX_3D : m->state & ~(uint32_t)IXA_LAYER_MATRIX_3D;
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_position(int32_t id, const float *position) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_position");
  if (!m) return IXA_E_ARG;
  if (ixa_action_null_arguments("ixa_layer_set_position", 1, "pos", (const void *)position)) return IXA_E_ARG;
  // Only x and y move; a depth offset in element 14 stays.
  m->matrix[12] = position[0], m->matrix[13] = position[1];
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_clip_rect(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_clip_rect");
  if (!m) return IXA_E_ARG;
  set_clip_rect(m, x, y, w, h);
  return IXA_OK;
}

// `at` is 0 for the multipliers and 4 for the addends, matching the layout made by `cxform_of`.
static int32_t set_colour(int32_t id, const char *operation, int32_t at, float r, float g, float b, float a) {
  ixa_movie_work *m = layer_of(id, operation);
  if (!m) return IXA_E_ARG;
  float *c = cxform_of(m);
  if (!c) return IXA_E_ARG;
  c[at] = r, c[at + 1] = g, c[at + 2] = b, c[at + 3] = a;
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_color_mul(int32_t id, float r, float g, float b, float a) {
  return set_colour(id, "ixa_layer_set_color_mul", 0, r, g, b, a);
}

extern "C" int32_t ixa_layer_set_color_add(int32_t id, float r, float g, float b, float a) {
  return set_colour(id, "ixa_layer_set_color_add", 4, r, g, b, a);
}

extern "C" int32_t ixa_layer_send_data(int32_t id, const void *data, int32_t length) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_send_data");
  if (!m) return IXA_E_ARG;
  // A null pointer is accepted with length 0, which stores an empty block.
  if (length > 0 && ixa_action_null_arguments("ixa_layer_send_data", 1, "data", data)) return IXA_E_ARG;
  send_data(m, data, length);
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_priority(int32_t id, int16_t priority) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_priority");
  if (!m) return IXA_E_ARG;
  // Takes effect at the next `ixa_system_draw`, which sorts anew each time and compares priorities
  // as unsigned 16-bit values: -1 counts as 65535 and draws after 32767.
  m->priority = priority;
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_group(int32_t id, int16_t group) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_group");
  if (!m) return IXA_E_ARG;
  m->group = group;
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_parameter(int32_t id, const char *name, const char *value) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_parameter");
  if (!m) return IXA_E_ARG;
  if (!m->roots || ixa_action_null_arguments("ixa_layer_set_parameter", 2, "name", (const void *)name, "value",
                                             (const void *)value))
    return IXA_E_ARG;
  ixa_movie_work *saved = ixa_layer_select(m);
  // Newer scripts read their parameters from the movie's LoaderInfo.
  ixa_object *target = &m->roots->header;
  // The flag on the root decides where the value lands: in the root's own variables, or in the
  // parameters object of the LoaderInfo. The layer must be selected by now, as the LoaderInfo
  // getter takes no layer.
  if (m->roots->play_flags & IXA_PLAY_NEWER) {
    ixa_object *info = ixa_layer_own_loader_info();
    target = info ? ixa_loader_info_parameters(info) : nullptr;
  }
  // Null from here on means failure, either for want of a target or of memory; the steps below
  // then do nothing and the result is `IXA_E_ARG`.
  char *key_text = target ? ixa_str32_dup(name) : nullptr;
  int32_t builtin = key_text ? ixa_builtin_name_find(key_text) : -1;
  // A positive index from the builtin name table goes into the key; a name not found there, or
  // found at index 0, gets 1.
  const ixa_name_key key = {key_text, (uint16_t)(builtin > 0 ? builtin : 1), 0};
  if (key_text) ixa_object_set_string_copy(target, &key, value);
  ixa_free(key_text);
  ixa_layer_select(saved);
  return key_text ? IXA_OK : IXA_E_ARG;
}

extern "C" int32_t ixa_layer_set_mouse(int32_t id, int16_t x, int16_t y, int16_t buttons) {
  // Layers without a mouse of their own copy this global state in their mouse step.
  if (id == IXA_ALL_ID) {
    ixa_sys.mouse[0] = x, ixa_sys.mouse[1] = y, ixa_sys.mouse[2] = buttons;
    ixa_script_mouse_set(x, y, buttons);
    return IXA_OK;
  }
  ixa_movie_work *m = layer_of(id, "ixa_layer_set_mouse");
  if (!m) return IXA_E_ARG;
  m->mouse[0] = x, m->mouse[1] = y, m->mouse[2] = buttons;
  // Keeps the global mouse from overwriting these values at the next mouse step, which then clears
  // the bit. A host steering one layer's mouse therefore has to set it every frame.
  m->state |= IXA_LAYER_MOUSE_SET;
  return IXA_OK;
}

extern "C" int32_t ixa_layer_add_wheel(int32_t id, int16_t delta) {
  if (id == IXA_ALL_ID) {
    ixa_sys.mouse[3] = (int16_t)(ixa_sys.mouse[3] + delta);
    return IXA_OK;
  }
  ixa_movie_work *m = layer_of(id, "ixa_layer_add_wheel");
  if (!m) return IXA_E_ARG;
  // Deltas add up until the frame end zeroes them, so 1 and then 2 are seen as 3. The bit set
  // below also keeps this layer's position from following the global mouse in that step.
  m->mouse[3] = (int16_t)(m->mouse[3] + delta);
  m->state |= IXA_LAYER_MOUSE_SET;
  return IXA_OK;
}

extern "C" const char *ixa_layer_get_name(int32_t id) {
  ixa_movie_work *m = ixa_layer_lookup(id, nullptr);
  // The string still belongs to the layer; a later play command that sets the name frees it.
  return m ? m->name : nullptr;
}

extern "C" int32_t ixa_layer_query(int32_t type, int32_t id) {
  if (type == 5) ixa_layer_lookup(id, "ixa_layer_query");
  return IXA_OK;
}

extern "C" int32_t ixa_layer_attach_property_root(int32_t id, uint64_t document) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_attach_property_root");
  if (!m) return IXA_E_ARG;
  if (!document) {
    // Called just to report the missing document, since the failure is already known.
    ixa_action_null_arguments("ixa_layer_attach_property_root", 1, "desc", nullptr);
    return IXA_E_ARG;
  }
  m->property_document = document;
  // The top node makes the whole document the controlled part. If the search finds none, the call
  // still succeeds and `notify` ignores the layer.
  m->property_node = property_search(reinterpret_cast<property>(document), nullptr, "/");
  return IXA_OK;
}

extern "C" int32_t ixa_layer_attach_property_node(int32_t id, uint64_t document, void *node) {
  ixa_movie_work *m = layer_of(id, "ixa_layer_attach_property_node");
  if (!m) return IXA_E_ARG;
  if (ixa_action_null_arguments("ixa_layer_attach_property_node", 2, "desc",
                                reinterpret_cast<const void *>(document), "node", (const void *)node))
    return IXA_E_ARG;
  m->property_document = document;
  m->property_node = node;
  return IXA_OK;
}

// Whether `above` is the node or one of its ancestors.
static bool lies_above(property_node above, property_node node) {
  // Climbs from the node itself to the top of its document, so an attached node counts as lying
  // above itself.
  for (property_node n = node; n; n = property_node_traversal(n, PROP_TRAVERSE_PARENT))
    if (n == above) return true;
  return false;
}

// A changed property node is recorded for the layer's change events when
// the layer's document holds it below the layer's controlled node.
static void notify(ixa_movie_work *m, void *node) {
  auto *changed = static_cast<property_node>(node);
  if (!changed || !m->property_node) return;
  // One changed node may be offered to all layers; those attached to another document drop out
  // here before the walk up the tree.
  if (reinterpret_cast<uint64_t>(property_node_get_desc(changed)) != m->property_document) return;
  if (!lies_above(static_cast<property_node>(m->property_node), changed)) return;
  // The mark call receives only the node, so the layer has to be conveyed through the selection.
  ixa_movie_work *saved = ixa_layer_select(m);
  ixa_emanager_mark_node(changed);
  ixa_layer_select(saved);
}

static void notify_each(ixa_movie_work *m, void *node) { notify(m, node); }

extern "C" int32_t ixa_layer_notify_property_all(void *node) {
  if (node) ixa_layer_for_each(notify_each, node);
  return IXA_OK;
}

extern "C" int32_t ixa_layer_notify_property(int32_t id, void *node) {
  // An id without a layer is no error here; the result is `IXA_OK` either way.
  if (ixa_movie_work *m = ixa_layer_lookup(id, nullptr)) notify(m, node);
  return IXA_OK;
}

extern "C" int32_t ixa_layer_get_info(int32_t id, ixa_layer_info *info) {
  if (info) {
    // Filled before the lookup, so even a failed call leaves a zeroed struct with an identity
    // matrix.
    memset(info, 0, sizeof *info);
    info->matrix[0] = info->matrix[3] = 1.0f;
  }
  ixa_movie_work *m = layer_of(id, "ixa_layer_get_info");
  if (!m) return IXA_E_ARG;
  if (ixa_action_null_arguments("ixa_layer_get_info", 1, "info", (const void *)info)) return IXA_E_ARG;
  info->stream = m->stream;
  info->flags = m->own_flags;
  info->speed = m->speed;
  info->priority = m->priority;
  info->group = m->group;
  info->width = m->width;
  info->height = m->height;
  info->frame_rate = m->frame_rate;
  const float *f = m->matrix;
  const float six[6] = {f[0], f[1], f[4], f[5], f[12], f[13]};
  memcpy(info->matrix, six, sizeof six);
  info->frame_count = m->frame_count;
  info->frame_position = m->frame_position;
  info->frame_steps = m->frame_steps;
  return IXA_OK;
}

typedef struct find_state {
  const char *name;
  int32_t found;
} find_state;

static void find_each(ixa_movie_work *m, void *user) {
  auto *f = static_cast<find_state *>(user);
  // The first match wins. This relies on `IXA_E_ID` being negative, as it marks the search as
  // still open.
  if (f->found < 0 && m->name && strcmp(m->name, f->name) == 0) f->found = m->id;
}

extern "C" int32_t ixa_layer_find(const char *name) {
  if (!name) return IXA_E_ID;
  char padded[kNameWords * 4] = {};
  // The zeroed buffer and the one byte held back guarantee a terminator. A longer name is cut to
  // 255 bytes and compared in that form.
  strncpy(padded, name, sizeof padded - 1);
  find_state f = {padded, IXA_E_ID};
  ixa_layer_for_each(find_each, &f);
  return f.found;
}

typedef struct group_state {
  int16_t group;
  int32_t *out;
  int32_t capacity, count;
} group_state;

static void group_each(ixa_movie_work *m, void *user) {
  auto *g = static_cast<group_state *>(user);
  if (m->group != g->group) return;
  if (g->out && g->count < g->capacity) g->out[g->count] = m->id;
  // Counts beyond the capacity too, so a caller can pass a null array to learn the size it needs
  // and then call again.
  g->count++;
}

extern "C" int32_t ixa_layer_list_group(int16_t group, int32_t *ids, int32_t capacity) {
  group_state g = {group, ids, capacity, 0};
  ixa_layer_for_each(group_each, &g);
  return g.count;
}

// One bit per group number, set for groups in use; starts empty and grows on demand.
typedef struct group_bits {
  uint8_t *bits;
  int32_t size;  // bytes, a multiple of 16
} group_bits;

static void mark_group(ixa_movie_work *m, void *user) {
  auto *g = static_cast<group_bits *>(user);
  // Read as unsigned so that a negative group indexes forward: -1 becomes 65535.
  int32_t group = (uint16_t)m->group;
  if (group / 8 >= g->size) {
    // Rounds up to the next 16 bytes, room for 128 groups. Group 200 needs byte 25, so the size
    // becomes (1 + 1) * 16 = 32.
    int32_t grown = (group / 128 + 1) * 16;
    auto *bits = static_cast<uint8_t *>(ixa_realloc(g->bits, grown));
    if (!bits) return;
    // Only the added tail is cleared; the bits of layers visited earlier must survive.
    memset(bits + g->size, 0, (size_t)(grown - g->size));
    g->bits = bits, g->size = grown;
  }
  g->bits[group / 8] |= (uint8_t)(1u << (group % 8));
}

// Finds the lowest unused number without reserving it, so a second call gives the same answer
// until some layer takes the group. Groups 0, 1 and 3 in use give 2; with no groups marked the
// array is empty and the loop ends at 0.
extern "C" int32_t ixa_layer_get_free_group(void) {
  group_bits g = {nullptr, 0};
  ixa_layer_for_each(mark_group, &g);
  int32_t group = 0;
  while (group / 8 < g.size && (g.bits[group / 8] & (1u << (group % 8)))) group++;
  ixa_free(g.bits);
  return group;
}
