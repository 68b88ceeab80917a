// Stage3D: no context is ever made; a request is answered with
// "context3DCreate" at the next frame's update, once.
#include "ixa-event-listener.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-stage.h"

enum { kContext3DCreate = 40 };

int32_t ixa_stage3d_get_member(ixa_stage3d *, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "context3D")) return -4;
  ixa_variant_set_null(call->result);
  return 0;
}

int32_t ixa_stage3d_method(ixa_stage3d *s, ixa_native_call *call) {
  if (ixa_native_call_named(call, "requestContext3D")) {
    s->context_requested = 1;
    return 0;
  }
  if (ixa_native_call_named(call, "addEventListener") || ixa_native_call_named(call, "removeEventListener"))
    return ixa_event_dispatcher_method(&s->header, call);
  return -4;
}

// The request is taken before the listeners run, so one they make is
// answered a frame later.
void ixa_stage3d_update(void) {
  ixa_movie_work *m = ixa_layer_current();
  ixa_stage3d *s = m ? m->stage3d : nullptr;
  if (!s || !s->context_requested) return;
  s->context_requested = 0;
  ixa_event_dispatch_new_to_object(&s->header, nullptr, kContext3DCreate, nullptr);
}
