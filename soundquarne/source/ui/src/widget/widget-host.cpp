// Host tests and play control of widget layers.
#include "widget/widget-host.h"

#include <cstring>

#include "tl2d-clip-int.h"
#include "tl2d-clip-raw.h"
#include "tl2d-graphic-utility.h"

// Gives widgets null-tolerant control of their layers and reads placeholder clips as numbers ready
// for placing. Position, origin and size readings meet in ReadWidgetClipRect, while
// PlaceWidgetLayer copies a clip's look onto a layer. The remaining helpers copy strings and limit
// cut rectangles.
bool IsWidgetHostShown(const TL2D::CLayerBase *host) { return host != nullptr && host->IsVisible(); }

void RestartWidgetLayer(TL2D::CLayerBase *layer) {
  if (layer == nullptr) return;
  // Movie layers have their own restart; other kinds are only set to frame 0 and shown.
  if (TL2D::CLayer *movie = dynamic_cast<TL2D::CLayer *>(layer)) {
    GraphicUtility::RestartLayer(movie);
    return;
  }
  layer->SetFrame(0, true, true);
  layer->SetVisible(true);
}

void StopWidgetLayer(TL2D::CLayerBase *layer, bool visible) {
  if (layer == nullptr) return;
  SetWidgetLayerSpeed(layer, 0.0f);
  layer->SetVisible(visible);
}

void SetWidgetLayerSpeed(TL2D::CLayerBase *layer, float speed) {
  if (TL2D::CLayer *movie = dynamic_cast<TL2D::CLayer *>(layer)) movie->SetPlaySpeed(speed);
}

void DestroyWidgetLayer(TL2D::CLayerBase *layer) {
  if (layer != nullptr) layer->Destroy();
}

enum { kWidgetClipWidth = 0x1015, kWidgetClipHeight = 0x1016 };

static float read_clip_float(const TL2D::CMovieClip *clip, uint32_t property) {
  float value = 0;
  // A negative result means the property could not be read, which counts as size 0.
  if (TL2D::GetClipValueById(clip->GetId(), property, &value) < 0) return 0;
  return value;
}

float ReadWidgetClipWidth(const TL2D::CMovieClip *clip) { return read_clip_float(clip, kWidgetClipWidth); }

float ReadWidgetClipHeight(const TL2D::CMovieClip *clip) { return read_clip_float(clip, kWidgetClipHeight); }

// Adding 0.5 and then cutting toward zero rounds 2.5 to 3, but takes -2.7 to -2.
void ReadWidgetClipPosition(const TL2D::CMovieClip *clip, int32_t *x, int32_t *y) {
  float fx = 0, fy = 0;
  clip->GetPosition(&fx, &fy);
  *x = ClipTruncToInt(static_cast<double>(fx) + 0.5);
  *y = ClipTruncToInt(static_cast<double>(fy) + 0.5);
}

WidgetClipRect ReadWidgetClipRect(const TL2D::CMovieClip *clip) {
  int32_t x = 0, y = 0;
  ReadWidgetClipPosition(clip, &x, &y);
  float ox = 0, oy = 0;
  clip->GetOrigin(&ox, &oy);
  WidgetClipRect rect;
  // The subtraction is done in double, so extreme positions cannot overflow before the conversion.
  rect.x = ClipTruncToInt(static_cast<double>(x) - ClipTruncToInt(ox));
  rect.y = ClipTruncToInt(static_cast<double>(y) - ClipTruncToInt(oy));
  rect.width = ClipTruncToInt(ReadWidgetClipWidth(clip));
  rect.height = ClipTruncToInt(ReadWidgetClipHeight(clip));
  return rect;
}

void PlaceWidgetLayer(TL2D::CLayerBase *layer, const TL2D::CMovieClip *clip, bool hideClip, int32_t dx,
                      int32_t dy) {
  int32_t x = 0, y = 0;
  ReadWidgetClipPosition(clip, &x, &y);
  float ox = 0, oy = 0, sx = 0, sy = 0;
  clip->GetOrigin(&ox, &oy);
  clip->GetScale(&sx, &sy);
  TL2D::Color color;
  clip->GetColorRecord(&color);
  layer->SetScale(sx, sy);
  layer->SetPosition(ClipTruncToInt(static_cast<double>(x) + dx), ClipTruncToInt(static_cast<double>(y) + dy));
  layer->SetOrigin(ClipTruncToInt(ox), ClipTruncToInt(oy));
  layer->SetMultiplyColor(&color);
  if (hideClip) const_cast<TL2D::CMovieClip *>(clip)->SetVisible(false);
}

char *CopyWidgetString(const char *text) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text);
  char *copy = new char[length + 1];
  // The extra byte is the terminating zero.
  std::memcpy(copy, text, length + 1);
  return copy;
}

// The pointer is cleared after the delete, so freeing it twice does nothing; text itself must not
// be null.
void FreeWidgetString(char **text) {
  delete[] *text;
  *text = nullptr;
}

static int32_t clamp_rect_extent(int64_t origin, int64_t extent) {
  if (extent < 0) return 0;
  // Origin 2147483600 leaves room for 47, so an extent of 100 becomes 47. A negative origin would
  // leave more than int32 holds, hence the cap below.
  int64_t room = static_cast<int64_t>(INT32_MAX) - origin;
  if (room > INT32_MAX) room = INT32_MAX;
  if (extent > room) extent = room;
  return static_cast<int32_t>(extent);
}

TL2D::IntRect ClampWidgetRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  // Only the extents are limited; x and y must already fit in int32.
  return {static_cast<int32_t>(x), static_cast<int32_t>(y), clamp_rect_extent(x, width), clamp_rect_extent(y, height)};
}
