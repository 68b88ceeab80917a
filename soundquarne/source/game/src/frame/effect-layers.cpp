// The play frame's effect pictures, placed each frame from the effects
// step's values and the lanes.
#include "frame/effect-layers.h"

#include <cmath>

#include "lanes/lane-drawing.h"
#include "play-button-lane.h"
#include "play-laser-lane.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"

namespace {

constexpr uint32_t kEffectKind = 0x80000000u;
// The target point is the pivot of the lanes picture: it lands on the screen point at every lane
// angle, apart from the shake.
constexpr double kTargetX = 1536.0, kTargetY = 376.0, kScreenX = 540.0, kScreenY = 660.0;
// The split lies at 0.33 of the target's height (506.88 / 1536), and Build derives the texture
// split from the same two numbers so picture and texture agree.
constexpr double kTargetWidth = 3072.0, kTargetSplit = 506.88, kTargetHeight = 1536.0;
constexpr float kFrontDepth = 0.2f, kDepthScale = 60.12f;
constexpr float kLongEffectX[2] = {1386.0f, 1686.0f}, kLongEffectY = 1073.0f;
constexpr float kLineOriginX = 900.0f, kLineOriginY = 260.0f;
// Line turns count 32768 to half a circle, so 16384 is a quarter turn.
constexpr double kAngleToRadians = M_PI / 32768.0;
// The cursor's height on the laser bed: its judgement end.
constexpr float kCursorBedZ = 0.0f;

const char *const kLoopMovies[2] = {"l_vol_loop", "r_vol_loop"};
const char *const kCursorMovies[2] = {"vol_cursor_l", "vol_cursor_r"};
const char *const kInMovies[2] = {"l_vol_in", "r_vol_in"};
const char *const kCornerMovies[2] = {"l_vol_corner", "r_vol_corner"};
const char *const kOutMovies[2] = {"l_vol_out", "r_vol_out"};
// Blue, red, green, yellow: the first and the second texture.
const char *const kCursorTextures[4][2] = {{"cursor_blue01", "cursor_blue02"},
                                           {"cursor_red01", "cursor_red02"},
                                           {"cursor_green01", "cursor_green02"},
                                           {"cursor_yel01", "cursor_yel02"}};
// By the flash labels of the effects step.
const char *const kFlashLabels[5] = {"btn_critical", "btn_near", "btn_damage", "btn_in", "btn_out"};

// Returns null when the layer cannot be made, so callers test the result before use. The
// sub-priority puts the layer in the group that is drawn into the lanes target.
TL2D::CLayer *MakeEffectLayer(int32_t package, const char *movie, int32_t priority, uint32_t flags) {
  TL2D::CLayer *layer = nullptr;
  if (!GraphicUtility::CreateLayerByPackageId(&layer, package, movie, priority, flags, true)) return nullptr;
  layer->SetSubPriority(kLanesGroup);
  layer->SetEffectKind((int32_t)kEffectKind);
  return layer;
}

void SetToLastFrame(TL2D::CLayer *layer) {
  if (layer) layer->SetFrameToEnd();
}

void ReleaseLayer(TL2D::CLayer **layer) {
  if (*layer) (*layer)->Release();
  *layer = nullptr;
}

void ShowLayer(TL2D::CLayer *layer, bool shown) {
  if (layer) layer->SetVisible(shown);
}

// A missing layer or an unknown label gives frame 0, so the result can go straight to SetFrame.
int32_t LabelFrame(const TL2D::CLayer *layer, const char *label) {
  int32_t frame = layer ? layer->GetLabelFrame(label) : -1;
  return frame < 0 ? 0 : frame;
}

}  // namespace

// Each corner is taken relative to the target point, turned by h and then moved to the screen
// point. With no angle or shake the corner (0, 0) becomes (-996, 284), and the split edge at
// 506.88 falls on y 791. Both quads work out that edge from the same numbers, so they meet without
// a gap.
void LanesPictureQuads(double h, double shake, TL2D::QuadPosition out[2]) {
  const double tops[2] = {0.0, kTargetSplit}, bottoms[2] = {kTargetSplit, kTargetHeight};
  double c = std::cos(h), s = std::sin(h);
  for (int32_t q = 0; q < 2; ++q) {
    const double corners[4][2] = {
        {0.0, tops[q]}, {kTargetWidth, tops[q]}, {0.0, bottoms[q]}, {kTargetWidth, bottoms[q]}};
    for (int32_t i = 0; i < 4; ++i) {
      double x = corners[i][0] - kTargetX, y = corners[i][1] - kTargetY;
      // The shake is added after the turn, so it moves the picture sideways on the screen at any
      // angle. Floor of the value plus 0.5 also rounds negative coordinates to the nearest whole,
      // where a bare cast would cut towards zero.
      out[q].xyz[i][0] = (float)std::floor(x * c - y * s + kScreenX + shake + 0.5);
      out[q].xyz[i][1] = (float)std::floor(x * s + y * c + kScreenY + 0.5);
      out[q].xyz[i][2] = 0.0f;
    }
  }
}

// Only x, y and w of the product are needed, so the matrix's third column is left out. In front,
// the scale is 60.12 / w: x 10, y 50 and w 60.12 give scale 1 and the point (1776, 916).
ScreenPoint ProjectToScreen(const D3DXVECTOR3 &p, const D3DXMATRIX &m, float fallback) {
  float x = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
  float y = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
  float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
  bool front = w > kFrontDepth;
  // A w at or near zero would blow up the division, so such points get a fixed scale: a fallback
  // of 1 gives 5. The result still reports inFront false, which DrawCursor uses to hide the
  // cursor.
  float k = front ? kDepthScale / w : fallback / kFrontDepth;
  return {(int32_t)(x * 24.0f * k + 1536.0f), (int32_t)(856.0f - y * 2.0f * k + (front ? 160.0f : 0.0f)),
          front};
}

// Pointers are overwritten without a release, so Free has to come before a second Build. Without a
// lanes target there is no picture, but the layers are still made.
void PlayEffectLayers::Build(IDirect3DTexture9 *lanesTarget, const int32_t cursorColours[2]) {
  if (lanesTarget) {
    picture_ = TL2D::CreateTexturePrim();
    picture_->Create(kLanesPicturePriority, 3);
    TL2D::QuadPosition quads[2];
    LanesPictureQuads(0.0, 0.0, quads);
    const float split = (float)(kTargetSplit / kTargetHeight);
    const float uv[2][4][2] = {{{0, 0}, {1, 0}, {0, split}, {1, split}},
                               {{0, split}, {1, split}, {0, 1}, {1, 1}}};
    // The upper quad is added first because Place later moves the quads by the indices 0 and 1.
    for (int32_t q = 0; q < 2; ++q) {
      int32_t index = picture_->AddQuad(lanesTarget, TL2D::kQuadKeep, &quads[q], nullptr, nullptr);
      if (index >= 0) picture_->SetUVFloat(index, uv[q]);
    }
  }
  // The mask keeps the colour inside the four rows of kCursorTextures. The sides must exist before
  // the next two lines, which read frame numbers from side 0 and use them for both sides.
  for (int32_t side = 0; side < 2; ++side) BuildSide(side, cursorColours[side] & 3);
  cursorFrames_ = sides_[0].loop ? sides_[0].loop->GetFrameCount() - 1 : 0;
  longOutFrame_ = LabelFrame(sides_[0].longEffect, "long_out");
  // Flashes start stopped and hidden; PlaceFlashes sets them going when a slot's serial changes.
  for (TL2D::CLayer *&flash : flashes_) {
    flash = MakeEffectLayer(kButtonEffectPackage, "btn_all", 4, 1);
    if (!flash) continue;
    flash->SetPlaySpeed(0.0f);
    flash->SetVisible(false);
  }
  for (int32_t label = 0; label < 5; ++label)
    flashFrames_[label] = LabelFrame(flashes_[0], kFlashLabels[label]);
  line_ = MakeEffectLayer(kJudgementLinePackage, "hantei_line", 6, 0);
  if (line_) {
    line_->SetOrigin(kLineOriginX, kLineOriginY);
    PlaceJudgementLine(JudgementLinePlacement{});
  }
}

void PlayEffectLayers::BuildSide(int32_t side, int32_t colour) {
  CursorLayers &s = sides_[side];
  colours_[side] = colour;
  s.cursor = MakeEffectLayer(kCursorPackage, "vol_effect_usr", 3, 0);
  // Both sides load the same cursor movie, and the side's own picture is then hung on its clip.
  if (s.cursor) GraphicUtility::AttachMovieToClip(s.cursor, "vol_effect_usr", kCursorMovies[side]);
  s.loop = MakeEffectLayer(kCursorPackage, kLoopMovies[side], 2, 1);
  if (s.loop) {
    s.loop->SetAlign(3, 1);
    // The loop does not run by itself, since DrawCursor picks its frame from the knob.
    s.loop->SetPlaySpeed(0.0f);
  }
  s.in = MakeEffectLayer(kCursorPackage, kInMovies[side], 1, 1);
  s.corner = MakeEffectLayer(kCursorPackage, kCornerMovies[side], 1, 1);
  s.out = MakeEffectLayer(kCursorPackage, kOutMovies[side], 1, 1);
  // These effects wait on their last frame, as if already played, until DrawCursor sends them back
  // to frame 0.
  for (TL2D::CLayer *layer : {s.in, s.corner, s.out}) SetToLastFrame(layer);
  s.longEffect = MakeEffectLayer(kButtonEffectPackage, "long_all", 5, 1);
  if (s.longEffect) {
    SetToLastFrame(s.longEffect);
    s.longEffect->SetPosition(kLongEffectX[side], kLongEffectY);
  }
}

void PlayEffectLayers::Free() {
  delete picture_;
  picture_ = nullptr;
  for (TL2D::CLayer *&flash : flashes_) ReleaseLayer(&flash);
  ReleaseLayer(&line_);
  for (CursorLayers &s : sides_) {
    for (TL2D::CLayer **layer : {&s.cursor, &s.loop, &s.in, &s.corner, &s.out, &s.longEffect})
      ReleaseLayer(layer);
    // The reset also puts lastKind back to -1, so the next cursor shown chooses its texture anew.
    s = CursorLayers{};
  }
}

void PlayEffectLayers::Place(const PlayEffects &effects, const cGameGeoTex &buttons,
                             const JudgementLinePlacement &line) {
  PlaceFlashes(effects);
  PlaceJudgementLine(line);
  PlaceLongEffects(buttons);
  // The frame and speed are set only when the shown state changes; setting them on each call would
  // keep throwing the line's movie back.
  if (line_ && effects.IsJudgementLineShown() != lineShown_) {
    lineShown_ = effects.IsJudgementLineShown();
    line_->SetFrame(effects.JudgementLineFrame(), true, lineShown_);
    line_->SetPlaySpeed(lineShown_ ? 1.0f : 0.0f);
    line_->SetVisible(lineShown_);
  }
  if (!picture_) return;
  TL2D::QuadPosition quads[2];
  LanesPictureQuads(effects.LaneAngle(), effects.LaneShake(), quads);
  for (int32_t q = 0; q < 2; ++q) picture_->SetPosition(q, quads[q]);
}

// The move is turned by the line's own angle before it is added to the place. A turn of 16384 with
// moveX 10 and moveY 0 therefore shifts the line by 10 in y and not in x.
LinePoint JudgementLinePosition(const JudgementLinePlacement &line) {
  double a = line.turn * kAngleToRadians, c = std::cos(a), s = std::sin(a);
  return {line.x + line.moveX * c - line.moveY * s, line.y + line.moveX * s + line.moveY * c};
}

// At rest the line lies in the lanes target and turns with the lanes; a
// spin takes it out onto the screen, where it only sways.
void PlayEffectLayers::PlaceJudgementLine(const JudgementLinePlacement &line) {
  if (!line_) return;
  LinePoint at = JudgementLinePosition(line);
  line_->SetSubPriority(line.subPriority);
  line_->SetPriority(line.priority);
  line_->SetPosition((float)at.x, (float)at.y);
  line_->SetRotation((float)(line.turn * kAngleToRadians));
  line_->SetScale((float)line.scale);
}

void PlayEffectLayers::PlaceFlashes(const PlayEffects &effects) {
  for (int32_t i = 0; i < kFlashSlots; ++i) {
    TL2D::CLayer *layer = flashes_[i];
    const FlashSlot &slot = effects.Flash(i);
    if (!layer) continue;
    // A new serial marks a new flash, so the movie restarts even when label and place are the same
    // as before. With the serial unchanged it plays on undisturbed.
    if (slot.serial != flashSerials_[i]) {
      flashSerials_[i] = slot.serial;
      layer->SetPosition((float)slot.x, (float)slot.y);
      layer->SetFrame(flashFrames_[slot.label], true, true);
      layer->SetPlaySpeed(1.0f);
    }
    if (!slot.visible) layer->SetPlaySpeed(0.0f);
    layer->SetVisible(slot.visible);
  }
}

// A held FX long note shows its side's effect; letting go plays it out.
void PlayEffectLayers::PlaceLongEffects(const cGameGeoTex &buttons) {
  for (int32_t side = 0; side < 2; ++side) {
    CursorLayers &s = sides_[side];
    bool held = buttons.fxHeld[side] != 0;
    // Acting only on a change of the held state keeps the effect from restarting in each frame of
    // a long note.
    if (!s.longEffect || held == s.longShown) continue;
    s.longShown = held;
    if (held)
      s.longEffect->SetFrameLabel("long_critical", true, true);
    else
      s.longEffect->SetFrame(longOutFrame_, true, true);
  }
}

// The place across the bed comes from the laser's expected position; the knob value only selects
// the loop's frame.
void PlayEffectLayers::DrawLaserCursors(const cGameAirTex &lasers, const int32_t knobs[2],
                                        const D3DXMATRIX *bed) {
  for (int32_t side = 0; side < 2; ++side) {
    const LaserCursor &cursor = lasers.cursors[side];
    // Across the bed as the laser lane draws the laser into its texture.
    double widthFactor = lasers.widthFactor[lasers.GetWidthIndex(side) & 1];
    float u = LaserPixelX(cursor.expectedX, widthFactor) / (float)kLaserLaneWidth;
    // The bed runs from -0.5 to 0.5 in x, so a texture share of 0.75 becomes 0.25.
    DrawCursor(side, cursor.active != 0, knobs[side], D3DXVECTOR3(u - 0.5f, 0.0f, kCursorBedZ), bed);
  }
}

void PlayEffectLayers::DrawCursor(int32_t side, bool active, int32_t knob, const D3DXVECTOR3 &point,
                                  const D3DXMATRIX *bed) {
  CursorLayers &s = sides_[side];
  if (!s.loop) return;
  // The knob's share of its range picks the frame, and a knob equal to the span gives the last
  // one. Multiplying before dividing keeps the share from being cut to zero.
  int32_t frame = knob * cursorFrames_ / kLaserRangeSpan;
  ScreenPoint at = {0, 0, false};
  if (active && bed) at = ProjectToScreen(point, *bed, 1.0f);
  bool shown = active && at.inFront;
  s.loop->SetVisible(shown);
  ShowLayer(s.cursor, shown);
  if (shown) {
    s.loop->SetFrame(frame, true, false);
    s.loop->SetPosition((float)at.x, (float)at.y);
    if (s.cursor) s.cursor->SetPosition((float)at.x, (float)at.y);
    // The value is read after SetFrame so that it belongs to the frame just chosen. A 2 selects
    // the second texture and anything else the first, and the texture is swapped only when that
    // choice changes.
    int32_t kind = s.loop->GetFrameValue() == 2 ? 2 : 1;
    if (kind != s.lastKind && s.cursor)
      s.cursor->SetTextureOfPath("vol_effect_usr", kCursorTextures[colours_[side]][kind - 1]);
    s.lastKind = kind;
  }
  // The corner follows the cursor while the laser is held; the out effect
  // plays where it was let go.
  if (shown && !s.wasActive && s.in) s.in->SetFrame(0, true, true);
  if (s.in) s.in->SetPosition((float)at.x, (float)at.y);
  if (s.corner) {
    if (shown) s.corner->SetFrame(0, true, false);
    s.corner->SetVisible(shown);
    s.corner->SetPosition((float)at.x, (float)at.y);
  }
  // The remembered place is used because the current point stays at (0, 0) once the laser is
  // inactive.
  if (!shown && s.wasActive && s.out) {
    s.out->SetPosition((float)s.lastX, (float)s.lastY);
    s.out->SetFrame(0, true, true);
  }
  // This comes last because the in and out effects above compare the new state with the previous
  // one.
  s.wasActive = shown;
  if (shown) s.lastX = at.x, s.lastY = at.y;
}
