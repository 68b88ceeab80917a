/* Animation player: start and stop, system flags, settings, the current
 * context ids and the system command. One player per process, driven from
 * one thread. */
#ifndef IXA_SYSTEM_H
#define IXA_SYSTEM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results shared by the player's operations. */
enum {
  IXA_OK = 0,
  IXA_E_MODE = -2,      /* undefined mode or operation */
  IXA_E_ARG = -3,       /* bad argument */
  IXA_E_ID = -4,        /* bad, stale or unknown id; name not found */
  IXA_E_SPACE = -5,     /* caller buffer too small */
  IXA_E_CLASS = -7,     /* not of the class */
  IXA_E_WARNINGS = -13, /* term: warnings were logged */
  IXA_E_REFUSED = -18   /* refused value or unsupported type */
};

/* The id that stands for all layers (and the global state). */
#define IXA_ALL_ID 0x78000000

typedef void (*ixa_render_callback)(void);

/* The block the host hands to the player: accepted data versions, the 34
 * render callbacks (slot n of the command buffer is callbacks[n - 1]), and
 * the heap callbacks with their user pointer. */
typedef struct ixa_render_params {
  uint32_t data_versions;
  ixa_render_callback callbacks[34];
  void *heap_user;
  void *(*malloc_cb)(void *user, size_t size);
  void *(*realloc_cb)(void *user, void *block, size_t size);
  void (*free_cb)(void *user, void *block);
} ixa_render_params;

/* Host log hook of one level: (module, text). */
typedef void (*ixa_log_hook)(const char *module, const char *text);

enum {
  IXA_CMD_SET_FLUSH = 0,
  IXA_CMD_MEMORY_REPORT = 3,
  IXA_CMD_MEMORY_COMPACT = 4,
  IXA_CMD_MEMORY_DEBUG = 5,
  IXA_CMD_LOG_HOOK = 6,
  IXA_CMD_VERBOSE = 7,
  IXA_CMD_SWAP_DATA = 8, /* data, swap list, block length, swap entry count */
  IXA_CMD_VERSION = 9,
  IXA_CMD_GET_DATA_VERSION = 10,
  IXA_CMD_SET_DATA_VERSION = 11,
  IXA_CMD_XML_CONTROLLER = 12,
  IXA_CMD_STREAM_COUNT = 13,
  IXA_CMD_LAYER_COUNT = 14,
  IXA_CMD_DUMP_STREAMS = 15,
  IXA_CMD_DUMP_LAYERS = 16,
  IXA_CMD_FLUSH = 17
};

int32_t ixa_system_init(const ixa_render_params *params, void *unused);
int32_t ixa_system_term(void);
int32_t ixa_system_set_flags(uint32_t mask, uint32_t bits);
uint32_t ixa_system_get_flags(void);
void ixa_system_set_value(uint8_t tolerant_errors);
float ixa_system_set_float_value(float curve_tolerance);
void ixa_system_set_byte_value(uint8_t release_users_on_stream_destroy);
int32_t ixa_set_create_level(uint32_t level);
int32_t ixa_get_create_level(void);
int32_t ixa_get_current_stream(void);
int32_t ixa_get_current_layer(void);
int32_t ixa_system_get_frame_stats(uint32_t *stats);
int32_t ixa_system_command(int32_t command, ...);
/* Logs the layers created at `level` or above; answers their count. */
int32_t ixa_system_dump_layers(int32_t level);

/* Answers 0: the default allocation callback and the always-zero query. */
int64_t ixa_stub_zero(void);
/* Does nothing. */
void ixa_nop(void);

#ifdef __cplusplus
}
#endif

#endif
