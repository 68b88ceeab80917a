// Display objects a script makes without a timeline character: new
// Sprite, Shape and Bitmap objects wait parked in the layer's root list
// until a container adopts them.
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-sprite.h"

enum { kBitmapArgs = 3 };

static const char *class_name(int32_t type) { return ixa_object_type_class_name(type); }

// A play work of the display class: an object of the newer dialect made by
// script, of a sealed class, with the layer's next default name. The root
// list holds one reference and the result the other.
static ixa_play_work *make_parked(int32_t type) {
  ixa_movie_work *m = ixa_layer_current();
  ixa_play_work *w = ixa_play_work_alloc(m ? m->data : nullptr);
  if (!w) return nullptr;
  w->header.type = (int16_t)type;
  w->header.class_index = (int16_t)(type + IXA_CLASS_OFFSET);
  w->header.object_flags &= (uint16_t)~IXA_OBJ_DYNAMIC;
  w->play_flags |= IXA_PLAY_NEWER | IXA_PLAY_BY_SCRIPT;
  ixa_play_work_update_clip_event_mask(w);
  if (m) {
    w->instance = ixa_layer_next_instance();
    ixa_play_work_register_unparented(w);
    ixa_play_work_share(w);
  }
  return w;
}

static void answer(ixa_native_call *call, ixa_play_work *w) {
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = w->header.type;
  call->result->v.p = w;
}

int32_t ixa_display_object_construct(int32_t type, ixa_native_call *call) {
  bool bitmap = type == IXA_TYPE_BITMAP;
  if (call->argc > (bitmap ? kBitmapArgs : 0)) ixa_report_new_argc(class_name(type), call->argc);
  ixa_play_work *w = make_parked(type);
  if (!w) return IXA_E_ID;
  answer(call, w);
  // A null first argument leaves the new Bitmap empty, as the setter would.
  if (bitmap && call->argc > 0) ixa_bitmap_set_bitmap_data(w, ixa_native_call_arg(call, 0), IXA_ACCESS_CONSTRUCT);
  return IXA_OK;
}
