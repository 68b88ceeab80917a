// The appeal-card get window: in until its "loop", shown from 31 to 240
// steps (START held or the owner's request closes it after 31), out until
// "out_end", then done.
#include "device-input.h"
#include "gamehelper-cabinet.h"
#include "kzm-log.h"
#include "scene-appeal-card-window.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tlsound-ctrl.h"

namespace {

// Shows one card picture with a message, driven by a state machine that runs only while the window
// is active. The owner calls Create, then SetCard, then Open; from there opening, showing and
// closing follow one another through Update. Closing ends by making the window inactive and
// invisible, ready for another Open.
constexpr int32_t kCardWindowBank = 3, kCardWindowVoice = 59, kCardWindowStart = 3;
constexpr char kCardMessageK[] = "[sz:24][c:ffffff][ol:3][olc:444444]You got this Appeal Card!!";
constexpr char16_t kCardMessage[] =
    u"[sz:24][c:ffffff][ol:3][olc:444444]アピールカードをゲットしました！\n次回から使用することができます";

}  // namespace

CAppealCardGetWindow::CAppealCardGetWindow() {
  CMenuComponentBase::SetActive(false);
  CMenuComponentBase::SetVisible(false);
}

CAppealCardGetWindow::~CAppealCardGetWindow() { Release(); }

bool CAppealCardGetWindow::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  // A layer can exist even though its creation reported failure. It is destroyed and nulled here,
  // so that Open's null test then keeps the window shut.
  if (!GraphicUtility::CreateLayerByPackageId(&layer_, kPackage, "stamp_get", priority, 0, false) && layer_ != nullptr) {
    layer_->Destroy();
    layer_ = nullptr;
  }
  if (layer_ != nullptr) {
    // Starts out hidden with the first colour component at 0; StateFuncOpen sets it back to 1 when
    // the window appears.
    layer_->SetMultiplyColor(0.0f, 1.0f, 1.0f, 1.0f);
    layer_->SetVisible(false);
  }
  message_ = std::make_unique<CULKazariFont>();
  const float white[4] = {1, 1, 1, 1};
  message_->Setup(1, IsSoftRegionK() ? kCardMessageK : GraphicUtility::JapaneseText(kCardMessage), 0, 0, white, false,
                  0, 0, 0, 0);
  message_->SetLayer(layer_);
  message_->SetPlaceholderPath("font_usr");
  message_->SetFitToWidth(false);
  message_->MeasureText();
  state_.Init(this, &CAppealCardGetWindow::StateFuncIdle);
  CMenuComponentBase::SetActive(false);
  CMenuComponentBase::SetVisible(false);
  return true;
}

void CAppealCardGetWindow::Release() {
  if (layer_ != nullptr) layer_->Destroy();
  layer_ = nullptr;
  message_.reset();
}

// Only stores the card and fetches its picture. The picture is put on the layer in the first frame
// of StateFuncOpen, so a card set after that does not show until the next opening.
void CAppealCardGetWindow::SetCard(int32_t id) {
  card_ = id;
  picture_ = GetAppealCardTexture(id);
}

void CAppealCardGetWindow::Open() {
  // Does nothing without a layer or a valid card, so the states below can use layer_ without
  // testing it.
  if (layer_ == nullptr || card_ < 0) return;
  log_info("CAppealCardGetWindow", "card %d", card_);
  // Only active for now: visibility waits for StateFuncOpen, so nothing is drawn before the layer
  // has been rewound.
  CMenuComponentBase::SetActive(true);
  state_.SetNextState(&CAppealCardGetWindow::StateFuncOpen);
}

// Gives -1 in every state but the show state, so 0 means that showing has just begun.
int32_t CAppealCardGetWindow::GetShowSteps() const {
  return state_.IsState(&CAppealCardGetWindow::StateFuncShow) ? state_.GetFramesInState() : -1;
}

bool CAppealCardGetWindow::Update() {
  if (!IsActive()) return false;
  state_.Step();
  if (message_) message_->Refresh();
  return true;
}

void CAppealCardGetWindow::Draw() {
  if (IsVisible() && message_) message_->Draw();
}

void CAppealCardGetWindow::StateFuncOpen() {
  if (state_.IsFirstFrame()) {
    CMenuComponentBase::SetVisible(true);
    layer_->SetFrame(0, true, true);
    layer_->SetMultiplyColor(1.0f, 1.0f, 1.0f, 1.0f);
    layer_->SetVisible(true);
    TLSoundLib2017::CtrlSound::Get().PlayVoice(kCardWindowBank, kCardWindowVoice, false);
    // Without a loaded texture the layer's own picture is left in place.
    if (picture_.texture && picture_.texture->GetTextureId() != 0) {
      TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(picture_.info, "appealcard");
      layer_->SetChildBitmapInfo("appealcard_usr", &info);
    }
  }
  if (GraphicUtility::IsLayerPastLabel(layer_, "loop", 0)) state_.SetNextState(&CAppealCardGetWindow::StateFuncShow);
}

void CAppealCardGetWindow::StateFuncShow() {
  const int32_t step = state_.GetFramesInState();
  // The button and the request are tested anew at each step, so a button held or a request set too
  // early still closes the window, provided it still holds when kShortestShow is reached.
  // kLongestShow closes it in any case.
  const bool leave = step >= kLongestShow ||
                     (step >= kShortestShow && (IsButtonHeld(kCardWindowStart) || close_request_));
  if (leave) state_.SetNextState(&CAppealCardGetWindow::StateFuncClose);
}

void CAppealCardGetWindow::StateFuncClose() {
  if (state_.IsFirstFrame()) layer_->SetFrameLabel("out", true, true);
  if (!GraphicUtility::IsLayerPastLabel(layer_, "out_end", 0)) return;
  // The window turns inactive only after the closing animation has ended; from then on Update
  // returns false and no longer steps the states.
  state_.SetNextState(&CAppealCardGetWindow::StateFuncIdle);
  CMenuComponentBase::SetVisible(false);
  CMenuComponentBase::SetActive(false);
}
