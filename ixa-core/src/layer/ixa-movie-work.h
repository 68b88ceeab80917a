// Layers: the table of placed movies, their movie work records with the
// three flag words, and the services the play works ask of the current
// layer.
#ifndef IXA_MOVIE_WORK_H
#define IXA_MOVIE_WORK_H

#include <stdint.h>

#include "ixa-data.h"
#include "ixa-exec-state.h"
#include "ixa-play-work.h"
#include "ixa-layer.h"

enum {
  IXA_LAYER_STOPPED = 0x8,
  IXA_LAYER_ERASED = 0x10,
  IXA_LAYER_CODE_PAGE = 0x20,
  IXA_LAYER_MOUSE_SET = 0x40,
  IXA_LAYER_3D = 0x80,
  IXA_LAYER_RENDER_REQUESTED = 0x100,
  IXA_LAYER_NO_MOUSE = 0x200,
  IXA_LAYER_BITMAP_SPRITE = 0x400,
  IXA_LAYER_CREATING = 0x800,
  IXA_LAYER_FREEING = 0x1000,
  IXA_LAYER_RELEASE_PENDING = 0x2000,
  IXA_LAYER_MATRIX_3D = 0x4000,
  IXA_LAYER_MOUSE_TARGETS = 0x10000,
  IXA_LAYER_KEY_TARGETS = 0x20000,
  // The frame's pointer has not reached the mouse listeners yet (set at
  // frame begin, taken by the first pass of the layer's advance).
  IXA_LAYER_POINTER_FRESH = 0x40000,
  IXA_LAYER_CLEAR_NEWLY_PLACED = 0x80000,
  IXA_LAYER_NEWER_SCRIPTS = 0x100000,
  IXA_LAYER_RENDERER_DATA = 0x200000,
  IXA_LAYER_AWAITS_STREAM = 0x400000,
  IXA_LAYER_REMOVALS = 0x800000
};

enum {
  IXA_RENDER_VISIBLE = 0x1,
  IXA_RENDER_SOUND = 0x2,
  IXA_RENDER_MOUSE = 0x4,
  IXA_RENDER_KEYS = 0x8,
  IXA_RENDER_LOOP = 0x10,
  IXA_RENDER_BACKGROUND = 0x20,
  IXA_RENDER_PAUSED = 0x40,
  IXA_RENDER_NO_BUTTONS = 0x80,
  IXA_RENDER_STAGE_CLIP = 0x100,
  IXA_RENDER_FREEZE_AT_END = 0x200,
  IXA_RENDER_NO_LOOP = 0x400,
  IXA_RENDER_CLIP_RECT = 0x800,
  IXA_RENDER_SYNC_LOOP = 0x2000,
  IXA_RENDER_CLIP_MASK = 0x4000,
  IXA_RENDER_PATH_MASK_STATE = 0x20000,
  IXA_RENDER_PLAYING = 0x10000000,
  IXA_RENDER_AT_END = 0x20000000,
  IXA_RENDER_LOOPED = 0x40000000,
  IXA_RENDER_COMPLETE = 0x80000000u,
  IXA_RENDER_DEFAULT = 0x1F
};

enum {
  IXA_CLIP_RECT = 1,
  IXA_CLIP_MASK = 2,
  IXA_CLIP_AUTO = 5,
  IXA_LAYER_KIND_NORMAL = 1,
  IXA_LAYER_KIND_ONCE = 2
};

typedef struct ixa_sprite_bitmap {
  uint32_t id;
  uint16_t width, height;
  uint16_t rect[4];  // x0, x1, y0, y1 in half pixels
} ixa_sprite_bitmap;

// The one drag of a movie: its bounds (left, right, top, bottom) and the
// object's offset from the mouse.
typedef struct ixa_drag_record {
  float bounds[4];
  uint8_t lock_center, bounded;
  float offset[2];
} ixa_drag_record;

typedef struct ixa_movie_work {
  uint32_t render_flags;
  int32_t stream;
  uint32_t state;
  int16_t priority;
  int16_t group;
  uint32_t own_flags;
  uint32_t verbose;
  int32_t id;
  uint32_t frame_count;
  int16_t width, height;
  uint8_t create_level;
  uint8_t clip_mode;
  float speed;
  float frame_rate;
  float elapsed;
  float accumulator;
  int32_t frame_position;
  int32_t frame_steps;
  int16_t mouse[4];  // x, y, buttons, wheel
  int16_t previous_mouse[3];
  uint16_t quality, align, scale_mode;
  int16_t draw_list_count;
  uint32_t random_seed;
  uint64_t creation_time;
  float matrix[16];
  float clip_rect[4];  // left, right, top, bottom
  // The clip and stage outlines drawn as masks: the command buffer keeps
  // their address until it is replayed, after the draw has returned.
  float clip_quad[10];
  float stage_quad[10];
  uint32_t background;
  uint64_t property_document;
  void *property_node;
  float *cxform;
  ixa_play_work *roots;
  ixa_play_work **draw_list;
  ixa_play_work *drag_target;
  ixa_drag_record drag;
  ixa_play_work *mouse_target, *previous_mouse_target;
  // What the mouse focus search found under the pointer this frame.
  ixa_play_work *focus_target;
  // Its answer at the previous frame, and per button (left, middle,
  // right) the object under the pointer when that button went down.
  ixa_play_work *previous_focus_target;
  ixa_play_work *press_targets[3];
  char *name;
  ixa_sprite_bitmap *bitmap;
  float *matrix3d;
  ixa_data *data;
  // Frame actions and event calls waiting for the run after a tick.
  ixa_exec_queue script_queue;
  struct ixa_timer_list *timers;
  uint32_t instance_counter;
  struct ixa_bitmap_shape **bitmap_shapes;
  int32_t *referenced_streams;
  int16_t referenced_count;
  int16_t bitmap_shape_count;
  // The renderer's data block: a 32-bit length, then a copy of the bytes.
  uint32_t *renderer_data;
  // The scripts' bridges to the property document, made on first use.
  struct ixa_xml *system_xml;
  struct ixa_emanager *emanager;
  // Key states of this frame and the last (created on the first key).
  uint8_t *key_buffer;
  // The scripts of the newer dialect's code blocks of the movie's data.
  struct ixa_abc_script_registry *scripts;
  // Functions the layer's scripts registered for the host to call.
  struct ixa_external_callbacks *external_callbacks;
  // The layer's XML controller (made on demand).
  struct ixa_xmlctrl *xmlctrl;
  // Mesh sets of the static text characters the layer drew (made on demand).
  struct ixa_text_static_cache *static_texts;
  // The scripts' Stage and Stage3D objects, made on first use.
  struct ixa_stage *stage;
  struct ixa_stage3d *stage3d;
  // The root of the layer's application domains, over its data.
  struct ixa_domain *root_domain;
  // The LoaderInfo of the layer's own movie (made on first use).
  struct ixa_object *loader_info;
  // Objects whose last share went while the layer ran, released after
  // the frame (or when the layer is freed).
  struct ixa_object **release_queue;
  int32_t release_queue_count, release_queue_capacity;
} ixa_movie_work;

// The layer of an id (valid and live), or null; with `caller` an invalid
// id is reported under that name.
ixa_movie_work *ixa_layer_lookup(int32_t id, const char *caller);
// Once-layers: the next one of the pool (grown when all are out) showing
// `bitmap` (null: none), reset for its new use.
ixa_movie_work *ixa_layer_take_once(const ixa_sprite_bitmap *bitmap);
// A sprite bitmap from the host's name (reported under `caller` when
// unknown) or from a description.
bool ixa_layer_bitmap_by_name(ixa_sprite_bitmap *b, const char *name, const char *caller);
void ixa_layer_bitmap_from_desc(ixa_sprite_bitmap *b, const struct ixa_layer_desc *desc);
// The current layer (null without one).
ixa_movie_work *ixa_layer_current(void);
// The live layer in a slot of the table, or null.
ixa_movie_work *ixa_layer_slot(int32_t slot);
// Once-layers handed out since the last reset: any, and each in turn.
bool ixa_layer_once_in_use(void);
void ixa_layer_for_each_once(void (*fn)(ixa_movie_work *m, void *user), void *user);
// The once-layer pool's part of the memory debug report.
void ixa_layer_once_debug_dump(void);
// The layer table's part of the memory debug report.
void ixa_layer_debug_dump(void);
// Makes the layer current (null clears); answers the layer it replaced.
ixa_movie_work *ixa_layer_select(ixa_movie_work *m);
// Makes the layer of an id current when it lives; else nothing changes.
void ixa_layer_select_live(int32_t id);
int32_t ixa_layer_live_count(void);
// Calls `fn` for every live normal layer in table order.
void ixa_layer_for_each(void (*fn)(ixa_movie_work *m, void *user), void *user);
void ixa_layer_system_term(void);
// Live layers playing `stream` (other than `skip`): counted, or released
// when `release` is set (the count is then 0); `user` gets one's id.
int32_t ixa_layer_stream_users(int32_t stream, int32_t *user, bool release, int32_t skip);
const char *ixa_layer_name_of(int32_t id);
void ixa_layer_report_invalid(int32_t id, const char *caller);
// Derives the flag groups of every live layer again (system flags changed).
void ixa_layer_derive_all(void);
void ixa_layer_release_pending(void);
bool ixa_layer_release_requested(void);

// Current-layer services.
void ixa_layer_set_state(uint32_t bits);
void ixa_layer_raise_flags(uint32_t effective_and_own);
void ixa_layer_clear_flags(uint32_t effective_and_own);
uint32_t ixa_layer_render_flags(void);
void ixa_layer_end_of_timeline(void);
void ixa_layer_loop_bookkeeping(ixa_movie_work *m, int32_t previous_frame);
// Releases the play works removed since the last sweep.
void ixa_layer_sweep(ixa_movie_work *m);
void ixa_layer_forget_play_work(ixa_play_work *w);
void ixa_layer_attach_root(ixa_play_work *w, bool at_head);
int32_t ixa_layer_detach_root(ixa_play_work *w);
// Takes a root that is freed out of the root list, wherever it stands.
void ixa_layer_unlink_root(ixa_play_work *w);
int32_t ixa_layer_root_count(void);
// Frame actions: the action tag of frame `frame` queued on the current
// layer; the queue run (after a tick, data set up) and its release unrun
// (the layer goes).
void ixa_layer_queue_action(ixa_play_work *w, const ixa_tag *tag, int32_t frame);
// An action block of `size` readable bytes queued in the frame row of the
// current layer for `w` (null without a layer).
ixa_exec_state *ixa_layer_queue_block(ixa_play_work *w, const uint8_t *code, int32_t size, ixa_data *data,
                                      int32_t kind);
void ixa_layer_run_actions(ixa_movie_work *m);
void ixa_layer_drop_actions(ixa_movie_work *m);
void ixa_layer_add_to_draw_list(ixa_play_work *w);
void ixa_layer_process_draw_list(ixa_movie_work *m);
float ixa_layer_random(void);
// The next instance number of the current layer (default names).
uint32_t ixa_layer_next_instance(void);
void ixa_layer_set_3d(bool on);
// Whether the current layer has 3D in use (false without a layer).
bool ixa_layer_uses_3d(void);
// A stream the layer's scripts attached; with `share` the layer holds it
// (given up when the layer goes). A layer awaiting its first stream starts.
void ixa_layer_register_stream(ixa_data *data, bool share);
// Completion ("play", "stop", "erase"), stage settings and the mouse.
int32_t ixa_set_complete(const char *instruction);
int32_t ixa_layer_set_quality(const char *value);
int32_t ixa_layer_set_scale_mode(const char *value);
void ixa_layer_mouse_state(int32_t *out);
void ixa_layer_mouse_delta(int32_t *out);
bool ixa_layer_mouse_on_stage(float *out);

// Frame cycle.
void ixa_layer_mouse_step(ixa_movie_work *m);
void ixa_layer_advance(ixa_movie_work *m, float dt);
void ixa_layer_draw(ixa_movie_work *m);
bool ixa_render_is_open(void);

#endif
