// The widget draw state some screens keep process-wide: a depth and a
// tint that they read while drawing; the UL widgets themselves do not
// read it. Main thread only.
#ifndef UI_WIDGET_STATE_H
#define UI_WIDGET_STATE_H

#include "tl2d-values.h"

// Depth 0, tint (0, 0, 0, 1).
void ResetWidgetDrawState();
float GetWidgetDrawDepth();
TL2D::Color GetWidgetDrawTint();

#endif
