// The play frame's effect pictures: the picture that puts the lanes target
// on the screen, turned by the lane angle and moved by the lane shake, and
// the layers drawn into the lanes target over the beds: the two laser
// cursors with their in, corner and out effects, the FX sides' long
// effects, the four button flashes and the judgement line. The values
// they show come from the effects step; this only places the pictures.
// Main thread only.
#ifndef PLAY_FRAME_EFFECT_LAYERS_H
#define PLAY_FRAME_EFFECT_LAYERS_H

#include <cstdint>

#include "d3d9lite/d3dx9.h"
#include "play-effects.h"
#include "play-lane-spin.h"
#include "tl2d-texture-prim.h"

class cGameAirTex;
class cGameGeoTex;

namespace TL2D {
class CLayer;
}

enum {
  kCursorPackage = 12,
  kJudgementLinePackage = 15,
  kButtonEffectPackage = 17,
  // The group the lanes target draws; its layers land in the target.
  kLanesGroup = 4,
  kLanesPicturePriority = 81
};

// Where the judgement line's origin stands: at rest its place in the
// lanes target; spinning, its move turned by its turn around its place
// on the screen.
struct LinePoint {
  double x, y;
};
LinePoint JudgementLinePosition(const JudgementLinePlacement &line);

// The two quads of the lanes picture for lane angle h (radians) and a
// lane shake: the upper and lower parts of the target around the target
// point (1536, 376), turned around the screen point (540 + shake, 660),
// each coordinate rounded.
void LanesPictureQuads(double h, double shake, TL2D::QuadPosition out[2]);

struct ScreenPoint {
  int32_t x, y;
  bool inFront;
};
// A point through a row-vector matrix onto the lanes target; behind the
// camera (depth w not above 0.2) the fallback scale takes w's place.
ScreenPoint ProjectToScreen(const D3DXVECTOR3 &p, const D3DXMATRIX &m, float fallback);

// One laser side's pictures and what they showed last.
struct CursorLayers {
  TL2D::CLayer *cursor = nullptr, *loop = nullptr;
  TL2D::CLayer *in = nullptr, *corner = nullptr, *out = nullptr;
  TL2D::CLayer *longEffect = nullptr;
  int32_t lastKind = -1, lastX = 0, lastY = 0;
  bool wasActive = false, longShown = false;
};

class PlayEffectLayers {
 public:
  // Everything made from the loaded packages; the picture maps the lanes
  // target when there is one. Colours select each side's cursor textures.
  void Build(IDirect3DTexture9 *lanesTarget, const int32_t cursorColours[2]);
  void Free();
  // The flashes, the judgement line, the long effects and the lanes
  // picture as the effects step left them; the line where the spin put it.
  void Place(const PlayEffects &effects, const cGameGeoTex &buttons, const JudgementLinePlacement &line);
  // Each side's cursor at its knob on the laser bed; bed is the bed's
  // world matrix times the camera's view and projection, null without a
  // bed (the cursors stay hidden).
  void DrawLaserCursors(const cGameAirTex &lasers, const int32_t knobs[2], const D3DXMATRIX *bed);

  const TL2D::CTexturePrim *Picture() const { return picture_; }
  const TL2D::CLayer *JudgementLine() const { return line_; }
  const CursorLayers &Cursor(int32_t side) const { return sides_[side & 1]; }
  const TL2D::CLayer *FlashLayer(int32_t slot) const { return flashes_[slot & (kFlashSlots - 1)]; }

 private:
  void BuildSide(int32_t side, int32_t colour);
  void PlaceFlashes(const PlayEffects &effects);
  void PlaceLongEffects(const cGameGeoTex &buttons);
  void PlaceJudgementLine(const JudgementLinePlacement &line);
  void DrawCursor(int32_t side, bool active, int32_t knob, const D3DXVECTOR3 &point, const D3DXMATRIX *bed);

  TL2D::CTexturePrim *picture_ = nullptr;
  CursorLayers sides_[2];
  int32_t colours_[2] = {};
  TL2D::CLayer *flashes_[kFlashSlots] = {};
  uint32_t flashSerials_[kFlashSlots] = {};
  int32_t flashFrames_[5] = {};
  TL2D::CLayer *line_ = nullptr;
  int32_t cursorFrames_ = 0;
  int32_t longOutFrame_ = 0;
  bool lineShown_ = false;
};

#endif
