/* Animation utility library: boots on the game's "/config" node and texture
 * callback table, keeps the registries of packages and their records, and
 * stands between the animation player and the game's renderer. One caller
 * thread at a time; no locks. */
#ifndef IXA_UTILS_H
#define IXA_UTILS_H

#include <stddef.h>
#include <stdint.h>

#include "ixa-system.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results: 0 or one of these. */
enum {
  IXAU_OK = 0,
  IXAU_E_FILE = -1,          /* file error */
  IXAU_E_NOT_FOUND = -2,     /* not found or bad id */
  IXAU_E_REMAIN = -3,        /* term with packages remaining */
  IXAU_E_LZ_FULL = -4,       /* LZ output full */
  IXAU_E_ARG = -5,           /* bad argument, unknown type or command */
  IXAU_E_VERSION_DOC = -6,   /* version document or copy error */
  IXAU_E_FONTLIB = -7,       /* font library not running */
  IXAU_E_MAGIC = -8,         /* bad magic */
  IXAU_E_DEPEND = -9,        /* a depend package failed to read */
  IXAU_E_VERSION_RANGE = -10 /* version out of range */
};

/* The library-wide flag word. */
enum {
  IXAU_FLAG_COLOR_BGRA = 0x01,
  IXAU_FLAG_SILENT = 0x02,
  IXAU_FLAG_SIMPLE_SET_PRIORITY = 0x04,
  IXAU_FLAG_SAME_NAME_IMAGE = 0x08,
  IXAU_FLAG_SAME_NAME_IXA = 0x10,
  IXAU_FLAG_BINDATA_OFFSET = 0x20,
  IXAU_FLAG_MATRIX_EVERY_PRIMITIVE = 0x40,
  IXAU_FLAG_DASH_IS_UNDERSCORE = 0x80
};

/* Types of ixau_set_value. */
enum {
  IXAU_VALUE_MAX_NR_NODES = 1,
  IXAU_VALUE_MAX_NR_MASKS = 2,
  IXAU_VALUE_CLEAN_POSITION = 3,
  IXAU_VALUE_MAX_NR_PACKAGES = 4,
  IXAU_VALUE_MAX_NR_TEXTURES = 5,
  IXAU_VALUE_MAX_NR_IMAGES = 6,
  IXAU_VALUE_MAX_NR_SHAPES = 7,
  IXAU_VALUE_MAX_NR_IXAS = 8,
  IXAU_VALUE_CLEAN_MASK = 9,
  IXAU_VALUE_DIVIDE_POLYGON = 10
};

/* Commands of ixau_command. */
enum {
  IXAU_CMD_SET_LOG_HOOK = 0,       /* index 0..4, ixau_log_hook */
  IXAU_CMD_RENDER_DEBUG = 1,       /* mask, bits */
  IXAU_CMD_GET_VERSION_TEXT = 2,   /* const char ** */
  IXAU_CMD_GET_DATA_VERSION = 3,   /* data type, value type, int32_t * */
  IXAU_CMD_SET_DATA_VERSION = 4,   /* data type, value type, value */
  IXAU_CMD_GET_DRAWN_LAYER = 5,    /* int32_t * */
  IXAU_CMD_GET_TEXTURE_CONFIG = 6  /* texture id, const char ** */
};

/* Data and value types of the valid data version bounds. */
enum {
  IXAU_DATA_TYPE_PACKAGE = 0x1200,
  IXAU_BOUND_LOWER = 0x1300,
  IXAU_BOUND_UPPER = 0x1301
};

/* The render debug word's bit that stops the statistics. */
enum { IXAU_RENDER_DEBUG_NO_STATS = 0x10 };

/* The record id that names every package; the id of the texture being
 * created or filled right now (command 6). */
#define IXAU_ALL_ID 0x78000000
#define IXAU_CURRENT_TEXTURE_ID 0x78000001

/* The game's texture callback table. The three texture slots are required
 * as soon as the library makes a texture call; null memory slots fall back
 * to defaults that stop the program when called. */
typedef struct ixau_texture_callbacks {
  uint32_t (*create_texture)(int32_t format, int32_t width, int32_t height, int32_t wrap_s,
                             int32_t wrap_t, int32_t mag_filter, int32_t min_filter);
  void (*destroy_texture)(uint32_t handle);
  void (*set_texture_image)(uint32_t handle, int32_t format, int32_t texture_width,
                            int32_t texture_height, int32_t x, int32_t y, int32_t width,
                            int32_t rows, const void *pixels);
  void *ctxt;
  void *(*malloc_cb)(void *ctxt, size_t size);
  void *(*realloc_cb)(void *ctxt, void *block, size_t size);
  void (*free_cb)(void *ctxt, void *block);
} ixau_texture_callbacks;

/* A log hook of one level: (module, text). */
typedef void (*ixau_log_hook)(const char *module, const char *text);

/* Boot, settings and flags. `config` is the property node whose children
 * hold the settings (null: all defaults). */
int32_t ixau_init(void *config, const ixau_texture_callbacks *callbacks);
int32_t ixau_term(void);
int32_t ixau_set_flags(uint32_t mask, uint32_t bits);
int32_t ixau_check_flags(uint32_t mask);
int32_t ixau_set_value(int32_t type, int32_t value);
int32_t ixau_set_callbacks(const ixau_texture_callbacks *callbacks);
int32_t ixau_command(int32_t command, ...);
const ixau_texture_callbacks *ixau_get_callbacks(void);

#ifdef __cplusplus
}
#endif

#include "ixau-bin.h"
#include "ixau-format.h"
#include "ixau-ngp.h"
#include "ixau-package.h"
#include "ixau-records.h"
#include "ixau-shapes.h"
#include "ixau-render.h"
#include "ixau-fontlib.h"

#endif
