// The layer table: slots of movie work records, layer ids, creation of
// movie, empty, sprite and host-shape layers, flags with their derived
// groups, reset and release.
#include "ixa-object.h"
#include "ixa-movie-work.h"
#include "ixa-timer.h"

#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-bitmap-shape.h"
#include "ixa-display.h"
#include "ixa-external.h"
#include "ixa-heap.h"
#include "ixa-image-record.h"
#include "ixa-key.h"
#include "ixa-layer.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-mask-path.h"
#include "ixa-mc-access.h"
#include "ixa-mem-dbg.h"
#include "ixa-render-table.h"
#include "ixa-stage.h"
#include "ixa-shape-bitmap.h"
#include "ixa-sound.h"
#include "ixa-stream-table.h"
#include "ixa-sys-state.h"
#include "ixa-sys.h"
#include "ixa-text.h"
#include "ixa-voror.h"
#include "ixa-xmlctrl.h"
#include "kzm-printf.h"
#include "kzm-time.h"

// Keeps two tables of movie work records: slots for normal layers and a pool of once-layers.
// Creation takes a slot, initialises the record, gives it an id and then sets up its root from
// stream data, as an empty layer, a sprite or a host shape. ixa_layer_select switches the current
// layer together with its script queue and system context, and its callers put the previous layer
// back afterwards. Requested flags live in own_flags and are derived into render_flags. Release
// frees a layer at once or marks it for ixa_layer_release_pending, after which the slot table
// shrinks.
static const char kModule[] = "ixa-sys";
// kNotEffective is the union of the three masks tested in derive (0xC000, 0x1100 and 0x30000).
// Those request bits stay in own_flags; set_flags keeps them out of render_flags, where only the
// derived result belongs.
enum {
  kSlotMask = 0x1FFFF,
  kKindShift = 28,
  kStep = 8,
  kRandomSeed = 0x58AF230D,
  kSysClipAuto = 0x10000,
  kSysClipMask = 0x1,
  kSysStageClip = 0x10,
  kSysPathMask = 0x4000,
  kNotEffective = 0x3D100,
  kVersionName = 324
};

// An entry is null, a cleared record waiting for reuse, or a live layer. The table holds pointers,
// so growing it does not move the records themselves.
static ixa_movie_work **layers;
static int16_t layer_count;
static ixa_movie_work *current;
// Once-layers: a pool that only grows, handed out from the start again
// after each reset of the use count.
static ixa_movie_work **once_layers;
// Entries below once_used are handed out; those from there up to once_count keep their old
// contents until they are taken again.
static int32_t once_count, once_used;
static bool release_requested;

// A positive stream is what makes a record a layer. movie_work_free clears the record, which makes
// its slot free again, and layers without stream data need positive marker values to count as
// live.
static bool live(const ixa_movie_work *m) { return m && m->stream > 0; }

void ixa_layer_report_invalid(int32_t id, const char *caller) {
  ixa_log_error(kModule, "\"%s\" layer ID %#x is not layer ID.", caller ? caller : "", (unsigned)id);
}

// The slot bits only find the record; comparing the whole id rejects an old id whose slot now
// holds a layer of another generation. A null caller makes a failed lookup silent.
ixa_movie_work *ixa_layer_lookup(int32_t id, const char *caller) {
  int32_t slot = id & kSlotMask;
  uint32_t kind = (uint32_t)id >> kKindShift & 7;
  if (kind == IXA_LAYER_KIND_NORMAL && slot < layer_count && live(layers[slot]) && layers[slot]->id == id)
    return layers[slot];
  // Once-layers keep their id when the pool is reset, so an id taken before a reset still resolves
  // here.
  if (kind == IXA_LAYER_KIND_ONCE && slot < once_count && once_layers[slot]->id == id) return once_layers[slot];
  if (caller) ixa_layer_report_invalid(id, caller);
  return nullptr;
}

ixa_movie_work *ixa_layer_current(void) { return current; }

ixa_movie_work *ixa_layer_slot(int32_t slot) {
  return slot >= 0 && slot < layer_count && live(layers[slot]) ? layers[slot] : nullptr;
}

void ixa_layer_debug_dump(void) {
  if (!layer_count) return;
  ixa_log_info("ixa-mem-dbg", "layers %d %p", layer_count, (void *)layers);
  for (int32_t i = 0; i < layer_count; i++)
    if (live(layers[i]))
      ixa_log_info("ixa-mem-dbg", "layer %d %p lid=%#x sid=%#x %s", i, (void *)layers[i], (unsigned)layers[i]->id,
                   (unsigned)layers[i]->stream, layers[i]->name ? layers[i]->name : "");
}

// Returns the previous layer so that the caller can restore it. The context owner is built from
// the record's stream, data, id and name, so these must be set before the layer is selected.
ixa_movie_work *ixa_layer_select(ixa_movie_work *m) {
  ixa_movie_work *previous = current;
  current = m;
  ixa_exec_set_current_queue(m ? &m->script_queue : nullptr);
  if (!m) {
    ixa_sys_make_current(nullptr);
    return previous;
  }
  ixa_context_owner owner = {m->stream, m->data ? m->data->name : nullptr, m->id, m->name, m->verbose};
  ixa_sys_make_current(&owner);
  return previous;
}

// An id that no longer resolves leaves the current selection as it is.
void ixa_layer_select_live(int32_t id) {
  if (ixa_movie_work *m = ixa_layer_lookup(id, nullptr)) ixa_layer_select(m);
}

int32_t ixa_layer_live_count(void) {
  int32_t n = 0;
  for (int32_t i = 0; i < layer_count; i++) n += live(layers[i]);
  return n;
}

// The table and its count are read anew at each step, so a layer that fn creates in a later slot
// is visited too.
void ixa_layer_for_each(void (*fn)(ixa_movie_work *m, void *user), void *user) {
  for (int32_t i = 0; i < layer_count; i++)
    if (live(layers[i])) fn(layers[i], user);
}

// Derives the groups of the effective flags that `mask` touches.
static void derive(ixa_movie_work *m, uint32_t mask) {
  uint32_t sys = ixa_sys.flags, own = m->own_flags, &eff = m->render_flags;
  // Own bit 0x4000 outranks 0x8000; with neither, the system flags decide. If both system bits are
  // set, the mode is IXA_CLIP_AUTO and IXA_RENDER_CLIP_MASK is raised all the same.
  if (mask & 0xC000) {
    eff &= ~(uint32_t)IXA_RENDER_CLIP_MASK;
    if (own & 0x4000) m->clip_mode = IXA_CLIP_MASK, eff |= IXA_RENDER_CLIP_MASK;
    else if (own & 0x8000) m->clip_mode = IXA_CLIP_RECT;
    else {
      m->clip_mode = (sys & kSysClipAuto) ? IXA_CLIP_AUTO : (sys & kSysClipMask) ? IXA_CLIP_MASK : IXA_CLIP_RECT;
      if (sys & kSysClipMask) eff |= IXA_RENDER_CLIP_MASK;
    }
  }
  if (mask & 0x1100) {
    // Bit 0x100 switches stage clipping on, 0x1000 alone switches it off, and with neither the
    // system flag applies except to bitmap sprites. The result therefore depends on the layer
    // state as well as on the flags.
    bool on = (own & 0x1100) ? (own & 0x100) != 0
                             : (sys & kSysStageClip) && !(m->state & IXA_LAYER_BITMAP_SPRITE);
    eff = on ? eff | IXA_RENDER_STAGE_CLIP : eff & ~(uint32_t)IXA_RENDER_STAGE_CLIP;
  }
  if (mask & 0x30000) {
    // Same pattern: 0x20000 is on, 0x10000 alone is off, neither follows the system.
    bool on = (own & 0x30000) ? (own & 0x20000) != 0 : (sys & kSysPathMask) != 0;
    eff = on ? eff | IXA_RENDER_PATH_MASK_STATE : eff & ~(uint32_t)IXA_RENDER_PATH_MASK_STATE;
  }
}

// Path data of the layer's objects follows its path-mask switch: whether
// paths are content is decided when they are triangulated.
static void follow_path_switch(ixa_movie_work *m, uint32_t before) {
  // The exclusive or leaves only changed bits, so the costly rebuild runs just when this switch
  // really flipped. The caller must save render_flags before deriving.
  if (!((before ^ m->render_flags) & IXA_RENDER_PATH_MASK_STATE)) return;
  ixa_movie_work *saved = ixa_layer_select(m);
  for (ixa_play_work *r = m->roots; r; r = r->next_sibling) ixa_play_work_rebuild_aep_tree(r);
  ixa_layer_select(saved);
}

// Brings layers in line with changed system flags. Only the slot table is walked; a once-layer
// catches up when once_reset derives it on its next use.
void ixa_layer_derive_all(void) {
  for (int32_t i = 0; i < layer_count; i++)
    if (live(layers[i])) {
      uint32_t before = layers[i]->render_flags;
      derive(layers[i], 0xFFFFFFFF);
      follow_path_switch(layers[i], before);
    }
}

static char *copy_name(const char *name) {
  if (!name) return nullptr;
  int32_t n = (int32_t)strlen(name);
  // Rounds up to a multiple of 4 with room for at least one zero byte: 3 characters take 4 bytes,
  // 4 take 8. The memset supplies the terminator.
  auto *copy = static_cast<char *>(ixa_alloc((n + 4) & ~3));
  memset(copy, 0, (size_t)((n + 4) & ~3));
  memcpy(copy, name, (size_t)n);
  return copy;
}

// Overwrites the record without freeing what it points to, so it may run only on fresh or already
// released memory. It leaves stream at 0, so the record is not live until the caller sets one.
static void init_record(ixa_movie_work *m) {
  memset(m, 0, sizeof *m);
  ixa_m44_identity(m->matrix);
  m->background = 0xFF000000;
  m->speed = 1.0f;
  m->own_flags = IXA_RENDER_DEFAULT | IXA_RENDER_PLAYING;
  m->render_flags = IXA_RENDER_DEFAULT | IXA_RENDER_PLAYING;
  m->random_seed = kRandomSeed;
  derive(m, 0xFFFFFFFF);
  ixa_exec_queue_init(&m->script_queue);
  m->roots = ixa_play_work_alloc(nullptr);
  if (m->roots) m->roots->level = 0;
}

// Reuses the lowest free slot before growing. With 8 live layers the table grows to 16 and slot 8
// is returned. The slot still counts as free until its stream is set, so the caller must fill it
// before another one is taken.
static int32_t take_slot(void) {
  for (int32_t i = 0; i < layer_count; i++)
    if (!live(layers[i])) {
      if (!layers[i]) layers[i] = static_cast<ixa_movie_work *>(ixa_alloc(sizeof(ixa_movie_work)));
      return layers[i] ? i : -1;
    }
  int32_t grown = (layer_count / kStep + 1) * kStep;
  auto **table = static_cast<ixa_movie_work **>(ixa_realloc(layers, grown * (int32_t)sizeof *layers));
  if (!table) return -1;
  // The new entries must be null, because live() and the reuse loop read them.
  memset(table + layer_count, 0, (size_t)(grown - layer_count) * sizeof *table);
  layers = table;
  int32_t slot = layer_count;
  layer_count = (int16_t)grown;
  layers[slot] = static_cast<ixa_movie_work *>(ixa_alloc(sizeof(ixa_movie_work)));
  return layers[slot] ? slot : -1;
}

// Bits 0 to 16 hold the slot, 17 to 27 the generation and 28 to 30 the kind. Slot 3 with
// generation 5 gives 0xA0003 below the kind bits. The generation has 2048 values, and it tells
// successive users of one slot apart.
static int32_t new_id(int32_t slot, uint32_t kind = IXA_LAYER_KIND_NORMAL) {
  return slot | (int32_t)(((ixa_sys_next_generation() & 0x7FF) | (kind << 11)) << 17);
}

// The root shows the data's root timeline from frame 0 (or nothing).
static void root_setup(ixa_movie_work *m, ixa_data *data) {
  ixa_play_work *root = m->roots;
  if (!root) return;
  root->play_flags |= IXA_PLAY_ROOT_TIMELINE | IXA_PLAY_NEWLY_PLACED;
  root->display_flags |= IXA_DISPLAY_LOADED_ROOT;
  root->depth = 0;
  root->level = 0;
  root->data = data;
  // The root was taken before the layer had its id: it owns it from here.
  root->header.stamp = (uint32_t)m->id;
  if (data && (data->flags & IXA_DATA_NEWER_DIALECT)) root->play_flags |= IXA_PLAY_NEWER;
  // This flag comes from the word at offset 0x0C of the data header, while the test above reads
  // data->flags.
  if (data && ixa_get_u32(data->header, 0x0C) & IXA_DATA_NEWER_SCRIPTS) m->state |= IXA_LAYER_NEWER_SCRIPTS;
  ixa_play_work_init_play_state(root);
  if (data) ixa_play_work_set_frame(root, 0);
  m->state |= IXA_LAYER_CLEAR_NEWLY_PLACED;
  // The movie's own code starts in its document class's constructor.
  if (root->play_flags & IXA_PLAY_NEWER) {
    ixa_class_instantiate_symbol(root, 0);
    return;
  }
  // Older scripts read the player's version from the root.
  char version[32];
  std_snprintf(version, sizeof version, "%s %s", "WIN(x64)", ixa_sys_version_text);
  // Reached only by roots without IXA_PLAY_NEWER, since the others returned above.
  const ixa_name_key key = {nullptr, kVersionName, 0};
  ixa_object_set_string_copy(&root->header, &key, version);
}

// Fills a record from its stream and starts it. Scripts of the root already run in here, so
// whatever they may read from the record has to be stored before the call.
static void set_data(ixa_movie_work *m, int32_t stream, int32_t id) {
  ixa_movie_work *saved = ixa_layer_select(nullptr);
  m->stream = stream;
  m->id = id;
  m->create_level = ixa_sys_create_level();
  m->data = ixa_stream_data_by_id(stream, "ixa_movie_work_set_data", true);
  // Selected only now, because the context owner takes its values from the stream, id and data
  // just stored.
  ixa_layer_select(m);
  // Zeroed first, so a layer whose data is not found ends up with zero size, rate and frame count.
  ixa_data_info info = {};
  if (m->data) ixa_data_fill_info(&info, m->data->header, m->data->limit);
  m->frame_rate = info.frame_rate;
  m->width = info.width;
  m->height = info.height;
  m->frame_count = info.frame_count;
  if (m->data && (ixa_get_u32(m->data->header, 0x0C) & IXA_DATA_BACKGROUND))
    m->background = ixa_get_u32(m->data->header, 0x1C);
  // Scripts are registered before the root places clips that may be
  // bound to their classes.
  if (m->data) ixa_abc_data_register(m->data);
  root_setup(m, m->data);
  // Actions run before the draw list is processed, so the list is built from what they leave
  // behind.
  ixa_layer_run_actions(m);
  // Information a script of the root asked for hears its movie loaded.
  if (m->loader_info) ixa_loader_info_send_loaded(m->loader_info, false);
  ixa_layer_process_draw_list(m);
  ixa_layer_select(saved);
}

// A new live record in a slot with its id; -1 when memory ran out.
static ixa_movie_work *create_record(const char *name, int32_t stream) {
  int32_t slot = take_slot();
  if (slot < 0) return nullptr;
  ixa_movie_work *m = layers[slot];
  init_record(m);
  m->id = new_id(slot);
  m->stream = stream;
  m->create_level = ixa_sys_create_level();
  m->name = copy_name(name);
  m->creation_time = kzm_time_clock_get(0);
  return m;
}

// Gives a layer without data one frame at rate 1. The state bits are added, not assigned, so
// ixa_layer_reset can pass 0 and keep those it restored.
static void empty_setup(ixa_movie_work *m, uint32_t state) {
  m->frame_count = 1;
  m->frame_rate = 1.0f;
  m->state |= state;
  ixa_movie_work *saved = ixa_layer_select(m);
  root_setup(m, nullptr);
  ixa_layer_select(saved);
}

extern "C" int32_t ixa_layer_create(int32_t stream, const char *name, uint64_t document, void *node) {
  // Checked before a slot is taken, so a bad stream id leaves the table untouched.
  if (stream != IXA_LAYER_NO_STREAM && !ixa_stream_data_by_id(stream, "ixa_layer_create", true))
    return IXA_E_ARG;
  ixa_movie_work *m = create_record(name, stream == IXA_LAYER_NO_STREAM ? IXA_NO_STREAM_LAYER : stream);
  if (!m) return IXA_E_ARG;
  // Marks the time in which set_data may already run the root's scripts. The property document and
  // node are stored before that for the same reason.
  m->state |= IXA_LAYER_CREATING;
  m->property_document = document;
  m->property_node = node;
  if (stream == IXA_LAYER_NO_STREAM) empty_setup(m, IXA_LAYER_AWAITS_STREAM | IXA_LAYER_STOPPED);
  else set_data(m, stream, m->id);
  m->state &= ~(uint32_t)IXA_LAYER_CREATING;
  return m->id;
}

// Edges arrive as fractions of the bitmap and are stored in half pixels, in the order left, right,
// top, bottom. A width of 200 with left 0.25 and right 0.75 gives 100 and 300, which sprite_setup
// turns back into 100 pixels.
static void bitmap_from_desc(ixa_sprite_bitmap *b, const ixa_layer_desc *d) {
  b->id = d->bitmap_id;
  b->width = (uint16_t)d->width;
  b->height = (uint16_t)d->height;
  b->rect[0] = (uint16_t)(int32_t)((float)b->width * d->left * 2);
  b->rect[1] = (uint16_t)(int32_t)((float)b->width * d->right * 2);
  b->rect[2] = (uint16_t)(int32_t)((float)b->height * d->top * 2);
  b->rect[3] = (uint16_t)(int32_t)((float)b->height * d->bottom * 2);
}

// The sprite shows `bitmap` (null: none) on its root.
static void sprite_setup(ixa_movie_work *m, const ixa_sprite_bitmap *bitmap) {
  m->stream = IXA_NO_STREAM_SPRITE;
  m->frame_count = 1;
  m->frame_rate = 1.0f;
  ixa_play_work *root = m->roots;
  if (root) root->play_flags |= IXA_PLAY_BY_SCRIPT | IXA_PLAY_INHERIT_DATA;
  if (root && root->image) ixa_image_record_release(root->image), root->image = nullptr;
  if (root && !bitmap) ixa_play_work_free_graphics(root);
  if (bitmap) {
    if (!m->bitmap) m->bitmap = static_cast<ixa_sprite_bitmap *>(ixa_alloc(sizeof(ixa_sprite_bitmap)));
    *m->bitmap = *bitmap;
    m->width = (int16_t)((bitmap->rect[1] - bitmap->rect[0]) / 2);
    m->height = (int16_t)((bitmap->rect[3] - bitmap->rect[2]) / 2);
    if (root && (root->image = ixa_image_record_new()) != nullptr) {
      root->image->image_id = root->image->alpha_id = bitmap->id;
      root->image->width = bitmap->width, root->image->height = bitmap->height;
      memcpy(root->image->rect, bitmap->rect, sizeof bitmap->rect);
      ixa_play_work_set_bitmap(root, root->image);
    }
    m->state |= IXA_LAYER_BITMAP_SPRITE;
  } else {
    // The allocation is cleared but kept, and the next bitmap reuses it.
    if (m->bitmap) memset(m->bitmap, 0, sizeof *m->bitmap);
    m->width = m->height = 0;
    m->state &= ~(uint32_t)IXA_LAYER_BITMAP_SPRITE;
  }
  m->state |= IXA_LAYER_NO_MOUSE | IXA_LAYER_AWAITS_STREAM | IXA_LAYER_STOPPED;
  // The default for stage clipping depends on IXA_LAYER_BITMAP_SPRITE, which may just have
  // changed, so that group is derived again.
  derive(m, 0x1100);
  ixa_layer_process_draw_list(m);
}

// Asks the host for a bitmap by name; false when it does not know it.
static bool bitmap_by_name(ixa_sprite_bitmap *b, const char *name, const char *caller) {
  uint8_t info[16] = {};
  char buffer[128];
  if (name && strlen(name) < sizeof buffer && ixa_render_live.get_bitmap_info(info, strcpy(buffer, name))) {
    memcpy(&b->id, info, 4);
    memcpy(&b->width, info + 4, 2);
    memcpy(&b->height, info + 6, 2);
    memcpy(b->rect, info + 8, 8);
    // No right and no bottom edge means the whole bitmap, in half pixels: 64 by 32 gives 128 and
    // 64.
    if (!b->rect[1] && !b->rect[3]) b->rect[1] = (uint16_t)(2 * b->width), b->rect[3] = (uint16_t)(2 * b->height);
    return true;
  }
  ixa_log_error(kModule, "\"%s\" bitmap name[%s] is invalid.", caller, name ? name : "(null)");
  return false;
}

// An unknown bitmap name is logged but still yields a layer, one that shows nothing.
// ixa_layer_set_sprite_bitmap_name instead returns an error and leaves the layer as it was.
extern "C" int32_t ixa_layer_create_sprite(const char *bitmap, const char *name) {
  ixa_sprite_bitmap b = {};
  bool known = bitmap_by_name(&b, bitmap, "ixa_layer_create_sprite");
  ixa_movie_work *m = create_record(name, IXA_NO_STREAM_SPRITE);
  if (!m) return IXA_E_ARG;
  empty_setup(m, 0);
  sprite_setup(m, known ? &b : nullptr);
  return m->id;
}

// A null desc creates a sprite without a bitmap, which can be given one later.
extern "C" int32_t ixa_layer_create_from_desc(const ixa_layer_desc *desc, const char *name) {
  ixa_sprite_bitmap b = {};
  if (desc) bitmap_from_desc(&b, desc);
  ixa_movie_work *m = create_record(name, IXA_NO_STREAM_SPRITE);
  if (!m) return IXA_E_ARG;
  empty_setup(m, 0);
  sprite_setup(m, desc ? &b : nullptr);
  return m->id;
}

// The root carries the host's shape id and its rectangle. The rectangle is asked for once, here,
// and stays zero if the host writes nothing.
extern "C" int32_t ixa_layer_create_kind(int32_t shape, const char *name) {
  ixa_movie_work *m = create_record(name, IXA_NO_STREAM_LAYER);
  if (!m) return IXA_E_ARG;
  empty_setup(m, IXA_LAYER_AWAITS_STREAM | IXA_LAYER_NO_MOUSE | IXA_LAYER_STOPPED);
  ixa_play_work *root = m->roots;
  if (root) {
    root->host_shape = static_cast<ixa_host_shape *>(ixa_alloc(sizeof(ixa_host_shape)));
    root->host_shape->id = shape;
    float rect[4] = {};
    ixa_render_live.get_shape_rect((uint32_t)shape, rect);
    root->host_shape->rect = {rect[0], rect[1], rect[2], rect[3]};
  }
  return m->id;
}

static int32_t sprite_change(int32_t id, const ixa_sprite_bitmap *b, const char *caller) {
  ixa_movie_work *m = ixa_layer_lookup(id, caller);
  if (!m) return IXA_E_ARG;
  if (m->stream != IXA_NO_STREAM_SPRITE) {
    ixa_log_error(kModule, "\"%s\" layer is not sprite layer.", caller);
    return IXA_E_ARG;
  }
  // Both tests are needed: ixa_layer_reset keeps the state bit but leaves m->bitmap null.
  bool had = (m->state & IXA_LAYER_BITMAP_SPRITE) && m->bitmap;
  // Setting what is already shown, or removing a bitmap that is not there, returns without
  // touching the root. The null checks come first so that memcmp sees two real records.
  if (had == (b != nullptr) && (!b || memcmp(m->bitmap, b, sizeof *b) == 0)) return IXA_OK;
  ixa_movie_work *saved = ixa_layer_select(m);
  sprite_setup(m, b);
  ixa_layer_select(saved);
  return IXA_OK;
}

extern "C" int32_t ixa_layer_set_sprite_bitmap_name(int32_t id, const char *bitmap) {
  const char *caller = "ixa_layer_set_sprite_bitmap_name";
  // The layer is checked before the name, so the host is not asked about a bitmap for a layer that
  // cannot show it.
  ixa_movie_work *m = ixa_layer_lookup(id, caller);
  if (!m) return IXA_E_ARG;
  if (m->stream != IXA_NO_STREAM_SPRITE) {
    ixa_log_error(kModule, "\"%s\" layer is not sprite layer.", caller);
    return IXA_E_ARG;
  }
  // A null name removes the bitmap and is not an error.
  if (!bitmap) return sprite_change(id, nullptr, caller);
  ixa_sprite_bitmap b = {};
  if (!bitmap_by_name(&b, bitmap, caller)) return IXA_E_ARG;
  return sprite_change(id, &b, caller);
}

extern "C" int32_t ixa_layer_set_sprite_bitmap(int32_t id, const ixa_layer_desc *desc) {
  ixa_sprite_bitmap b = {};
  if (desc) bitmap_from_desc(&b, desc);
  return sprite_change(id, desc ? &b : nullptr, "ixa_layer_set_sprite_bitmap");
}

static void movie_work_free(ixa_movie_work *m);

// Adds one record. Its index in the pool forms the slot part of the id, and the kind bits keep it
// apart from a normal layer with the same slot number.
static ixa_movie_work *grow_once_pool(void) {
  auto **table = static_cast<ixa_movie_work **>(ixa_realloc(once_layers, (once_count + 1) * (int32_t)sizeof *once_layers));
  if (!table) return nullptr;
  once_layers = table;
  auto *m = static_cast<ixa_movie_work *>(ixa_alloc(sizeof(ixa_movie_work)));
  if (!m) return nullptr;
  init_record(m);
  m->id = new_id(once_count, IXA_LAYER_KIND_ONCE);
  m->stream = IXA_NO_STREAM_SPRITE;
  m->create_level = ixa_sys_create_level();
  // Counted only once the record exists, so a failed allocation above leaves the pool as it was.
  once_layers[once_count++] = m;
  empty_setup(m, 0);
  sprite_setup(m, nullptr);
  return m;
}

// The lighter reset of a once-layer handed out again.
static void once_reset(ixa_movie_work *m) {
  derive(m, 0xFFFFFFFF);
  m->priority = 0;
  ixa_m44_identity(m->matrix);
  ixa_free(m->cxform);
  m->cxform = nullptr;
  ixa_free(m->renderer_data);
  m->renderer_data = nullptr;
  m->state &= ~(uint32_t)IXA_LAYER_RENDERER_DATA;
  if (ixa_play_work *root = m->roots) {
    ixa_mc_set_offset(root, 0, 0);
    root->blend_mode = 0;
  }
}

// Hands out the next pooled record, or grows the pool when none is left. The sprite is set up
// again only if the wanted bitmap differs from the one left by the last use, so repeating the same
// sequence after a reset costs little.
ixa_movie_work *ixa_layer_take_once(const ixa_sprite_bitmap *bitmap) {
  ixa_movie_work *m = once_used < once_count ? once_layers[once_used] : grow_once_pool();
  if (!m) return nullptr;
  once_used++;
  bool had = (m->state & IXA_LAYER_BITMAP_SPRITE) && m->bitmap;
  if (had != (bitmap != nullptr) || (bitmap && memcmp(m->bitmap, bitmap, sizeof *bitmap) != 0)) {
    ixa_movie_work *saved = ixa_layer_select(m);
    sprite_setup(m, bitmap);
    ixa_layer_select(saved);
  }
  once_reset(m);
  return m;
}

bool ixa_layer_bitmap_by_name(ixa_sprite_bitmap *b, const char *name, const char *caller) {
  return bitmap_by_name(b, name, caller);
}

void ixa_layer_bitmap_from_desc(ixa_sprite_bitmap *b, const ixa_layer_desc *desc) { bitmap_from_desc(b, desc); }

bool ixa_layer_once_in_use(void) { return once_used > 0; }

void ixa_layer_for_each_once(void (*fn)(ixa_movie_work *m, void *user), void *user) {
  // Stops at once_used, so records left from an earlier round are not visited.
  for (int32_t i = 0; i < once_used; i++) fn(once_layers[i], user);
}

void ixa_layer_once_debug_dump(void) {
  static const char kDbg[] = "ixa-mem-dbg";
  for (int32_t i = 0; i < once_count; i++) ixa_log_info(kDbg, "once movie %p", (void *)once_layers[i]);
  if (once_count) ixa_log_info(kDbg, "once movies %p", (void *)once_layers);
}

extern "C" int32_t ixa_reset_once_layers(void) {
  // Nothing is freed; the records are cleaned when they are handed out again.
  once_used = 0;
  return IXA_OK;
}

// movie_work_free empties a record but leaves its memory, so the record is freed separately, and
// the table last.
static void once_pool_free(void) {
  for (int32_t i = 0; i < once_count; i++) {
    movie_work_free(once_layers[i]);
    ixa_free(once_layers[i]);
  }
  ixa_free(once_layers);
  once_layers = nullptr;
  once_count = once_used = 0;
}

// Keep bits within mask, since only groups that mask touches are derived again. For mask 0x30000
// and bits 0x20000, own_flags stores 0x20000, render_flags gets neither request bit, and derive
// then raises IXA_RENDER_PATH_MASK_STATE.
static void set_flags(ixa_movie_work *m, uint32_t mask, uint32_t bits) {
  uint32_t before = m->render_flags;
  m->own_flags = bits | (m->own_flags & ~mask);
  m->render_flags = (m->render_flags & ~mask) | (bits & ~(uint32_t)kNotEffective);
  derive(m, mask);
  follow_path_switch(m, before);
}

extern "C" int32_t ixa_layer_set_flags(int32_t id, uint32_t mask, uint32_t bits) {
  ixa_movie_work *m = ixa_layer_lookup(id, "ixa_layer_set_flags");
  if (!m) return IXA_E_ARG;
  set_flags(m, mask, bits);
  return IXA_OK;
}

// Reaches live slots only; once-layers keep their flags.
extern "C" int32_t ixa_layer_set_flags_all(uint32_t mask, uint32_t bits) {
  for (int32_t i = 0; i < layer_count; i++)
    if (live(layers[i])) set_flags(layers[i], mask, bits);
  return IXA_OK;
}

// Gives up every stream the layer's scripts attached.
static void release_referenced_streams(ixa_movie_work *m) {
  for (int32_t i = 0; i < m->referenced_count; i++)
    if (ixa_data *d = ixa_stream_data_by_id(m->referenced_streams[i], nullptr, false)) ixa_stream_id_destroy_sys(d);
  ixa_free(m->referenced_streams);
  m->referenced_streams = nullptr;
  m->referenced_count = 0;
}

// Releases what the record owns but not the record itself, which the caller reuses or frees. The
// layer is selected meanwhile, so that the release calls work in its context, and
// IXA_LAYER_FREEING marks it until the record is cleared.
static void movie_work_free(ixa_movie_work *m) {
  ixa_movie_work *saved = ixa_layer_select(m);
  m->state |= IXA_LAYER_FREEING;
  ixa_layer_drop_actions(m);
  ixa_timer_list_free(m->timers);
  ixa_stage_release_layer(m);
  ixa_sound_system_remove_layer(m->id);
  ixa_free(m->cxform);
  for (ixa_play_work *r = m->roots, *next; r; r = next) {
    // The next root is read before the links are cut and the root is deleted.
    next = r->next_sibling;
    r->prev_sibling = r->next_sibling = nullptr;
    r->level = IXA_LEVEL_DETACHED;
    ixa_play_work_delete(r);
  }
  m->roots = nullptr;
  ixa_object_release_queued(m);
  ixa_object_delete(m->loader_info);
  m->loader_info = nullptr;
  ixa_loader_list_remove_layer(m->id);
  ixa_domain_release_layer(&m->root_domain);
  ixa_abc_script_list_free();
  ixa_free(m->bitmap);
  ixa_free(m->renderer_data);
  ixa_free(m->key_buffer);
  ixa_key_forget_layer(m->id);
  ixa_free(m->matrix3d);
  ixa_bitmap_shape_list_release(&m->bitmap_shapes, &m->bitmap_shape_count);
  release_referenced_streams(m);
  ixa_voror_release_layer(m);
  ixa_external_callbacks_free(m->external_callbacks);
  ixa_xmlctrl_free(m->xmlctrl);
  ixa_text_static_cache_free(m);
  if (m->draw_list_count)
    ixa_log_warning(kModule, "%s remain draw_play_works.", "ixa_movie_work_free");
  ixa_free(m->draw_list);
  // Last: the log lines above name the layer by this text.
  ixa_free(m->name);
  // Sets stream to 0, which frees the slot for take_slot and hides the layer from lookups.
  memset(m, 0, sizeof *m);
  // If the layer itself was current, nothing is selected, because its record is now blank.
  ixa_layer_select(saved == m ? nullptr : saved);
}

// Only the tail can go, because the slot number is part of each layer's id and live layers cannot
// move. With the highest live slot 9 in a table of 24, 16 entries remain and the last 8 records
// are freed.
static void shrink(void) {
  int32_t highest = -1;
  for (int32_t i = 0; i < layer_count; i++)
    if (live(layers[i])) highest = i;
  int32_t n = highest < 0 ? 0 : (highest / kStep + 1) * kStep;
  if (n >= layer_count) return;
  for (int32_t i = n; i < layer_count; i++) ixa_free(layers[i]);
  if (n == 0) {
    ixa_free(layers);
    layers = nullptr;
  } else {
    layers = static_cast<ixa_movie_work **>(ixa_realloc(layers, n * (int32_t)sizeof *layers));
  }
  layer_count = (int16_t)n;
}

void ixa_layer_release_pending(void) {
  for (int32_t i = 0; i < layer_count; i++)
    if (live(layers[i]) && (layers[i]->state & IXA_LAYER_RELEASE_PENDING)) movie_work_free(layers[i]);
  // Shrinking waits until the loop is over, as it can replace the table.
  shrink();
  release_requested = false;
}

bool ixa_layer_release_requested(void) { return release_requested; }

static void tidy_after_release(void) {
  // Deselect first: shrink may free the record that current points to. The release that follows
  // also finishes layers deferred earlier, so one immediate release clears those too.
  ixa_layer_select(nullptr);
  ixa_layer_release_pending();
  ixa_log_repeat_reset();
  ixa_memory_debug_compact();
}

// value is a layer id for IXA_RELEASE_ONE, a create level for the two level types, and unused for
// IXA_RELEASE_ALL.
extern "C" int32_t ixa_layer_control(int32_t type, int32_t value, uint8_t deferred) {
  if (type == IXA_RELEASE_ONE) {
    ixa_movie_work *m = ixa_layer_lookup(value, "ixa_layer_control");
    if (!m) return IXA_E_ARG;
    // Once-layers stay in their pool until term.
    if (((uint32_t)value >> kKindShift & 7) == IXA_LAYER_KIND_ONCE) {
      ixa_layer_report_invalid(value, "ixa_layer_control");
      return IXA_E_ARG;
    }
    if (deferred) {
      // A deferred layer stays live and can still be looked up until ixa_layer_release_pending
      // runs.
      m->state |= IXA_LAYER_RELEASE_PENDING;
      release_requested = true;
      return IXA_OK;
    }
    movie_work_free(m);
    tidy_after_release();
    return IXA_OK;
  }
  int32_t status = IXA_OK;
  if (type == IXA_RELEASE_ALL || type == IXA_RELEASE_FROM_LEVEL || type == IXA_RELEASE_AT_LEVEL) {
    for (int32_t i = 0; i < layer_count; i++) {
      ixa_movie_work *m = layers[i];
      if (!live(m)) continue;
      // Levels compare as signed 8-bit numbers. With value 2, IXA_RELEASE_FROM_LEVEL takes levels
      // 2 and up, and IXA_RELEASE_AT_LEVEL takes 2 alone.
      int8_t level = (int8_t)m->create_level;
      if ((type == IXA_RELEASE_FROM_LEVEL && level < (int8_t)value) ||
          (type == IXA_RELEASE_AT_LEVEL && level != (int8_t)value))
        continue;
      if (deferred) {
        m->state |= IXA_LAYER_RELEASE_PENDING;
        release_requested = true;
      } else {
        movie_work_free(m);
      }
    }
  } else {
    ixa_log_error(kModule, "%s unknown type(%d)", "ixa_layer_control", (int)type);
    status = IXA_E_ARG;
  }
  if (!deferred) tidy_after_release();
  return status;
}

// Rebuilds a layer in place under its old id, so ids held by the host stay valid. Flags, matrix,
// state, priority and group are carried over; the timeline and script state start anew.
extern "C" int32_t ixa_layer_reset(int32_t id) {
  ixa_movie_work *m = ixa_layer_lookup(id, "ixa_layer_reset");
  if (!m) return IXA_E_ARG;
  // A shallow copy: after the release its pointers to owned memory are dead, apart from the name.
  ixa_movie_work copy = *m;
  // Detached so that movie_work_free does not free the text, which is handed back to the record
  // below.
  m->name = nullptr;
  movie_work_free(m);
  ixa_layer_select(nullptr);
  init_record(m);
  m->render_flags = copy.render_flags;
  m->own_flags = copy.own_flags;
  memcpy(m->matrix, copy.matrix, sizeof m->matrix);
  m->state = copy.state & ~(uint32_t)(IXA_LAYER_FREEING | IXA_LAYER_CLEAR_NEWLY_PLACED);
  m->priority = copy.priority;
  m->group = copy.group;
  m->create_level = copy.create_level;
  m->property_document = copy.property_document;
  m->property_node = copy.property_node;
  m->name = copy.name;
  if (copy.stream == IXA_NO_STREAM_LAYER || copy.stream == IXA_NO_STREAM_SPRITE) {
    m->stream = copy.stream;
    m->id = copy.id;
    empty_setup(m, 0);
  } else {
    set_data(m, copy.stream, copy.id);
  }
  // Set last because init_record starts the speed at 1; a reset layer stands at 0.
  m->speed = 0.0f;
  return IXA_OK;
}

// Finds layers that show a stream or whose scripts attached it, leaving out skip and those already
// due for release. With release set they are freed rather than counted, so the result is 0.
int32_t ixa_layer_stream_users(int32_t stream, int32_t *user, bool release, int32_t skip) {
  int32_t count = 0;
  if (user) *user = 0;
  for (int32_t i = 0; i < layer_count; i++) {
    ixa_movie_work *m = layers[i];
    if (!live(m) || (m->state & IXA_LAYER_RELEASE_PENDING) || m->id == skip) continue;
    bool referenced = false;
    for (int32_t k = 0; k < m->referenced_count; k++) referenced = referenced || m->referenced_streams[k] == stream;
    if (m->stream != stream && !referenced) continue;
    // A layer that shows the stream replaces one that merely references it; among mere references
    // the first is kept.
    if (user && (m->stream == stream || !*user)) *user = m->id;
    if (release) movie_work_free(m);
    else count++;
  }
  return count;
}

// Gives an empty string, not null, for an unknown id or a nameless layer. Otherwise the text
// belongs to the layer and ends with it.
const char *ixa_layer_name_of(int32_t id) {
  ixa_movie_work *m = ixa_layer_lookup(id, nullptr);
  return m && m->name ? m->name : "";
}

void ixa_layer_system_term(void) {
  if (layer_count) ixa_log_warning(kModule, "remain ixa layer entry.");
  for (int32_t i = 0; i < layer_count; i++) {
    if (live(layers[i])) {
      ixa_log_warning(kModule, "remain ixa layer [id=%#x:%s].", (unsigned)layers[i]->id,
                      layers[i]->name ? layers[i]->name : "");
      // Empties the record before its memory is freed below; slots that are not live own nothing
      // more.
      movie_work_free(layers[i]);
    }
    ixa_free(layers[i]);
  }
  ixa_free(layers);
  layers = nullptr;
  layer_count = 0;
  once_pool_free();
  current = nullptr;
  release_requested = false;
}
