// The memorial question: which card, its price, the cautions of what the
// card cannot show, and yes or no by the knobs; the closing message of a
// purchase; and the reminder to take the printed cards. A question that
// cannot be shown (its layer missing) is answered no, so that its owner
// never waits on a window nobody sees.
#include <string>

#include "device-input.h"
#include "result-memorial-payment.h"
#include "result-memorial-print.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-number-clips.h"
#include "tl2d-package-loader.h"
#include "ui-window-sound.h"

namespace {

// Runs the question, the closing message and the card reminder on one state machine. Each Start or
// Show method stores its arguments and queues a state, and Step carries it out. A question goes
// through open, choose, decided and close back to idle, while a message joins that path at the
// close. The answer is left in selection_, and decided_ is raised when the question or message is
// over, so an owner should read the answer only after that. The reminder has its own layer and
// leaves decided_ alone.
constexpr int32_t kMemorialBackPackage = 8;
constexpr float kMemorialWindowScale = 1.5f, kMemorialBackAlpha = 0.6f;
constexpr int32_t kMemorialBlinkFrames = 20, kMemorialRemindHold = 240;
constexpr int32_t kOpenVoice = 33, kCursorVoice = 71, kYesVoice = 72, kNoVoice = 73, kRefusedVoice = 3;
constexpr int32_t kEitherKnob = 3;
const char kMemorialPanel[] = "confirmation_jene1a_usr";
const char kMemorialYesNo[] = "confirmation_jene1a_usr/confirmation_yn_usr";
const char *const kMemorialCautionClips[] = {"confirmation_jene1a_usr/caution_1_usr",
                                             "confirmation_jene1a_usr/caution_2_usr"};
const char *const kMemorialDigitTextures[] = {"ge_diff_num_0", "ge_diff_num_1", "ge_diff_num_2", "ge_diff_num_3",
                                              "ge_diff_num_4", "ge_diff_num_5", "ge_diff_num_6", "ge_diff_num_7",
                                              "ge_diff_num_8", "ge_diff_num_9"};
const char *const kMemorialEmoneyDigits[] = {"flame_tessum_usr/tessum_0_usr", "flame_tessum_usr/tessum_00_usr",
                                             "flame_tessum_usr/tessum_000_usr", "flame_tessum_usr/tessum_0000_usr"};
const char *const kMemorialCoinDigits[] = {"flame_credit_usr/credit_0_usr", "flame_credit_usr/credit_00_usr",
                                           "flame_credit_usr/credit_000_usr"};

// A missing layer counts as a missing clip, so callers need no null test of their own.
bool MemorialClipExists(TL2D::CLayer *layer, const char *path) {
  TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, path) : nullptr;
  return clip && clip->IsValid();
}

// Clearing the pointer makes a second call harmless and lets the other methods take null to mean
// that there is no layer.
void MemorialDestroy(TL2D::CLayer **layer) {
  if (*layer) (*layer)->Destroy();
  *layer = nullptr;
}

// The yes/no clip's label for a change of the selection (-1 none, 0 no,
// 1 yes).
const char *MemorialYesNoLabel(int32_t wanted, int32_t old) {
  // The moving labels no_yes and yes_no are used only when the opposite answer was selected. From
  // no selection the clip goes straight to the loop: wanted 1 with old -1 gives yes_loop, with old
  // 0 it gives no_yes.
  if (wanted == 1) return old == 0 ? "no_yes" : "yes_loop";
  if (wanted == 0) return old == 1 ? "yes_no" : "no_loop";
  return "notselect_loop";
}

}  // namespace

MemorialPrintWindow::MemorialPrintWindow(int32_t priority) : priority_(priority) {
  SetupPlainKazariFont(&text_, priority);
  text_.SetVisible(false);
  states_.Init(this, &MemorialPrintWindow::StateIdle);
}

MemorialPrintWindow::~MemorialPrintWindow() {
  MemorialDestroy(&question_);
  MemorialDestroy(&background_);
  MemorialDestroy(&remind_);
}

// The blink counter goes down before the state runs, so a refusal that sets it to 20 is first
// drawn with 19.
void MemorialPrintWindow::Step() {
  if (blink_ > 0) --blink_;
  states_.Step();
}

// The kind's line and, below it, the notice that the credits do not
// cover the card, blinking after a refused yes.
void MemorialPrintWindow::UpdateText() {
  // StateOpen is let through as well, because it fills the text once before the first StateChoose.
  if (!states_.IsState(&MemorialPrintWindow::StateChoose) && !states_.IsState(&MemorialPrintWindow::StateOpen))
    return;
  // Asked again on every call, so credits that arrive while the question is open make yes possible
  // without reopening it. StateChoose relies on this fresh value when start is pressed.
  payable_ = MemorialPayment().is_kind_available(emoney_ ? kMemorialPayEmoney : kMemorialPayCoin);
  // Half the counter, odd or even, gives two steps hidden and two shown: 19 and 18 halve to 9 and
  // hide the notice, 17 and 16 halve to 8 and show it. At 0 the notice stays on for as long as the
  // card cannot be paid.
  const bool notice = !payable_ && !(blink_ > 0 && (blink_ / 2) % 2 == 1);
  const std::string second = notice ? std::string("[c:f00]") + GraphicUtility::JapaneseText(u"クレジットが不足していマス")
                                    : GraphicUtility::JapaneseText(u"　");
  text_.SetText("[ol:2][olc:888][c:2748a6][sz:25]%s %s[br:10][sz:14]%s", MemorialKindName(kind_),
                GraphicUtility::JapaneseText(u"生成"), second.c_str());
}

void MemorialPrintWindow::Draw() {
  if (text_.IsVisible()) text_.Draw();
}

// Clears the last answer along with decided_, so an owner polling for the new answer cannot pick
// up the old one. The selection starts at -1, neither yes nor no.
void MemorialPrintWindow::StartQuestion(int32_t kind, bool emoney, int32_t appealCaution, int32_t trackCaution) {
  kind_ = kind;
  emoney_ = emoney;
  appealCaution_ = appealCaution;
  trackCaution_ = trackCaution;
  decided_ = forceNo_ = false;
  selection_ = -1;
  states_.SetNextState(&MemorialPrintWindow::StateOpen);
}

void MemorialPrintWindow::ShowMessage(const std::string &text, int32_t duration) {
  message_ = text;
  duration_ = duration;
  decided_ = forceNo_ = false;
  states_.SetNextState(&MemorialPrintWindow::StateMessage);
}

// False means that the reminder's package is not loaded and no state was queued, so the caller has
// nothing to wait for. A duration of zero or less selects the default hold of 240 frames.
bool MemorialPrintWindow::StartRemind(int32_t duration) {
  if (!GraphicUtility::IsPackageLoaded(kMemorialRemindPackage)) return false;
  duration_ = duration;
  forceNo_ = false;
  states_.SetNextState(&MemorialPrintWindow::StateRemind);
  return true;
}

// Shared by the question and the message, which use the same layer pointer: showing one destroys
// the other. The text is attached again each time because its former layer is gone.
bool MemorialPrintWindow::ShowLayer(const char *movie, const char *textClip) {
  MemorialDestroy(&question_);
  if (!GraphicUtility::CreateLayerByPackageId(&question_, kMemorialQuestionPackage, movie, priority_, 1, true)) {
    // Leaves question_ null after a failed creation, which PlayOut and StateClose test for.
    MemorialDestroy(&question_);
    return false;
  }
  question_->SetScale(kMemorialWindowScale);
  question_->SetPlaySpeed(1.0f);
  question_->Play(true);
  text_.SetLayer(question_);
  text_.SetPlaceholderPath(textClip);
  text_.SetVisible(true);
  ShowBackground();
  return true;
}

void MemorialPrintWindow::ShowBackground() {
  // The background is created once and then reused, its "in" movement restarting for each window.
  // If it cannot be created, the window is still shown without it.
  if (!background_ && !GraphicUtility::CreateLayerByPackageId(&background_, kMemorialBackPackage, "confirmation_bg",
                                                              priority_ + 1, 1, true)) {
    MemorialDestroy(&background_);
    return;
  }
  background_->SetScale(kMemorialWindowScale);
  background_->SetFrameLabel("in", false, true);
  background_->SetPlaySpeed(1.0f);
  background_->SetVisible(true);
  background_->SetMultiplyColor(kMemorialBackAlpha, 1.0f, 1.0f, 1.0f);
}

// Hides the frame of the other way to pay, then fills the digits of the chosen one. The counts 4
// and 3 must match the lengths of the two digit clip arrays.
void MemorialPrintWindow::ShowPrice() {
  const MemorialPrice price = MemorialPayment().make_price(emoney_ ? kMemorialPayEmoney : kMemorialPayCoin);
  GraphicUtility::SetMovieClipVisible(question_, emoney_ ? "flame_credit_usr" : "flame_tessum_usr", false);
  if (emoney_)
    GraphicUtility::SetDigitMovieClips(price.price, 4, question_, kMemorialEmoneyDigits, kMemorialDigitTextures, false);
  else
    GraphicUtility::SetDigitMovieClips(price.price, 3, question_, kMemorialCoinDigits, kMemorialDigitTextures, false);
}

void MemorialPrintWindow::ShowCautions() {
  // Counts the caution clips taken, so that cautions fill them from the first without a gap. With
  // no track caution and an appeal caution of 1, caution_2 goes into the first clip and the second
  // is hidden; with both present the track caution comes first.
  int32_t used = 0;
  if (trackCaution_ == 1 || trackCaution_ == 2)
    GraphicUtility::SetMovieClipTexture(question_, kMemorialCautionClips[used++], trackCaution_ == 1 ? "caution_3" : "caution_1");
  // A skill card does not get the appeal caution, whatever value was passed in.
  if (kind_ != kMemorialSkill && appealCaution_ != 0)
    GraphicUtility::SetMovieClipTexture(question_, kMemorialCautionClips[used++], "caution_2");
  for (int32_t i = used; i < 2; ++i) GraphicUtility::SetMovieClipVisible(question_, kMemorialCautionClips[i], false);
}

void MemorialPrintWindow::StateOpen() {
  // Both the layer and its panel clip must exist before the question counts as shown.
  if (!ShowLayer("confirmation_jene1", "confirmation_jene1a_usr/text1_usr") ||
      !MemorialClipExists(question_, kMemorialPanel)) {
    // Nobody can answer a question that is not shown: it is a no.
    selection_ = 0;
    text_.SetVisible(false);
    decided_ = true;
    states_.SetNextState(&MemorialPrintWindow::StateIdle);
    return;
  }
  // Matches the selection of -1 set by StartQuestion, so the first knob movement finds the clip in
  // the state that MemorialYesNoLabel assumes.
  GraphicUtility::SetMovieClipFrameLabel(question_, kMemorialYesNo, "notselect_loop", false);
  GraphicUtility::SetMovieClipVisible(question_, "text_tessum_usr", false);
  ShowPrice();
  ShowCautions();
  UpdateText();
  PlayWindowVoice(kOpenVoice, false);
  states_.SetNextState(&MemorialPrintWindow::StateChoose);
}

void MemorialPrintWindow::SetYesNo(int32_t wanted) {
  // Turning the knob further the same way changes nothing, so neither the clip's movement nor the
  // cursor sound starts over.
  if (wanted == selection_) return;
  // The label depends on the old selection, so it has to be chosen before selection_ is
  // overwritten.
  GraphicUtility::SetMovieClipFrameLabel(question_, kMemorialYesNo, MemorialYesNoLabel(wanted, selection_), false);
  selection_ = wanted;
  PlayWindowVoice(kCursorVoice, false);
}

void MemorialPrintWindow::StateChoose() {
  UpdateText();
  // Tested before the knobs and the start button, so a forced no wins over a yes pressed in the
  // same step.
  if (forceNo_) {
    Decide(false);
    return;
  }
  const int32_t delta = GetKnobDelta(kEitherKnob, 0, false);
  // A negative delta selects yes and a positive one no; without movement the selection stays.
  if (delta != 0) SetYesNo(delta < 0 ? 1 : 0);
  if (!IsStartPressed()) return;
  // A yes that cannot be paid leaves the question open and only starts the blinking, so the player
  // can add credits or choose no.
  if (selection_ == 1 && !payable_) {
    PlayWindowVoice(kRefusedVoice, false);
    blink_ = kMemorialBlinkFrames;
    return;
  }
  // Start pressed before any knob movement, with the selection still at -1, counts as no.
  Decide(selection_ == 1);
}

void MemorialPrintWindow::Decide(bool yes) {
  // A no can come while the clip shows yes or nothing at all, by force or by an early start, so
  // the clip is first put on no.
  if (!yes && selection_ != 0) GraphicUtility::SetMovieClipFrameLabel(question_, kMemorialYesNo, "no_loop", false);
  selection_ = yes ? 1 : 0;
  PlayWindowVoice(yes ? kYesVoice : kNoVoice, false);
  states_.SetNextState(&MemorialPrintWindow::StateDecided);
}

void MemorialPrintWindow::StateDecided() {
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(question_, kMemorialYesNo);
  if (states_.IsFirstFrame()) {
    // The first frame only starts the decision's movement; its end label is looked for from the
    // next frame on.
    if (clip && clip->IsValid()) clip->SetFrameLabel(selection_ == 1 ? "decide_yes" : "decide_no", false, true);
    return;
  }
  // A missing clip counts as finished, as it could never reach its end label and the window would
  // hang here.
  const bool ended = !clip || !clip->IsValid() ||
                     GraphicUtility::IsClipPastLabel(clip, selection_ == 1 ? "end_decide_yes" : "end_decide_no", 0);
  if (ended) PlayOut();
}

void MemorialPrintWindow::PlayOut() {
  if (question_) question_->SetFrameLabel("out", false, true);
  if (background_) background_->SetFrameLabel("out", false, true);
  text_.SetVisible(false);
  states_.SetNextState(&MemorialPrintWindow::StateClose);
}

void MemorialPrintWindow::StateClose() {
  // decided_ waits for the end of the "out" movement, so the owner goes on only when the window
  // has left. Without a layer there is nothing to wait for.
  if (question_ && !question_->IsAtLastFrame()) return;
  text_.SetVisible(false);
  decided_ = true;
  states_.SetNextState(&MemorialPrintWindow::StateIdle);
}

void MemorialPrintWindow::StateMessage() {
  if (states_.IsFirstFrame()) {
    if (ShowLayer("confirmation_jene2", "text2_usr")) {
      text_.SetText("%s", message_.c_str());
    } else {
      // Without its layer the message has nowhere to stand: it is over.
      decided_ = true;
      states_.SetNextState(&MemorialPrintWindow::StateIdle);
    }
    return;
  }
  // A forced end cuts the message's hold short but still plays the "out" movement.
  if (states_.GetFramesInState() >= duration_ || forceNo_) PlayOut();
}

void MemorialPrintWindow::StateRemind() {
  if (states_.IsFirstFrame()) {
    MemorialDestroy(&remind_);
    if (!GraphicUtility::CreateLayerByPackageId(&remind_, kMemorialRemindPackage, "card_remind", priority_, 1, true)) {
      MemorialDestroy(&remind_);
      states_.SetNextState(&MemorialPrintWindow::StateIdle);
      return;
    }
    remind_->Play(true);
    return;
  }
  // Step 0 waits for the movie to reach its loop, step 1 holds it, and the last plays it out and
  // destroys the layer. A forced end is looked at only in step 1, so the entrance is always
  // finished first.
  switch (states_.GetStep()) {
    case 0:
      if (GraphicUtility::IsLayerPastLabel(remind_, "loop", 0)) states_.SetStep(1);
      return;
    case 1:
      if (states_.GetFramesInStep() < (duration_ > 0 ? duration_ : kMemorialRemindHold) && !forceNo_) return;
      remind_->SetFrameLabel("out", false, true);
      states_.SetStep(2);
      return;
    default:
      if (!remind_->IsAtLastFrame()) return;
      MemorialDestroy(&remind_);
      states_.SetNextState(&MemorialPrintWindow::StateIdle);
      return;
  }
}
