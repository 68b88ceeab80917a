// The process-wide device object behind the exports; null while none.
#ifndef MIRT_INSTANCE_H
#define MIRT_INSTANCE_H

#include "device/device.h"

namespace mirt {

CMirtINTR *Instance();

}  // namespace mirt

#endif
