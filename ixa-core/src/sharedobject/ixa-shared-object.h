// SharedObject: values kept between uses of a movie for as long as the
// player runs. Nothing is written to or read from storage.
#ifndef IXA_SHARED_OBJECT_H
#define IXA_SHARED_OBJECT_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum { IXA_TYPE_SHARED_OBJECT = 37, IXA_CLASS_SHARED_OBJECT = 173 };

// The plain object holding every SharedObject by "<name>_sol" (made on
// first use); released when the script engines end.
ixa_object *ixa_shared_object_store(void);
void ixa_shared_object_store_release(void);

ixa_object *ixa_shared_object_new(void);
// Static methods (getLocal), member reads (data) and methods (flush): 0,
// or -4 for a name that is none of them.
int32_t ixa_shared_object_call_static(ixa_native_call *call);
int32_t ixa_shared_object_get(ixa_object *self, ixa_native_call *call);
int32_t ixa_shared_object_call(ixa_object *self, ixa_native_call *call);

#endif
