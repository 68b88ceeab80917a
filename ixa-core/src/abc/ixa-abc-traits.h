// Traits of code blocks: the 8-byte records of instance, class and script
// infos and of activation bodies, and the check that every trait of a
// block names methods, classes and value records inside it.
#ifndef IXA_ABC_TRAITS_H
#define IXA_ABC_TRAITS_H

#include <stdint.h>

#include "ixa-abc.h"

enum {
  IXA_TRAIT_SLOT = 0,
  IXA_TRAIT_METHOD = 1,
  IXA_TRAIT_GETTER = 2,
  IXA_TRAIT_SETTER = 3,
  IXA_TRAIT_CLASS = 4,
  IXA_TRAIT_CONST = 6,
  IXA_TRAIT_HAS_VALUE = 0x100,
  IXA_TRAIT_SIZE = 8,
  IXA_TRAIT_VALUE_SIZE = 4
};

typedef struct ixa_abc_trait {
  uint8_t kind;
  uint16_t name;         // multiname
  uint16_t slot;         // slot index or slot id
  uint16_t type;         // type multiname of slots and consts
  uint16_t method;       // method, getter, setter
  uint16_t class_index;  // class
  const uint8_t *value;  // value record {slot, kind, 16-bit index}, or null
} ixa_abc_trait;

// The traits of an info or a body: their count, and in `traits` their
// first byte (null with count 0 when there are none).
int32_t ixa_abc_instance_traits(const ixa_abc_block *block, const uint8_t *info, const uint8_t **traits);
int32_t ixa_abc_class_traits(const ixa_abc_block *block, const uint8_t *info, const uint8_t **traits);
int32_t ixa_abc_script_traits(const ixa_abc_block *block, const uint8_t *info, const uint8_t **traits);
int32_t ixa_abc_body_traits(const ixa_abc_block *block, const uint8_t *body, const uint8_t **traits);
void ixa_abc_trait_read(const uint8_t *trait, ixa_abc_trait *out);

// 0, or -7 with the reason logged: an info or trait table outside the
// block, an unknown trait kind, a method or class index past its count, a
// value record outside the block.
int32_t ixa_abc_infos_check(const ixa_abc_block *block);
int32_t ixa_abc_body_traits_check(const ixa_abc_block *block, const uint8_t *body);
// Hands `mark` every byte range (offset, length) the checks above read of
// checked infos and bodies: info headers, trait tables, value records.
typedef void (*ixa_abc_mark_fn)(void *context, int64_t at, int64_t bytes);
void ixa_abc_infos_mark(const ixa_abc_block *block, ixa_abc_mark_fn mark, void *context);
void ixa_abc_body_traits_mark(const ixa_abc_block *block, const uint8_t *body, ixa_abc_mark_fn mark,
                              void *context);

#endif
