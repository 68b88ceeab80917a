// The two lane beds: the button lane's texture on a 142-vertex mesh that
// the chart's morph weights bend, and the laser lane's texture, added on
// top, on a 34-vertex mesh that follows the button bed's shape.
#include <cstring>

#include "device-input.h"
#include "play-field.h"
#include "play-laser-lane.h"

namespace {

// Bends and draws the button bed and the laser bed from one shared set of morph weights.
// SetMorphWeight stores a weight and raises a flag; while it is up, the button bed's Update blends
// its shape and uploads it, and the laser bed's Update samples that shape. So the button bed must
// be updated first, and the flag cleared after both. Each bed makes its own model in Setup and
// deletes it in its destructor.
constexpr float kBedScale = 60.0f, kGeoBedLength = 779.4f, kAirBedLength = 13.99f * 60.0f;
constexpr float kTiltHidden = 0.01f, kTiltDropFrom = 0.15f, kTiltDrop = -70.0f;
// Higher levels are drawn first, so the button bed is already on the screen when the laser bed
// adds its light to it.
constexpr int32_t kAirBedPriority = 7, kGeoBedPriority = 8;
constexpr double kDefaultHalfRange = 0.5;
constexpr int32_t kDebugKey = 3, kRecorderSwitch = 11;

float gMorphWeights[kMorphTargets] = {};
bool gMorphChanged = false;
cBillboardAirBed *gCurrentLaserBed = nullptr;

// Empties stage 1 so that a texture left there by an earlier draw cannot mix in. These states are
// not put back afterwards, unlike the blend.
void SetBedSampling(IDirect3DDevice9 *device, IDirect3DTexture9 *texture) {
  device->SetTexture(1, nullptr);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  device->SetTexture(0, texture);
}

// Sets the blend of a bed, handing back the one it found.
void SetBedBlend(IDirect3DDevice9 *device, D3DBLEND destination, DWORD saved[2]) {
  device->GetRenderState(D3DRS_SRCBLEND, &saved[0]);
  device->GetRenderState(D3DRS_DESTBLEND, &saved[1]);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, destination);
}

void RestoreBlend(IDirect3DDevice9 *device, const DWORD saved[2]) {
  device->SetRenderState(D3DRS_SRCBLEND, saved[0]);
  device->SetRenderState(D3DRS_DESTBLEND, saved[1]);
}

}  // namespace

// An equal value does not raise the flag, which spares both beds a rebuild in frames where no
// weight moves. An index out of range is ignored.
void SetMorphWeight(int32_t index, float value) {
  if (index < 0 || index >= kMorphTargets || gMorphWeights[index] == value) return;
  gMorphWeights[index] = value;
  gMorphChanged = true;
}
void ClearMorphChanged() { gMorphChanged = false; }
bool IsMorphChanged() { return gMorphChanged; }
bool IsMorphChangedForDebug() { return gMorphChanged && IsKeyHeld(kDebugKey) && IsButtonHeld(kRecorderSwitch); }
// Does not raise the flag. The button bed's Setup calls ResetPose afterwards, which puts the
// unbent mesh back itself.
void ResetMorphWeights() {
  for (float &w : gMorphWeights) w = 0;
}
const float *GetMorphWeights() { return gMorphWeights; }

cBillboardAirBed *GetCurrentLaserBed() { return gCurrentLaserBed; }

// ---- the button bed ----

cBillboardGeoBed::~cBillboardGeoBed() { delete model; }

bool cBillboardGeoBed::Setup(IDirect3DTexture9 *texture, cCamera3d *c, cGameGeoTex *l) {
  lane = l;
  laneTexture = texture;
  CBackModel *m = new CBackModel;
  if (!m->Create(GeoBedMesh(), kGeoBedVertices, texture)) {
    delete m;
    return false;
  }
  ResetMorphWeights();
  // The base Setup stores the model before it can fail, so from here the destructor frees it and
  // it must not be deleted on this path.
  if (!CDrawObj::Setup(kGeoBedPriority, c, m)) return false;
  ResetPose();
  return true;
}

// Puts the transform and the vertices back to the start. The plain copy in shape_ is reset too,
// because the laser bed reads that copy and not the vertex buffer.
void cBillboardGeoBed::ResetPose() {
  dropOffset = 0;
  if (!model) return;
  model->px = model->py = model->pz = 0;
  model->rx = model->ry = model->rz = 0;
  model->sx = kBedScale, model->sy = kBedScale, model->sz = kGeoBedLength;
  std::memcpy(shape_, GeoBedMesh(), sizeof shape_);
  if (FieldVertex *v = model->LockVertices()) {
    std::memcpy(v, shape_, sizeof shape_);
    model->UnlockVertices();
  }
}

// Below 0.01 the bed is hidden, and below 0.15 it sinks evenly: at 0.05 the offset is (0.15 -
// 0.05) * -70 = -7. At 0.15 it reaches 0, so there is no jump.
void cBillboardGeoBed::SetCameraTilt(float a) {
  visible = a >= kTiltHidden;
  dropOffset = a < kTiltDropFrom ? (kTiltDropFrom - a) * kTiltDrop : 0.0f;
}

void cBillboardGeoBed::Update() {
  if (!model) return;
  model->SetTexture(laneTexture);
  // The drop goes into a copy; added to the model itself, it would pile up frame after frame.
  cGeoParm t = *model;
  t.py += dropOffset;
  model->world = WorldMatrixOf(t, t.sx);
  if (!IsMorphChanged()) return;
  BlendGeoBed(GetMorphWeights(), shape_);
  if (FieldVertex *v = model->LockVertices()) {
    std::memcpy(v, shape_, sizeof shape_);
    model->UnlockVertices();
  }
}

void cBillboardGeoBed::Render(const TL2D::ShapeDrawCall &call) {
  if (!visible || !model || !model->device) return;
  IDirect3DDevice9 *device = model->device;
  DWORD saved[2];
  SetBedBlend(device, D3DBLEND_INVSRCALPHA, saved);
  SetBedSampling(device, model->texture);
  RenderModel(call, model->world);
  RestoreBlend(device, saved);
}

// ---- the laser bed ----

cBillboardAirBed::~cBillboardAirBed() {
  // An older bed may be destroyed after a newer one has taken over, and must not clear the newer
  // one's entry.
  if (gCurrentLaserBed == this) gCurrentLaserBed = nullptr;
  delete model;
}

bool cBillboardAirBed::Setup(cGameAirTex *l, IDirect3DTexture9 *texture, cCamera3d *c,
                             const cBillboardGeoBed *bed) {
  lane = l;
  laneTexture = texture;
  buttonBed = bed;
  CBackModel *m = new CBackModel;
  if (texture == nullptr || !m->Create(AirBedMesh(), kAirBedVertices, texture)) {
    delete m;
    lane = nullptr;
    laneTexture = nullptr;
    return false;
  }
  gCurrentLaserBed = this;
  if (!CDrawObj::Setup(kAirBedPriority, c, m)) return false;
  ResetPose();
  return true;
}

// Starts one unit above the button bed, which rests at height 0. Setup calls it after the lane is
// stored, so the side resets reach the lane as well.
void cBillboardAirBed::ResetPose() {
  baseTransform = cGeoParm();
  baseTransform.py = 1.0f;
  baseTransform.sx = baseTransform.sy = kBedScale;
  baseTransform.sz = kAirBedLength;
  extraRotX = 0;
  ResetSide(0);
  ResetSide(1);
  if (model) static_cast<cGeoParm &>(*model) = baseTransform;
}

// Keeps the value here and passes it on to the lane if there is one. Sides other than 0 and 1 are
// ignored.
void cBillboardAirBed::SetSideValue(int32_t side, float v) {
  if (side != 0 && side != 1) return;
  sideValues[side] = v;
  if (lane) lane->widthFactor[side] = v;
}
float cBillboardAirBed::GetSideValue(int32_t side) const {
  return side == 0 || side == 1 ? sideValues[side] : 0.0f;
}
void cBillboardAirBed::ResetSide(int32_t side) {
  SetSideValue(side, 1.0f);
  if (lane && (side == 0 || side == 1)) lane->SetLaserWidth(side, kDefaultHalfRange);
}

void cBillboardAirBed::Update() {
  updated_ = false;
  if (laneTexture == nullptr || !model) return;
  // The extra rotation is added to a fresh copy of the base each frame, so it does not build up.
  cGeoParm t = baseTransform;
  t.rx += extraRotX;
  static_cast<cGeoParm &>(*model) = t;
  model->SetTexture(laneTexture);
  model->world = WorldMatrixOf(t, 2 * t.sx);
  updated_ = true;
  if (!IsMorphChanged() || !buttonBed) return;
  // Each pair one lane unit wide, centred on the button bed's pair below it.
  const FieldVertex *source = buttonBed->Shape();
  if (FieldVertex *v = model->LockVertices()) {
    for (int32_t k = 0; k < kAirBedVertices / 2; k++) {
      // Maps 17 pairs onto 71, with half the divisor added to round to the nearest: (k * 70 + 8) /
      // 16. Pair 0 takes 0, pair 1 takes 78 / 16 = 4, and the last takes 1128 / 16 = 70, the end
      // of the button bed.
      int32_t s = (k * (kGeoBedVertices / 2 - 1) + 8) / (kAirBedVertices / 2 - 1);
      const FieldVertex &a = source[2 * s], &b = source[2 * s + 1];
      float mid = (a.x + b.x) / 2;
      v[2 * k].x = mid - 0.5f, v[2 * k].y = a.y, v[2 * k].z = a.z;
      v[2 * k + 1].x = mid + 0.5f, v[2 * k + 1].y = b.y, v[2 * k + 1].z = b.z;
    }
    model->UnlockVertices();
  }
}

void cBillboardAirBed::Render(const TL2D::ShapeDrawCall &call) {
  if (laneTexture == nullptr || !model || !model->device) return;
  IDirect3DDevice9 *device = model->device;
  DWORD saved[2];
  SetBedBlend(device, D3DBLEND_ONE, saved);
  SetBedSampling(device, model->texture);
  RenderModel(call, model->world);
  RestoreBlend(device, saved);
}
