// The render entry: the installed parameter block and the data version
// check of loaded animation data.
#ifndef IXA_RENDER_ENTRY_H
#define IXA_RENDER_ENTRY_H

#include <stdint.h>

#include "ixa-render.h"

// Player init: no block, the replay as flush function.
void ixa_render_init(void);
// 0 when the installed block accepts data of `version`, else -8.
int32_t ixa_render_check_data_version(uint32_t version);
// True while calls are recorded into the command buffer.
bool ixa_render_buffered(void);

enum { IXA_E_DATA_VERSION = -8 };

#endif
