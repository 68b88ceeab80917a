// The yes/no prompt's states: the layer comes in, either knob switches
// the answer (the answer clip's switching labels settle it), a decision
// plays the chosen answer's end and the layer goes out. Without its layer
// a switch settles at once and the prompt opens and closes in a frame.
#include "musicselect-yes-no.h"

#include "widgets/clip-labels.h"
#include "device-input.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-default-font-set.h"
#include "widgets/panel-sounds.h"

namespace MusicSelectComponent {
namespace {

// Runs the prompt as a small state machine that Update steps once per call. Open sets the next
// state to StateFuncOpen, which hands over to StateFuncChoosing and then StateFuncDecide, and that
// one hides the prompt and returns to the closed state. The states share choice_, which is
// kSwitching while the answer clip moves between yes and no, and decide_, which asks for the
// current answer to be taken.
constexpr int32_t kYesNoPackage = 212, kYesNoStage = 16, kKnobMode = 3;
constexpr int32_t kPromptOpenVoice = 60, kPromptSwitchVoice = 11, kPromptDecideVoice = 15;
const char kAnswerClip[] = "yes_no_usr/confirmation_yn_usr";
const char kTextMarkup[] = "[f:0][ds:1][dsc:33333333:CC333333][sz:32][c:FFFFFFFF]";
const float kPromptWhite[4] = {1, 1, 1, 1};

void prompt_voice(int32_t voice) { TLSoundLib2017::CtrlSound::Get().PlayVoice(kSystemVoiceBank, voice, false); }

}  // namespace

CMusicSelectYesNo::CMusicSelectYesNo() { state_.Init(this, &CMusicSelectYesNo::StateFuncClosed); }

CMusicSelectYesNo::~CMusicSelectYesNo() { Release(); }

bool CMusicSelectYesNo::Setup() {
  Release();
  Create(0);
  GraphicUtility::LoadPackage(kYesNoPackage, kYesNoStage, false, GraphicUtility::kCurrentSceneKey);
  const GraphicUtility::LayerDefinition layer = {kYesNoPackage, "yes_no", 0, 1, false};
  // The layer is created only from a loaded package, so GetLayer can be null afterwards, and the
  // code below has to allow for that.
  if (GraphicUtility::IsPackageLoaded(kYesNoPackage)) layers_.Create(&layer, 1, 0);
  text_.SetupWithFontSet(GetLayer() ? GetDefaultFontSet() : nullptr, 0, "", 0, 0, kPromptWhite, false, 0, 0, 0, 0);
  text_.SetAlignment(kKazariAlignCentre);
  text_.SetLayer(GetLayer());
  text_.SetPlaceholderPath("text1_usr");
  textMade_ = true;
  state_.Init(this, &CMusicSelectYesNo::StateFuncClosed);
  SetVisible(false);
  return false;
}

void CMusicSelectYesNo::Release() {
  // The text lets go of the layer before the layer itself is released, so it isn't left pointing
  // at a freed one.
  text_.SetLayer(nullptr);
  textMade_ = false;
  layers_.Release();
}

void CMusicSelectYesNo::SetText(const char *text) {
  if (!textMade_) return;
  message_ = text ? text : "";
  // The message goes in as an argument, not as the format, so a percent sign in it stays plain
  // text.
  text_.SetText("%s%s", kTextMarkup, message_.c_str());
}

// The rate lasts until the next SetVisible(true), which sets the speed back to 1. As StateFuncOpen
// makes that call, a rate set before opening is replaced.
void CMusicSelectYesNo::SetPlayRate(float rate) {
  if (TL2D::CLayer *layer = GetLayer()) layer->SetPlaySpeed(rate);
}

void CMusicSelectYesNo::Open() {
  choice_ = kNo;
  state_.SetNextState(&CMusicSelectYesNo::StateFuncOpen);
}

void CMusicSelectYesNo::ChooseNo() {
  if (choice_ == kNo) return;
  Switch("yes_no");
}

void CMusicSelectYesNo::ForceNo() {
  // Pretending the answer is yes gets past the early return in ChooseNo, so the "yes_no" switch
  // plays even when the answer is already no.
  choice_ = kYes;
  ChooseNo();
}

void CMusicSelectYesNo::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  TL2D::CLayer *layer = GetLayer();
  if (!layer) return;
  if (visible) {
    layer->SetFrame(0, false, true);
    layer->Play(true);
    layer->SetPlaySpeed(1.0f);
  } else {
    layer->Stop(true);
    layer->SetVisible(false);
  }
}

void CMusicSelectYesNo::SetPosition(float x, float y) {
  CMenuComponentBase::SetPosition(x, y);
  if (TL2D::CLayer *layer = GetLayer()) layer->SetPosition(x, y);
}

void CMusicSelectYesNo::SetX(float x) {
  TL2D::CLayer *layer = GetLayer();
  // The other coordinate comes from the layer when there is one, and from the stored position
  // otherwise.
  SetPosition(x, layer ? (float)layer->GetPivotY() : GetY());
}

void CMusicSelectYesNo::SetY(float y) {
  TL2D::CLayer *layer = GetLayer();
  SetPosition(layer ? (float)layer->GetPivotX() : GetX(), y);
}

bool CMusicSelectYesNo::Update() {
  state_.Step();
  if (textMade_) text_.Refresh();
  return IsActive();
}

void CMusicSelectYesNo::Draw() {
  if (textMade_ && IsVisible()) text_.Draw();
}

void CMusicSelectYesNo::Switch(const char *label) {
  PlayChildLabel(GetLayer(), kAnswerClip, label);
  choice_ = kSwitching;
  prompt_voice(kPromptSwitchVoice);
  // With no clip to watch, the label's first letter gives the start and so the result: "yes_no"
  // begins with y and settles on no, "no_yes" settles on yes.
  if (!FindChildClip(GetLayer(), kAnswerClip)) choice_ = label[0] == 'y' ? kNo : kYes;
}

// The answer the switching clip has reached; it settles in the frame the
// switch starts.
void CMusicSelectYesNo::SettleSwitch() {
  TL2D::CMovieClip *clip = FindChildClip(GetLayer(), kAnswerClip);
  if (!clip) return;
  if (GraphicUtility::IsClipInLabel(clip, "yes_loop") || clip->IsAtFrameLabel("no_yes")) choice_ = kYes;
  else if (GraphicUtility::IsClipInLabel(clip, "no_loop") || clip->IsAtFrameLabel("yes_no")) choice_ = kNo;
}

void CMusicSelectYesNo::StateFuncOpen() {
  TL2D::CLayer *layer = GetLayer();
  if (state_.IsFirstFrame()) {
    // Clears a decision left from the previous opening, which would otherwise be taken as soon as
    // choosing starts.
    decide_ = false;
    SetVisible(true);
    // Has to follow SetVisible, which rewinds the layer to frame 0.
    if (layer) layer->SetFrameLabel("in", false, true);
    prompt_voice(kPromptOpenVoice);
  }
  if (layer && !layer->IsPastLabel("loop")) return;
  PlayChildLabel(layer, kAnswerClip, choice_ == kYes ? "yes_loop" : "no_loop");
  state_.SetNextState(&CMusicSelectYesNo::StateFuncChoosing);
}

void CMusicSelectYesNo::StateFuncChoosing() {
  int32_t turn = GetKnobDelta(kKnobEither, kKnobMode, false);
  // A turn towards the answer already chosen does nothing, and neither test matches during a
  // switch, so turns made then are dropped.
  if (turn > 0 && choice_ == kYes) Switch("yes_no");
  else if (turn < 0 && choice_ == kNo) Switch("no_yes");
  if (choice_ == kSwitching) SettleSwitch();
  // A decision made during a switch isn't lost: decide_ stays set until the answer has settled.
  if (decide_ && choice_ != kSwitching) state_.SetNextState(&CMusicSelectYesNo::StateFuncDecide);
}

void CMusicSelectYesNo::StateFuncDecide() {
  TL2D::CLayer *layer = GetLayer();
  if (state_.IsFirstFrame()) {
    PlayChildLabel(layer, kAnswerClip, choice_ == kYes ? "decide_yes" : "decide_no");
    prompt_voice(kPromptDecideVoice);
  }
  TL2D::CMovieClip *clip = FindChildClip(layer, kAnswerClip);
  if (clip && (clip->IsAtFrameLabel("end_decide_no") || clip->IsAtFrameLabel("end_decide_yes"))) {
    layer->SetFrameLabel("out", false, true);
    // Takes the clip off its end label. Left there, it would match again on the next step and
    // restart "out" over and over.
    PlayChildLabel(layer, kAnswerClip, "choice_in");
  }
  if (layer && !layer->IsPastLabel("out_end")) return;
  SetVisible(false);
  state_.SetNextState(&CMusicSelectYesNo::StateFuncClosed);
}

}  // namespace MusicSelectComponent
