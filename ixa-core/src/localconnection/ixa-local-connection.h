// LocalConnection: scripts of different layers call each other by
// connection name. Sends are queued during the frame and delivered at
// frame end in the receiving connection's layer.
#ifndef IXA_LOCAL_CONNECTION_H
#define IXA_LOCAL_CONNECTION_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum { IXA_TYPE_LOCAL_CONNECTION = 81, IXA_CALL_KIND_LOCAL_CONNECTION_SEND = 36 };

// Methods connect and send: 0, or -4 for other names.
int32_t ixa_local_connection_call(ixa_object *self, ixa_native_call *call);
// Setter "client" (the value is argument 0): 0, or -4 for other names.
int32_t ixa_local_connection_set(ixa_object *self, ixa_native_call *call);
// Frees every connection entry of the object (the object is going away).
void ixa_local_connection_close_object(ixa_object *object);
// The delivery pass of the queued sends; sends made while it runs wait
// for the next pass.
void ixa_local_connection_frame_end(void);
// At player term: reports and frees what remains; -24 when anything did.
int32_t ixa_local_connection_connect_list_finish(void);
// The memory-debug lines of the list.
void ixa_local_connection_debug_dump(void);

#endif
