// STAND-INS, to be deleted when the loader objects land: the root
// LoaderInfo of a layer is theirs. Each answers an error, never success.
#include "ixa-stage-standins.h"

int32_t ixa_layer_root_loader_info(ixa_variant *) { return -18; }
