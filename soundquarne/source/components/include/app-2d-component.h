// C2DComponent: a screen part made of named layer and font components and
// driven by one trigger state. A derived component's Setup builds its next
// step (add layers and texts, go to labels) and arms one trigger; when the
// trigger is met the base calls Setup again, and the step counter the
// Setup implementations keep says which step comes next.
//
// Triggers: a label or the end of a layer's root clip, a label of a child
// clip, a wait of n steps (0 at once, negative until a skip) and a fade of
// a clip's additive colour over 15 steps. A trigger waiting on a layer,
// clip or label that is missing counts as met. Only waits and child clip
// label triggers armed skippable can be cut short, by the IsBusy test
// (START or both FX). Main thread only.
#ifndef APP_2D_COMPONENT_H
#define APP_2D_COMPONENT_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app-font-component.h"
#include "app-layer-component.h"
#include "app-process.h"
#include "app-state-func.h"

// Steps of a fade, and the steps in a wait state before START may skip it
// (at least) or both FX may (more than).
constexpr int32_t kComponentFadeSteps = 15;
constexpr int32_t kSkipStartSteps = 20;
constexpr int32_t kSkipFxSteps = 5;

class C2DComponent : public CDebugPrint {
 public:
  C2DComponent();
  virtual ~C2DComponent();
  C2DComponent(const C2DComponent &) = delete;
  C2DComponent &operator=(const C2DComponent &) = delete;

  // The next step of the component; called again when a trigger is met.
  virtual void Setup() = 0;
  // The skip test: skippable, and START went down this frame after 20 or
  // more steps in the trigger state, or both FX are held after more than 5.
  virtual bool IsBusy();

  // ---- parts ----
  // Replaces a layer of that name (package path or table id); the layer
  // starts hidden at alpha 0 with its root clip playing from frame 0, or
  // from the start label (deep). False when no layer is made.
  bool AddLayerComponent(const char *name, const char *packagePath, const char *movie, int32_t priority,
                         uint32_t flags, const char *startLabel);
  bool AddLayerComponent(const char *name, int32_t packageId, const char *movie, int32_t priority, uint32_t flags,
                         const char *startLabel);
  // Replaces a text of that name, placed by the clip of the named layer;
  // colour red, green, blue, alpha. False without that layer.
  bool AddFontComponent(const char *name, int32_t priority, const char *layerName, const char *clipPath,
                        const float color[4], bool fit, int32_t alignment, const char *format, ...)
      __attribute__((format(printf, 9, 10)));
  bool AddFontComponent(const char *name, int32_t priority, const char *layerName, const char *clipPath,
                        const float color[4], bool fit, const char *format, ...)
      __attribute__((format(printf, 8, 9)));
  CLayerComponent *GetLayerComponent(const char *name);
  CFontComponent *GetFontComponent(const char *name);
  static TL2D::PackageSlot *FindPackage(const char *path, int32_t level);
  static TL2D::PackageSlot *FindPackage(int32_t id, int32_t level);

  // ---- frame ----
  // One trigger step, then UpdateFonts.
  void Update();
  void UpdateFonts();
  void Draw() { DrawFonts(); }
  void DrawFonts();
  void HideFonts() { SetFontsVisible(false); }
  void ShowFonts() { SetFontsVisible(true); }

  // ---- life ----
  // Every part removed, idle; the step counter stays. True.
  bool Reset();
  // The same, and the step counter -1.
  void ResetState();
  // ResetState, step counter 0, then Setup.
  void Restart();
  void ClearAll();

  // ---- triggers ----
  void SetIdleState();
  bool IsIdle() const;
  // Idle with the step counter at -1: the component's work has ended.
  bool IsIdleAndSettled() const { return IsIdle() && step_ == -1; }
  void SetLabelTrigger(const char *layerName, const char *label);
  void SetClipLabelTrigger(const char *layerName, const char *clipPath, const char *label, bool skippable);
  void SetEndTrigger(const char *layerName);
  void StartWait(int32_t steps, bool skippable);
  // The clip's additive colour (1, x, x, x) over 15 steps: x from 1 down
  // to 0 (fade in) or from 0 up to 1 (fade out).
  void StartFadeIn(const char *layerName, const char *clipPath);
  void StartFadeOut(const char *layerName, const char *clipPath);
  void SetColorUpTrigger(const char *layerName, const char *clipPath) { StartFadeOut(layerName, clipPath); }
  void SetColorDownTrigger(const char *layerName, const char *clipPath) { StartFadeIn(layerName, clipPath); }

  int32_t GetStep() const { return step_; }
  void SetStep(int32_t step) { step_ = step; }
  bool IsSkippable() const { return skippable_; }
  int32_t GetPriority() const { return priority_; }
  void SetPriority(int32_t priority) { priority_ = priority; }

 private:
  using TriggerState = CStateFuncHolder<C2DComponent>;

  // What a trigger waits on.
  struct TriggerParams {
    std::string layer, clip, label;
    int32_t count = 0;
    bool fadeOut = false;
  };

  void StateIdle() {}
  void StateLabel();
  void StateEnd();
  void StateWait();
  void StateFade();
  void Arm(TriggerState::State state);
  bool IsArmed(TriggerState::State state) const { return armed_ == state; }
  // The trigger is met: its parameters go, then Setup.
  void Fire();
  void SetFontsVisible(bool visible);
  bool AddFont(const char *name, int32_t priority, const char *layerName, const char *clipPath, const float color[4],
               bool fit, int32_t alignment, const char *format, va_list args) __attribute__((format(printf, 9, 0)));

  std::map<std::string, std::unique_ptr<CLayerComponent>> layers_;
  std::map<std::string, std::unique_ptr<CFontComponent>> fonts_;
  TriggerState trigger_;
  // The state last armed, which the runner makes current at its next step.
  TriggerState::State armed_ = nullptr;
  TriggerParams params_;
  bool skippable_ = false;
  int32_t step_ = -1;
  int32_t priority_ = 0;
};

#endif
