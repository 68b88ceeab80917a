// The display walk: drawing a layer's play works through the render state
// with their masks, matrices, colours, filters and blend; the characters
// they show (host shapes and images); their bounds and hit tests.
#ifndef IXA_DISPLAY_H
#define IXA_DISPLAY_H

#include <stdint.h>

#include "ixa-bounds.h"
#include "ixa-play-work.h"

struct ixa_aep_path_data;

// Mask sources of one play work, in slot order.
typedef struct ixa_mask_set {
  ixa_play_work *object;   // script-set mask
  struct ixa_aep_path_data *path;  // path mask
  const ixa_rect *rect;    // rectangle mask
  const ixa_rect *scroll;  // scroll rectangle
  const ixa_rect *clip;    // clip rectangle
} ixa_mask_set;

void ixa_play_work_draw(ixa_play_work *w, int32_t mode);
void ixa_play_work_draw_sub(ixa_play_work *w, ixa_mask_set *set, const ixa_rect *enclosing,
                            int32_t level, int32_t mode);
void ixa_play_work_draw_children(ixa_play_work *w, int32_t mode);
void ixa_play_work_mask_info(ixa_play_work *w, ixa_mask_set *set);
void ixa_draw_tag(ixa_play_work *w, const ixa_tag *tag, int32_t mode);
// The rectangle rounded outward as set_mask takes it (x, y, width,
// height), edges beyond half the integer range clamped to it.
void ixa_rect_to_mask(int32_t *out, const ixa_rect *rect);
// One set_mask with the rectangle rounded outward.
void ixa_play_work_set_mask(int32_t mode, int32_t level, const ixa_rect *rect);
// The visible rectangle of a draw; true when it is empty.
bool ixa_play_work_clip_rect(ixa_rect *out, const float *world, const ixa_rect *clip, int32_t level,
                             const ixa_rect *content);
int32_t ixa_play_work_draw_rect_mask(const ixa_rect *clip, int32_t level, ixa_rect *bounds_out,
                                     const float *world, const ixa_rect *rect, int32_t mode);
int32_t ixa_play_work_draw_path_mask(struct ixa_aep_path_data *path, const ixa_rect *clip, int32_t level,
                                     ixa_rect *bounds_out, const float *world, int32_t mode);
// Path data as an object's content: its fill, then its triangles (after
// its rectangle goes to set_draw_rect when `with_rect`).
void ixa_play_work_draw_path_content(struct ixa_aep_path_data *path, bool with_rect);

// Drawing helpers: corners of a rectangle under a matrix, whether a
// matrix only scales and translates, a quad as one strip, the fill colour.
void ixa_rect_transform(ixa_rect *out, const ixa_rect *r, const float *m);
bool ixa_play_work_axis_aligned(const float *m);
void ixa_draw_quad(const ixa_rect *r);
void ixa_draw_set_white(void);
// The fill colour from a colour word (R, G, B, A bytes), unless it is set.
void ixa_draw_set_colour(uint32_t colour);
// The full world transform (the layer's matrix with the Stage's last).
void ixa_play_work_full_world(float *out, const ixa_play_work *w, bool with_scroll);

// Projections of perspective records (false and `out` untouched when
// there is none): a root's own from an identity view while the layer
// draws in 3D; a child's own, seen through the current matrix, under the
// same condition; the one the children placed in 3D share, the parent's
// record seen through its world matrix.
bool ixa_play_work_root_projection(float *out, ixa_play_work *w);
bool ixa_play_work_own_projection(float *out, ixa_play_work *w);
bool ixa_play_work_parent_projection(float *out, ixa_play_work *parent);
// The projection a layer draws in 3D under without one of its own: the
// default view of its width and height, seen from the identity.
void ixa_layer_view_projection(float *out, float width, float height);

// Work record of a shape character: its id (first, where the id index
// reads it) and the host geometry it names.
typedef struct ixa_shape_character {
  uint16_t id;
  uint16_t reserved;
  ixa_host_shape shape;
} ixa_shape_character;

// The Graphics shape of a play work, when it has one, drawn or freed.
void ixa_play_work_draw_graphics(ixa_play_work *w);
void ixa_play_work_free_graphics(ixa_play_work *w);
// The Graphics shape's bounds in its own space; false without meshes.
bool ixa_play_work_graphics_bounds(ixa_play_work *w, ixa_rect *out);

// A morph instance (its shape rebuilt when its ratio changed), drawn,
// hit (points in its own space; the second against its ratio-0 shape),
// bounded under a matrix, freed.
void ixa_play_work_update_morph(ixa_play_work *w, const ixa_tag *morph);
void ixa_play_work_draw_morph(ixa_play_work *w);
bool ixa_play_work_hit_morph(ixa_play_work *w, const float *point);
bool ixa_play_work_hit_morph_start(ixa_play_work *w, const ixa_tag *morph, const float *point);
void ixa_play_work_morph_bounds(ixa_rect *out, ixa_play_work *w, const float *matrix);
void ixa_play_work_free_morph(ixa_play_work *w);

// Characters the host draws.
void ixa_shape_prepare_character(ixa_data *data, ixa_tag *tag);
void ixa_bitmap_define_bits(ixa_play_work *w);
// One more holder of an image record (a copy when its count is full).
struct ixa_image_record *ixa_image_record_share(struct ixa_image_record *r);
// Shows an image record (shared) as the play work's bitmap quad; and lets
// go of whatever image, bitmap character or drawing it showed.
void ixa_play_work_show_image(ixa_play_work *w, struct ixa_image_record *image);
void ixa_play_work_forget_image(ixa_play_work *w);
// Puts the image of a named bitmap tag on the tag, asking the host once;
// true when the tag holds its image.
bool ixa_bitmap_prepare_character(ixa_data *data, ixa_tag *tag);
// A new image record of a host image name; `alpha` bit 0 marks an alpha
// mask, bit 1 also looks up the alpha image "ZAZI-<name>". Null when the
// host does not know the name.
struct ixa_image_record *ixa_image_lookup(const char *name, uint16_t character_id, uint16_t alpha);
// Image name as the host knows it ('_' to '-' for data flag 0x10 unless
// system flag 0x40); false when it does not fit `size`.
bool ixa_image_name(char *out, int32_t size, const char *name, const ixa_data *data);

// Bounds accumulate into `out` (start it empty with ixa_rect_empty).
void ixa_rect_empty(ixa_rect *r);
bool ixa_rect_is_empty(const ixa_rect *r);
void ixa_play_work_bounds(ixa_rect *out, ixa_play_work *w, const float *matrix, bool masked);
void ixa_play_work_character_check_rect(ixa_rect *out, ixa_play_work *w, const float *matrix);
bool ixa_play_work_local_bounds(ixa_rect *out, ixa_play_work *w, bool masked);
void ixa_play_work_world_bounds(ixa_rect *out, ixa_play_work *w);
// Unmasked bounds of every level of the current layer on the stage.
void ixa_play_work_stage_bounds(ixa_rect *out);
// Whether the play work (or its parent, `self` false) takes the mouse.
bool ixa_play_work_mouse_enabled(const ixa_play_work *w, bool self);

// Hit test flags.
enum {
  IXA_HIT_SKIP_HIDDEN = 0x1,
  IXA_HIT_MASKS = 0x2,
  IXA_HIT_ALL = 0x4,
  IXA_HIT_SELF_ONLY = 0x8,
  IXA_HIT_FROM_WORLD = 0x10
};

typedef struct ixa_hit_list {
  ixa_play_work **items;
  int32_t count;
} ixa_hit_list;

void ixa_hit_list_release(ixa_hit_list *list);
ixa_play_work *ixa_check_on_point_play_work(ixa_play_work *w, const float *point, ixa_play_work *excluded,
                                            uint32_t flags, ixa_hit_list *result);
ixa_play_work *ixa_play_work_covering_clip_mask(ixa_play_work *w);
// The host shape a play work shows (its own, or its shape tag's), or null.
const ixa_host_shape *ixa_play_work_host_shape(const ixa_play_work *q);
// Whether the point lies in the image a bitmap play work shows under `matrix`.
bool ixa_play_work_image_hit(const ixa_play_work *q, const float *matrix, const float *point);
// The play work under the current layer's mouse: its roots tried from the
// last, hidden ones skipped.
ixa_play_work *ixa_layer_hit_at_mouse(void);
// The same search passing over `excluded` and its subtree.
ixa_play_work *ixa_play_work_find_drop_target(ixa_play_work *excluded);
// The mouse focus target under the current layer's mouse: its roots
// searched from the last.
ixa_play_work *ixa_layer_focus_at_mouse(void);

#endif
