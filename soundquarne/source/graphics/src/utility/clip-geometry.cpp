// Rectangles and points read from clips and images, and the play HUD's
// quads set from them.
#include "quad/play-engine-stand-ins.h"
#include "tl2d-clip-placement.h"

namespace GraphicUtility {

// Corner 0 is top left, 1 top right and 3 bottom right. The size is taken from the float
// difference and then truncated: x from 10.6 to 20.4 gives x 10 and width 9, not 10. With a null
// argument *out keeps its old values.
void GetClipRect(TL2D::IntRect *out, const TL2D::CMovieClip *clip) {
  if (out == nullptr || clip == nullptr) return;
  TL2D::Point corners[4] = {};
  clip->GetBounds(corners);
  out->x = static_cast<int32_t>(corners[0].x);
  out->y = static_cast<int32_t>(corners[0].y);
  out->width = static_cast<int32_t>(corners[1].x - corners[0].x);
  out->height = static_cast<int32_t>(corners[3].y - corners[0].y);
}

// The UV span times the texture size: u from 0.25 to 0.75 of a 256 pixel texture gives 128. A
// mirrored image, with u_right below u_left, gives a negative width.
void GetImagePixelSize(float *width, float *height, const ixau_image_info *image) {
  if (width == nullptr || height == nullptr || image == nullptr) return;
  *width = (image->u_right - image->u_left) * static_cast<float>(image->texture_width);
  *height = (image->v_bottom - image->v_top) * static_cast<float>(image->texture_height);
}

// Both edges of an axis move by the same amount, so the size is kept.
void OffsetRect(IntCorners *rect, int32_t dx, int32_t dy) {
  if (rect == nullptr) return;
  rect->x0 += dx;
  rect->x1 += dx;
  rect->y0 += dy;
  rect->y1 += dy;
}

void OffsetPoints(TL2D::Point points[4], float dx, float dy) {
  if (points == nullptr) return;
  for (int32_t i = 0; i < 4; i++) {
    points[i].x += dx;
    points[i].y += dy;
  }
}

// The quad grows by a pixel right and down, so neighbouring quads meet.
void SetHudQuadFromClip(int32_t index, const TL2D::CMovieClip *clip, float dx, float dy) {
  TL2D::CTexturePrim *hud = TL2D::HudTexturePrim;
  if (hud == nullptr) return;
  bool inRange = index >= 0 && index < hud->GetQuadCount();
  if (clip == nullptr) {
    if (inRange) hud->SetQuadVisible(index, false);
    return;
  }
  // Shows the quad again in case an earlier call with a null clip hid it.
  if (inRange) hud->SetQuadVisible(index, true);
  TL2D::Point corners[4] = {};
  clip->GetBounds(corners);
  OffsetPoints(corners, dx, dy);
  // Corners run top left, top right, bottom left, bottom right, so 1 and 3 move right and 2 and 3
  // move down: a quad from 10 to 20 now reaches 21.
  corners[1].x += 1;
  corners[2].y += 1;
  corners[3].x += 1;
  corners[3].y += 1;
  TL2D::QuadPoint points[4];
  for (int32_t i = 0; i < 4; i++)
    points[i] = {static_cast<int32_t>(corners[i].x), static_cast<int32_t>(corners[i].y)};
  hud->SetPositionPoints(index, points);
  TL2D::Color color;
  clip->GetColorRecord(&color);
  TL2D::QuadColors colors;
  // All corners of the quad get the clip's single colour.
  for (TL2D::PrimitiveColor &c : colors.colors) c = {color.red, color.green, color.blue, color.alpha};
  hud->SetColors(index, colors);
}

void SetHudQuadRect(int32_t index, const IntCorners *rect) {
  TL2D::CTexturePrim *hud = TL2D::HudTexturePrim;
  if (hud == nullptr || rect == nullptr) return;
  TL2D::QuadPosition position = {};
  // Same corner order as SetHudQuadFromClip, but without the extra pixel; visibility and colours
  // are left as they were.
  const int32_t corners[4][2] = {{rect->x0, rect->y0}, {rect->x1, rect->y0}, {rect->x0, rect->y1}, {rect->x1, rect->y1}};
  for (int32_t i = 0; i < 4; i++) {
    position.xyz[i][0] = static_cast<float>(corners[i][0]);
    position.xyz[i][1] = static_cast<float>(corners[i][1]);
  }
  hud->SetPosition(index, position);
}

}  // namespace GraphicUtility
