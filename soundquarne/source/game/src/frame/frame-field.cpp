// The play frame's 3D field: the camera and the two lane beds, built
// inside the lanes' render-target bracket once the lanes have their
// textures, drawn each render after the lanes have drawn into them, and
// moved by the chart's camera and lane parameters.
#include <cmath>

#include "frame/effect-layers.h"
#include "play-button-lane.h"
#include "play-field.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-laser-lane.h"
#include "play-pads.h"
#include "play-primitives.h"
#include "play-work.h"
#include "tl2d-engine.h"
#include "tl2d-texture.h"

namespace {

// kBedGroup ties two places together: the beds are given it as their sub priority, and Draw()
// passes it to DrawGroup. A bed with another value would not be drawn into the lanes target.
enum { kLanesWidth = 3072, kLanesHeight = 1536, kLanesFormat = 21, kBedGroup = kLanesGroup };
constexpr float kCameraSwitchBase = 60.12f, kCameraSwitchSpan = 779.88f, kLaneValueScale = 1.5f;

// The lanes picture lies over the background's frame and backdrop, which
// must show around the lanes: the target is cleared to the play's colour
// made transparent, so that filtered edges fade towards what the screen
// is cleared with.
D3DCOLOR LanesClearColour() { return GetPlayClearColor() & 0x00FFFFFFu; }

}  // namespace

// Without play drawing it returns before creating anything, which is why the other field methods
// test the camera, the beds and the effect layers before using them.
void cSGame2::BuildField() {
  if (!IsPlayDrawingAvailable()) return;
  lanesTarget_ = new RenderTargetRecord;
  // A failed target is released but its record stays, so later code has to test target.texture and
  // not just lanesTarget_.
  if (!TL2D::RenderTargetCreate(&lanesTarget_->target, kLanesWidth, kLanesHeight, kLanesFormat, 0))
    TL2D::RenderTargetRelease(&lanesTarget_->target);
  Set3dDevice();
  bool bracket = lanesTarget_->target.texture != nullptr;
  if (bracket) TL2D::RenderTargetBegin(&lanesTarget_->target);
  camera_ = new cCamera3d;
  camera_->InitPlayCamera();
  // A bed whose Setup fails stays allocated but gets neither group nor visibility; FreeField()
  // deletes it all the same.
  if ((laserBed_ = new cBillboardAirBed) != nullptr &&
      laserBed_->Setup(laserLane_, laserLane_->GetTexture(), camera_, nullptr)) {
    laserBed_->SetSubPriority(kBedGroup);
    laserBed_->SetVisible(true);
  }
  if ((buttonBed_ = new cBillboardGeoBed) != nullptr &&
      buttonBed_->Setup(buttonLane_->GetTexture(), camera_, buttonLane_)) {
    buttonBed_->SetSubPriority(kBedGroup);
    buttonBed_->SetVisible(true);
  }
  // The laser bed follows the button bed's shape.
  if (laserBed_) laserBed_->buttonBed = buttonBed_;
  if (bracket) TL2D::RenderTargetEnd(&lanesTarget_->target);
  // The work only borrows these three pointers. The frame keeps ownership, and FreeField() takes
  // them back out of the work before deleting the objects.
  work_->camera = camera_;
  work_->laserBed = laserBed_;
  work_->buttonBed = buttonBed_;
  effectLayers_ = new PlayEffectLayers;
  const int32_t colours[2] = {work_->leftCursorColour, work_->rightCursorColour};
  effectLayers_->Build(lanesTarget_->target.texture, colours);
}

// The effect layers go first because they were built on the lanes target's texture, and the beds
// go before the camera they were set up with. A pointer in the work is cleared only if it is still
// this frame's, so one set by another owner survives.
void cSGame2::FreeField() {
  if (effectLayers_) effectLayers_->Free();
  delete effectLayers_;
  effectLayers_ = nullptr;
  if (work_->laserBed == laserBed_) work_->laserBed = nullptr;
  if (work_->buttonBed == buttonBed_) work_->buttonBed = nullptr;
  if (work_->camera == camera_) work_->camera = nullptr;
  delete laserBed_;
  delete buttonBed_;
  delete camera_;
  delete lanesTarget_;
  laserBed_ = nullptr;
  buttonBed_ = nullptr;
  camera_ = nullptr;
  lanesTarget_ = nullptr;
}

void cSGame2::StepBackground() {
  // Beats per minute become beats per frame at 60 frames a second, then a quarter of that: tempo
  // 180 gives 3 beats a second, 0.05 a frame and a scroll speed of 0.0125.
  if (back_) back_->scrollSpeed = (float)(CursorTempo() / 60.0 / 60.0 * 0.25);
}

void cSGame2::DrawLaserCursors() {
  if (!effectLayers_) return;
  D3DXMATRIX bed;
  // The matrix is filled only when bed model and camera both exist; otherwise the effect layers
  // get a null pointer instead of an unset matrix. The product order is world, view, projection,
  // as D3DX row vectors need.
  bool onBed = laserBed_ && laserBed_->model && camera_;
  if (onBed) bed = laserBed_->model->world * camera_->view * camera_->projection;
  const int32_t knobs[2] = {leftKnob_->GetPosition(), rightKnob_->GetPosition()};
  effectLayers_->DrawLaserCursors(*laserLane_, knobs, onBed ? &bed : nullptr);
}

void cSGame2::Draw() {
  // The effects are placed first, from the state that this frame's Update() left behind.
  if (effectLayers_) effectLayers_->Place(*effects_, *buttonLane_, spin_->Line());
  buttonLane_->Draw();
  laserLane_->Draw();
  if (camera_) {
    // The view is brought up to date before the angle is read and before the beds update, so beds
    // and cursors share one camera pose.
    camera_->UpdateView();
    double c = std::cos(camera_->GetAngle());
    buttonLane_->SetPerspective(c);
    if (buttonBed_) buttonBed_->SetCameraTilt(camera_->GetAngle());
  }
  ClearMorphChanged();
  if (buttonBed_) buttonBed_->Update();
  if (laserBed_) laserBed_->Update();
  // The cursors stand where this frame's laser bed lies.
  DrawLaserCursors();
  // With no target the lanes, beds and cursors have still been stepped; only the drawing of the
  // group is left out.
  if (!lanesTarget_ || !lanesTarget_->target.texture) return;
  TL2D::RenderTargetBegin(&lanesTarget_->target);
  // The clear must stay inside the bracket, where it hits the lanes target and not the screen.
  // Only colour is cleared, not depth.
  if (IDirect3DDevice9 *device = TL2D::GetTextureDevice())
    device->Clear(0, nullptr, D3DCLEAR_TARGET, LanesClearColour(), 1.0f, 0);
  TL2D::DrawGroup(kBedGroup);
  TL2D::RenderTargetEnd(&lanesTarget_->target);
}

void cSGame2::ApplyChartParameter(int32_t number, float value) {
  switch (number) {
    case 1:
      if (camera_) camera_->SetAngleOffset(value);
      break;
    case 2:
      if (camera_) camera_->lookAt.y = value;
      break;
    case 3:
      if (!camera_) break;
      camera_->SetRadius(value);
      // Maps the radius to a percentage while the camera switch is on: 60.12 gives 0, 450.06 gives
      // 50 and 840 gives 100. With the switch off, the last scaled radius stays.
      if (work_->cameraSwitch)
        camera_->scaledRadius = (value - kCameraSwitchBase) * 100.0f / kCameraSwitchSpan;
      break;
    case 4:
      if (camera_) camera_->SetRoll(value);
      if (buttonBed_) buttonBed_->bedValues[0] = value;
      break;
    case 5:
      if (camera_) camera_->lookAt.z = value;
      break;
    case 10:
      work_->laneAngle = value;
      break;
    case 11:
    case 12:
      // Numbers 11 and 12 fill the laser bed's values 0 and 1. The button bed has its own array:
      // number 4 fills its value 0, and 28 and 29 fill 1 and 2.
      if (laserBed_) laserBed_->bedValues[number - 11] = value;
      break;
    case 15:
      work_->parameter15 = value;
      break;
    case 17:
      work_->parameter17 = value;
      work_->parameter17Set = true;
      break;
    case 18:
    case 27:
      // Number 18 goes to slot 0 and 27 to slot 1, each times 1.5, so a value of 2 is kept as 3.
      laneValues[number == 18 ? 0 : 1] = value * kLaneValueScale;
      break;
    case 20:
      GetHud()->SetBackgroundRate(value);
      // Slot 3 belongs to parameter 42. Number 20 reloads it from the work, while number 42 writes
      // it directly; 31 to 33 use slots 0 to 2 of the same array.
      frameValues[3] = work_->GetChartParameter(42);
      break;
    case 28:
    case 29:
      if (buttonBed_) buttonBed_->bedValues[number - 27] = value;
      break;
    case 30:
      if (back_) back_->scrollFactor = value * back_->baseFactor;
      break;
    case 31:
    case 32:
    case 33:
      frameValues[number - 31] = value;
      break;
    case 34:
    case 35:
    case 36:
    case 37:
      GetHud()->SetEventValue(number - 34, value);
      break;
    case 42:
      frameValues[3] = value;
      break;
    default:
      break;
  }
}
