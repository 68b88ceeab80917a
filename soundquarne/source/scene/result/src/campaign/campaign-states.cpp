// The campaign window's states: the board (the draw and its reveal), the
// jackpot notice for the shop staff, and the won appeal cards one by one.
// A step waits on the labels of its layer's timeline; the waits the player
// may cut short end on START.
#include "device-input.h"
#include "device-jrma.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "result-campaign-window.h"
#include "result-stamp-window-parts.h"
#include "gamehelper-appeal-frame.h"
#include "kzm-log.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "total/total-common.h"
#include "ui-kazari-font.h"
#include "ui-menu-frame.h"

namespace {

constexpr int32_t kCampaignLampWave = 14, kCampaignLampAfterCards = 16;
constexpr int32_t kCampaignDecideSound = 180, kCampaignDrumSound = 181, kCampaignJackpotSound = 182;
constexpr int32_t kCampaignCardSound = 59;
constexpr int32_t kCampaignDrumFrame = 430;
// These are seconds, which WaitOrStart turns into frames at 60 a second: 3 becomes 180, 5 becomes
// 300 and 3600 becomes 216000, an hour. kCampaignNoticeAfterFrames below is compared with the
// frame count as it is.
constexpr int32_t kCampaignBoardSeconds = 5, kCampaignNoticeSeconds = 3600, kCampaignCardSeconds = 3;
constexpr int32_t kCampaignNoticeAfterFrames = 301;
constexpr int32_t kCampaignGuideButton = 1, kCampaignNoticeTimerSeconds = 99, kCampaignAfterNoticeSeconds = 20;
// The extend entry whose texts replace the notice's: type 1, parameter 0 = 10.
constexpr int32_t kCampaignNoticeExtendType = 1, kCampaignNoticeExtendKind = 10;
constexpr int32_t kCampaignCardTextOffset = 1;

// Taking a reference to an array of exactly six makes a colour table of another length a compile
// error instead of a read past its end.
void SetCampaignLampColours(const int32_t (&pairs)[6]) {
  SetLampFlashColor(pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5]);
}
constexpr int32_t kCampaignJackpotColours[6] = {0, 255, 255, 0, 255, 0};
constexpr int32_t kCampaignPlainColours[6] = {50, 200, 20, 40, 30, 60};

bool IsCampaignKnobTurned() { return GetKnobDelta(0, 0, false) != 0 || GetKnobDelta(1, 0, false) != 0; }

// The first matching entry wins. Without extend data the count is 0 and the result is null, which
// leaves ShowNotice with its built-in texts.
const ExtendData *FindCampaignNoticeTexts() {
  CExtendGameData *extend = GetExtendGameData();
  const int32_t count = extend ? extend->GetCount(kCampaignNoticeExtendType) : 0;
  for (int32_t i = 0; i < count; ++i) {
    const ExtendData *entry = extend->GetEntry(kCampaignNoticeExtendType, i);
    if (entry && entry->GetParam(0) == kCampaignNoticeExtendKind) return entry;
  }
  return nullptr;
}

// The text must exist, unlike in UnbindCampaignText, which accepts null and so can run over the
// whole text array.
void BindCampaignText(CULKazariFont *text, TL2D::CLayer *layer, const char *clip, int32_t priority) {
  text->SetLayer(layer);
  text->SetPlaceholderPath(clip);
  text->SetPriority(priority);
  text->SetVisible(true);
}

void UnbindCampaignText(CULKazariFont *text) {
  if (!text) return;
  text->SetLayer(nullptr);
  text->SetVisible(false);
}

// A layer that is missing counts as having reached every label, so a wait on an absent movie
// passes at once instead of holding the window forever.
bool CampaignReachedLabel(const TL2D::CLayer *layer, const char *label) {
  return !layer || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}

}  // namespace

using Window = CVeskCDCampaignComponent;

bool CVeskCDCampaignComponent::WaitOrStart(int32_t seconds) const {
  // The frames count from the step's start, so time spent waiting for a label in the same step is
  // already part of them.
  return runner_.GetFramesInStep() >= seconds * 60 || IsStartPressed();
}

// Only the first drawCount_ draws are looked at. With none drawn the loop never touches the
// lottery table.
bool CVeskCDCampaignComponent::HasJackpot() const {
  for (int32_t i = 0; i < drawCount_; ++i)
    if (GetCampaignOutcome(GetCampaignLotteryTable()->draws[i]) == CampaignOutcome::kJackpot) return true;
  return false;
}

// Inactive in the same frame, so the owner's wait ends on the next.
void CVeskCDCampaignComponent::GoIdle() {
  runner_.SetNextState(&Window::StateFuncIdle);
  SetActive(false);
}

void Window::StateFuncIdle() { SetActive(false); }

// ---- The board: the knob starts the draw, the four results come out ----

void Window::StateFuncTop() {
  TL2D::CLayer *board = layers_.GetLayer(kCampaignBoard);
  // Each call handles one step and returns, so a new step is first acted on in a later call. Steps
  // 2 to 5 use the board without a null check and rely on BuildBoard having returned true in step
  // 0; if it fails, the jackpot and card states are skipped as well.
  switch (runner_.GetStep()) {
    case 0:
      if (BuildBoard()) runner_.SetStep(1);
      else GoIdle();
      return;
    case 1:
      if (CampaignReachedLabel(board, "wait_top_loop")) runner_.SetStep(2);
      return;
    case 2:
      // The draw starts by itself after kCampaignAutoStartFrames; turning either knob starts it
      // sooner. START has no effect here.
      if (runner_.GetFramesInStep() < kCampaignAutoStartFrames && !IsCampaignKnobTurned()) return;
      total::Sound().PlayVoice(total::kSystemBank, kCampaignDecideSound, false);
      lampPattern_ = kCampaignLampWave;
      board->SetFrameLabel("chusen_top_decide", false, true);
      runner_.SetStep(3);
      return;
    case 3:
      if (!CampaignReachedLabel(board, "wait_top_loop")) return;
      board->SetFrameLabel("chusen_top_decide", false, true);
      revealIndex_ = 0;
      runner_.SetStep(4);
      return;
    case 4:
      // The step runs again on every frame until "tosen_loop", so the test is for equality: with
      // >= the drum would start anew each time. It stands before the label wait because that wait
      // returns early.
      if (board->GetCurrentFrame() == kCampaignDrumFrame)
        total::Sound().PlayVoice(total::kSystemBank, kCampaignDrumSound, false);
      if (!CampaignReachedLabel(board, "tosen_loop")) return;
      log_info(kCampaignModule, "campaign lottery: %d draws shown, %d packets and %d blocks won", drawCount_,
               wonPackets_, wonBlocks_);
      lampPattern_ = kCampaignLampWave;
      // This lies above every draw index, 0 to kCampaignDraws - 1, whereas the step before started
      // the reveal at 0.
      revealIndex_ = kCampaignDraws + 1;
      runner_.SetStep(5);
      return;
    case 5:
      if (!WaitOrStart(kCampaignBoardSeconds)) return;
      board->SetFrameLabel("end_decide", false, true);
      runner_.SetStep(6);
      return;
    default:
      if (!CampaignReachedLabel(board, "end")) return;
      layers_.ReleaseLayer(kCampaignBoard);
      // Every text was on the board; none may keep the layer now gone.
      for (CULKazariFont *text : texts_) UnbindCampaignText(text);
      runner_.SetNextState(&Window::StateFuncJackpot);
      return;
  }
}

// ---- The jackpot: the banner, then the notice with the player's code ----

void CVeskCDCampaignComponent::ShowNotice() {
  TL2D::CLayer *notice = layers_.GetLayer(kCampaignNotice);
  if (notice) notice->Play(true);
  BindCampaignText(texts_[0], notice, "tx_usr", GetPriority());
  BindCampaignText(texts_[1], notice, "attention_usr", GetPriority());
  texts_[0]->SetText("%s", GraphicUtility::JapaneseText(
                               u"[c:C09][sz:20]店舗の方を呼んでCDを受け取ってください。[br:3]"
                               u"※この画面が終了しても当選権利は当日29時までは有効です。"));
  texts_[1]->SetText("%s", GraphicUtility::JapaneseText(
                               u"[sx:80]店舗の方はゲームを終了させてTESTモードよりCD交換処理を行ってください。"));
  // An extend entry overwrites both texts set above, never just one. Its strings go through "%s",
  // so a percent sign in them is not read as a format.
  if (const ExtendData *entry = FindCampaignNoticeTexts()) {
    texts_[0]->SetText("%s", entry->GetString(0));
    texts_[1]->SetText("%s", entry->GetString(1));
  }
  noticeShown_ = true;
  if (menuFrame_) {
    menuFrame_->SetButtonShown(kCampaignGuideButton, true);
    menuFrame_->SetTimer(kCampaignNoticeTimerSeconds, false);
  }
}

void Window::StateFuncJackpot() {
  TL2D::CLayer *banner = layers_.GetLayer(kCampaignJackpot), *notice = layers_.GetLayer(kCampaignNotice);
  switch (runner_.GetStep()) {
    case 0:
      // Without a jackpot this jumps to the clean-up step, which both ways share, so the cards
      // start with the plain lamp colours and without the notice's layers in either case.
      if (!HasJackpot()) return runner_.SetStep(4);
      lampPattern_ = kCampaignLampWave;
      SetCampaignLampColours(kCampaignJackpotColours);
      if (banner) banner->Play(true);
      total::Sound().PlayVoice(total::kSystemBank, kCampaignJackpotSound, false);
      runner_.SetStep(1);
      return;
    case 1:
      // About five seconds for the banner alone; START does not shorten them.
      if (runner_.GetFramesInStep() < kCampaignNoticeAfterFrames) return;
      ShowNotice();
      runner_.SetStep(2);
      return;
    case 2:
      // The label is tested first, so a START pressed while the notice is still coming in does not
      // close it. This step does not look at the menu timer that ShowNotice set; it ends on START
      // or after the hour.
      if (!CampaignReachedLabel(notice, "attention_loop") || !WaitOrStart(kCampaignNoticeSeconds)) return;
      if (menuFrame_) menuFrame_->SetButtonShown(kCampaignGuideButton, false);
      noticeShown_ = false;
      for (TL2D::CLayer *layer : {banner, notice})
        if (layer) layer->SetFrameLabel("end_decide", false, true);
      runner_.SetStep(3);
      return;
    case 3:
      // Both layers must have played out before the last step releases them; one that is missing
      // counts as finished.
      if (!CampaignReachedLabel(banner, "end") || !CampaignReachedLabel(notice, "end")) return;
      if (menuFrame_) {
        menuFrame_->SetTimer(kCampaignAfterNoticeSeconds, true);
        menuFrame_->FreezeTimer();
      }
      runner_.SetStep(4);
      return;
    default:
      layers_.ReleaseLayer(kCampaignJackpot);
      layers_.ReleaseLayer(kCampaignNotice);
      UnbindCampaignText(texts_[0]);
      UnbindCampaignText(texts_[1]);
      lampPattern_ = kCampaignLampWave;
      SetCampaignLampColours(kCampaignPlainColours);
      runner_.SetNextState(&Window::StateFuncCards);
      return;
  }
}

// ---- The won appeal cards, one pop-up each ----

void CVeskCDCampaignComponent::ShowCard(int32_t card) {
  shownCard_ = card;
  cardTexture_ = GetAppealCardTexture(card);
  ShowStampCard(layers_.GetLayer(kCampaignCard), "appealcard_usr", cardTexture_);
}

// The pop-up of the queued card, or the end once the queue is through.
void CVeskCDCampaignComponent::StepCard() {
  // The index is tested before the entry, which keeps the read inside the queue. An entry below 1
  // ends the queue, so with no card won the window closes on the first call without a pop-up.
  if (appealIndex_ >= kCampaignDraws || appealQueue_[appealIndex_] < 1) {
    lampPattern_ = kCampaignLampAfterCards;
    SetCampaignLampColours(kCampaignPlainColours);
    Release();
    GoIdle();
    return;
  }
  TL2D::CLayer *popup = layers_.GetLayer(kCampaignCard);
  total::Sound().PlayVoice(total::kSystemBank, kCampaignCardSound, false);
  if (popup) {
    popup->SetFrame(0, true, true);
    popup->Play(true);
  }
  ShowCard(appealQueue_[appealIndex_]);
  BindCampaignText(texts_[0], popup, "font_usr", GetPriority() + kCampaignCardTextOffset);
  texts_[0]->SetText("%s", GraphicUtility::JapaneseText(
                               u"[sz:24][c:0146ab][sx:90]アピールカードをゲットしました！\n次回から使用することができます"));
  runner_.SetStep(2);
}

void Window::StateFuncCards() {
  TL2D::CLayer *popup = layers_.GetLayer(kCampaignCard);
  // For a queue of 7, 9, 0, step 0 opens the pop-up with 7. Step 3 then puts 9 into the same
  // pop-up and waits again. At index 2 it finds 0, plays "out", and steps 4 and 1 lead to the end.
  switch (runner_.GetStep()) {
    case 0:
      ListCampaignAppealCards(appealQueue_);
      appealIndex_ = 0;
      // StepCard may release the layers, so popup must not be used after this call.
      return StepCard();
    case 1:
      // Only step 4 leads here, with the index already past the last card, so this call takes
      // StepCard's closing branch.
      return StepCard();
    case 2:
      if (!CampaignReachedLabel(popup, "loop")) return;
      if (menuFrame_) menuFrame_->ShowButton(kCampaignGuideButton);
      runner_.SetStep(3);
      return;
    case 3:
      if (!WaitOrStart(kCampaignCardSeconds)) return;
      ++appealIndex_;
      if (appealIndex_ >= kCampaignDraws || appealQueue_[appealIndex_] < 1) {
        if (popup) popup->SetFrameLabel("out", false, true);
        return runner_.SetStep(4);
      }
      // The open pop-up stays in its loop and only its card is exchanged; the text bound for the
      // first card serves the later ones too.
      ShowCard(appealQueue_[appealIndex_]);
      total::Sound().PlayVoice(total::kSystemBank, kCampaignCardSound, false);
      // Setting the same step again restarts its frame count, which gives the next card its own
      // 180 frames.
      runner_.SetStep(3);
      return;
    default:
      if (CampaignReachedLabel(popup, "out_end")) runner_.SetStep(1);
      return;
  }
}
