// Play works: one per placed character or script-made display object. They
// form one tree per layer (the layer holds the levels, every play work its
// children by ascending depth); the timeline of each advances once a tick.
// The display code's "display" and "effect" flag words are the play and
// display flag words of this record: their bits are named here once.
#ifndef IXA_PLAY_WORK_H
#define IXA_PLAY_WORK_H

#include <stdint.h>

#include "ixa-bounds.h"
#include "ixa-data.h"
#include "ixa-filter.h"
#include "ixa-object.h"

struct ixa_movie_work;
struct ixa_image_record;
struct ixa_aep_path_data;
struct ixa_shape;

enum {
  IXA_PLAY_STOPPED = 0x1,
  IXA_PLAY_BY_SCRIPT = 0x2,
  IXA_PLAY_DEAD = 0x4,
  IXA_PLAY_REMOVED = 0x8,
  IXA_PLAY_INHERIT_DATA = 0x10,
  IXA_PLAY_HAS_MASK = 0x20,
  IXA_PLAY_IS_MASK = 0x40,
  IXA_PLAY_NEWLY_PLACED = 0x80,
  IXA_PLAY_UNLOAD_REQUESTED = 0x100,
  IXA_PLAY_UNLOADED = 0x400,
  IXA_PLAY_REFERRED = 0x800,
  IXA_PLAY_MOUSE_ENABLED = 0x1000,
  IXA_PLAY_CLIP_ACTIONS = 0x2000,
  IXA_PLAY_DRAWING = 0x4000,
  IXA_PLAY_KEPT = 0x8000,
  IXA_PLAY_BUTTON_MARK = 0x10000,
  IXA_PLAY_HIDDEN = 0x20000,
  IXA_PLAY_SCRIPT_TRANSFORM = 0x40000,
  IXA_PLAY_HIT_AREA = 0x80000,
  IXA_PLAY_LOCKED_ROOT = 0x200000,
  // Passed over by the search for a corner bitmap's holder.
  IXA_PLAY_NO_CORNERS = 0x800000,
  IXA_PLAY_ROOT_TIMELINE = 0x1000000,
  IXA_PLAY_NO_ADVANCE = 0x2000000,
  IXA_PLAY_NAMED = 0x4000000,
  IXA_PLAY_NAME_NOT_OWNED = 0x8000000,
  IXA_PLAY_NO_LOOP = 0x10000000,
  IXA_PLAY_NEWER = 0x20000000,
  IXA_PLAY_PLACE_EXT = 0x40000000,
  IXA_PLAY_SCRIPT_BLEND = 0x80000000u
};

enum {
  IXA_DISPLAY_HOLD_FREEZE = 0x1,
  IXA_DISPLAY_HOLD_BELOW = 0x2,
  IXA_DISPLAY_SCRIPT_POSITION = 0x4,
  IXA_DISPLAY_SCRIPT_SCALE = 0x8,
  IXA_DISPLAY_SCRIPT_ROTATION = 0x10,
  IXA_DISPLAY_PLACED_3D = 0x20,
  // A bitmap-cache record is attached (item IXA_ITEM_BITMAP_CACHE).
  IXA_DISPLAY_CACHE_KEY = 0x40,
  IXA_DISPLAY_OFF_STAGE = 0x80,
  IXA_DISPLAY_SYNC_LOOP = 0x100,
  IXA_DISPLAY_RECT_MASK_PARENT = 0x200,
  IXA_DISPLAY_RECT_MASK_IDENTITY = 0x400,
  IXA_DISPLAY_RECT_MASK_CURRENT = 0x800,
  IXA_DISPLAY_RECT_MASK_ANY = 0xE00,
  IXA_DISPLAY_OPAQUE_BACKGROUND = 0x1000,
  IXA_DISPLAY_SCROLL_RECT = 0x2000,
  IXA_DISPLAY_LOADED_ROOT = 0x4000,
  IXA_DISPLAY_GOTO_PENDING = 0x8000,
  IXA_DISPLAY_GOTO_PLAYS = 0x10000,
  IXA_DISPLAY_ENABLED = 0x20000,
  IXA_DISPLAY_EDIT_TEXT = 0x40000,
  IXA_DISPLAY_MOUSE_CHILDREN = 0x80000,
  IXA_DISPLAY_BUTTON_MODE = 0x100000,
  IXA_DISPLAY_SCRIPT_CXFORM = 0x200000,
  IXA_DISPLAY_REVEAL = 0x400000,
  IXA_DISPLAY_CLIP_RECT = 0x800000,
  IXA_DISPLAY_CXFORM = 0x1000000,
  IXA_DISPLAY_CACHE_AS_BITMAP = 0x2000000,
  IXA_DISPLAY_3D = 0x4000000,
  IXA_DISPLAY_PATH_MASK = 0x8000000,
  IXA_DISPLAY_PATH_CONTENT = 0x10000000,
  IXA_DISPLAY_MASK_MODE_DRAW = 0x20000000,
  IXA_DISPLAY_MASK_MODE_SCISSOR = 0x40000000,
  IXA_DISPLAY_MASK_MODE_CONTENT = 0x80000000u,
  IXA_DISPLAY_MASK_SOURCES = 0x8802E00
};

// The bitmap-cache record of a display object: its item and object type.
enum { IXA_ITEM_BITMAP_CACHE = 16, IXA_TYPE_BITMAP_CACHE = 54 };

enum {
  IXA_EVENT_FRAME = 0x10,
  IXA_EVENT_EXIT_FRAME = 0x200,
  IXA_EVENT_ADVANCE = 0x400,
  IXA_EVENT_UNLOAD = 0x1000,
  IXA_DEPTH_REMOVED = 0x3000,
  IXA_DEPTH_ROOT = 0x3001,
  IXA_DEPTH_SCRIPT = 0x4000,
  IXA_LEVEL_DETACHED = -100,
  IXA_NO_END_FRAME = 0xFFFF,
  IXA_TYPE_TEXT_FIELD = 128,
  IXA_TYPE_SHAPE = 132,
  IXA_TYPE_BUTTON = 133,
  IXA_TYPE_BITMAP = 134,
  IXA_TYPE_STATIC_TEXT = 136,
  IXA_TYPE_MORPH_SHAPE = 137,
  // The Graphics object of a display object: the object itself.
  IXA_TYPE_GRAPHICS = 138,
  // The frame a play work with display flag IXA_DISPLAY_REVEAL shows from.
  IXA_REVEAL_FRAME_KEY = 75,
  // Nesting far past real content; deeper placements are refused.
  IXA_MAX_NESTING = 256
};

// A 3D camera node of a play work, ordered by id in a doubly linked list.
typedef struct ixa_camera_node {
  uint16_t id;
  uint8_t valid;
  float distance;
  float position[3];
  float projection[2];  // projection width and height
  float field_of_view;
  struct ixa_camera_node *prev, *next;
} ixa_camera_node;

// A host shape shown by a play work (a shape character or a shape layer).
typedef struct ixa_host_shape {
  int32_t id;  // -1: unknown to the host
  ixa_rect rect;
} ixa_host_shape;

typedef struct ixa_play_work {
  ixa_object header;
  uint32_t play_flags;
  uint32_t display_flags;
  int32_t depth;
  ixa_tag *src_tag;
  ixa_camera_node *camera_nodes;
  ixa_camera_node *camera;  // the node the last camera record used
  struct ixa_play_work *parent;
  struct ixa_play_work *first_child;
  struct ixa_play_work *prev_sibling, *next_sibling;
  ixa_name_key name;
  uint32_t instance;
  int8_t release_countdown;
  uint8_t blend_mode;
  uint8_t effective_blend;
  // Corner bitmaps bound into a drawing: 1 the drawing's owner, 2 a play
  // work between the owner and a corner clip, 16 + n the corner clip of
  // the drawing's entry n; 0 none of these.
  uint8_t part_binding;
  uint16_t self_events;
  uint16_t subtree_events;
  uint16_t frame;
  int16_t level;
  int32_t clip_depth;
  float matrix[16];
  float offset3d[3];
  uint8_t matrix_identity, has_offset3d, matrix_dirty, rotation_stale;
  float cxform[8];
  ixa_rect cached_bounds;
  uint16_t ratio;
  int16_t loop_count;
  uint16_t place_frame;
  uint16_t end_frame;
  uint16_t pending_frame;
  uint16_t bounds_stamp;
  float xscale, yscale;
  float rotation[3];
  float skew;
  ixa_filter_list filters;
  uint32_t mc_id;
  ixa_data *data;
  const uint8_t *clip_actions;
  // Display-side state: a shown host shape or image, the script-set mask
  // links, and the rectangles and colour the mask and background sources
  // read (held here until the script classes that set them exist).
  ixa_host_shape *host_shape;
  struct ixa_image_record *image;
  struct ixa_play_work *mask, *masked;
  ixa_rect scroll_rect;
  ixa_rect rect_mask;
  ixa_rect clip_rect;
  uint32_t opaque_background;
  // Path data: the path mask or path content, and the many-colour paths.
  struct ixa_aep_path_data *path_mask, *path_shape;
  // The Graphics shape (play flag IXA_PLAY_DRAWING).
  struct ixa_shape *graphics;
  // A morph instance: its built shape, the ratio it was built at, and the
  // shape at ratio 0 for hit tests.
  struct ixa_shape *morph, *morph_hit;
  uint16_t morph_ratio;
  uint8_t morph_built;
  // The host's parameter block: a 32-bit size, then a copy of its bytes.
  uint32_t *user_params;
  // Frame scripts a script class registered (frame numbers and functions).
  struct ixa_frame_scripts *frame_scripts;
} ixa_play_work;

static_assert(sizeof(ixa_play_work) <= 512, "play works fit the play pool");

// The display-object types (movie clip to morph shape).
static inline bool ixa_play_work_display_type(int32_t type) {
  return type >= IXA_TYPE_MOVIECLIP && type <= IXA_TYPE_MORPH_SHAPE;
}
// Display-object types a script makes that hold children: movie clips,
// sprites, loaders, shapes, buttons and bitmaps.
static inline bool ixa_play_work_container_type(int16_t type) {
  return type == IXA_TYPE_MOVIECLIP || type == 127 || type == 131 || type == IXA_TYPE_SHAPE ||
         type == IXA_TYPE_BUTTON || type == IXA_TYPE_BITMAP;
}
// "%s unknown owner type(%d:%s)." for a play work of another type.
void ixa_play_work_unknown_owner(const char *operation, const ixa_play_work *w);

// Lifetime: records of the play pool, their ids and the release.
ixa_play_work *ixa_play_work_alloc(ixa_data *data);
ixa_play_work *ixa_play_work_by_id(uint32_t mc_id);
// One share given back; true when the record (and its subtree) went.
bool ixa_play_work_delete(ixa_play_work *w);
void ixa_play_work_share(ixa_play_work *w);
int32_t ixa_play_work_live_count(void);

// The tree.
ixa_play_work *ixa_play_work_add_child_by_depth(ixa_play_work *parent, int32_t depth);
ixa_play_work *ixa_play_work_find_child(ixa_play_work *parent, int32_t depth);
void ixa_play_work_set_depth(ixa_play_work *w, int32_t depth);
// Moves the play work before its parent's index-th live child (last when
// there are fewer).
void ixa_play_work_insert_at(ixa_play_work *w, int32_t index);
void ixa_play_work_remove(ixa_play_work *w);
void ixa_play_work_kill(ixa_play_work *w);
void ixa_play_work_remove_all_children(ixa_play_work *w);
void ixa_play_work_relevel(ixa_play_work *w);
void ixa_play_work_unlink(ixa_play_work *w);
int32_t ixa_play_work_next_highest_depth(const ixa_play_work *w);
int32_t ixa_play_work_lowest_depth(const ixa_play_work *w);
void ixa_play_work_release_step(ixa_play_work *w);
void ixa_play_work_release_dead(ixa_play_work *first);
void ixa_play_work_sweep_removed(ixa_play_work *first);
void ixa_play_work_clear_newly_placed(ixa_play_work *first);
void ixa_play_work_raise_events(ixa_play_work *w, uint16_t bits);
// Nesting depth of a play work (0 for a level); deep trees are refused.
int32_t ixa_play_work_nesting(const ixa_play_work *w);
const char *ixa_play_work_name_text(const ixa_play_work *w);
// Renames the play work with its own word-padded copy of `name`.
void ixa_play_work_set_name(ixa_play_work *w, const char *name);

// The timeline.
int32_t ixa_play_work_eval_src_tag(ixa_play_work *w);
const ixa_tags *ixa_tag_get_tags(const ixa_tag *tag);
const ixa_tags *ixa_play_work_timeline(const ixa_play_work *w);
int32_t ixa_play_work_frame_count(const ixa_play_work *w);
// Frames of a tag list's timeline (0 without one) and the tags of a frame
// (false for a frame it does not have).
int32_t ixa_timeline_frame_count(const ixa_tags *t);
bool ixa_timeline_frame_tags(const ixa_tags *t, int32_t frame, int32_t *first, int32_t *count);
void ixa_set_play_data_frame_core(ixa_play_work *w, int32_t frame, int32_t target, bool display,
                                  bool backward);
void ixa_play_work_set_frame(ixa_play_work *w, int32_t frame);
// A play work with display flag IXA_DISPLAY_REVEAL stays hidden until its
// frame reaches the one stored under IXA_REVEAL_FRAME_KEY minus one; one
// without that member loses the flag.
void ixa_reveal_update(ixa_play_work *w);
void ixa_play_work_goto_frame(ixa_play_work *w, int32_t frame);
void ixa_play_work_goto_frame_sync(ixa_play_work *w, int32_t frame);
void ixa_play_work_advance(ixa_play_work *w, int32_t step);
void ixa_play_work_children_advance(ixa_play_work *w, int32_t step);
void ixa_play_work_stop(ixa_play_work *w);
void ixa_play_work_play(ixa_play_work *w);
void ixa_play_work_deep_stop(ixa_play_work *w);
void ixa_play_work_deep_play(ixa_play_work *w);
void ixa_play_work_attach_data(ixa_play_work *w, ixa_data *data);
void ixa_play_work_init_play_state(ixa_play_work *w);
// The events a new object waits for: a timeline of at most one frame never
// advances, then the play state as placement initialises it.
void ixa_play_work_update_clip_event_mask(ixa_play_work *w);
// Removes every child and resets the character: members freed, mask
// links dissolved, member-derived display bits and the timeline bits
// cleared, the source tag forgotten.
void ixa_play_work_unload(ixa_play_work *w);
void ixa_play_work_free_members(ixa_play_work *w);
// Ends the script-set mask links on both sides of the play work.
void ixa_play_work_dissolve_masks(ixa_play_work *w);
// A goto asked for inside the play work's tick, carried out after it.
void ixa_play_work_defer_goto(ixa_play_work *w, int32_t frame, bool play);
bool ixa_play_work_is_main_level(const ixa_play_work *w);

// Names and target paths: the path of a play work with `sep` between its
// names (false when it did not fit `size`); resolution from this `t` and
// base `o` (flags 0x1: "this" is t, 0x2: the empty name is o).
bool ixa_play_work_path(const ixa_play_work *w, char *out, int32_t size, const char *sep);
bool ixa_play_work_target_path(const ixa_play_work *w, char *out, int32_t size);
ixa_play_work *ixa_play_work_root(ixa_play_work *w);
// The top of the tree above a play work (itself without a parent).
ixa_play_work *ixa_play_work_top(ixa_play_work *w);
ixa_play_work *ixa_play_work_child_by_name(ixa_play_work *w, const char *name);
ixa_play_work *ixa_play_work_resolve_path(ixa_play_work *t, ixa_play_work *o, const char *path, uint32_t flags);
// A target value: a text is a path from `o` ("this" is t), a reference a
// display object; anything else, or a path to nothing, is logged with
// `name` (the asking member) and gives null.
ixa_play_work *ixa_play_work_resolve_target(const ixa_variant *target, ixa_play_work *t, ixa_play_work *o,
                                            const char *name);

// Scene of a name in the timeline (index, start frame, frame count; -4
// with 0, 0 and the frame count when there is none), and the size of what
// the play work shows (its tag's body, or its data at a level).
int32_t ixa_play_work_find_scene(const ixa_play_work *w, const char *name, int32_t *index, int32_t *start,
                                 int32_t *length);
uint32_t ixa_play_work_content_size(const ixa_play_work *w);
// Script members: display properties, root, parent and stage, then the
// play work's own members. The play work must be of `class_type` (or a
// class stub); dead or unloaded ones and unknown names give -4.
int32_t ixa_play_work_get_member(ixa_play_work *w, int32_t class_type, ixa_property_request *r);
int32_t ixa_play_work_set_member(ixa_play_work *w, int32_t class_type, ixa_property_request *r);
// The members every display object answers beyond its class's names: its
// class's extra members, display properties, root, parent and stage, then
// its own members (-4 for an unknown name).
int32_t ixa_play_work_get_display_member(ixa_play_work *w, ixa_property_request *r);
// Stores a value as the play work's own member (IXA_E_ID when it cannot).
int32_t ixa_play_work_store_member(ixa_play_work *w, const ixa_name_key *name, ixa_variant *value);
// Start frame of the scene a frame lies in (0 without scenes).
int32_t ixa_play_work_scene_start(const ixa_play_work *w, int32_t frame);
// Scenes: a span of frames and its name (null without a scene table,
// where the timeline is one scene). An index is clamped to the scenes.
typedef struct ixa_scene_span {
  int32_t index, start, length;
  const char *name;
} ixa_scene_span;
int32_t ixa_play_work_scene_count(const ixa_play_work *w);
void ixa_play_work_scene_at(const ixa_play_work *w, int32_t index, ixa_scene_span *out);
void ixa_play_work_current_scene(const ixa_play_work *w, ixa_scene_span *out);

// Camera nodes: the node of an id (inserted in id order when missing),
// the whole list deleted, and a camera record applied (its field of view
// answered).
ixa_camera_node *ixa_play_work_camera_node(ixa_play_work *w, uint16_t id);
void ixa_play_work_delete_camera(ixa_play_work *w);
float ixa_place_camera(ixa_play_work *w, const ixa_tag *tag);

// Transforms.
void ixa_play_work_reset_transform(ixa_play_work *w);
void ixa_play_work_reset_cxform(ixa_play_work *w);
void ixa_play_work_set_matrix_from_place(ixa_play_work *w, const float *m44, bool identity);
void ixa_play_work_rebuild_matrix(ixa_play_work *w);
void ixa_play_work_local_matrix(float *out, const ixa_play_work *w);
// The clip's own matrix whose local matrix (the pivot shift first) is
// `shifted`.
void ixa_play_work_unshift(float *out, const float *shifted, const ixa_play_work *w);
void ixa_play_work_world_matrix(float *out, const ixa_play_work *w, int32_t level_limit,
                                bool with_scroll);
void ixa_play_work_world_cxform(float *out, const ixa_play_work *w);

// Display properties as scripts see them (axis 0: x, 1: y, and for
// positions 2: z, which makes the play work 3D; values that are not
// finite numbers are ignored).
void ixa_play_work_set_position(ixa_play_work *w, int32_t axis, float value);
void ixa_play_work_set_scale(ixa_play_work *w, int32_t axis, float value);
float ixa_play_work_rotation_degrees(const ixa_play_work *w);
void ixa_play_work_set_rotation_degrees(ixa_play_work *w, float degrees);
float ixa_play_work_alpha(const ixa_play_work *w);
void ixa_play_work_set_alpha(ixa_play_work *w, float value);
void ixa_play_work_set_visible(ixa_play_work *w, bool visible);
const char *ixa_play_work_blend_name(const ixa_play_work *w);
void ixa_play_work_set_blend_name(ixa_play_work *w, const char *name);
// Marks the play work 3D (and the layer 3D in use); answers whether it was.
bool ixa_play_work_make_3d(ixa_play_work *w);
void ixa_play_work_set_matrix44(ixa_play_work *w, const float *m44);

#endif
