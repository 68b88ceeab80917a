// The caution: both layers play once while the first four light groups
// pulse red every 15 frames; at their last frame the lights go off and
// the scene returns, inside the card entry once the shutter has closed.
#include <cmath>

#include "app-shutter.h"
#include "caution-scene.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-work.h"
#include "gamehelper-cabinet.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-sound-output.h"

namespace {

const int32_t kCautionPackages[] = {2, 3};
constexpr int32_t kCautionPriority = 0;
const GraphicUtility::LayerDefinition kCautionLayers[] = {
    {2, "caution", 31, 1, false},
    {2, "hand", 30, 1, false},
};
enum { kCautionLayer, kHandLayer };
constexpr int32_t kHandEffect = static_cast<int32_t>(0x80000001u);
constexpr int kCautionBank = 3, kCautionVoice = 87, kCautionTenthVoice = 63, kCautionLateVoice = 95;
constexpr int32_t kCautionTenthFrame = 10, kCautionLateFrame = 210;
constexpr int kCautionMusicBank = 8, kCautionMusicVoice = 0;
constexpr int32_t kPulseFrames = 15, kPulseGroups = 4;

TLSoundLib2017::CtrlSound &CautionSound() { return TLSoundLib2017::CtrlSound::Get(); }

void PlayCautionVoice(int voice) { GetUiSoundOutput()->playVoice(kCautionBank, voice, false); }

bool IsAtItsEnd(const TL2D::CLayer *layer) { return layer == nullptr || layer->IsAtLastFrame(); }

}  // namespace

int32_t CautionLightRed(int32_t frame) {
  return static_cast<int32_t>(std::sin((frame % kPulseFrames) * 2 * 3.141592 / kPulseFrames) * 100 + 155);
}

CProcess *CreateCautionScene() { return new CCautionScene; }

CCautionScene::~CCautionScene() { Release(); }

bool CCautionScene::OnAttach(intptr_t data) {
  work_ = reinterpret_cast<CCardEntryWork *>(data);
  CBaseScene::OnAttach(data);
  GraphicUtility::LoadPackages(kCautionPackages, 2);
  state_.Init(this, IsGameEndSaved() ? &CCautionScene::StateEnd : &CCautionScene::StateCaution);
  layers_.Create(kCautionLayers, 2, kCautionPriority);
  if (TL2D::CLayer *hand = layers_.GetLayer(kHandLayer)) hand->SetEffectKind(kHandEffect);
  CautionSound().FadeOutVoice(kCautionMusicBank, kCautionMusicVoice);
  attached_ = true;
  MoveAlways();
  return true;
}

void CCautionScene::OnDetach(bool) {
  bool withoutWork = work_ == nullptr;
  Release();
  if (withoutWork) CBaseScene::OnDetach(false);
  CautionSound().LoadDefaultBanks(nullptr, 0, false);
}

void CCautionScene::Release() {
  if (!attached_) return;
  attached_ = false;
  layers_.Release();
  if (work_ != nullptr) return;
  for (int32_t id : kCautionPackages) GraphicUtility::ReleasePackage(id, false);
}

void CCautionScene::MoveAlways() {
  if (!attached_) return;
  state_.Step();
  if (work_ != nullptr) work_->Update();
}

void CCautionScene::OnRender() {
  CBaseScene::OnRender();
  if (work_ != nullptr) work_->Draw();
}

void CCautionScene::StateCaution() {
  int32_t frame = state_.GetFramesInState();
  if (state_.IsFirstFrame()) {
    for (int32_t index : {kCautionLayer, kHandLayer})
      if (TL2D::CLayer *layer = layers_.GetLayer(index)) {
        layer->SetPlaySpeed(1.0f);
        layer->SetVisible(true);
      }
    CautionSound().PlayVoice(kCautionBank, kCautionVoice, false);
  }
  if (frame == kCautionTenthFrame) PlayCautionVoice(kCautionTenthVoice);
  if (frame == kCautionLateFrame) PlayCautionVoice(kCautionLateVoice);
  if (CJRMADevice *board = GetJRMADevice())
    for (int32_t group = 0; group < kPulseGroups; ++group)
      board->SetLedColor(group, static_cast<uint8_t>(CautionLightRed(frame)), 0, 0);
  if (!state_.IsFirstFrame() && IsAtItsEnd(layers_.GetLayer(kCautionLayer)) &&
      IsAtItsEnd(layers_.GetLayer(kHandLayer)))
    state_.SetNextState(&CCautionScene::StateEnd);
}

void CCautionScene::StateEnd() {
  if (CJRMADevice *board = GetJRMADevice()) board->SetAllLedColor(0, 0, 0);
  if (returned_) return;
  if (work_ != nullptr && CShutter::GetInstance()->GetState() != kShutterClosed) return;
  returned_ = true;
  ReturnProcess(0);
}
