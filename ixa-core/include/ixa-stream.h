/* Animation player streams: loaded blocks of animation data registered
 * with the player, found by id or by name. */
#ifndef IXA_STREAM_H
#define IXA_STREAM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Information about a block of animation data (28 bytes). */
typedef struct ixa_data_info {
  uint8_t reserved0;
  uint8_t content_version;
  uint16_t version;
  uint32_t reserved1;
  uint32_t data_size;
  uint32_t reserved2;
  int16_t width;
  int16_t height;
  float frame_rate;
  uint32_t frame_count;
} ixa_data_info;

enum {
  IXA_STREAM_DESTROY_ALL = 1,
  IXA_STREAM_DESTROY = 4,
  IXA_STREAM_DESTROY_FROM_LEVEL = 7,
  IXA_STREAM_DESTROY_AT_LEVEL = 8
};

/* `length`: the bytes the host holds at `data` (0: bounded by the
 * header's data size, which the host must have checked). The block must
 * stay writable while the stream lives: the player prepares the script code
 * inside it in place (code blocks are converted once, on first use). */
int32_t ixa_stream_create(const void *data, uint32_t length, uint8_t deferred);
int32_t ixa_stream_set_user_data(int32_t id, const char *name, uint8_t deferred);
const char *ixa_stream_get_name(int32_t id);
int32_t ixa_stream_find(const char *name);
int32_t ixa_stream_query(int32_t type, int32_t id);
int32_t ixa_stream_control(int32_t type, int32_t id_or_level, uint8_t deferred);
int32_t ixa_stream_is_used(int32_t id, int32_t *layer);
int32_t ixa_set_stream_max_nr(int32_t count);
int32_t ixa_data_get_info(ixa_data_info *info, const void *data, uint32_t size);
int32_t ixa_stream_get_info(int32_t id, ixa_data_info *info);

#ifdef __cplusplus
}
#endif

#endif
