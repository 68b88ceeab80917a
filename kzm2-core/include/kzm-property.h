/* Property documents: typed trees in caller memory, and the psmap tables
 * that map plain structures to their nodes. */
#ifndef KZM_PROPERTY_H
#define KZM_PROPERTY_H

#include <stdint.h>

#include "kzm-log.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct property_s *property;
typedef struct property_node_s *property_node;

enum {
  PROP_FLAG_READ = 0x1,
  PROP_FLAG_WRITE = 0x2,
  PROP_FLAG_CREATE = 0x4,
  PROP_FLAG_BINARY = 0x8,
  PROP_FLAG_APPEND = 0x10,
  PROP_FLAG_ENCODING = 0xe0,
  PROP_FLAG_XML_NO_HEADER = 0x100,
  PROP_FLAG_XML_NO_TYPE = 0x200,
  PROP_FLAG_LOG_ERROR = 0x400,
  PROP_FLAG_JSON = 0x800,
  PROP_FLAG_MODE_EXTEND = 0x1000
};
#define PROP_FLAG_INPUT_JSON 0x40000000u
#define PROP_FLAG_INPUT_BINARY 0x80000000u

/* Node types: bits 0 to 5 of the type byte; PROP_TYPE_ARRAY_BIT marks an
 * array of that type. Vectors are 16 + 10 * (count - 2) + kind position. */
enum {
  PROP_TYPE_VOID = 1,
  PROP_TYPE_S8 = 2,
  PROP_TYPE_U8 = 3,
  PROP_TYPE_S16 = 4,
  PROP_TYPE_U16 = 5,
  PROP_TYPE_S32 = 6,
  PROP_TYPE_U32 = 7,
  PROP_TYPE_S64 = 8,
  PROP_TYPE_U64 = 9,
  PROP_TYPE_BIN = 10,
  PROP_TYPE_STR = 11,
  PROP_TYPE_IP4 = 12,
  PROP_TYPE_TIME = 13,
  PROP_TYPE_FLOAT = 14,
  PROP_TYPE_DOUBLE = 15,
  PROP_TYPE_2S8 = 16,
  PROP_TYPE_2F = 24,
  PROP_TYPE_3S32 = 30,
  PROP_TYPE_4D = 45,
  PROP_TYPE_ATTR = 46,
  PROP_TYPE_ARRAY = 47,
  PROP_TYPE_VS8 = 48,
  PROP_TYPE_VU8 = 49,
  PROP_TYPE_VS16 = 50,
  PROP_TYPE_VU16 = 51,
  PROP_TYPE_BOOL = 52,
  PROP_TYPE_2B = 53,
  PROP_TYPE_3B = 54,
  PROP_TYPE_4B = 55,
  PROP_TYPE_VB = 56,
  PROP_TYPE_MASK = 0x3f,
  PROP_TYPE_ARRAY_BIT = 0x40
};

/* Property error codes (module PROPERTY). */
#define PROP_ERROR_NOT_SUPPORTED ((int32_t)0x800922c0)

/* property_node_traversal directions. */
enum {
  PROP_TRAVERSE_PARENT = 0,
  PROP_TRAVERSE_CHILD = 1,
  PROP_TRAVERSE_ATTR = 2,
  PROP_TRAVERSE_FIRST = 3,
  PROP_TRAVERSE_NEXT = 4,
  PROP_TRAVERSE_PREV = 5,
  PROP_TRAVERSE_LAST = 6,
  PROP_TRAVERSE_NEXT_SAME = 7,
  PROP_TRAVERSE_PREV_SAME = 8
};

/* property_node_has modes. */
enum {
  PROP_HAS_PARENT = 0,
  PROP_HAS_CHILDREN = 1,
  PROP_HAS_SIBLINGS = 2,
  PROP_HAS_ATTRIBUTES = 3,
  PROP_HAS_SAME_NAME = 4
};

/* What a buffer for a subtree must hold (property_node_query_stat). */
typedef struct property_node_stat {
  uint32_t node_count;
  uint32_t value_bytes;
  uint32_t name_bytes;
  uint32_t meta_size;
  uint32_t data_size;
} property_node_stat;

/* Reads up to size bytes for a document; 0 at the end, negative on failure. */
typedef int32_t (*property_read_func)(uint32_t context, void *buffer, uint32_t size,
                                      void *stream);
/* Takes size bytes of a written document; anything but size is a failure. */
typedef int32_t (*property_write_func)(uint32_t context, const void *bytes, uint32_t size,
                                       void *stream);

/* psmap row types. Rows 15 to 44 are the vectors of node types 16 to 45
 * (row type + 1); rows 67 to 123 are arrays of `size` elements: 67 + i for
 * node type 2 + i up to u64, 75 + i for node type 12 + i (ip4 to 4d), 109
 * to 112 for bool to 4b and 113 to 123 for the element types of rows 55 to
 * 65. */
enum {
  PSMAP_TYPE_INVALID = 0,
  PSMAP_TYPE_SUB = 1,
  PSMAP_TYPE_S8 = 2,
  PSMAP_TYPE_U8 = 3,
  PSMAP_TYPE_S16 = 4,
  PSMAP_TYPE_U16 = 5,
  PSMAP_TYPE_S32 = 6,
  PSMAP_TYPE_U32 = 7,
  PSMAP_TYPE_S64 = 8,
  PSMAP_TYPE_U64 = 9,
  PSMAP_TYPE_STR = 10,
  PSMAP_TYPE_IP4 = 11,
  PSMAP_TYPE_TIME = 12,
  PSMAP_TYPE_FLOAT = 13,
  PSMAP_TYPE_DOUBLE = 14,
  PSMAP_TYPE_2S8 = 15,
  PSMAP_TYPE_4D = 44,
  PSMAP_TYPE_ATTR = 45,
  PSMAP_TYPE_ATTR_U32 = 46,
  PSMAP_TYPE_ATTR_S32 = 47,
  PSMAP_TYPE_ATTR_U64 = 48,
  PSMAP_TYPE_ATTR_S64 = 49,
  PSMAP_TYPE_BOOL = 50,
  PSMAP_TYPE_2B = 51,
  PSMAP_TYPE_3B = 52,
  PSMAP_TYPE_4B = 53,
  PSMAP_TYPE_ATTR_BOOL = 54,
  PSMAP_TYPE_VS8 = 55,
  PSMAP_TYPE_VU8 = 56,
  PSMAP_TYPE_VS16 = 57,
  PSMAP_TYPE_VU16 = 58,
  PSMAP_TYPE_4S32 = 59,
  PSMAP_TYPE_4U32 = 60,
  PSMAP_TYPE_2S64 = 61,
  PSMAP_TYPE_2U64 = 62,
  PSMAP_TYPE_4F = 63,
  PSMAP_TYPE_2D = 64,
  PSMAP_TYPE_VB = 65,
  PSMAP_TYPE_ARRAY_S8 = 67,
  PSMAP_TYPE_ARRAY_U64 = 74,
  PSMAP_TYPE_ARRAY_IP4 = 75,
  PSMAP_TYPE_ARRAY_4D = 108,
  PSMAP_TYPE_ARRAY_BOOL = 109,
  PSMAP_TYPE_ARRAY_4B = 112,
  PSMAP_TYPE_ARRAY_VS8 = 113,
  PSMAP_TYPE_ARRAY_VB = 123,
  PSMAP_TYPE_END = 255
};

/* One 24-byte row; a table ends with a row of type PSMAP_TYPE_END. The
 * default is held directly (integers up to 32 bits, time, bool) or by
 * address (64-bit numbers, ip4, float, double, texts, vectors, arrays); a
 * sub-structure row holds the address of its nested table. */
typedef struct psmap_row {
  uint8_t type;
  uint8_t optional;
  uint16_t offset;
  uint32_t size;
  const char *path;
  union {
    uint64_t value;
    const void *address;
  } default_value;
} psmap_row;

#ifdef __cplusplus
static_assert(sizeof(psmap_row) == 24, "psmap row");
#endif

property property_create(uint32_t flags, void *buffer, uint32_t size);
void property_destroy(property prop);
void *property_get_buffer(property prop);
void property_clear(property prop);
uint32_t property_set_flag(property prop, uint32_t set, uint32_t clear);
int32_t property_lock_flag(property prop, uint32_t passcode);
int32_t property_unlock_flag(property prop, uint32_t passcode);
void property_clear_error(property prop);
int32_t property_get_error(property prop);
int32_t property_query_freesize(property prop, uint32_t *fragments);

/* Reads a document (binary, XML or JSON, told from the content) as the
 * whole tree, or, through node, in place of *node; the bytes consumed. */
int32_t property_read(property prop, property_node *node, property_read_func read,
                      uint32_t context);
int32_t property_read_meta(property prop, property_node *node, property_read_func read,
                           uint32_t context);
/* Fills the values of node's subtree (or the root's) from a binary data part. */
int32_t property_read_data(property prop, property_node node, property_read_func read,
                           uint32_t context);
/* Buffer size a compact (or, _long, extended) document needs for the input. */
int32_t property_read_query_memsize(property_read_func read, uint32_t context, uint32_t *nr_node,
                                    uint32_t *sz_value);
int32_t property_read_query_memsize_long(property_read_func read, uint32_t context,
                                         uint32_t *nr_node, uint32_t *sz_value,
                                         uint32_t *sz_name);
/* New document in buffer read from a file or from memory; null on failure. */
property property_file_read(const char *path, uint32_t flags, void *buffer, uint32_t size);
property property_mem_read(const void *data, uint32_t data_size, uint32_t flags, void *buffer,
                           uint32_t size);

/* Writes node's subtree (or the root's) in the format the flags name; the
 * bytes written. A null write function only counts them. */
int32_t property_part_write(property prop, property_node node, property_write_func write,
                            uint32_t context);
int32_t property_part_write_meta(property prop, property_node node, property_write_func write,
                                 uint32_t context);
/* fingerprint: null, or what the tree's must equal before anything is
 * written. */
int32_t property_part_write_data(property prop, property_node node, property_write_func write,
                                 uint32_t context, const void *fingerprint,
                                 int32_t fingerprint_size);
int32_t property_query_size(property prop);
int32_t property_file_write(property prop, const char *path);
int32_t property_mem_write(property prop, void *buffer, uint32_t size);
/* The 16-byte fingerprint of the tree's structure (types, names, order). */
int32_t property_get_fingerprint(property prop, property_node node, void *fingerprint,
                                 int32_t size);

property_node property_search(property prop, property_node node, const char *path);
int32_t property_node_refer(property prop, property_node node, const char *path, uint32_t type,
                            void *buffer, uint32_t size);
/* The value follows path in the form the type asks for: an int for 8, 16
 * and 32-bit types and bool, an int64_t for 64-bit types, (address, int
 * count) for bin, a text for str and attr, an address for the others, and
 * (element type, address, int count) for PROP_TYPE_ARRAY. */
property_node property_node_create(property prop, property_node parent, uint32_t type,
                                   const char *path, ...);
property_node property_node_remove(property_node node);
int32_t property_node_rename(property_node node, const char *name);
property_node property_node_clone(property prop, property_node parent, property_node src,
                                  int32_t deep);
int32_t property_node_write(property_node node, uint32_t type, ...);
int32_t property_node_read(property_node node, uint32_t type, void *buffer, uint32_t size);
void *property_node_refdata(property_node node);
int32_t property_node_datasize(property_node node);
int32_t property_node_type(property_node node);
int32_t property_node_is_array(property_node node);
int32_t property_node_get_attribute_s32(property_node node, int32_t *value);
int32_t property_node_get_attribute_u32(property_node node, uint32_t *value);
int32_t property_node_get_attribute_bool(property_node node, uint8_t *value);
int32_t property_get_attribute_s32(property prop, property_node node, const char *path,
                                   int32_t *value);
int32_t property_get_attribute_u32(property prop, property_node node, const char *path,
                                   uint32_t *value);
int32_t property_get_attribute_bool(property prop, property_node node, const char *path,
                                    uint8_t *value);
property_node property_node_traversal(property_node node, uint32_t direction);
int32_t property_node_has(property_node node, uint32_t mode);
int32_t property_node_name(property_node node, char *buffer, uint32_t size);
property property_node_get_desc(property_node node);
int32_t property_node_absolute_path(property_node node, char *buffer, uint32_t size,
                                    int32_t with_index);
int32_t property_node_query_stat(property prop, property_node node, property_node_stat *stat);

/* Encoding codes (flag bits 5 to 7) and their names. */
uint32_t property_lookup_encode(const char *name);
const char *property_get_encode_name(uint32_t code);

int32_t property_check_nodename(const char *text, uint32_t size);
int32_t property_check_attrname(const char *text, uint32_t size);

/* The output format flag that writes a document back the way it was read:
 * 0 (XML), PROP_FLAG_BINARY or PROP_FLAG_JSON. */
static inline uint32_t property_mode_input_type(property prop) {
  uint32_t flags = property_set_flag(prop, 0, 0);
  if ((flags & PROP_FLAG_INPUT_JSON) && (flags & PROP_FLAG_INPUT_BINARY))
    log_assert("kzm-property", __LINE__, "property_mode_input_type");
  if (flags & PROP_FLAG_INPUT_BINARY) return PROP_FLAG_BINARY;
  if (flags & PROP_FLAG_INPUT_JSON) return PROP_FLAG_JSON;
  return 0;
}

int32_t property_psmap_import(property prop, property_node node, void *structure,
                              const psmap_row *table);
int32_t property_psmap_export(property prop, property_node node, const void *structure,
                              const psmap_row *table);
int32_t property_psmap_dump(const void *structure, const psmap_row *table, int32_t hex,
                            log_logger logger, const char *module);

#ifdef __cplusplus
}
#endif

#endif
