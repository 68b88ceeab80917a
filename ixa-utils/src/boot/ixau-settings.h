// Library-wide settings: the flag word, the render debug word, the valid
// data version bounds of packages and the installed texture callback table.
#ifndef IXAU_SETTINGS_H
#define IXAU_SETTINGS_H

#include <stdint.h>

#include "ixa-utils.h"

enum {
  IXAU_VERSION_LOWER_DEFAULT = 0x10000,
  IXAU_VERSION_UPPER_DEFAULT = 0x100FF
};

uint32_t ixau_flags(void);
uint32_t ixau_render_debug(void);
const ixau_texture_callbacks *ixau_callbacks(void);
// The valid data version bounds of packages (commands 3 and 4); an
// unknown data or value type is a broken contract.
int32_t ixau_get_valid_data_version(int32_t data_type, int32_t value_type, int32_t *out);
int32_t ixau_set_valid_data_version(int32_t data_type, int32_t value_type, int32_t value);

#endif
