// The serial-code window's creation, frame and input: the prompt and the
// code as typed, a knob moving the cursor within what is typed, the
// keypad's digits, START once all 16 are there, FX-L and FX-R together or
// START on an empty code closing it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device-input.h"
#include "entry-components.h"
#include "entry-serial-code.h"
#include "gamedata-manager.h"
#include "gamedata-serial-code.h"
#include "tl2d-guide-text.h"

namespace {

// Runs the window as a state machine: Create builds the layers and texts and leaves it idle,
// Update steps the current state and then refreshes the texts, and Draw draws them. StateInput
// opens the page and edits code_ at cursor_, then hands a full code to StateSend or closes back to
// StateIdle. The result and reward states use the same layer and text helpers and return to
// StateInput, where accepted_ decides whether the typed code is cleared. closeRequest_ ends both
// StateArmed and StateInput. The enabled flag here belongs to no single window.
bool g_serialCodeEntryEnabled = false;

constexpr int32_t kSerialPackage = 94;
constexpr int32_t kSerialTextPriorityOffset = 2;
// Frames counted within the typing step, so a button still pressed from opening the window neither
// closes it nor sends at once.
constexpr int32_t kSerialCloseAfterFrames = 120, kSerialSendAfterFrames = 60;
constexpr int32_t kSerialCursorSound = 11, kSerialKeySound = 4,
                  kSerialSendSound = 5;
constexpr int32_t kSerialKnobMode = 0;

// Layers are fetched by index, so the rows must stay in the order of the class's layer constants.
const GraphicUtility::LayerDefinition kSerialLayers[CSerialCodeInput::kLayers] = {
    {kSerialPackage, "code_input", 0, 0, false},  {kSerialPackage, "code_result", 0, 0, false},
    {kSerialPackage, "get_music", 0, 0, false},   {kSerialPackage, "get_apcard", 0, 0, false},
    {kSerialPackage, "get_pcblc", 0, 0, false},   {kSerialPackage, "get_geneticket", 0, 0, false},
    {kSerialPackage, "get_crew", 0, 0, false}};

// The campaigns running now, one line each; their texts are content.
const char *const kSerialCampaignLines[3] = {"", "", ""};
// The four %s take the three campaign lines and then the START line; RefreshInputTexts must pass
// exactly these, in this order.
const char16_t kSerialPrompt[] =
    u" [pos:10][c:0045aa]お手持ちのシリアルコードをインプットしてくだサイ。[br:10]現在受付中のシリアルコード\n%s%s%s"
    u"[br:8][sz:12]※同じシリアルコードを複数回利用することは出来ません。\n※シリアルコードが異なる場合であっても、"
    u"同一の特典を複数回取得する[br:0]　事は出来ません。[/sz]\n[pos:10,154][c:fa5acf]テンキーで入力できマス。\n"
    u"FX-L + FX-R を同時押しするとウィンドウを閉じマス。\n%s[/c]";
const char16_t kSerialDecideLine[] = u"[pos:110,228]STARTボタンで決定しマス。";

}  // namespace

bool IsSerialCodeEntryEnabled() { return g_serialCodeEntryEnabled; }
void SetSerialCodeEntryEnabled(bool enabled) { g_serialCodeEntryEnabled = enabled; }

// Starts from a released window, so calling it again drops the earlier layers, code and state
// first. The result tells whether the layers were built; the state machine is set to idle in
// either case.
bool CSerialCodeInput::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  const bool created = layers_.Create(kSerialLayers, kLayers, priority);
  layers_.StopAll();
  // The texts begin without a layer and hidden; BindText later attaches them to the page being
  // shown.
  for (CULKazariFont &text : texts_) {
    CardEntryComponent::SetupMarkupText(&text, nullptr, "", 0, priority + kSerialTextPriorityOffset, "");
    text.SetVisible(false);
  }
  states_.Init(this, &CSerialCodeInput::StateIdle);
  return created;
}

void CSerialCodeInput::Release() {
  states_ = CStateFuncHolder<CSerialCodeInput>();
  layers_.Release();
  // Without this the texts would keep pointing at layers that have just been released.
  UnbindTexts();
  std::memset(code_, 0, sizeof code_);
  cursor_ = 0;
  closeRequest_ = false;
  rewardLayer_ = -1;
}

bool CSerialCodeInput::Update() {
  // The state runs before the refresh, so a text it changes is up to date when this frame is
  // drawn.
  states_.Step();
  for (CULKazariFont &text : texts_) text.Refresh();
  return IsActive();
}

void CSerialCodeInput::Draw() {
  for (CULKazariFont &text : texts_) text.Draw();
}

// A pending change already counts: once StateInput has been requested the window is no longer
// idle, even though StateIdle is still the current state.
bool CSerialCodeInput::IsIdle() const {
  const auto state = states_.IsStatePending() ? states_.GetNextState() : states_.GetState();
  return state == &CSerialCodeInput::StateIdle;
}

// True only in step 1, because step 0 clears closeRequest_ and a request made before then would be
// lost.
bool CSerialCodeInput::IsArmedWaiting() const {
  return !states_.IsStatePending() && states_.IsState(&CSerialCodeInput::StateArmed) && states_.GetStep() == 1;
}

// Waits without showing anything until closeRequest_ is set, then clears it and goes idle.
void CSerialCodeInput::StateArmed() {
  switch (states_.GetStep()) {
    case 0:
      closeRequest_ = false;
      states_.SetStep(1);
      break;
    case 1:
      if (closeRequest_) states_.SetStep(2);
      break;
    default:
      closeRequest_ = false;
      states_.SetNextState(&CSerialCodeInput::StateIdle);
      break;
  }
}

// Counting to the first zero is enough because digits go in at cursor_, which never passes the
// first free place, so the code has no gaps.
int32_t CSerialCodeInput::TypedLength() const { return static_cast<int32_t>(std::strlen(code_)); }

// Attaches one text to a clip of the given layer and shows it. The message text is shared by the
// result and reward pages, each binding it anew.
void CSerialCodeInput::BindText(int32_t text, int32_t layer, const char *clip, const char *value) {
  CardEntryComponent::SetupMarkupText(&texts_[text], layers_.GetLayer(layer), clip, 0,
                                      GetPriority() + kSerialTextPriorityOffset, value);
  texts_[text].SetVisible(true);
}

void CSerialCodeInput::UnbindTexts() {
  for (CULKazariFont &text : texts_) {
    text.SetLayer(nullptr);
    CardEntryComponent::SetMarkupText(&text, "");
    text.SetVisible(false);
  }
}

void CSerialCodeInput::PlayLayerFrom(int32_t layer, const char *label) {
  TL2D::CLayer *shown = layers_.GetLayer(layer);
  if (shown == nullptr) return;
  CardEntryComponent::PlayRootFrom(shown, label);
  shown->Play(true);
}

// Stopped and hidden once its closing has played; true then.
bool CSerialCodeInput::ClosedLayer(int32_t layer) {
  TL2D::CLayer *shown = layers_.GetLayer(layer);
  // A missing layer counts as closed; otherwise the calling state would wait for ever.
  if (shown != nullptr && !CardEntryComponent::IsRootPastLabel(shown, "out_end")) return false;
  if (shown != nullptr) shown->Stop(false);
  UnbindTexts();
  return true;
}

// Rebuilds the prompt and the code line from code_ and cursor_; the opening and typing steps call
// it so that the display follows the input.
void CSerialCodeInput::RefreshInputTexts() {
  char prompt[kKazariTextBytes];
  std::snprintf(prompt, sizeof prompt, GraphicUtility::JapaneseText(kSerialPrompt), kSerialCampaignLines[0],
                kSerialCampaignLines[1], kSerialCampaignLines[2],
                TypedLength() == kCodeLength ? GraphicUtility::JapaneseText(kSerialDecideLine) : "");
  CardEntryComponent::SetMarkupText(&texts_[kPromptText], prompt);
  char shown[kCodeLength];
  const char *marks[kCodeLength];
  // Free places become blanks to keep the columns. With "123" typed and the cursor at 3, the first
  // three places show digits, the rest are blank, and the mark stands at the fourth.
  for (int32_t n = 0; n < kCodeLength; n++) {
    shown[n] = code_[n] != '\0' ? code_[n] : ' ';
    marks[n] = n == cursor_ ? "[c:ff0045aa]_[/c]" : "";
  }
  char code[kKazariTextBytes];
  // The sixteen %c and sixteen %s are written out by hand for kCodeLength; changing the length
  // means changing this format and its arguments.
  std::snprintf(code, sizeof code,
                "[f:4][sx:120][p:2][sz:30][ds:2][dsc:cc333333,ff333333][c:EEEEFF,0045ff]"
                "%c%c%c%c-%c%c%c%c-%c%c%c%c-%c%c%c%c[/c][/ds][pos:0,2][c:880045aa]"
                "%s%s%s%s %s%s%s%s %s%s%s%s %s%s%s%s",
                shown[0], shown[1], shown[2], shown[3], shown[4], shown[5], shown[6], shown[7], shown[8], shown[9],
                shown[10], shown[11], shown[12], shown[13], shown[14], shown[15], marks[0], marks[1], marks[2],
                marks[3], marks[4], marks[5], marks[6], marks[7], marks[8], marks[9], marks[10], marks[11], marks[12],
                marks[13], marks[14], marks[15]);
  CardEntryComponent::SetMarkupText(&texts_[kCodeText], code);
}

void CSerialCodeInput::InputOpening() {
  TL2D::CLayer *input = layers_.GetLayer(kInputLayer);
  if (IsEntryFrame()) {
    if (input == nullptr || !input->IsPlaying()) {
      PlayLayerFrom(kInputLayer, "in");
      CardEntryComponent::PlaySystemSound(kOpenSound);
      BindText(kPromptText, kInputLayer, "text_usr", "");
      BindText(kCodeText, kInputLayer, "code_usr", "");
    }
  } else if (input == nullptr || CardEntryComponent::IsRootPastLabel(input, "loop")) {
    // An accepted code is cleared for the next one, while a refused code stays so that it can be
    // corrected.
    if (accepted_) std::memset(code_, 0, sizeof code_);
    accepted_ = false;
    cursor_ = 0;
    states_.SetStep(2);
  }
  RefreshInputTexts();
}

// Within 0..15, and never past the first free place.
void CSerialCodeInput::MoveCursor(int32_t delta) {
  // With "1234" typed, cursor 3 and a delta of 5, the clamp gives 8 and the typed length cuts it
  // to 4. With all 16 typed the limit is 15, the last digit.
  const int32_t moved = std::min({std::clamp(cursor_ + delta, 0, kCodeLength - 1), TypedLength(), kCodeLength - 1});
  // No sound when the knob pushes against either end.
  if (moved == cursor_) return;
  cursor_ = moved;
  CardEntryComponent::PlaySystemSound(kSerialCursorSound);
}

// Handles one frame of typing in a fixed order: closing, cursor, digit, display, sending.
void CSerialCodeInput::InputTyping() {
  if (IsEntryFrame() && frame_ != nullptr) frame_->StopTimer();
  const int32_t frames = states_.GetFramesInStep();
  // An outside request is obeyed at once, while the buttons must wait out the first 120 frames.
  // START closes only an empty code.
  if (closeRequest_ ||
      (frames >= kSerialCloseAfterFrames && (IsFxPairPressed() || (IsStartPressed() && TypedLength() == 0)))) {
    states_.SetStep(3);
    return;
  }
  // Moved before the key is read, so a digit pressed in the same frame lands at the new place.
  MoveCursor(GetKnobDelta(kKnobEither, kSerialKnobMode, false));
  const int32_t key = GetPressedKey(true);
  if (key >= 0 && key <= 9) {
    code_[cursor_] = static_cast<char>('0' + key);
    // At the last place the cursor stays, so a further digit replaces the sixteenth instead of
    // running past the code.
    cursor_ = std::min(cursor_ + 1, kCodeLength - 1);
    CardEntryComponent::PlaySystemSound(kSerialKeySound);
  }
  RefreshInputTexts();
  // START with 1 to 15 digits does nothing: the code is neither empty enough to close nor full
  // enough to send.
  if (TypedLength() == kCodeLength && frames >= kSerialSendAfterFrames && IsStartPressed()) {
    CardEntryComponent::PlaySystemSound(kSerialSendSound);
    states_.SetNextState(&CSerialCodeInput::StateSend);
  }
}

void CSerialCodeInput::StateInput() {
  switch (states_.GetStep()) {
    case 0:
      // Drops a request left from before; one that arrives while the page opens is kept and ends
      // the typing step on its first frame.
      closeRequest_ = false;
      states_.SetStep(1);
      break;
    case 1:
      InputOpening();
      break;
    case 2:
      InputTyping();
      break;
    default:
      // The closing is started on the entry frame and only checked on later ones, so it is not
      // restarted each frame.
      if (IsEntryFrame()) {
        PlayLayerFrom(kInputLayer, "out");
        CardEntryComponent::PlaySystemSound(kCloseSound);
      } else if (ClosedLayer(kInputLayer)) {
        closeRequest_ = false;
        states_.SetNextState(&CSerialCodeInput::StateIdle);
      }
      break;
  }
}
