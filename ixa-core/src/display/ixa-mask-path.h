// Path data of a display object exported from a compositing tool: a source
// (solid colour or bitmap) and closed paths, each turned into triangles,
// that either draw the object's content filled with the source or mask
// what the object draws.
#ifndef IXA_MASK_PATH_H
#define IXA_MASK_PATH_H

#include <stdint.h>

#include "ixa-bounds.h"
#include "ixa-play-work.h"

enum {
  IXA_AEP_CONTENT = 0x1,
  IXA_AEP_RECTANGLE = 0x2,
  IXA_AEP_NOT_RECTANGLE = 0x4,
  IXA_AEP_INVERTED = 0x8
};

enum { IXA_AEP_SOURCE_NONE = 0, IXA_AEP_SOURCE_SOLID = 1, IXA_AEP_SOURCE_BITMAP = 2 };
enum { IXA_AEP_LAYOUT_XY = 1, IXA_AEP_LAYOUT_UVXY = 2 };

// Flags of one path.
enum {
  IXA_AEP_PATH_WIDE = 0x1,       // 32-bit coordinates
  IXA_AEP_PATH_COMPLEX = 0x2,    // always the tessellator
  IXA_AEP_PATH_CONVEX = 0x4,     // a fan
  IXA_AEP_PATH_KEEP_ORDER = 0x8,
  IXA_AEP_PATH_BEZIER = 0x10,    // tangents at every vertex
  IXA_AEP_PATH_NO_CLIP = 0x20,   // never clipped to the source rectangle
  IXA_AEP_PATH_INVERTED = 0x40
};

typedef struct ixa_aep_path {
  ixa_rect bounds;  // tangent ends included
  uint16_t flags;
  int32_t count;        // vertices
  int32_t room;         // vertices the block holds for the path
  int32_t drawn_count;  // vertices of the drawn mesh
  uint16_t colour_index;
  float *vertices;  // x, y
  float *slots;     // 3 (count - 2) slot vertices of the block's layout
  float *drawn;     // the slots, a spill mesh, or null
  float *tangents;  // in dx, dy, out dx, dy per vertex; owned
} ixa_aep_path;

typedef struct ixa_aep_path_data {
  ixa_rect bounds;
  float u_offset, v_offset, u_scale, v_scale;
  uint8_t flags;
  uint8_t layout;
  uint8_t source;
  uint8_t initial_layout;
  uint8_t slot_floats;  // floats a slot vertex may take in this block
  int32_t path_count, vertex_count, slot_count, colour_count;
  uint32_t bitmap_id, texture;
  int32_t size;
  int32_t frame;  // of the last applied path set; -1: none
  // A deferred path set: its frame, mask and a copy of its entries.
  int32_t pending_frame;
  uint32_t pending_mask;
  uint8_t *pending;
  uint32_t pending_length;
  uint32_t *colours;  // solid source: entry 0, 0xFFFFFFFF when none is known
  struct ixa_aep_path_data *next_pending;  // the chain of deferred sets
  float width, height;
  ixa_aep_path *paths;
  float *vertex_area;
  float *slot_area;
} ixa_aep_path_data;

// Sources and path sets arriving with a place record. `block` and
// `length` hold a path set's entries (single colour: after its mask; many
// colours: from its flag word on); nothing is read past them.
void ixa_play_work_set_aep_solid(ixa_play_work *w, uint32_t colour, uint16_t width, uint16_t height);
void ixa_play_work_set_aep_bitmap(ixa_play_work *w, uint16_t character, uint16_t width, uint16_t height);
void ixa_play_work_set_aep_paths(ixa_play_work *w, int32_t frame, bool forced, uint32_t mask, const uint8_t *block,
                                 uint32_t length);
void ixa_play_work_set_aep_color_paths(ixa_play_work *w, int32_t frame, bool forced, const uint8_t *block,
                                       uint32_t length);
void ixa_play_work_update_aep_paths(ixa_play_work *w);
void ixa_aep_path_data_apply_pending(ixa_aep_path_data *d);
// Applies the deferred path sets of every object that has one; at system
// end the chain is dropped with the objects.
void ixa_aep_update_registered(void);
void ixa_aep_forget_pending(void);
void ixa_play_work_rebuild_aep_tree(ixa_play_work *w);
// The host's swap of the source for a bitmap (info: the 16-byte bitmap
// record the host answers).
void ixa_play_work_change_aep_masked_get_bitmap_info(ixa_play_work *w, ixa_aep_path_data *d, const uint8_t *info);
// Frees what the object holds of path data.
void ixa_play_work_free_aep(ixa_play_work *w);

// Making, laying out and freeing blocks.
// A zero-filled block for paths of the given vertex rooms (flags zero),
// copying the header of `header` when given.
ixa_aep_path_data *ixa_aep_path_data_create(int32_t paths, const int32_t *rooms, int32_t colours,
                                            const ixa_aep_path_data *header);
void ixa_aep_path_data_layout_slots(ixa_aep_path_data *d);
void ixa_aep_path_data_free_buffers(ixa_aep_path_data *d);
void ixa_aep_path_data_free(ixa_aep_path_data *d);
bool ixa_aep_path_data_check_inverted(const ixa_aep_path_data *d);

// Triangles of one path into its slots (the block's content flag and
// texture mapping apply), and of every path.
void ixa_aep_path_triangulate(ixa_aep_path_data *d, ixa_aep_path *p);
void ixa_aep_path_data_triangulate_all(ixa_aep_path_data *d);

// Drawing: the source's draw state (false, with the source undrawn, for a
// source kind it does not know) and the triangles.
bool ixa_aep_path_data_apply_fill_style(ixa_aep_path_data *d);
void ixa_aep_path_data_draw(ixa_aep_path_data *d);

#endif
