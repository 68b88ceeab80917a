// Dragging display objects with the mouse: startDrag and stopDrag, and the
// frame step that moves the dragged object.
#ifndef IXA_DRAG_H
#define IXA_DRAG_H

#include <stdint.h>

#include "ixa-movie-work.h"
#include "ixa-native-call.h"
#include "ixa-play-work.h"

enum { IXA_METHOD_START_DRAG = 1102, IXA_METHOD_STOP_DRAG = 1103 };

// The layer's mouse in w's own space; a flat world matrix gives (0, 0).
void ixa_play_work_mouse_local(float *out, const ixa_play_work *w);
// startDrag (lockCenter, bounds) and stopDrag: 0, or -4 for another member.
int32_t ixa_play_work_drag_method(ixa_play_work *w, ixa_native_call *call);
// Moves the movie's dragged object to the mouse, kept within the bounds.
void ixa_layer_drag_step(ixa_movie_work *m);
// dropTarget: recomputed while w is dragged, then what the last drag
// found: the object (null for none), or for the older dialect its path
// ("" for none); undefined before any drag and for objects below depth 0.
void ixa_play_work_get_drop_target(ixa_play_work *w, ixa_variant *out);

#endif
