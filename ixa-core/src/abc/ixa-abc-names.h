// Strings and multiname names of a code block's constant pool. Every index
// is checked against the block: an entry outside it reads as none.
#ifndef IXA_ABC_NAMES_H
#define IXA_ABC_NAMES_H

#include <stdint.h>

#include "ixa-abc.h"
#include "ixa-variant.h"

enum {
  IXA_MULTINAME_QNAME = 1,
  IXA_MULTINAME_QNAME_A = 2,
  IXA_MULTINAME_RTQNAME = 3,
  IXA_MULTINAME_RTQNAME_A = 4,
  IXA_MULTINAME_RTQNAME_L = 5,
  IXA_MULTINAME_RTQNAME_LA = 6,
  IXA_MULTINAME_MULTINAME = 7,
  IXA_MULTINAME_MULTINAME_A = 8,
  IXA_MULTINAME_MULTINAME_L = 9,
  IXA_MULTINAME_MULTINAME_LA = 10,
  IXA_MULTINAME_TYPE_NAME = 11
};

// A local string (index below the local count) is a built-in name id;
// others are strings of the loaded data. False when the index is none or
// outside the block.
bool ixa_abc_get_string(const ixa_abc_block *block, int32_t index, ixa_name_ref *name);
const char *ixa_abc_get_string_text(const ixa_abc_block *block, int32_t index);
// The multiname's entry word (0 when outside the block).
uint32_t ixa_abc_multiname(const ixa_abc_block *block, int32_t index);
int32_t ixa_abc_multiname_name_index(const ixa_abc_block *block, int32_t index);
bool ixa_abc_multiname_name(const ixa_abc_block *block, int32_t index, ixa_name_ref *name);
bool ixa_abc_multiname_is_attribute(const ixa_abc_block *block, int32_t index);
// The name of a QName's namespace: the empty name (IXA_NAME_EMPTY) for a
// namespace without a name; false for other kinds and indices outside the
// block.
bool ixa_abc_multiname_ns_name(const ixa_abc_block *block, int32_t index, ixa_name_ref *ns);
// The built-in class the multiname names (0 when none).
int32_t ixa_abc_multiname_builtin_class(const ixa_abc_block *block, int32_t index);
// Integer and double pool entries (0 and 0.0 for none or outside the block).
int32_t ixa_abc_pool_integer(const ixa_abc_block *block, int32_t index);
double ixa_abc_pool_double(const ixa_abc_block *block, int32_t index);

#endif
