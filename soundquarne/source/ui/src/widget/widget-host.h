// What every UL widget shares about its host layer: whether it is shown,
// and the play controls of layers that may or may not be movie layers.
#ifndef UI_WIDGET_WIDGET_HOST_H
#define UI_WIDGET_WIDGET_HOST_H

#include <cstdint>

#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

// A widget does nothing on a missing or hidden host layer.
bool IsWidgetHostShown(const TL2D::CLayerBase *host);
// From the first frame, playing at rate 1, shown.
void RestartWidgetLayer(TL2D::CLayerBase *layer);
// Play rate 0, shown or hidden.
void StopWidgetLayer(TL2D::CLayerBase *layer, bool visible);
// Rate 0 for a movie layer; other layer kinds have no play rate.
void SetWidgetLayerSpeed(TL2D::CLayerBase *layer, float speed);
// Destroys a layer the widget made (nothing for null).
void DestroyWidgetLayer(TL2D::CLayerBase *layer);

// ---- placeholder readings, every integer through the checked conversion ----
struct WidgetClipRect {
  int32_t x, y, width, height;
};
// int(position + 0.5) - int(origin) and int(width), int(height).
WidgetClipRect ReadWidgetClipRect(const TL2D::CMovieClip *clip);
float ReadWidgetClipWidth(const TL2D::CMovieClip *clip);
float ReadWidgetClipHeight(const TL2D::CMovieClip *clip);
// The clip's position rounded as int(v + 0.5).
void ReadWidgetClipPosition(const TL2D::CMovieClip *clip, int32_t *x, int32_t *y);
// Scale, position + (dx, dy), origin and multiply colour of the clip; the
// clip hidden on request.
void PlaceWidgetLayer(TL2D::CLayerBase *layer, const TL2D::CMovieClip *clip, bool hideClip, int32_t dx, int32_t dy);

// A cut rectangle whose far edges (x + width, y + height) stay in int32:
// the player adds them, and saturated placeholder values must not make
// that sum overflow. Widths and heights below 0 count as 0.
TL2D::IntRect ClampWidgetRect(int64_t x, int64_t y, int64_t width, int64_t height);

// Heap copies of paths and labels (null stays null); free with
// FreeWidgetString.
char *CopyWidgetString(const char *text);
void FreeWidgetString(char **text);

#endif
