// A 2D component's triggers: each is a state of the trigger runner that
// checks its condition once a step and, when it is met, clears the
// trigger's parameters, goes idle and calls Setup, which may arm the next.
// A trigger on a missing layer, clip or label is met at its first step.
#include "app-2d-component.h"
#include "device-input.h"
#include "tl2d-movie-clip.h"

bool C2DComponent::IsBusy() {
  if (!skippable_) return false;
  int32_t steps = trigger_.GetFramesInState();
  if (steps >= kSkipStartSteps && IsStartPressed()) return true;
  return steps > kSkipFxSteps && IsBothFxHeld();
}

void C2DComponent::Arm(TriggerState::State state) {
  armed_ = state;
  trigger_.SetNextState(state);
}

void C2DComponent::SetIdleState() {
  params_ = TriggerParams();
  skippable_ = false;
  Arm(&C2DComponent::StateIdle);
}

bool C2DComponent::IsIdle() const { return IsArmed(&C2DComponent::StateIdle); }

void C2DComponent::Fire() {
  SetIdleState();
  Setup();
}

void C2DComponent::SetLabelTrigger(const char *layerName, const char *label) {
  SetClipLabelTrigger(layerName, "/", label, false);
}

void C2DComponent::SetClipLabelTrigger(const char *layerName, const char *clipPath, const char *label,
                                       bool skippable) {
  params_ = TriggerParams();
  params_.layer = layerName ? layerName : "";
  params_.clip = clipPath ? clipPath : "/";
  params_.label = label ? label : "";
  skippable_ = skippable;
  Arm(&C2DComponent::StateLabel);
}

void C2DComponent::SetEndTrigger(const char *layerName) {
  params_ = TriggerParams();
  params_.layer = layerName ? layerName : "";
  skippable_ = false;
  Arm(&C2DComponent::StateEnd);
}

void C2DComponent::StartWait(int32_t steps, bool skippable) {
  params_ = TriggerParams();
  params_.count = steps;
  skippable_ = skippable;
  Arm(&C2DComponent::StateWait);
}

void C2DComponent::StartFadeIn(const char *layerName, const char *clipPath) {
  params_ = TriggerParams();
  params_.layer = layerName ? layerName : "";
  params_.clip = clipPath ? clipPath : "/";
  params_.count = kComponentFadeSteps;
  params_.fadeOut = false;
  skippable_ = false;
  Arm(&C2DComponent::StateFade);
}

void C2DComponent::StartFadeOut(const char *layerName, const char *clipPath) {
  StartFadeIn(layerName, clipPath);
  params_.fadeOut = true;
}

void C2DComponent::StateLabel() {
  CLayerComponent *layer = GetLayerComponent(params_.layer.c_str());
  if (layer == nullptr || layer->IsClipPastLabel(params_.clip.c_str(), params_.label.c_str(), 0) || IsBusy()) Fire();
}

void C2DComponent::StateEnd() {
  CLayerComponent *layer = GetLayerComponent(params_.layer.c_str());
  if (layer == nullptr || layer->IsRootAtEnd()) Fire();
}

void C2DComponent::StateWait() {
  if (params_.count == 0 || IsBusy()) {
    Fire();
    return;
  }
  if (params_.count > 0 && --params_.count == 0) Fire();
}

// Colours at n = 15 down to 0; the step at 0 leaves the end colour and
// fires.
void C2DComponent::StateFade() {
  CLayerComponent *layer = GetLayerComponent(params_.layer.c_str());
  TL2D::CMovieClip *clip = nullptr;
  if (layer != nullptr && layer->GetLayer() != nullptr) {
    const char *path = params_.clip.c_str();
    bool root = params_.clip.empty() || params_.clip == "/";
    clip = root ? layer->GetLayer()->GetRootClip() : TL2D::CreateMovieClip(layer->GetLayer(), path);
  }
  if (clip == nullptr) {
    Fire();
    return;
  }
  float part = static_cast<float>(params_.count) / kComponentFadeSteps;
  float x = params_.fadeOut ? 1.0f - part : part;
  clip->SetAddColor(1.0f, x, x, x);
  if (params_.count == 0) {
    Fire();
    return;
  }
  --params_.count;
}
