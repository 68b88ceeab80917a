/* Animation player: layers (placed movies, sprites and host shapes), the
 * frame cycle that advances them and the draw that sends them to the
 * renderer by priority. */
#ifndef IXA_LAYER_PUBLIC_H
#define IXA_LAYER_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Stream id of a layer without stream (an empty stage). */
#define IXA_LAYER_NO_STREAM 16

/* Layer description: a bitmap and its sub-rectangle as fractions. */
typedef struct ixa_layer_desc {
  uint32_t bitmap_id;
  uint32_t width, height;
  float left, right, top, bottom;
  const char *name;
} ixa_layer_desc;

enum {
  IXA_ADVANCE_ALL = 1,
  IXA_ADVANCE_GROUP = 2,
  IXA_ADVANCE_FRAME = 3,
  IXA_ADVANCE_ONE = 5,
  IXA_RELEASE_ALL = 1,
  IXA_RELEASE_ONE = 5,
  IXA_RELEASE_FROM_LEVEL = 7,
  IXA_RELEASE_AT_LEVEL = 8
};

int32_t ixa_system_advance(float dt, int32_t mode, int32_t id);
int32_t ixa_frame_begin(void);
int32_t ixa_frame_end(void);
int32_t ixa_system_draw(int32_t mode, int32_t id);

int32_t ixa_layer_create(int32_t stream, const char *name, uint64_t document, void *node);
int32_t ixa_layer_create_sprite(const char *bitmap, const char *name);
int32_t ixa_layer_create_from_desc(const ixa_layer_desc *desc, const char *name);
int32_t ixa_layer_create_kind(int32_t shape, const char *name);
int32_t ixa_layer_control(int32_t type, int32_t id, uint8_t deferred);
int32_t ixa_layer_reset(int32_t id);
int32_t ixa_layer_set_sprite_bitmap_name(int32_t id, const char *bitmap);
int32_t ixa_layer_set_sprite_bitmap(int32_t id, const ixa_layer_desc *desc);
int32_t ixa_layer_set_flags(int32_t id, uint32_t mask, uint32_t bits);
int32_t ixa_layer_set_flags_all(uint32_t mask, uint32_t bits);

/* What ixa_layer_get_info reports of a layer (60 bytes). */
typedef struct ixa_layer_info {
  int32_t stream;
  uint32_t flags;
  float speed;
  int16_t priority, group;
  int16_t width, height;
  float frame_rate;
  float matrix[6]; /* a, b, c, d, tx, ty */
  uint32_t frame_count;
  int32_t frame_position;
  int32_t frame_steps;
} ixa_layer_info;

/* Play command bits (the values follow in 8-byte slots in bit order). */
enum {
  IXA_PLAY_CMD_PRIORITY = 0x1,
  IXA_PLAY_CMD_TRANSLATE = 0x2,
  IXA_PLAY_CMD_ROOT_POSITION = 0x4,
  IXA_PLAY_CMD_SCALE = 0x8,
  IXA_PLAY_CMD_ROTATE = 0x10,
  IXA_PLAY_CMD_MATRIX = 0x20,
  IXA_PLAY_CMD_CLIP_RECT = 0x40,
  IXA_PLAY_CMD_ALPHA = 0x80,
  IXA_PLAY_CMD_COLOR_MUL = 0x100,
  IXA_PLAY_CMD_COLOR_ADD = 0x200,
  IXA_PLAY_CMD_BLEND = 0x400,
  IXA_PLAY_CMD_DATA = 0x800,
  IXA_PLAY_CMD_FLAGS = 0x1000,
  IXA_PLAY_CMD_MATRIX44 = 0x2000,
  IXA_PLAY_CMD_NAME = 0x4000
};

int32_t ixa_layer_create_ex(const char *bitmap, uint32_t flags, const void *block);
int32_t ixa_layer_create_from_desc_ex(const ixa_layer_desc *desc, uint32_t flags, const void *block);
int32_t ixa_reset_once_layers(void);
int32_t ixa_layer_play_command(int32_t id, uint32_t flags, const void *block);
int32_t ixa_layer_set_speed(int32_t id, float speed);
int32_t ixa_layer_set_matrix(int32_t id, const float *mat);
int32_t ixa_layer_get_matrix(int32_t id, float *mat);
int32_t ixa_layer_get_matrix44(int32_t id, float *mat);
int32_t ixa_layer_set_matrix44(int32_t id, const float *mat);
int32_t ixa_layer_set_position(int32_t id, const float *position);
int32_t ixa_layer_set_clip_rect(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t ixa_layer_set_color_mul(int32_t id, float r, float g, float b, float a);
int32_t ixa_layer_set_color_add(int32_t id, float r, float g, float b, float a);
int32_t ixa_layer_send_data(int32_t id, const void *data, int32_t length);
int32_t ixa_layer_set_priority(int32_t id, int16_t priority);
int32_t ixa_layer_set_group(int32_t id, int16_t group);
int32_t ixa_layer_set_parameter(int32_t id, const char *name, const char *value);
int32_t ixa_layer_set_mouse(int32_t id, int16_t x, int16_t y, int16_t buttons);
int32_t ixa_layer_add_wheel(int32_t id, int16_t delta);
/* A key going down (down 1) or up (0) for a layer, or for every layer with
   IXA_ALL_ID; -3 for an unknown layer or a key code outside 0..255. */
int32_t ixa_key_control(int32_t layer_id, int32_t key, int32_t down);
const char *ixa_layer_get_name(int32_t id);
int32_t ixa_layer_query(int32_t type, int32_t id);
int32_t ixa_layer_attach_property_root(int32_t id, uint64_t document);
int32_t ixa_layer_attach_property_node(int32_t id, uint64_t document, void *node);
int32_t ixa_layer_notify_property_all(void *node);
int32_t ixa_layer_notify_property(int32_t id, void *node);
// The game's writes of property node values (types 2 to 7, 13, 52): the
// change is recorded for the layers' change events when the value changed.
int32_t ixa_emanager_access(int32_t layer_id, void *node, int32_t type, int32_t value);
int32_t ixa_emanager_write(void *node, int32_t type, int32_t value);
/* Runs the function the layer's scripts registered under the name, with
   the "IN" children of io_node (may be null) as arguments and the result
   written as its child "OUT": 0 when it was found, -3 for an invalid layer,
   -4 when no function of that name is registered. */
int32_t ixa_call_function(int32_t layer_id, const char *function_name, void *io_node);
int32_t ixa_layer_get_info(int32_t id, ixa_layer_info *info);
int32_t ixa_layer_find(const char *name);
int32_t ixa_layer_list_group(int16_t group, int32_t *ids, int32_t capacity);
int32_t ixa_layer_get_free_group(void);

#ifdef __cplusplus
}
#endif

#endif
