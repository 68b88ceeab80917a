// The please-wait panel's states: closed, opening until the layer passes
// "loop", waiting while the middle part loops, closing until "out_end".
#include "ui-please-wait.h"

#include "tl2d-graphic-utility.h"

namespace PleaseWaitFrame {

namespace {
// Runs one animated layer and a message texture through a small state machine. Open and Close only
// request a state; Update steps the machine, and the states move on when the layer passes a label.
// The message is hidden while the panel opens and closes, and shown once it waits.
constexpr GraphicUtility::LayerDefinition kPanelLayer = {75, "connect", 1, 0, false};
}

bool CPleaseWaitFrame::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  bool created = layers_.Create(&kPanelLayer, 1, priority);
  message_.Setup(layers_.GetLayer(0), "text_usr", nullptr, 0, 0, 0);
  states_.Init(this, &CPleaseWaitFrame::StateClosed);
  SetVisible(false);
  return created;
}

void CPleaseWaitFrame::Release() { layers_.Release(); }

bool CPleaseWaitFrame::Update() {
  states_.Step();
  message_.Update();
  return IsActive();
}

void CPleaseWaitFrame::Draw() { message_.Draw(); }

void CPleaseWaitFrame::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  if (visible) {
    layers_.RestartAll(true);
  } else {
    layers_.StopAll();
    layers_.SetVisibleAll(false);
  }
}

void CPleaseWaitFrame::SetText(const char *textureName) {
  // A null name keeps the old texture and sets the first multiply value to 0; the next real name
  // puts it back to 100.
  if (textureName == nullptr) {
    message_.SetMultiplyColor(0, 1, 1, 1);
    return;
  }
  message_.SetMultiplyColor(100, 1, 1, 1);
  message_.SetTexture(textureName, kAnyGraphicPackage);
}

void CPleaseWaitFrame::Open(const char *textureName) {
  SetText(textureName);
  // The text changes in every state, but the animation starts only from closed, so a second Open
  // does not restart it.
  if (IsClosed()) states_.SetNextState(&CPleaseWaitFrame::StateOpening);
}

void CPleaseWaitFrame::Close() {
  // A request made while the panel is still opening is dropped, not remembered.
  if (IsWaiting()) states_.SetNextState(&CPleaseWaitFrame::StateClosing);
}

void CPleaseWaitFrame::StateOpening() {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    SetVisible(true);
    message_.SetVisible(false);
    if (layer != nullptr) layer->SetFrameLabel("in", true, true);
  }
  if (layer != nullptr && GraphicUtility::IsLayerPastLabel(layer, "loop", 0)) {
    message_.SetVisible(true);
    states_.SetNextState(&CPleaseWaitFrame::StateWaiting);
  }
}

void CPleaseWaitFrame::StateClosing() {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    message_.SetVisible(false);
    if (layer != nullptr) layer->SetFrameLabel("out", true, true);
  }
  if (layer != nullptr && GraphicUtility::IsLayerPastLabel(layer, "out_end", 0)) {
    // Stops and hides the layer before the closed state, from which Open can start again.
    SetVisible(false);
    states_.SetNextState(&CPleaseWaitFrame::StateClosed);
  }
}

}  // namespace PleaseWaitFrame
