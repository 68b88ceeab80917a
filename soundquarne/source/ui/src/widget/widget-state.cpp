// The process-wide widget draw state.
#include "ui-widget-state.h"

// Keeps one depth and one tint for all widgets; a reset restores the starting values, and readers
// get copies.
static float g_widgetDepth = 0.0f;
static TL2D::Color g_widgetTint(0, 0, 0, 1);

void ResetWidgetDrawState() {
  g_widgetDepth = 0.0f;
  g_widgetTint = TL2D::Color(0, 0, 0, 1);
}

float GetWidgetDrawDepth() { return g_widgetDepth; }
TL2D::Color GetWidgetDrawTint() { return g_widgetTint; }
