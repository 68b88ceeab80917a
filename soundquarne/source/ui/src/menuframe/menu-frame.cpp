// The menu frame's build, its per-frame steps and its in and out states.
// Build stops at the first step that fails; from then on every operation
// finds null entries and skips them.
#include "ui-menu-frame.h"

#include "menuframe/menu-frame-internal.h"
#include "tl2d-graphic-utility.h"
#include "widget/widget-host.h"

namespace {

MenuFrame *g_menuFrame = nullptr;
// Kept outside the frame so that it outlives DestroyMenuFrame: a rebuilt frame does not play the
// plugged-in animation again until ClearMenuFrameFlag is called.
bool g_headphoneInShown = false;

struct ButtonDefinition {
  int32_t kind;
  const char *placeholder;
  const char *movie;
};
constexpr ButtonDefinition kButtons[kMenuFrameButtons] = {
    {0, "_sel_start_usr", "_sel_start_sel"},    {0, "_sel_start_usr", "_sel_skip_sel"},
    {2, "_sel_level_sel_usr", "_sel_L_sel"},    {3, "_sel_ms_sel_usr", "_sel_R_sel"},
    {4, "_sel_vol_start_usr", "_sel_volonly"},  {1, "_sel_long_usr", "_sel_ms_long"},
    {1, "_sel_long_usr", "_sel_ms_long_3"},     {4, "_sel_vol_start_usr", "_sel_ms_vol"},
};
// The order must match SetDigits: units and tens of the first pair, then units and tens of the
// second.
constexpr const char *kDigitPlaceholders[kMenuFrameDigits] = {"timer_01_usr", "timer_10_usr", "timer_02_usr",
                                                               "timer_20_usr"};
// Indexed by MenuFrameLayer and equal to the priority offsets in Build's definitions. SetPriority
// adds them to the base, so base 30 puts the bottom bar at 33 and the timer at 31.
constexpr int32_t kLayerPriorityOffsets[kMenuFrameLayers] = {3, 2, 1, 1, 0, 0, 3};
// Button 4, which carries the selection icons, sits one above the other buttons.
constexpr int32_t kButtonPriorityOffsets[kMenuFrameButtons] = {0, 0, 0, 0, 1, 0, 0, 0};

void PlayLayerFromLabel(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetFrameLabel(label, true, true);
  layer->Play(true);
}

}  // namespace

bool IsMenuFrameHeadphoneInShown() { return g_headphoneInShown; }
void SetMenuFrameHeadphoneInShown() { g_headphoneInShown = true; }
void ClearMenuFrameFlag() { g_headphoneInShown = false; }

// One frame exists at a time. A second call keeps its layers and only applies the new mode and
// priority, so the bottom bar's movie stays the one chosen by the first mode. The frame is
// returned even when Build fails.
MenuFrame *CreateMenuFrame(int32_t mode, int32_t priority) {
  if (g_menuFrame != nullptr) {
    g_menuFrame->Reconfigure(mode, priority);
    return g_menuFrame;
  }
  g_menuFrame = new MenuFrame();
  g_menuFrame->Build(mode, priority);
  return g_menuFrame;
}

MenuFrame *GetMenuFrame() { return g_menuFrame; }

void DestroyMenuFrame() {
  delete g_menuFrame;
  // Clearing the pointer makes GetMenuFrame return null and lets the next CreateMenuFrame build a
  // new frame.
  g_menuFrame = nullptr;
}

bool MenuFrame::Build(int32_t mode, int32_t priority) {
  mode_ = mode;
  // The rows must follow the order of MenuFrameLayer, because the layers are fetched by those
  // indices everywhere else.
  const GraphicUtility::LayerDefinition definitions[kMenuFrameLayers] = {
      {kMenuFramePackage, mode == kMenuFrameResultMode ? "_btm_result" : "_btm_tarsyl", 3, 1, false},
      {kMenuFramePackage, "_btm_result", 2, 1, false},
      {kMenuFramePackage, "_head_phone", 1, 1, false},
      {kMenuFramePackage, "_down_timer", 1, 1, false},
      {kMenuFramePackage, "head_phone_in", 0, 1, false},
      {kMenuFramePackage, "head_phone_error", 0, 1, false},
      {kMenuFramePackage, "top_frame", 3, 1, false},
  };
  // Leaves before any composition or digit exists, so those pointers stay null and the null checks
  // in the other methods skip them.
  if (!layers_.Create(definitions, kMenuFrameLayers, priority)) return false;
  layers_.StopAll();
  layers_.CenterAll();
  for (int32_t index : {kBottomBarLayer, kBottomBarVariantLayer, kHeadphoneInLayer, kHeadphoneErrorLayer, kTopFrameLayer}) {
    // In result mode the bottom bar itself uses "_btm_result", so the variant layer is not needed
    // and is left alone here, as in SetVisible and StateIn.
    if (index == kBottomBarVariantLayer && mode == kMenuFrameResultMode) continue;
    layers_.GetLayer(index)->SetOrigin(0, 0);
  }
  // Depends on mode_, which is why mode_ is stored at the top of the method.
  TL2D::CLayerBase *host = PlaceholderHost();
  headphone_ = new CULComposition();
  headphone_->Attach(host, "_head_phone_usr", layers_.GetLayer(kHeadphoneLayer), 0);
  timerLayer_ = layers_.GetLayer(kTimerLayer);
  StopWidgetLayer(timerLayer_, true);
  timer_ = new CULComposition();
  timer_->Attach(host, "_timer_down_usr", timerLayer_, 0);
  for (int32_t i = 0; i < kMenuFrameButtons; i++) {
    buttons_[i].kind = kButtons[i].kind;
    buttons_[i].composition = new CULComposition();
    // The buttons sit on the bottom bar in every mode, while the headphone and timer follow
    // PlaceholderHost.
    buttons_[i].composition->Create(layers_.GetLayer(kBottomBarLayer), kButtons[i].placeholder, kMenuFramePackage,
                                    kButtons[i].movie, priority, 1, 0);
    buttons_[i].composition->SetVisible(false, true);
    // Hidden and marked not shown together; otherwise ShowButton would take the button as already
    // up and skip it.
    buttons_[i].shown = false;
  }
  for (int32_t i = 0; i < kMenuFrameDigits; i++) {
    digits_[i] = new CULTexture();
    digits_[i]->Setup(timerLayer_, kDigitPlaceholders[i], nullptr, 0, 0, 0);
    digits_[i]->SetVisible(false);
  }
  tickFrom_ = 10;
  SetTimerVisible(true);
  SetRemaining(0);
  states_.Init(this, &MenuFrame::StateIdle);
  // Also sets timerVisible_ to false through SetTimerVisible, undoing the call above; StateIn
  // turns the timer back on.
  SetVisible(false);
  SetPriority(priority);
  Reconfigure(mode, priority);
  return true;
}

// The compositions and digits were set up on the layers, so they go first and the layers last.
// timerLayer_ belongs to layers_ and is only set to null.
void MenuFrame::Release() {
  delete headphone_;
  headphone_ = nullptr;
  delete timer_;
  timer_ = nullptr;
  for (Button &button : buttons_) {
    delete button.composition;
    button = Button{};
  }
  for (CULTexture *&digit : digits_) {
    delete digit;
    digit = nullptr;
  }
  timerLayer_ = nullptr;
  layers_.Release();
}

// The bar that holds the headphone and timer placeholders.
TL2D::CLayerBase *MenuFrame::PlaceholderHost() const {
  return layers_.GetLayer(mode_ == kMenuFrameResultMode ? kBottomBarLayer : kBottomBarVariantLayer);
}

void MenuFrame::Update() {
  // The state runs before anything is drawn, so digits, labels and visibility it changes are used
  // in the same update.
  states_.Step();
  UpdateInput();
  if (headphone_ != nullptr) headphone_->Draw();
  TL2D::CLayerBase *host = PlaceholderHost();
  if (host != nullptr && timerLayer_ != nullptr) {
    // The timer layer takes the rotation of its placeholder every frame, so it turns with the
    // bar's animation.
    if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(host, "_timer_down_usr"))
      timerLayer_->SetRotation(clip->GetRotation());
  }
  if (timer_ != nullptr) timer_->Draw();
  for (Button &button : buttons_)
    if (button.composition != nullptr) button.composition->Draw();
  for (CULTexture *digit : digits_)
    if (digit != nullptr) digit->Reset();
}

void MenuFrame::Draw() {
  if (headphone_ != nullptr) headphone_->DrawTextures();
  for (Button &button : buttons_)
    if (button.composition != nullptr) button.composition->DrawTextures();
  for (CULTexture *digit : digits_)
    if (digit != nullptr) digit->Draw();
}

void MenuFrame::Open() {
  if (!IsBuilt()) return;
  // Only a frame already coming in or running ignores the call; one in StateOut is turned round to
  // StateIn. Close mirrors this and can cut StateIn short.
  if (states_.IsState(&MenuFrame::StateIn) || states_.IsState(&MenuFrame::StateRun)) return;
  states_.SetNextState(&MenuFrame::StateIn);
}

void MenuFrame::Close() {
  if (!IsBuilt()) return;
  if (states_.IsState(&MenuFrame::StateIdle) || states_.IsState(&MenuFrame::StateOut)) return;
  states_.SetNextState(&MenuFrame::StateOut);
}

// False while the in animation still plays, so the plugged-in animation in UpdateInput waits for
// it to end.
bool MenuFrame::IsOpen() const { return states_.IsState(&MenuFrame::StateRun); }
bool MenuFrame::IsIdle() const { return states_.IsState(&MenuFrame::StateIdle); }

void MenuFrame::SetVisible(bool visible) {
  if (TL2D::CLayer *bar = layers_.GetLayer(kBottomBarLayer)) bar->SetVisible(visible);
  if (mode_ != kMenuFrameResultMode)
    if (TL2D::CLayer *variant = layers_.GetLayer(kBottomBarVariantLayer)) variant->SetVisible(visible);
  if (headphone_ != nullptr) headphone_->SetVisible(visible, false);
  // Hiding the frame also records the timer as hidden, so a later SetVisible(true) alone does not
  // bring it back.
  SetTimerVisible(visible && timerVisible_);
}

void MenuFrame::SetTimerVisible(bool visible) {
  timerVisible_ = visible;
  if (timer_ != nullptr) timer_->SetVisible(visible, false);
  for (CULTexture *digit : digits_)
    if (digit != nullptr) digit->SetVisible(visible);
}

void MenuFrame::StateIn() {
  if (states_.IsFirstFrame()) {
    SetVisible(true);
    // Needed after SetVisible(true), which keeps the timer hidden if the frame was hidden before.
    SetTimerVisible(true);
    RestartWidgetLayer(layers_.GetLayer(kBottomBarLayer));
    if (mode_ != kMenuFrameResultMode) RestartWidgetLayer(layers_.GetLayer(kBottomBarVariantLayer));
    // The top frame comes in for these modes only; StateOut checks its visibility instead of the
    // mode.
    if (mode_ == 0 || mode_ == 1 || mode_ == 5) PlayLayerFromLabel(layers_.GetLayer(kTopFrameLayer), "in");
  }
  // Checked every frame, so the move to StateRun waits for the bottom bar and not for the top
  // frame.
  if (GraphicUtility::IsLayerPastLabel(layers_.GetLayer(kBottomBarLayer), "in_btm_end", 0))
    states_.SetNextState(&MenuFrame::StateRun);
}

void MenuFrame::StateOut() {
  if (states_.IsFirstFrame()) {
    PlayLayerFromLabel(layers_.GetLayer(kBottomBarLayer), "out");
    TL2D::CLayer *top = layers_.GetLayer(kTopFrameLayer);
    if (top != nullptr && top->IsVisible()) PlayLayerFromLabel(top, "out");
    if (timerVisible_) PlayLayerFromLabel(timerLayer_, "out_timer");
    // Both pairs get the same number, so the digits do not appear to count on while the timer
    // animates out.
    SetDigits(remaining_, remaining_);
    // One call per button starts "out" on those still shown and hides those whose out animation
    // has already ended.
    for (int32_t i = 0; i < kMenuFrameButtons; i++) SetButtonOut(i);
  }
  if (GraphicUtility::IsLayerPastLabel(layers_.GetLayer(kBottomBarLayer), "out_end", 0))
    states_.SetNextState(&MenuFrame::StateIdle);
}

void MenuFrame::SetPriority(int32_t priority) {
  for (int32_t i = 0; i < kMenuFrameLayers; i++)
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetPriority(priority + kLayerPriorityOffsets[i]);
  for (int32_t i = 0; i < kMenuFrameButtons; i++) {
    CULComposition *button = buttons_[i].composition;
    if (button != nullptr && button->GetLayer() != nullptr)
      button->GetLayer()->SetPriority(priority + kButtonPriorityOffsets[i]);
  }
}

// These priorities are fixed and ignore the base given to SetPriority. A later SetPriority or
// Reconfigure overwrites them, so call this after those.
void MenuFrame::SetOverlayPriorities() {
  if (mode_ != kMenuFrameResultMode)
    if (TL2D::CLayer *layer = layers_.GetLayer(kBottomBarVariantLayer)) layer->SetPriority(35);
  for (int32_t index : {kHeadphoneLayer, kTimerLayer})
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetPriority(34);
  for (int32_t index : {kHeadphoneInLayer, kHeadphoneErrorLayer})
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetPriority(33);
}

void MenuFrame::Reconfigure(int32_t mode, int32_t priority) {
  mode_ = mode;
  // Refreshes the headphone state and label at once. It is a full input step, so it also takes one
  // off the volume key guard and can act on a pressed key.
  UpdateInput();
  SetPriority(priority);
}

CULComposition *MenuFrame::GetButton(int32_t index) const {
  return IsButtonIndex(index) ? buttons_[index].composition : nullptr;
}

bool MenuFrame::IsButtonShown(int32_t index) const { return IsButtonIndex(index) && buttons_[index].shown; }

const CULTexture *MenuFrame::GetDigit(int32_t index) const {
  // Index 0 is the units digit of the first pair, as in SetDigits. A bad index gives null, and so
  // does a digit that was not built.
  return index >= 0 && index < kMenuFrameDigits ? digits_[index] : nullptr;
}
