// What the lanes draw with: each lane's render target and the primitives
// that put its objects into it. Made by the lane's Init while the 2D
// engine runs; without it (or when a part cannot be made) that part stays
// null and the lane judges without drawing.
#ifndef PLAY_LANES_LANE_DRAWING_H
#define PLAY_LANES_LANE_DRAWING_H

#include "play-button-lane.h"
#include "play-laser-lane.h"
#include "play-primitives.h"

enum {
  kButtonLaneWidth = 768,
  kLaserLaneWidth = 512,
  kArgbTargetFormat = 21,
  kButtonLaneGroup = 2,
  kLaserLaneGroup = 3,
  kFxLongQuads = 300,
  kFxChipQuads = 50,
  kLongNoteSlots = 64,
  kArrowQuads = 50,
  kLaserQuads = 256
};

constexpr double kLaneTextureHeight = 1536.0;

// Lasers drawn additively; every drawn quad is given back unless kept.
class CTexturePrimEx : public TL2D::CTexturePrim {
 public:
  void Draw() override;
};

struct ButtonLaneDrawing {
  ~ButtonLaneDrawing();
  TL2D::RenderTarget target;
  cTpBtChip *chips = nullptr;
  cShortLong *longs = nullptr;
  CTexturePrimSA *fxLongs = nullptr;
  cLongShortPrim *fxChips = nullptr;
  CTexturePrimSA *arrows = nullptr;
  cPopPrim *measureLines = nullptr;
  // The lane's own picture, one kept quad, and where it stands unmoved.
  TL2D::CTexturePrim *lanePicture = nullptr;
  int32_t laneQuad = -1;
  TL2D::QuadPosition laneAt = {};
  TL2D::CLayer *laneEffect = nullptr;
  IDirect3DTexture9 *arrowTextures[2] = {};
  LaneBeams beams;
  FxBeams fxBeams;
  // Head cap, body, tail cap of the looks normal, hold, dead.
  ixau_image_info fxLongTemplates[3][3] = {};
  bool fxLongFound[3][3] = {};
};

struct LaserLaneDrawing {
  ~LaserLaneDrawing();
  TL2D::RenderTarget target;
  CTexturePrimEx *lasers = nullptr;
  // Looks normal, traced, missed x sides x pictures segment, slam right,
  // slam left, advance notice.
  ixau_image_info templates[3][2][4] = {};
  bool found[3][2][4] = {};
  // The event parameter "EffectMiss": the colour of a chain just missed.
  bool missColoured = false;
  TL2D::PrimitiveColor missColour = {};
};

// The picture names of a laser colour (0 blue, 1 red, 2 green, 3 yellow),
// look and side; "" when out of range.
const char *LaserPictureName(int32_t colour, int32_t look, int32_t side, int32_t picture,
                             char *buffer, size_t size);
// The pixel x of a laser x (0..127) on the laser lane's texture.
float LaserPixelX(double x, double widthFactor);

#endif
