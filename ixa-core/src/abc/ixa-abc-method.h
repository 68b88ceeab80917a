// Method infos of a code block: parameter counts, optional parameters and
// return types by the packed flag byte. Unknown packed flags give the
// running script up.
#ifndef IXA_ABC_METHOD_H
#define IXA_ABC_METHOD_H

#include <stdint.h>

#include "ixa-abc.h"

// The method's info (at least its two flag bytes inside the block), or null.
const uint8_t *ixa_abc_method_info(const ixa_abc_block *block, int32_t method);
int32_t ixa_abc_method_param_count(const ixa_abc_block *block, const uint8_t *info);
// The optional defaults: count, then the 16-bit value indices and the kind
// bytes (null with count 0 when none, or when they lie outside the block).
int32_t ixa_abc_method_options(const ixa_abc_block *block, const uint8_t *info,
                               const uint8_t **values, const uint8_t **kinds);
// The return type multiname, 0 when none.
int32_t ixa_abc_method_return_type(const ixa_abc_block *block, const uint8_t *info);

// Instance, class and script infos by index (null when the entry lies
// outside the block); a class index at or above the class count gives the
// running script up.
const uint8_t *ixa_abc_instance_info(const ixa_abc_block *block, int32_t class_index);
const uint8_t *ixa_abc_class_info(const ixa_abc_block *block, int32_t class_index);
const uint8_t *ixa_abc_script_info(const ixa_abc_block *block, int32_t script);

#endif
