// Proxy objects: reads, writes and calls an object does not settle itself
// go to its getProperty, setProperty and callProperty methods.
#ifndef IXA_PROXY_H
#define IXA_PROXY_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum {
  IXA_TYPE_PROXY = 77,
  // Access flag: the access may not be forwarded to the proxy's methods.
  IXA_PROXY_NOT_FORWARDED = 0x01
};

ixa_object *ixa_proxy_create(void);
// 0 when handled, -4 when the access is not for the proxy, or -2088 to
// -2090 (the message as the pending script error) when the method is
// missing. A write takes its value from the call's result.
int32_t ixa_proxy_get(ixa_object *proxy, ixa_native_call *access);
int32_t ixa_proxy_set(ixa_object *proxy, ixa_native_call *access);
int32_t ixa_proxy_call(ixa_object *proxy, ixa_native_call *call);

#endif
