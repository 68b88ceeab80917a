/* What the compact binary writer, reader and size pass share: the magic
 * word, how a value of each type is laid out in the data section, and the
 * walk over a subtree in stream order (node, its attributes, its children). */
#ifndef KZM_PRIVATE_PROPERTY_BINARY_H
#define KZM_PRIVATE_PROPERTY_BINARY_H

#include <stdint.h>

#include "property/property.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  PROPERTY_BINARY_MAGIC_LEAD = 0xa0,
  PROPERTY_BINARY_FORM_WHOLE = 0x42,
  PROPERTY_BINARY_FORM_META = 0x43,
  PROPERTY_BINARY_FORM_DATA = 0x44,
  PROPERTY_BINARY_EXTENDED_SHIFT = 3, /* 0x45 and 0x46 in extended mode */
  PROPERTY_BINARY_NODE_END = 0xfe,
  PROPERTY_BINARY_STREAM_END = 0xff,
  PROPERTY_BINARY_ATTRIBUTE = PROP_TYPE_ATTR
};

/* Data-section layout of a value by its type byte. */
enum {
  PROPERTY_BINARY_VOID = 0,    /* nothing */
  PROPERTY_BINARY_BYTE = 1,    /* shares a word with three other 1-byte values */
  PROPERTY_BINARY_PAIR = 2,    /* shares a word with another 2-byte value */
  PROPERTY_BINARY_FIXED = 3,   /* its padded size, elements big-endian */
  PROPERTY_BINARY_COUNTED = 4  /* byte count, then the padded bytes */
};

static inline int32_t property_binary_class(uint32_t type) {
  int32_t size = property_type_value_size(type);
  if (size < 0) return PROPERTY_BINARY_COUNTED;
  if (size == 0) return PROPERTY_BINARY_VOID;
  if (size == 1) return PROPERTY_BINARY_BYTE;
  if (size == 2) return PROPERTY_BINARY_PAIR;
  return PROPERTY_BINARY_FIXED;
}

/* Second magic byte of a form (PROPERTY_BINARY_WHOLE, _META, _DATA). */
static inline uint8_t property_binary_form_byte(int32_t form, uint32_t mode) {
  if (form == 2) return PROPERTY_BINARY_FORM_DATA;
  return (uint8_t)((form == 1 ? PROPERTY_BINARY_FORM_META : PROPERTY_BINARY_FORM_WHOLE) +
                   (mode ? PROPERTY_BINARY_EXTENDED_SHIFT : 0));
}

/* Whether a big-endian magic word is one of the form for the mode: lead
 * byte, form byte, and byte 3 the complement of the encoding byte. */
static inline int32_t property_binary_magic_valid(uint32_t word, int32_t form, uint32_t mode) {
  return (word >> 24) == PROPERTY_BINARY_MAGIC_LEAD &&
         ((word >> 16) & 0xff) == property_binary_form_byte(form, mode) &&
         (word & 0xff) == (((word >> 8) & 0xff) ^ 0xff);
}

/* A walk over the subtree of `top` in stream order, the order of
 * node_traverse: item is the current node or attribute, null at the end.
 * Attributes are told by the list they are in, never by their type. */
typedef struct property_binary_cursor {
  property_node top;
  property_node item;
  int32_t in_attributes;
} property_binary_cursor;

static inline void property_binary_begin(property_binary_cursor *cursor, property_node top) {
  cursor->top = top;
  cursor->item = top;
  cursor->in_attributes = 0;
}

/* Moves to the next item; returns it, or null at the end. Inline: the
 * readers and writers take one step per value. */
static inline property_node property_binary_step(uint32_t mode, property_binary_cursor *cursor) {
  property_node item = cursor->item, next;
  if (cursor->in_attributes) {
    if ((next = node_next(mode, item))) return cursor->item = next;
    cursor->in_attributes = 0;
    item = node_parent(mode, item);
  } else if ((next = node_first_attribute(mode, item))) {
    cursor->in_attributes = 1;
    return cursor->item = next;
  }
  if ((next = node_first_child(mode, item))) return cursor->item = next;
  for (; item != cursor->top; item = node_parent(mode, item))
    if ((next = node_next(mode, item))) return cursor->item = next;
  return cursor->item = NULL;
}

/* Bytes of a value in element order converted between host order and
 * big-endian elements of `width` bytes (2, 4 or 8; others are copied);
 * a trailing partial element is copied as it is. */
void property_binary_swap(uint8_t *out, const uint8_t *in, uint32_t size, int32_t width);

#ifdef __cplusplus
}
#endif

#endif
