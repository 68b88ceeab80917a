// The Stage hears the layer's pointer, keys, frames and render pass right
// after the first level does, when it has listeners for them.
#include "ixa-key.h"
#include "ixa-mouse.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-play-work.h"
#include "ixa-stage.h"

// Passes the layer's pointer, key, frame and render steps on to the Stage's own listeners. Each
// step first masks the listener bits through `listening`, which answers 0 for a null stage, so a
// layer without a Stage does nothing here. Pointer state is carried between calls in a slot on the
// Stage object.
static uint16_t listening(const ixa_stage *s, uint16_t bits) { return s ? (uint16_t)(s->header.listener_bits & bits) : 0; }

void ixa_stage_mouse_dispatch(ixa_stage *s, bool pointer_fresh) {
  uint16_t bits = listening(s, IXA_EVENT_MOUSE);
  if (!bits || !pointer_fresh) return;
  uint32_t word = (uint32_t)ixa_object_key_get_integer(&s->header, IXA_MOUSE_STATE_SLOT, nullptr);
  // The word is changed in place and stored back, so the next call starts from this state.
  ixa_mouse_update_object(&s->header, s->header.listener_bits, &word);
  ixa_object_key_set_integer(&s->header, IXA_MOUSE_STATE_SLOT, (int32_t)word);
}

void ixa_stage_key_dispatch(ixa_stage *s) {
  if (listening(s, IXA_EVENT_KEY)) ixa_key_dispatch_events(&s->header);
}

void ixa_stage_frame_events(ixa_stage *s) {
  // The bits are read once, so a listener added during enter-frame does not change the exit-frame
  // test below.
  uint16_t bits = listening(s, IXA_EVENT_FRAME | IXA_EVENT_EXIT_FRAME);
  if (bits & IXA_EVENT_FRAME) {
    ixa_mouse_dispatch(&s->header, IXA_EV_ENTER_FRAME, IXA_EV_CLASS_ENTER_FRAME);
    ixa_mouse_dispatch(&s->header, IXA_EV_FRAME_CONSTRUCTED, IXA_EV_CLASS_FRAME_CONSTRUCTED);
  }
  if (bits & IXA_EVENT_EXIT_FRAME) ixa_mouse_dispatch(&s->header, IXA_EV_EXIT_FRAME, IXA_EV_CLASS_EXIT_FRAME);
}

void ixa_stage_render_event(ixa_stage *s) {
  if (listening(s, IXA_EVENT_RENDER)) ixa_mouse_dispatch(&s->header, IXA_EV_RENDER, IXA_EV_CLASS_RENDER);
}
