// The laser lane's picture: its render target, the additive laser
// primitive whose quads are added anew every frame, the 24 quad templates
// of the player's laser colours, and each slot's quad: a parallelogram for
// a segment, a box for a slam, the judged chain in its traced or missed
// look.
#include <algorithm>
#include <cstdio>

#include "gamehelper-events.h"
#include "lanes/lane-drawing.h"
#include "play-work.h"
#include "tl2d-engine.h"
#include "tl2d-texture.h"

namespace {

enum { kLaserPriority = 140, kLooks = 3, kPictures = 4 };
constexpr float kAdvanceNoticeHeight = 150.0f;
constexpr float kSlamMinHeight = 6.0f;
constexpr int32_t kLostLaserX = -999;

struct ColourNames {
  const char *segment, *slam, *noticeLeft, *noticeRight;
};
const ColourNames kColours[4] = {
    {"track_blue", "track_blue_2", "track_yokoku_blue_l", "track_yokoku_blue_r"},
    {"track_red", "track_red_2", "track_yokoku_red_l", "track_yokoku_red_r"},
    {"track_green", "track_green_2", "track_yokoku_gre_l", "track_yokoku_gre_r"},
    {"track_y", "track_y_2", "track_yokoku_y_l", "track_yokoku_y_r"},
};
const char *const kLookSuffix[kLooks] = {"", "_ok", "_miss"};

TL2D::QuadPosition Corners(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                           float y3) {
  return {{{x0, y0, 0}, {x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}}};
}

}  // namespace

// The result may point into buffer, so buffer must outlive its use. Colour 1 with look 2 and
// picture 0 gives "track_red_miss"; picture 3 depends on the side and has no look of its own, and
// an index out of range gives an empty name.
const char *LaserPictureName(int32_t colour, int32_t look, int32_t side, int32_t picture,
                             char *buffer, size_t size) {
  if (colour < 0 || colour > 3 || look < 0 || look >= kLooks || picture < 0 ||
      picture >= kPictures)
    return "";
  const ColourNames &c = kColours[colour];
  if (picture == 3) return side ? c.noticeRight : c.noticeLeft;
  std::snprintf(buffer, size, "%s%s", picture == 0 ? c.segment : c.slam, kLookSuffix[look]);
  return buffer;
}

// Place 64 is the fixed centre at about pixel 257, and the factor spreads the other places around
// it. With factor 1, places 0 to 127 cover about 154 to 359; with factor 2, about 51 to 461.
float LaserPixelX(double x, double widthFactor) {
  return (float)((widthFactor * ((x - 64) * 0.5) + 64) * 512 * 16 / 127 / 20 + 51);
}

// Source alpha with a destination factor of one adds the lasers to what is already there, so
// crossing lasers brighten each other.
void CTexturePrimEx::Draw() {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  if (device) {
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  }
  TL2D::CTexturePrim::Draw();
  if (device) {
    // Ordinary alpha blending is put back, or primitives drawn later that rely on it would be
    // added as well.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
}

LaserLaneDrawing::~LaserLaneDrawing() { delete lasers; }

cGameAirTex::~cGameAirTex() { Release(); }

// Clearing the pointer makes a second call harmless, which matters because both CreateDrawing and
// the destructor come through here.
bool cGameAirTex::Release() {
  delete drawing_;
  drawing_ = nullptr;
  return true;
}

IDirect3DTexture9 *cGameAirTex::GetTexture() const {
  return drawing_ ? drawing_->target.texture : nullptr;
}

void cGameAirTex::CreateDrawing() {
  Release();
  if (!IsPlayDrawingAvailable()) return;
  LaserLaneDrawing *d = drawing_ = new LaserLaneDrawing;
  // A failed target does not end the set-up: the templates and the quad list are still built, and
  // Draw returns early while the texture is null.
  if (!TL2D::RenderTargetCreate(&d->target, kLaserLaneWidth, (uint32_t)kLaneTextureHeight,
                                kArgbTargetFormat, 0))
    TL2D::RenderTargetRelease(&d->target);
  int32_t colours[2] = {work_ ? work_->leftCursorColour : 0, work_ ? work_->rightCursorColour : 1};
  for (int32_t look = 0; look < kLooks; look++) {
    for (int32_t side = 0; side < 2; side++) {
      for (int32_t picture = 0; picture < kPictures; picture++) {
        char name[48];
        const char *n = LaserPictureName(colours[side] & 3, look, side, picture, name, sizeof name);
        ixau_image_info &t = d->templates[look][side][picture];
        // Each look is recorded on its own. Without the plain look DrawSlot adds no quad, while
        // without a judged look the quad keeps its plain picture.
        d->found[look][side][picture] = ixau_image_get(&t, n) >= 0;
        // The slam to the right shows its picture mirrored.
        if (picture == 1) std::swap(t.u_left, t.u_right);
      }
    }
  }
  int32_t miss = 0;
  // The parameter packs two digits: 35 gives a grey of 0.5 and a fourth component of 0.3.
  if (GetEventParam("EffectMiss", &miss)) {
    float grey = (float)(miss % 10) / 10.0f;
    d->missColoured = true;
    d->missColour = {grey, grey, grey, (float)(miss / 10) / 10.0f};
  }
  if ((d->lasers = new CTexturePrimEx) != nullptr) {
    d->lasers->Create(kLaserPriority, kLaserQuads);
    d->lasers->SetSubPriority(kLaserLaneGroup);
  }
}

// The quads are added anew every frame, whether or not the last one was
// rendered.
void cGameAirTex::BeginDrawing() {
  if (drawing_ && drawing_->lasers) drawing_->lasers->ReleaseAllQuads();
}

void cGameAirTex::DrawSlot(LaserSlot *slot, double y, int32_t tailY) {
  // Cleared before the early returns, so a slot that gets no quad this frame does not keep an
  // index into the list that BeginDrawing emptied.
  slot->quad = -1;
  if (!drawing_ || !drawing_->lasers) return;
  int32_t side = slot->side, picture = slot->look;
  if (!drawing_->found[0][side][picture]) return;
  double w = widthFactor[slot->width & 1];
  float half = widths[slot->width & 1] * 0.5f;
  float top = (float)tailY, bottom = (float)y;
  TL2D::QuadPosition at;
  if (slot->kind == kLaserSlam) {
    float a = LaserPixelX(slot->startX, w), b = LaserPixelX(slot->endX, w);
    float left = std::min(a, b) - half, right = std::max(a, b) + half;
    // A flat slam grows upward to stay visible: top 1000 and bottom 1002 become 996 and 1002.
    if (bottom - top < kSlamMinHeight) top = bottom - kSlamMinHeight;
    at = Corners(left, top, right, top, left, bottom, right, bottom);
  } else {
    float endX = LaserPixelX(slot->endX, w), startX = LaserPixelX(slot->startX, w);
    // The advance notice has a fixed height measured down from its tail, whatever its length in
    // ticks.
    if (picture == 3) bottom = top + kAdvanceNoticeHeight;
    // Later ticks lie higher in the picture, so the end place gives the top edge and the start
    // place the bottom one. The corners run top left, top right, bottom left, bottom right.
    at = Corners(endX - half, top, endX + half, top, startX - half, bottom, startX + half, bottom);
  }
  slot->quad = drawing_->lasers->AddImageRecord(drawing_->templates[0][side][picture],
                                                TL2D::kQuadLinear, &at, nullptr);
}

// The chain each side judged this frame, from the judged slot along its
// links while they were drawn: missed when the side lost the laser, else
// traced on every other three ticks; tinted while a miss is fresh.
void cGameAirTex::RetextureChains() {
  if (!drawing_ || !drawing_->lasers) return;
  for (int32_t side = 0; side < 2; side++) {
    int32_t index = judgedSlot[side];
    // The index is used up here, so a side with no judgement in the next frame shows its lasers
    // plain.
    judgedSlot[side] = -1;
    // A lost laser takes precedence over the blinking. Otherwise ticks 0 to 2 are plain, 3 to 5
    // traced, 6 to 8 plain again.
    int32_t look = cursors[side].judgedX < kLostLaserX ? 2 : (currentTick / 3) % 2 ? 1 : 0;
    bool tinted = drawing_->missColoured && cursors[side].missCountdown != 0;
    const TL2D::PrimitiveColor &c = drawing_->missColour;
    const TL2D::QuadColors tint = {{c, c, c, c}};
    // The bound on n ends the walk even if the links formed a ring.
    for (int32_t n = 0; (look != 0 || tinted) && index >= 0 && n < kLaserSlots; n++) {
      LaserSlot &slot = slots[index];
      if (slot.side != side || slot.quad < 0) break;
      const ixau_image_info &t = drawing_->templates[look][side][slot.look];
      // The advance notice keeps its picture in every look, but the tint below still applies to
      // it.
      if (look != 0 && slot.look != 3 && drawing_->found[look][side][slot.look]) {
        drawing_->lasers->SetImageUV(slot.quad, t);
        drawing_->lasers->SetTextureId(slot.quad, (int32_t)t.texture_id);
      }
      if (tinted) drawing_->lasers->SetColors(slot.quad, tint);
      index = slot.next;
    }
  }
}

// Renders the quads that Update gathered, so it has to follow Update in the frame. The target is
// cleared first so that the additive quads do not pile up on the previous picture.
void cGameAirTex::Draw() {
  if (!drawing_ || drawing_->target.texture == nullptr) return;
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  TL2D::RenderTargetBegin(&drawing_->target);
  if (device) device->Clear(0, nullptr, D3DCLEAR_TARGET, clearColour, 1.0f, 0);
  TL2D::DrawGroup(kLaserLaneGroup);
  TL2D::RenderTargetEnd(&drawing_->target);
}
