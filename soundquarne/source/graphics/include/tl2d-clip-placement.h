// Placing layers, sprites and HUD quads on the placeholder clips that the
// screen layouts carry, and the probes that read a position, rectangle or
// label frame out of a movie through a temporary layer. A placeholder
// value that cannot be read counts as 0. Main thread only.
#ifndef TL2D_CLIP_PLACEMENT_H
#define TL2D_CLIP_PLACEMENT_H

#include <cstdint>

#include "ixau-records.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-values.h"

namespace GraphicUtility {

// Corners of an integer rectangle.
struct IntCorners {
  int32_t x0, y0, x1, y1;
};

// Scale, position (rounded) + (dx, dy), origin and colour of the clip.
void CopyClipTransform(TL2D::CLayerBase *layer, TL2D::CMovieClip *clip, bool hideClip, int32_t dx, int32_t dy);
// The same, position first.
void PlaceLayerOnClip(TL2D::CLayerBase *layer, TL2D::CMovieClip *clip, bool hideClip, int32_t dx, int32_t dy);
void PlaceLayerOnClipOrHide(TL2D::CLayerBase *layer, TL2D::CMovieClip *clip);
// A null clip leaves the layer fully transparent.
void CopyClipTransformOrFade(TL2D::CLayerBase *layer, TL2D::CMovieClip *clip, bool hideClip, int32_t dx,
                             int32_t dy);
void AttachLayerToClip(TL2D::CLayerBase *layer, const TL2D::CLayerBase *other, const char *clipPath,
                       bool hideClip, int32_t dx);
void AttachLayerToLevelUpClip(TL2D::CLayerBase *layer, const TL2D::CMovieClip *clip);
void CenterLayerOnClip(TL2D::CLayerBase *layer, const TL2D::CMovieClip *clip, float dx, float dy);
void PlaceSpriteOnClip(TL2D::CLayerBase *sprite, TL2D::CMovieClip *clip, bool hideClip, float dx, float dy);
void PlaceSpriteOnClipPath(TL2D::CLayerBase *sprite, const TL2D::CLayerBase *holder, const char *clipPath,
                           bool hideClip, float dx, float dy);
void PlaceLayerOnClipPath(TL2D::CLayerBase *layer, const TL2D::CLayerBase *holder, const char *clipPath,
                          bool hideClip, int32_t dx, int32_t dy);

// (x, y, width, height) from the clip's corner points.
void GetClipRect(TL2D::IntRect *out, const TL2D::CMovieClip *clip);
void GetImagePixelSize(float *width, float *height, const ixau_image_info *image);
void OffsetRect(IntCorners *rect, int32_t dx, int32_t dy);
void OffsetPoints(TL2D::Point points[4], float dx, float dy);

// Quads of the play HUD's texture primitive; nothing while it is absent.
void SetHudQuadFromClip(int32_t index, const TL2D::CMovieClip *clip, float dx, float dy);
void SetHudQuadRect(int32_t index, const IntCorners *rect);

// Probes: the result monitor's rectangle (left, top, right, bottom), a
// label's frame in a tutorial movie, the HUD frame that shows the player's
// position (-1 when none).
bool GetResultMonitorRect(float out[4]);
int32_t GetLabelFrameOfTutorialMovie(const char *movieName, const char *label);
int32_t FindHudPositionFrame(int32_t *x, int32_t *y);

// Hue in degrees, saturation 0..100, lightness -100..100.
void HslToRgb(uint8_t *red, uint8_t *green, uint8_t *blue, float hue, float saturation, float lightness);

}  // namespace GraphicUtility

#endif
