// Stand-ins for what the loader objects provide (delete with them).
#ifndef IXA_STAGE_STANDINS_H
#define IXA_STAGE_STANDINS_H

#include <stdint.h>

#include "ixa-variant.h"

// The current layer's root LoaderInfo into `out`; a negative status when
// there is none.
int32_t ixa_layer_root_loader_info(ixa_variant *out);

#endif
