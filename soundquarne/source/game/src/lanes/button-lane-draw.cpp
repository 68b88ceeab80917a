// The button lane's picture: the lane's render target, the primitives
// its chips, long notes, FX notes and measure lines go into, its beams,
// and the per-frame placement of every object on the lane.
#include <algorithm>

#include "lanes/lane-drawing.h"
#include "lanes/scroll-map.h"
#include "play-work.h"
#include "tl2d-engine.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-table.h"
#include "tl2d-texture.h"

namespace {

// Priorities inside the lane's texture: the lane picture at the bottom,
// then the measure lines, FX long notes, FX chips, long notes, chips.
enum {
  kLanePicturePriority = 190,
  kMeasureLinePriority = 180,
  kFxLongPriority = 170,
  kFxChipPriority = 160,
  kLongPriority = 150,
  kChipPriority = 140,
  kArrowPriority = 130,
  // Lower numbers lie higher, so this effect is above the arrows and chips.
  kLaneEffectPriority = 9,
  kPlayPackage = 14,
  kBeamPackage = 16
};
constexpr float kChipHideAboveY = -30.0f, kNarrowChipWidth = 0.75f, kNarrowFxWidth = 0.5625f;
constexpr int32_t kNarrowPlayKind = 7;
// These are the edges for lane 0; lane 1 adds the pitch and spans 249 to 519.
constexpr float kFxLongLeft = 114.0f, kFxLongRight = 384.0f, kFxDrawPitch = 135.0f;
constexpr float kMeasureLineX = 384.0f;
// Rows are looks, columns are head, body and tail. Only the body image differs between looks.
const char *const kFxLongNames[3][3] = {{"long_n_00_1_st", "long_n_00", "long_n_00_1_end"},
                                        {"long_n_00_1_st", "long_n_00_1", "long_n_00_1_end"},
                                        {"long_n_00_1_st", "long_n_00_2", "long_n_00_1_end"}};
const char *const kArrowFiles[2] = {"data/graphics/ver04/yl_ll.png",
                                    "data/graphics/ver04/yl_rr.png"};

// Takes the pointer by reference so the caller's own member becomes null.
template <typename T>
void DeletePrimitive(T *&primitive) {
  delete primitive;
  primitive = nullptr;
}

// Corners go top left, top right, bottom left, bottom right: row by row, not around the edge.
TL2D::QuadPosition Rect(float left, float top, float right, float bottom) {
  return {{{left, top, 0}, {right, top, 0}, {left, bottom, 0}, {right, bottom, 0}}};
}

}  // namespace

ButtonLaneDrawing::~ButtonLaneDrawing() {
  ReleaseFxBeams(&fxBeams);
  ReleaseLaneBeams(&beams);
  // The layer came from a layer pool and is given back through Destroy, while the primitives made
  // with new are deleted.
  if (laneEffect) laneEffect->Destroy();
  DeletePrimitive(chips);
  DeletePrimitive(longs);
  DeletePrimitive(fxLongs);
  DeletePrimitive(fxChips);
  DeletePrimitive(arrows);
  DeletePrimitive(measureLines);
  DeletePrimitive(lanePicture);
  for (IDirect3DTexture9 *&t : arrowTextures) {
    if (t) t->Release();
    t = nullptr;
  }
}

cGameGeoTex::~cGameGeoTex() { Release(); }

// Can be called repeatedly. A null drawing_ is what the drawing methods test for, so after this
// they do nothing.
bool cGameGeoTex::Release() {
  delete drawing_;
  drawing_ = nullptr;
  return true;
}

// Null while there is no drawing, so callers must be ready for that.
IDirect3DTexture9 *cGameGeoTex::GetTexture() const {
  return drawing_ ? drawing_->target.texture : nullptr;
}

void cGameGeoTex::SetLaneSpriteOffsetX(float x) {
  laneSpriteOffset_[0] = x;
  PlaceLaneSprite();
}

void cGameGeoTex::SetLaneSpriteOffsetY(float y) {
  laneSpriteOffset_[1] = y;
  PlaceLaneSprite();
}

void cGameGeoTex::SetLaneSpriteVisible(bool visible) {
  if (drawing_ && drawing_->lanePicture && drawing_->laneQuad >= 0)
    drawing_->lanePicture->SetQuadVisible(drawing_->laneQuad, visible);
}

// Starts from the stored placement each time, so offsets replace one another instead of adding up:
// setting x to 10 twice moves the picture by 10. A negative quad means there is no lane picture.
void cGameGeoTex::PlaceLaneSprite() {
  if (!drawing_ || !drawing_->lanePicture || drawing_->laneQuad < 0) return;
  TL2D::QuadPosition at = drawing_->laneAt;
  for (auto &corner : at.xyz) {
    corner[0] += laneSpriteOffset_[0];
    corner[1] += laneSpriteOffset_[1];
  }
  drawing_->lanePicture->SetPosition(drawing_->laneQuad, at);
}

// Builds what it can: a missing image or package leaves that piece out, and the drawing methods
// check for each piece they use. When play drawing is unavailable drawing_ stays null.
void cGameGeoTex::CreateDrawing() {
  Release();
  if (!IsPlayDrawingAvailable()) return;
  ButtonLaneDrawing *d = drawing_ = new ButtonLaneDrawing;
  if (!TL2D::RenderTargetCreate(&d->target, kButtonLaneWidth, kLaneTextureHeight,
                                kArgbTargetFormat, 0))
    TL2D::RenderTargetRelease(&d->target);
  if ((d->lanePicture = new TL2D::CTexturePrim) != nullptr) {
    d->lanePicture->Create(kLanePicturePriority, 1);
    ixau_image_info lane = {};
    if (ixau_image_get(&lane, "lane") >= 0) {
      float w = (float)lane.width, h = (float)lane.height;
      // Anchors the picture at the same fraction of its height as the judge line has in the
      // texture, so the two meet whatever the image's size. Across, it is centred on 384: a
      // picture 512 wide would span 128 to 640.
      float ox = w / 2, oy = (float)(h * kJudgeLine / kLaneTextureHeight);
      d->laneAt = Rect(384 - ox, kJudgeLine - oy, 384 - ox + w, kJudgeLine - oy + h);
      d->laneQuad = d->lanePicture->AddImageRecord(lane, TL2D::kQuadLinear | TL2D::kQuadKeep, &d->laneAt, nullptr);
    }
    // Draw renders just this group, so each primitive meant for the lane's texture has to join it.
    d->lanePicture->SetSubPriority(kButtonLaneGroup);
  }
  if ((d->chips = new cTpBtChip) != nullptr) {
    d->chips->Create(kChipPriority, kChipQuads);
    d->chips->SetSubPriority(kButtonLaneGroup);
  }
  if ((d->longs = new cShortLong) != nullptr) {
    d->longs->Create(kLongPriority, kLongNoteSlots);
    d->longs->SetSubPriority(kButtonLaneGroup);
  }
  // The images are looked up before the FX long quads are made, because the loop below copies them
  // from here.
  for (int32_t look = 0; look < 3; look++)
    for (int32_t part = 0; part < 3; part++)
      d->fxLongFound[look][part] =
          ixau_image_get(&d->fxLongTemplates[look][part], kFxLongNames[look][part]) >= 0;
  if ((d->fxLongs = new CTexturePrimSA) != nullptr) {
    d->fxLongs->Create(kFxLongPriority, kFxLongQuads);
    d->fxLongs->SetSubPriority(kButtonLaneGroup);
    // Quads are made in threes, head, body and tail for each slot, and are later addressed as slot
    // times 3 plus part. The loop stops at the first missing image because skipping one would
    // shift the numbering of those after it.
    for (int32_t q = 0; q < kFxLongQuads && d->fxLongFound[0][q % 3]; q++) {
      d->fxLongs->AddImageRecord(d->fxLongTemplates[0][q % 3], TL2D::kQuadLinear | TL2D::kQuadKeep,
                                 nullptr, nullptr);
      d->fxLongs->SetQuadVisible(q, false);
    }
  }
  if ((d->fxChips = new cLongShortPrim) != nullptr) {
    d->fxChips->Create(kFxChipPriority, kFxChipQuads);
    d->fxChips->SetSubPriority(kButtonLaneGroup);
  }
  if ((d->arrows = new CTexturePrimSA) != nullptr) {
    d->arrows->Create(kArrowPriority, kArrowQuads);
    d->arrows->SetSubPriority(kButtonLaneGroup);
  }
  for (int32_t i = 0; i < 2; i++) d->arrowTextures[i] = TL2D::LoadTextureFile(kArrowFiles[i]);
  if ((d->measureLines = new cPopPrim) != nullptr && d->measureLines->Create()) {
    d->measureLines->SetPriority(kMeasureLinePriority);
    d->measureLines->SetSubPriority(kButtonLaneGroup);
  }
  CreateLaneBeams(&d->beams, kBeamPackage);
  CreateFxBeams(&d->fxBeams, kBeamPackage);
  // Without the loaded package there is no lane effect, and the pointer must be tested before use.
  if (TL2D::PackageSlot *slot = FindLoadedGraphicPackage(kPlayPackage)) {
    d->laneEffect = TL2D::CreateLayer(TL2D::GetLayerPool(), slot, "lame_eff",
                                      kLaneEffectPriority, 1);
    if (d->laneEffect) {
      d->laneEffect->SetOrigin(256.0f, 1458.0f);
      d->laneEffect->SetPosition(390.0f, 1508.0f);
      d->laneEffect->SetSubPriority(kButtonLaneGroup);
    }
  }
}

// Takes the notes off without a new frame. FX chips and measure lines are not touched here;
// BeginDrawing empties those.
void cGameGeoTex::HideObjects() {
  if (!drawing_) return;
  if (drawing_->chips)
    for (int32_t q = 0; q < kChipQuads; q++) drawing_->chips->SetQuadVisible(q, false);
  for (int32_t index = 0; index < kFxSlots; index++) HideFxLong(index);
  if (drawing_->longs) drawing_->longs->Clear();
}

// Long notes, FX chips and measure lines are rebuilt every frame, so they are cleared and locked
// here. Objects are added between this call and EndDrawing, which unlocks them. Button chips and
// FX long notes keep their quads and are only shown or hidden.
void cGameGeoTex::BeginDrawing() {
  if (!drawing_) return;
  for (cGsTexPrim *p : {(cGsTexPrim *)drawing_->longs, (cGsTexPrim *)drawing_->fxChips,
                        (cGsTexPrim *)drawing_->measureLines}) {
    if (!p) continue;
    p->Clear();
    p->Lock();
  }
  // The chips still on the lane are shown again as they are placed.
  if (drawing_->chips)
    for (int32_t q = 0; q < kChipQuads; q++) drawing_->chips->SetQuadVisible(q, false);
  // Comes after the lock, as it adds the lines to a primitive prepared just above.
  DrawMeasureLines();
}

void cGameGeoTex::EndDrawing() {
  if (!drawing_) return;
  if (drawing_->longs) drawing_->longs->Unlock();
  if (drawing_->fxChips) drawing_->fxChips->Unlock();
  if (drawing_->measureLines) drawing_->measureLines->Unlock();
  // Scroll speed sets the beams' strength: 100 or less gives 0.7, 350 gives 0.85, and 600 or more
  // gives full alpha.
  int32_t v = std::clamp((int32_t)(tempo * hiSpeed), 100, 600);
  SetLaneBeamsAlpha(&drawing_->beams, (float)((v - 100) / 500.0 * 0.3 + 0.7));
  UpdateFxBeams(&drawing_->fxBeams);
}

// Relies on BeginDrawing having checked drawing_. The loop reads the class's own list of line
// positions, while the primitive of the same name belongs to the drawing.
void cGameGeoTex::DrawMeasureLines() {
  if (!drawing_->measureLines) return;
  for (double line : measureLines) {
    double y = (scrollPosition - line) * hiSpeed + kJudgeLine;
    if (y < 0 || y >= kLaneTextureHeight) continue;
    // Lines grow taller with distance above the judge line: 200 above it the scale is 2, and at or
    // below it stays 1.
    float scaleY = (float)std::max(0.0, (kJudgeLine - y) / 200.0) + 1.0f;
    drawing_->measureLines->AddPop(kMeasureLineX, (float)y, 1.0f, scaleY);
  }
}

// The quad number tells the kinds apart: -1 is a free slot, -2 a long note, and anything else the
// chip's own quad. It uses the headY that ScanButtonSlot stored, so the scan has to come first in
// the frame.
void cGameGeoTex::DrawButtonSlot(int32_t lane, const ButtonSlot &slot, int32_t look) {
  if (!drawing_ || slot.quad == -1) return;
  bool narrow = work_ && work_->playKind == kNarrowPlayKind;
  if (slot.quad == -2) {
    if (drawing_->longs)
      drawing_->longs->AddLong(lane, (float)slot.headY, (float)(slot.length * hiSpeed), look,
                               narrow);
    return;
  }
  cTpBtChip *chips = drawing_->chips;
  if (!chips || slot.headY < kChipHideAboveY) return;
  // Needed each frame because BeginDrawing hid every chip; one that is not placed again stays
  // hidden.
  chips->SetQuadVisible(slot.quad, true);
  chips->SetVariant(slot.quad, slot.variant);
  double y = slot.headY;
  chips->SetScaledQuad(slot.quad, (float)slot.x, (float)y, (float)(LaneScale(y) * speedFactor),
                       narrow ? kNarrowChipWidth : 1.0f);
}

// Works out its own height on the lane from the scroll position and skips chips outside the
// texture. Any lane other than 0 is drawn as the second FX lane.
void cGameGeoTex::DrawFxChip(const FxSlot &slot) {
  if (!drawing_ || !drawing_->fxChips) return;
  double y = (scrollPosition - slot.position) * hiSpeed + kJudgeLine;
  if (y < 0 || y > kLaneTextureHeight) return;
  double h = (LaneScale((double)(int32_t)y) + 0.125) * speedFactor;
  bool narrow = work_ && work_->playKind == kNarrowPlayKind;
  drawing_->fxChips->AddChip(slot.lane == 0 ? 0 : 1, (float)y, (float)h,
                             narrow ? kNarrowFxWidth : 1.0f, slot.effect != 0);
}

// A slot owns three neighbouring quads: index 2 covers quads 6, 7 and 8.
void cGameGeoTex::HideFxLong(int32_t index) {
  if (!drawing_ || !drawing_->fxLongs) return;
  for (int32_t i = 0; i < 3; i++) drawing_->fxLongs->SetQuadVisible(index * 3 + i, false);
}

// Hides the slot's three quads first, so every early return below leaves nothing of the last frame
// visible.
void cGameGeoTex::DrawFxLong(int32_t index, const FxSlot &slot) {
  HideFxLong(index);
  if (!drawing_ || !drawing_->fxLongs || index * 3 + 2 >= kFxLongQuads) return;
  double headY = (scrollPosition - slot.position) * hiSpeed + kJudgeLine;
  double tailY = headY - hiSpeed * slot.length;
  // The note is kept while its tail is above the texture's bottom or its last tick has not passed;
  // either one is enough.
  if (!(tailY < kLaneTextureHeight || currentTick <= (int64_t)slot.time + slot.lengthTicks))
    return;
  // State 2 has its own look. State 1 flashes, swapping looks every three ticks: ticks 0 to 2 give
  // look 0, ticks 3 to 5 look 1.
  int32_t look = slot.state == 2 ? 2 : slot.state == 1 && (currentTick / 3) % 2 ? 1 : 0;
  float left = kFxLongLeft + kFxDrawPitch * (float)slot.lane;
  float right = kFxLongRight + kFxDrawPitch * (float)slot.lane;
  const ixau_image_info *t = drawing_->fxLongTemplates[look];
  // The end pieces keep their image height and lie inside the note: with the head at 1000 and a
  // piece 40 high, the body starts at 960.
  float headTop = (float)headY - (float)t[0].height, tailBottom = (float)tailY + (float)t[2].height;
  const float bottom = (float)kLaneTextureHeight;
  TL2D::CTexturePrim *p = drawing_->fxLongs;
  int32_t q = index * 3;
  bool headShown = headTop < bottom, tailShown = tailBottom >= 0;
  // When an end piece is off the texture the body is cut at the texture's edge instead, so a very
  // long note does not stretch its quad far outside.
  float bodyBottom = headShown ? headTop : bottom;
  float bodyTop = tailShown ? tailBottom : 0.0f;
  TL2D::QuadPosition head = Rect(left, headTop, right, (float)headY);
  TL2D::QuadPosition body = Rect(left, bodyTop, right, bodyBottom);
  TL2D::QuadPosition tail = Rect(left, (float)tailY, right, tailBottom);
  const TL2D::QuadPosition *at[3] = {&head, &body, &tail};
  // On a note shorter than its two end pieces the body would turn inside out, so it is hidden.
  bool shown[3] = {headShown, bodyBottom > bodyTop, tailShown};
  for (int32_t i = 0; i < 3; i++) {
    if (!drawing_->fxLongFound[look][i]) continue;
    // The image is set again with the position because the look can change from frame to frame.
    p->SetQuadFromImage(q + i, t[i], TL2D::kQuadLinear | TL2D::kQuadKeep, at[i], nullptr);
    p->SetQuadVisible(q + i, shown[i]);
  }
}

// The beams follow the lane's judgements: a critical or a held long note
// lights the lane at full strength, a near at its near strength, an ended
// long note shows what it lit.
void cGameGeoTex::LightBeam(int32_t laneIndex, int32_t kind) {
  if (!drawing_) return;
  if (laneIndex >= 4) {
    // Lanes 4 and 5 are the FX sides. A critical asks for strength 2 and a near for 1; other kinds
    // light nothing.
    if (kind == 0 || kind == 1) RequestFxBeam(&drawing_->fxBeams, laneIndex - 4, 2 - kind);
    return;
  }
  if (kind == 0 || kind == kHitLongStarted)
    PlayLaneBeam(&drawing_->beams, laneIndex, 2);
  else if (kind == 1)
    PlayLaneBeam(&drawing_->beams, laneIndex, 1);
  else if (kind == kHitLongEnded)
    ShowLaneBeam(&drawing_->beams, laneIndex);
}

// A bare press lights its lane at strength 0, below a near or critical. If a lane is both pressed
// and released in one frame, the press wins.
void cGameGeoTex::LightPressedBeams() {
  if (!drawing_) return;
  for (int32_t lane = 0; lane < kButtonLanes; lane++) {
    uint32_t bit = 1u << lane;
    if (pressedMask & bit)
      PlayLaneBeam(&drawing_->beams, lane, 0);
    else if (releasedMask & bit)
      ShowLaneBeam(&drawing_->beams, lane);
  }
  // The FX buttons are bits 4 and 5 of the mask, values 16 and 32. Their release is not handled
  // here; EndDrawing updates those beams every frame.
  for (int32_t side = 0; side < 2; side++)
    if (pressedMask & (16u << side)) RequestFxBeam(&drawing_->fxBeams, side, 0);
}

// Renders the group into the lane's own texture, which GetTexture then hands out. The clear must
// come after the target is begun, or it would wipe whatever target was set before.
void cGameGeoTex::Draw() {
  if (!drawing_ || drawing_->target.texture == nullptr) return;
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  TL2D::RenderTargetBegin(&drawing_->target);
  if (device) device->Clear(0, nullptr, D3DCLEAR_TARGET, clearColour, 1.0f, 0);
  TL2D::DrawGroup(kButtonLaneGroup);
  TL2D::RenderTargetEnd(&drawing_->target);
}
