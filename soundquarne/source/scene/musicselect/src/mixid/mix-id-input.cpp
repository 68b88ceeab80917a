// The MIX ID input's states: the layer comes in, the keypad and the knobs
// edit the twelve digits, START looks the code up (among the player's
// tracks, else at the game server through one LoadAutomation request) and
// an error is told in the message window before the input returns.
#include "musicselect-mix-id-input.h"

#include <cstdio>

#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-manager.h"
#include "genmusic-params.h"
#include "genmusic-registry.h"
#include "kzm-log.h"
#include "ovm-serv.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"
#include "ui-message-window.h"

// Drives the code entry as a chain of states: open, input, submit and close, then idle again. Move
// steps the state and Render draws the texts. The digits and the cursor outlive each state, so a
// failed lookup returns to the input with the code still there. Success and cancelling both leave
// through the close state, and only success fills result_, which tells them apart.
const char16_t *const kMixIdMessages[6] = {u"",
                                           u"通信に失敗しました",
                                           u"IDが見つかりませんでした",
                                           u"このバージョンでは再生できません",
                                           u"既に登録されています",
                                           u"なんらかのエラーが発生しました"};

namespace MusicSelectComponent {
namespace {

const char kMixIdModule[] = "MusicSelect";
constexpr int32_t kMixIdPriority = 41;
const GraphicUtility::LayerDefinition kMixIdLayer = {35, "ap_id", kMixIdPriority, GraphicUtility::kLayerModeFlag,
                                                     false};
constexpr const char16_t *kMixIdPrompt = u"[f:0][sz:20]MIX IDを入力してくだサイ！";
constexpr const char16_t *kMixIdWait = u"しばらくお待ちください";
constexpr int32_t kMixIdAlignment = 5, kMixIdWaitFrame = 180;
constexpr int32_t kMixIdBank = 3, kOpenVoice = 37, kSubmitVoice = 5, kKeyVoice = 4, kKnobVoice = 71;
constexpr int32_t kErrorVoice = 6, kSuccessVoice = 2, kCloseVoice = 38;
constexpr int32_t kStepLookup = 0, kStepAwait = 1, kStepError = 2, kStepSuccess = 3;
constexpr int32_t kRequestRunning = 1, kRequestDone = 0;

void MixIdVoice(int32_t voice) { TLSoundLib2017::CtrlSound::Get().PlayVoice(kMixIdBank, voice, false); }

// The cursor stops at both ends and does not wrap: -1 becomes 0, and 12 becomes 11.
int32_t ClampDigitPosition(int32_t v) { return v < 0 ? 0 : v >= kMixIdDigits ? kMixIdDigits - 1 : v; }

// The clip of the digit position, or its child.
std::string DigitClip(int32_t position, const char *child = nullptr) {
  char path[48];
  // Clip names count from 1: position 0 gives id_num_01_usr, position 11 gives id_num_12_usr. A
  // child is appended after a slash.
  std::snprintf(path, sizeof path, "id_num_%02d_usr", position + 1);
  return child ? std::string(path) + "/" + child : path;
}

}  // namespace

CMusicSelectAutomationIDInput::CMusicSelectAutomationIDInput() {
  state_.Init(this, &CMusicSelectAutomationIDInput::StateFuncIdle);
}

CMusicSelectAutomationIDInput::~CMusicSelectAutomationIDInput() { Release(); }

void CMusicSelectAutomationIDInput::Setup(MenuFrame *menuFrame) {
  menuFrame_ = menuFrame;
  // The layer has to exist before the prompt is set up, since the prompt is attached to it below.
  layers_.Create(&kMixIdLayer, 1, 0);
  layers_.StopAll();
  prompt_ = std::make_unique<CULKazariFont>();
  static const float kWhite[4] = {1, 1, 1, 1};
  prompt_->Setup(kMixIdPriority, GraphicUtility::JapaneseText(kMixIdPrompt), 0, 0, kWhite, false, 0, 0, 0, 0);
  prompt_->SetLayer(GetLayer());
  prompt_->SetPlaceholderPath("id_input_tx_usr");
  prompt_->SetFitToWidth(false);
  prompt_->SetAlignment(kMixIdAlignment);
  message_ = std::make_unique<CMessageWindow>();
}

// The window and the prompt go first, because the prompt is attached to the layer released last.
void CMusicSelectAutomationIDInput::Release() {
  message_.reset();
  prompt_.reset();
  layers_.Release();
}

// Only names the next state; the layer starts to come in when Move steps the machine.
void CMusicSelectAutomationIDInput::Open() { state_.SetNextState(&CMusicSelectAutomationIDInput::StateFuncOpen); }

// Redraws all positions and shows the cursor marks on one of them. A cursor of -1 matches no
// position and hides the marks, as the submit does.
void CMusicSelectAutomationIDInput::DrawDigits(int32_t cursor) {
  TL2D::CLayer *layer = GetLayer();
  // Before the first opening the digits are empty, and indexing them below would run past the end.
  if (!layer || digits_.size() != kMixIdDigits) return;
  for (int32_t i = 0; i < kMixIdDigits; ++i) {
    if (layer->GetClipId(DigitClip(i).c_str()) < 0) continue;
    // The digit becomes part of a bitmap name, so it is held within 0 to 9.
    int32_t digit = digits_[i] < 0 ? 0 : digits_[i] > 9 ? 9 : digits_[i];
    layer->SetTextureOfPath(DigitClip(i, "id_num_usr").c_str(), ("5_ap_id_num" + std::to_string(digit)).c_str());
    for (const char *mark : {"id_cursor_1_usr", "id_cursor_2_usr"})
      GraphicUtility::SetMovieClipVisible(layer, DigitClip(i, mark).c_str(), i == cursor);
  }
}

void CMusicSelectAutomationIDInput::Move() {
  state_.Step();
  if (prompt_) prompt_->Refresh();
  if (message_) {
    message_->Update();
    message_->ShowText();
  }
}

void CMusicSelectAutomationIDInput::Render() {
  // The prompt disappears with the layer, while the message window is drawn independently of it.
  if (prompt_ && GetLayer() && GetLayer()->IsVisible()) prompt_->Draw();
  if (message_) message_->Draw();
}

// A second opening shows the code typed before, the cursor on its first digit.
void CMusicSelectAutomationIDInput::StateFuncOpen() {
  TL2D::CLayer *layer = GetLayer();
  if (state_.IsFirstFrame()) {
    if (digits_.empty()) digits_.assign(kMixIdDigits, 0);
    cursor_ = 0;
    // Dropped at each opening, so that a result from an earlier one is not taken for this one's.
    result_.reset();
    MixIdVoice(kOpenVoice);
    if (layer) {
      layer->SetFrameLabel("in", false, true);
      layer->SetPlaySpeed(1.0f);
      layer->SetVisible(true);
    }
    DrawDigits(0);
    return;
  }
  // Both tests are made so that the frame on the label itself counts as well. Without a layer the
  // input begins as soon as the first frame is over.
  if (!layer || GraphicUtility::IsLayerPastLabel(layer, "loop", 0) || GraphicUtility::IsLayerAtLabel(layer, "loop", 0))
    state_.SetNextState(&CMusicSelectAutomationIDInput::StateFuncInput);
}

void CMusicSelectAutomationIDInput::StateFuncInput() {
  cursor_ = ClampDigitPosition(cursor_);
  // Brings the cursor marks back after an error, since the submit drew the digits without them.
  if (state_.IsFirstFrame()) DrawDigits(cursor_);
  // One action is taken per frame, in this order: leaving, START, keys, knobs. The time limit is
  // looked at only here, so a lookup in progress runs on until its error returns to the input or
  // its success closes it.
  if ((menuFrame_ && menuFrame_->IsTimeUp()) || IsFxPairPressed()) {
    state_.SetNextState(&CMusicSelectAutomationIDInput::StateFuncClose);
  } else if (IsStartPressed()) {
    MixIdVoice(kSubmitVoice);
    DrawDigits(-1);
    state_.SetNextState(&CMusicSelectAutomationIDInput::StateFuncSubmit);
  } else if (!TypeKeys()) {
    int32_t turn = GetKnobDelta(kKnobEither, 0, false);
    if (turn == 0) return;
    // A turn can move several positions: from 10, a turn of 3 gives 13, which is held at 11.
    cursor_ = ClampDigitPosition(cursor_ + turn);
    MixIdVoice(kKnobVoice);
    DrawDigits(cursor_);
  }
}

// A digit key writes its digit, the double-zero key two zeros; each moves
// the cursor on, which stays on the last digit.
bool CMusicSelectAutomationIDInput::TypeKeys() {
  int32_t key = GetPressedKey(true);
  int32_t count = key != kNoKey ? 1 : IsKeyPressed(kKeyDoubleZero) ? 2 : 0;
  if (count == 0) return false;
  // From position 10 the double-zero key fills 10 and 11; from 11 it writes the last digit twice.
  // Indexing is sound because opening fills the digits and the input state clamps the cursor
  // before calling this.
  for (int32_t i = 0; i < count; ++i) {
    digits_[cursor_] = key != kNoKey ? key : 0;
    cursor_ = ClampDigitPosition(cursor_ + 1);
  }
  MixIdVoice(kKeyVoice);
  DrawDigits(cursor_);
  return true;
}

std::string CMusicSelectAutomationIDInput::Code() const {
  std::string code;
  // Each digit must be 0 to 9 to become one character. Leading zeros stay, so the code keeps its
  // full length.
  for (int32_t digit : digits_) code += static_cast<char>('0' + digit);
  return code;
}

void CMusicSelectAutomationIDInput::StateFuncSubmit() {
  switch (state_.GetStep()) {
    case kStepLookup: Lookup(); break;
    case kStepAwait: AwaitAnswer(); break;
    case kStepError: ShowError(); break;
    default:
      MixIdVoice(kSuccessVoice);
      state_.SetNextState(&CMusicSelectAutomationIDInput::StateFuncClose);
      break;
  }
}

// Each START sends at most one request; retries are the request machine's.
void CMusicSelectAutomationIDInput::Lookup() {
  std::string code = Code();
  messageIndex_ = 0;
  // A track the player already holds ends the lookup at once, without a request.
  if (std::shared_ptr<AutomaMusicData> track = GetAutomationTrackGameData()->FindTrackByCode(code.c_str())) {
    result_ = track->mix_id;
    state_.SetStep(kStepSuccess);
    return;
  }
  // One element longer than the code and zero-filled, because copy writes no terminator.
  char record[kMixIdDigits + 1] = {};
  code.copy(record, kMixIdDigits);
  OvmServ::StartLoadAutomation(record);
  log_info(kMixIdModule, "MIX %s asked of the server", record);
  state_.SetStep(kStepAwait);
}

// The wait window is closed before the answer is acted on.
bool CMusicSelectAutomationIDInput::CloseMessageFirst() {
  // True means the caller has to wait another frame. The request's state is simply read again on
  // the next call, so the answer is not lost while the window closes.
  if (message_->IsFinished()) return false;
  message_->RequestClose();
  return true;
}

void CMusicSelectAutomationIDInput::AwaitAnswer() {
  int32_t status = OvmServ::GetLoadAutomationState();
  if (status == kRequestRunning) {
    // Equality opens the window once, and only when the answer takes at least 180 frames; a
    // quicker one shows no wait message.
    if (state_.GetFramesInStep() == kMixIdWaitFrame)
      message_->Open(GraphicUtility::JapaneseText(kMixIdWait), kMessageStay);
    return;
  }
  if (CloseMessageFirst()) return;
  if (status == kRequestDone) TakeAnswer();
  else Fail(kMixIdMessageFailed);
}

// An answer whose track the store does not hold after reading is a failed
// load: nothing is selected that does not exist.
void CMusicSelectAutomationIDInput::TakeAnswer() {
  uint64_t answer = OvmServ::GetLoadAutomationResult();
  // The low 32 bits are the result and the high 32 bits the MIX number: 0x0000002A00000000 means
  // result 0 and MIX 42.
  int32_t result = static_cast<int32_t>(answer & 0xffffffffu), mix = static_cast<int32_t>(answer >> 32);
  if (result != 0) return Fail(kMixIdMessageUnknown);
  std::shared_ptr<AutomaMusicData> track = GetAutomationTrackGameData()->FindTrack(MixId{mix});
  if (!track) {
    log_warning(kMixIdModule, "MIX %d answered but not stored", mix);
    return Fail(kMixIdMessageFailed);
  }
  if (!IsAutomaMixPlayable(GetParams(*track))) return Fail(kMixIdMessageUnplayable);
  result_ = track->mix_id;
  messageIndex_ = 0;
  state_.SetStep(kStepSuccess);
}

// The number is an index into kMixIdMessages, where entry 0 is empty and stands for no error. A
// new message needs its text in that table.
void CMusicSelectAutomationIDInput::Fail(int32_t message) {
  messageIndex_ = message;
  state_.SetStep(kStepError);
}

void CMusicSelectAutomationIDInput::ShowError() {
  // The window is opened on the step's first frame and tested only from the next one, so a window
  // finished earlier does not end the step before the error is shown.
  if (state_.GetFramesInStep() == 0) {
    MixIdVoice(kErrorVoice);
    message_->Open(GraphicUtility::JapaneseText(kMixIdMessages[messageIndex_]), kMessageWaitSkippable);
    return;
  }
  if (message_->IsFinished()) state_.SetNextState(&CMusicSelectAutomationIDInput::StateFuncInput);
}

void CMusicSelectAutomationIDInput::StateFuncClose() {
  TL2D::CLayer *layer = GetLayer();
  if (state_.IsFirstFrame()) {
    MixIdVoice(kCloseVoice);
    if (layer) layer->SetFrameLabel("out", false, true);
  }
  // Already tested on the first frame, right after the label is set. Without a layer the state
  // therefore finishes in a single frame.
  if (layer && !GraphicUtility::IsLayerPastLabel(layer, "out_end", 0) &&
      !GraphicUtility::IsLayerAtLabel(layer, "out_end", 0))
    return;
  if (layer) {
    // The speed stays at zero while hidden; the next opening sets it back to 1.
    layer->SetPlaySpeed(0.0f);
    layer->SetVisible(false);
  }
  state_.SetNextState(&CMusicSelectAutomationIDInput::StateFuncIdle);
}

}  // namespace MusicSelectComponent
