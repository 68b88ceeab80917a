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

#endif
