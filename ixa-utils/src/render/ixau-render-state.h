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
  int32_t priority_layer;
  bool standin_reported;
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
void ixau_render_close_open(void);
void ixau_render_flush_buf_local(void);
void ixau_render_dump_buf_local(void);

// Statistics (skipped while the debug word's bit 0x10 is set).
void ixau_render_count_player(int32_t position);
void ixau_render_count_host(int32_t position);

#endif
