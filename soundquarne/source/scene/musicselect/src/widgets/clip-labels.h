// The child clips of a component's layer by path, looked up afresh each
// frame (the engine's clip handles last one frame), and the label tests
// on them that the windows wait for (the label tests themselves are the
// graphics utility's). A null layer finds no clip.
#ifndef MUSICSELECT_WIDGETS_CLIP_LABELS_H
#define MUSICSELECT_WIDGETS_CLIP_LABELS_H

#include "tl2d-layer.h"

TL2D::CMovieClip *FindChildClip(TL2D::CLayer *layer, const char *path);
// Goes to the label of the child clip and plays it; false without the clip.
bool PlayChildLabel(TL2D::CLayer *layer, const char *path, const char *label);

#endif
