// aeplib: the frame-control library class that drives clips exported from
// a compositing tool, whose "aep_dummy" placeholder children play along
// with them: play and stop (of whole subtrees too), goto by frame or
// label, clips by path, a set-frame value and texts fitted to their box.
#ifndef IXA_AEPLIB_H
#define IXA_AEPLIB_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"

enum {
  // Hidden members of a display object.
  IXA_AEPLIB_SET_FRAME_KEY = 77,
  IXA_AEPLIB_TEXT_LAYOUT_KEY = 78
};

// How a goto reads its frame value.
typedef enum ixa_aeplib_frame_kind {
  IXA_AEPLIB_FRAME_INDEX,      // a 0-based frame index
  IXA_AEPLIB_FRAME_OR_LABEL,   // a number counted from 1, else a label
  IXA_AEPLIB_FRAME_LABEL       // always a label
} ixa_aeplib_frame_kind;

// The frame index of a value for the target, or the label lookup's
// negative result (logged).
int32_t ixa_aeplib_frame_of(ixa_play_work *target, const ixa_variant *value, ixa_aeplib_frame_kind kind,
                            const char *method);
// A listed child (not removed, hidden or dead) of that instance name.
ixa_play_work *ixa_aeplib_child_named(ixa_play_work *w, const char *name);
// The display object at a "/"-separated path below the target ("" is the
// target, ".." its parent), or null.
ixa_play_work *ixa_aeplib_resolve_path(ixa_play_work *target, const char *path);
// The text field set_text works on: the target itself, its "aep_dummy"
// child, or the first live text field child (of the placeholder when there
// is one); null when there is none.
ixa_play_work *ixa_aeplib_find_text_field(ixa_play_work *target);
// set_text(target, text[, fit]): true in the call's result once the text
// is set.
void ixa_aeplib_set_text(ixa_native_call *call, ixa_play_work *target);
// set_text_scroll(target, options): the target's text moved across its box
// (or typed, with "step") by a tween; the result stays false.
void ixa_aeplib_set_text_scroll(ixa_native_call *call, ixa_play_work *target);

#endif
