// Static methods of the library classes the older dialect calls through a
// class value: ExternalInterface (with the host calls), asdlib and aeplib. Each answers 0 when
// the name is its method and -4 when it is not.
#ifndef IXA_LIBRARY_CALL_H
#define IXA_LIBRARY_CALL_H

#include <stdint.h>

#include "ixa-native-call.h"

int32_t ixa_external_interface_static(ixa_native_call *call);
// Static members read on the class value: "available", and the methods as
// method values (reading one calls nothing).
int32_t ixa_external_interface_static_get(ixa_native_call *call);
int32_t ixa_asdlib_static(ixa_native_call *call);
int32_t ixa_aeplib_static(ixa_native_call *call);

#endif
