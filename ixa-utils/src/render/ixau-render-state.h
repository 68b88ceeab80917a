// The utility renderer's state: the game's block it draws through, its own
// block installed into the player, the primitive buffer of records sent to
// the game in one walk, the limits, settings and statistics.
//
// Records of the primitive buffer start with a 16-bit kind and a 16-bit
// size in bytes and follow each other without padding; kinds are the
// player's command kinds plus 37, a draw-rectangle placeholder. A draw
// record is closed before its size would pass 65,535 bytes.
#ifndef IXAU_RENDER_STATE_H
#define IXAU_RENDER_STATE_H

#include <stdint.h>

#include "ixa-render.h"
#include "ixa-utils.h"

enum {
  IXAU_RENDER_NODE_BYTES = 24,
  IXAU_RENDER_NODES_DEFAULT = 1024,
  IXAU_RENDER_MASKS_DEFAULT = 8,
  IXAU_RENDER_POSITIONS = 39,
  IXAU_RENDER_RECORD_MAX = 0xFFFF,
  IXAU_KIND_REMOVED = 0,
  IXAU_KIND_PLACEHOLDER = 37,
  IXAU_KIND_LAST = 37
};

// The 48-byte block that travels with every draw_primitive.
typedef struct ixau_prim_params {
  int32_t kind;
  uint32_t format;
  uint32_t texture[2];
  float multiply[4];
  float add[4];
} ixau_prim_params;

// Records sit at any 4-byte boundary, so they are packed and read whole.
typedef struct __attribute__((packed)) ixau_record_header {
  uint16_t kind;
  uint16_t size;
} ixau_record_header;

typedef struct __attribute__((packed)) ixau_draw_record {
  ixau_record_header header;
  int32_t count;
  float *vertices;
  uint64_t user;
  ixau_prim_params params;
} ixau_draw_record;

typedef struct __attribute__((packed)) ixau_matrix_record {
  ixau_record_header header;
  uint8_t reserved[12];
  float matrix[16];
} ixau_matrix_record;

typedef struct __attribute__((packed)) ixau_rect_record {
  ixau_record_header header;
  float rect[4];
} ixau_rect_record;

static_assert(sizeof(ixau_prim_params) == 48, "draw-primitive parameter block");
static_assert(sizeof(ixau_draw_record) == 72, "draw record");
static_assert(sizeof(ixau_matrix_record) == 80, "matrix record");
static_assert(sizeof(ixau_rect_record) == 20, "draw-rectangle record");

// Draw-rectangle flags.
enum { IXAU_DRAW_RECT_PENDING = 0x1, IXAU_DRAW_RECT_BOUNDS = 0x2 };

// Matrix types, chosen when a matrix is loaded.
enum {
  IXAU_MATRIX_IDENTITY = 0,
  IXAU_MATRIX_TRANSLATE = 1,
  IXAU_MATRIX_SCALE = 2,
  IXAU_MATRIX_QUARTER = 3,
  IXAU_MATRIX_2D = 4,
  IXAU_MATRIX_3D = 5
};

// Vertex format bits of the draw-primitive block.
enum { IXAU_FORMAT_XY = 0x1, IXAU_FORMAT_XYZ = 0x2, IXAU_FORMAT_UV = 0x8 };

// Primitive kinds the renderer handles.
enum { IXAU_PRIM_LIST = 4, IXAU_PRIM_STRIP = 5, IXAU_PRIM_PATH = 11 };

// Where content lies against the current mask; also the mask-position
// result of the last draw rectangle (0: none given yet).
enum {
  IXAU_MASK_UNDECIDABLE = 1,
  IXAU_MASK_INSIDE = 2,
  IXAU_MASK_OUTSIDE = 3,
  IXAU_MASK_PARTLY = 4
};

// Mask entry flags.
enum {
  IXAU_MASK_DEFINED = 0x01,
  IXAU_MASK_COVERED = 0x02,
  IXAU_MASK_SENT = 0x04,
  IXAU_MASK_ONE_USE = 0x08,
  IXAU_MASK_USES = 0x10,
  IXAU_MASK_INDEPENDENT = 0x20
};

// Levels 0 to 254: the capacity and the level are 8-bit.
enum { IXAU_MASK_LEVELS_MAX = 255 };

typedef struct ixau_mask_entry {
  uint8_t flags;
  uint8_t level;
  uint8_t mode;
  uint8_t state;
  int32_t rect[4];     // x, y, width, height as given
  int32_t bounds[4];   // x0, x1, y0, y1 clamped into the parent's
  uint8_t *start;      // the records of this mask still in the buffer
  uint8_t *first_use;
  uint8_t *last_use;
} ixau_mask_entry;

// One draw_primitive as both paths hand it over.
typedef struct ixau_primitive {
  const void *vertices;
  int32_t count;
  uint64_t user;
  ixau_prim_params params;
} ixau_primitive;

typedef struct ixau_render_state {
  const ixa_render_params *host;
  bool installed;
  uint8_t *buffer;
  uint32_t capacity;
  uint32_t used;
  int32_t max_nr_nodes;
  uint32_t peak_used;
  uint8_t *last_draw;
  uint8_t *last_rect;
  float world[16];
  uint8_t matrix_type;
  float draw_rect[4];
  uint8_t draw_rect_flags;
  float bounds[4];
  float depth_offset;
  float near_plane;
  float far_plane;
  bool matrix_sent;
  bool clean_mask;
  bool divide_polygon;
  uint8_t clean_position;
  void (*clean_vertex)(float *xy);
  bool matrix_every_primitive;
  int32_t mask_limit;
  ixau_mask_entry *masks;
  uint8_t mask_capacity;
  int32_t mask_current;  // index of the current entry, -1 for none
  uint8_t mask_level;
  uint8_t mask_peak;
  int32_t mask_result;
  int32_t mask_overflow;  // lowest open level past the table, 0 for none
  bool mask_overflow_reported;
  int32_t priority_layer;
  uint32_t player_calls[IXAU_RENDER_POSITIONS];
  uint32_t host_calls[IXAU_RENDER_POSITIONS];
  uint32_t projections;
  uint32_t depth_outside;
} ixau_render_state;

extern ixau_render_state ixau_render;

// The host's function at a callback position, or null.
template <typename Fn>
Fn ixau_host_fn(int32_t position) {
  return reinterpret_cast<Fn>(ixau_render.host->callbacks[position - 1]);
}

void ixau_render_init(void);
int32_t ixau_render_term(bool silent);
int32_t ixau_render_set_max_nr_nodes(int32_t count);
int32_t ixau_render_set_max_nr_masks(int32_t count);
void ixau_render_set_clean_position(int32_t mode);
void ixau_render_set_clean_mask(bool on);
void ixau_render_set_divide_polygon(bool on);
void ixau_render_set_matrix_mode(bool on);

// The renderer's own block and the function that empties the player's
// command buffer into it.
const ixa_render_params *ixau_render_own_block(void);
void bytecode_buffer_flush(ixa_render_buffer *buffer);

// Primitive buffer.
float *ixau_render_get_buf(int32_t count, int32_t floats, const ixau_prim_params *params,
                           uint32_t format, uint64_t user);
uint8_t *ixau_render_add_command(int32_t kind, int32_t size);
void ixau_render_change_nr_nodes(const float *vertices, int32_t count, int32_t floats);
int32_t ixau_render_get_one_nr_nodes_max(int32_t kind, int32_t floats);
// Takes back the last `count` vertices reserved in the open draw record.
void ixau_render_change_nr_nodes_tail(int32_t count, int32_t floats);
void ixau_render_close_open(void);
void ixau_render_flush_buf_local(void);
void ixau_render_dump_buf_local(void);

// World matrix and primitives.
void ixau_render_load_matrix(const float *six);
void ixau_render_load_matrix44(const float *sixteen);
void ixau_render_calc_world(float *dst, int32_t dst_stride, uint32_t dst_format, const float *src,
                            int32_t src_stride, uint32_t src_format, int32_t count);
void ixau_render_send_model_view(void);
void ixau_render_clean_once_matrix44(void);
void ixau_render_take_draw_rect(void);
void ixau_render_draw_primitive_inline(const ixau_primitive *primitive, const char *module);
// Reserves room for up to `wanted` vertices in a draw record of this state
// (merging with the open one when allowed); `granted` says how many fit.
float *ixau_render_reserve(int32_t wanted, int32_t floats, const ixau_prim_params *params,
                           uint32_t format, uint64_t user, int32_t *granted);

// Masks.
void ixau_render_set_mask_inline(const int32_t args[6], const char *module);
int32_t ixau_render_check_mask_position(const float *corners, int32_t dimension, int32_t count);
int32_t ixau_render_check_mask_rect_rect(float x0, float x1, float y0, float y1);
void ixau_render_make_mask_rect4(float *vertices);
void ixau_render_make_mask_rect6(float *vertices);
void ixau_render_current_mask_set_frame(void);
void ixau_render_mask_event(int32_t event, bool spread);
bool ixau_render_mask_defining(void);
// Whether a draw is culled: outside its mask, or inside a level past the
// table.
bool ixau_render_mask_culls(int32_t result);
void ixau_render_masks_allocate(void);
void ixau_render_masks_free(void);
// After a flush every mask record still pointed at has reached the host.
void ixau_render_masks_flushed(void);
void ixau_render_masks_begin_frame(void);

// Shapes drawn by id.
void ixau_render_draw_shape(uint32_t shape, const float *multiply, const float *add, uint64_t user,
                            bool packed);

// Statistics (skipped while the debug word's bit 0x10 is set).
void ixau_render_count_player(int32_t position);
void ixau_render_count_host(int32_t position);
void ixau_render_count_projection(void);
void ixau_render_count_depth(float depth);

#endif
