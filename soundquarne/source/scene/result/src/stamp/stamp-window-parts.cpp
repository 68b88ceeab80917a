// The stamp windows' shared parts: the reward stack, the released amounts,
// the digits and pictures of a square, and the pop-ups of the won cards,
// crews and charts.
#include <algorithm>
#include <cstdio>

#include "gamehelper-appeal.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-crews.h"
#include "gamehelper-jacket.h"
#include "gamehelper-player.h"
#include "result-stamp-window-parts.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "total/total-common.h"
#include "ui-kazari-font.h"
#include "ui-music-unlock-window.h"

namespace {

constexpr int32_t kStampDigitMax = 9999, kStampJacketSize = 2, kStampMusicMax = 1535;
constexpr int32_t kStampRewardPopupSound = 59, kStampRewardOutSound = 93, kStampRewardIntroSound = 55;
// Frames of the wait with an open pop-up: requests count from frame 30, and after frame 150 the
// pop-up closes by itself. The last value is how many frames before the end of the closing
// movement the reward takes effect.
constexpr int32_t kStampRewardPopupRequestFrom = 30, kStampRewardPopupSelfClose = 150, kStampRewardPopupEffectsBefore = 2;
const char *const kStampDigitPlaces[4] = {"1000_usr", "0100_usr", "0010_usr", "0001_usr"};

// Kinds outside these three never enter the stack. A square of kind 'b', for instance, brings
// amounts but no pop-up afterwards.
bool IsRewardedKind(char kind) { return kind == 'a' || kind == 'c' || kind == 'e'; }

}  // namespace

const StampRewardTexts kStampCardTexts = {
    {u"[sz:26][c:444444]You got this Appeal Card!!",
     u"[sz:26][c:444444][sx:90]アピールカードをゲットしました！\n次回から使用することができます"},
    {u"[sz:26][c:444444]New TarsylCrew!!", u"[sz:26][c:444444][sx:90]新しいクルーが仲間になりました！\n次回から選択できます"},
    {u"[sz:26][c:444444]New SubCrew!!", u"[sz:26][c:444444][sx:90]新しいサブクルーが加わりました！\n次回から選択できます"}};
const StampRewardTexts kStampSheetTexts = {
    {u"[sz:24][c:0146ab]You got this Appeal Card!!",
     u"[sz:24][c:0146ab][sx:90]アピールカードをゲットしました！\n次回から使用することができます"},
    {u"[sz:24][c:0146ab]New TarsylCrew!!", u"[sz:24][c:0146ab][sx:90]新しいクルーが仲間になりました！\n次回から選択できます"},
    {u"[sz:24][c:0146ab]New SubCrew!!", u"[sz:24][c:0146ab][sx:90]新しいサブクルーが加わりました！\n次回から選択できます"}};

// The newest reward goes to index 0 and the others move back one place, so rewards are shown in
// reverse order of pushing. On a full stack the oldest entry is overwritten and lost, while count_
// stays at the limit.
void StampRewardStack::Push(char kind, int32_t rewardId) {
  if (!IsRewardedKind(kind)) return;
  for (int32_t i = std::min(count_, (int32_t)kStampRewardStackSize - 1); i > 0; --i) entries_[i] = entries_[i - 1];
  entries_[0] = {kind, rewardId};
  count_ = std::min(count_ + 1, (int32_t)kStampRewardStackSize);
}

// Closes the gap at the top and blanks the slot that became free. On an empty stack it does
// nothing.
void StampRewardStack::Pop() {
  if (count_ == 0) return;
  for (int32_t i = 0; i + 1 < count_; ++i) entries_[i] = entries_[i + 1];
  entries_[--count_] = StampRewardEntry();
}

// New amounts replace the old ones instead of adding to them, and the hand-out values return to 0,
// so an ordinary take yields nothing until ReleasePending has run.
void StampAmounts::SetCurrent(int32_t packets, int32_t blocks) {
  pendingPackets = packets;
  pendingBlocks = blocks;
  packetsToHandOut = blocksToHandOut = 0;
}

// Copies rather than adds, so repeated calls before a take do not double the amounts. After a take
// the pending value is down to 0 and a further call releases 0.
void StampAmounts::ReleasePending() {
  packetsToHandOut = pendingPackets;
  blocksToHandOut = pendingBlocks;
}

// With 30 pending but not released, a plain take gives 0, while one with the all flag gives 30.
// Once released, the plain take gives 30 and leaves both values at 0, so a second take gives 0 and
// nothing is paid twice.
static int32_t TakeStampAmount(int32_t *pending, int32_t *toHandOut, bool all) {
  int32_t taken = all ? *pending : std::min(*toHandOut, *pending);
  *pending = all ? 0 : *pending - taken;
  *toHandOut = 0;
  return taken;
}

int32_t StampAmounts::TakePackets(bool all) { return TakeStampAmount(&pendingPackets, &packetsToHandOut, all); }
int32_t StampAmounts::TakeBlocks(bool all) { return TakeStampAmount(&pendingBlocks, &blocksToHandOut, all); }

// Picks the one difficulty whose jacket stands for a set of charts, trying 3 before 4, then 2 and
// 1. Mask 24 (bits 3 and 4) gives 3, mask 20 (bits 2 and 4) gives 4, and a mask with none of these
// bits gives 0.
int32_t StampJacketDifficulty(int32_t mask) {
  for (int32_t d : {3, 4, 2, 1})
    if (mask & (1 << d)) return d;
  return 0;
}

void ShowStampDigits(TL2D::CLayerBase *layer, const std::string &base, const char *prefix, int32_t value,
                     bool leadingZeros) {
  // The value is cut to the range that four digits can show. For 305 without leading zeros the
  // thousands clip is hidden, and 3, 0 and 5 are shown because 305 is at least 100, 10 and 1. For
  // 0 the units digit remains through the place == 1 test.
  value = std::max(0, std::min(value, kStampDigitMax));
  int32_t place = 1000;
  for (int32_t i = 0; i < 4; ++i, place /= 10) {
    std::string path = base + prefix + kStampDigitPlaces[i];
    char texture[16];
    std::snprintf(texture, sizeof texture, "suji1_%d", value / place % 10);
    GraphicUtility::SetMovieClipTexture(layer, path.c_str(), texture);
    GraphicUtility::SetMovieClipVisible(layer, path.c_str(), leadingZeros || value >= place || place == 1);
  }
}

// With both amounts the packets use the bonus1_ digits and the blocks the bonus2_ digits. A single
// amount moves into bonus1_, and the icon tells which of the two it is. With neither above 0, the
// clips are left untouched.
void ShowStampAmounts(TL2D::CLayerBase *layer, const std::string &base, int32_t packets, int32_t blocks,
                      bool leadingZeros, bool iconForBoth) {
  std::string icon = base + "bonus_pcblc_usr";
  if (packets > 0 && blocks > 0) {
    ShowStampDigits(layer, base, "bonus1_", packets, leadingZeros);
    ShowStampDigits(layer, base, "bonus2_", blocks, leadingZeros);
    if (iconForBoth) GraphicUtility::SetMovieClipTexture(layer, icon.c_str(), "pc");
    return;
  }
  if (packets <= 0 && blocks <= 0) return;
  ShowStampDigits(layer, base, "bonus1_", packets > 0 ? packets : blocks, leadingZeros);
  GraphicUtility::SetMovieClipTexture(layer, icon.c_str(), packets > 0 ? "pc" : "blc");
}

// False means that there is no usable texture and the clip is unchanged, which lets the caller put
// a substitute there.
bool ShowStampCard(TL2D::CLayerBase *layer, const char *path, const ThreadedTextureLoader::TextureAndInfo &card) {
  if (!layer || !card.texture || card.texture->GetTextureId() == 0) return false;
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(card.info, "appealcard");
  layer->SetChildBitmapInfo(path, &info);
  return true;
}

// A crew id of 0 or below, or a crew without an icon name, gives false and leaves the clip alone;
// hiding it is up to the caller.
bool ShowStampCrew(TL2D::CLayerBase *layer, const char *path, int32_t crew) {
  const CrewLevelInfo *info = crew > 0 ? GetCrewLevelInfo(crew, 0) : nullptr;
  if (!info || !info->icon || !info->icon[0]) return false;
  GraphicUtility::SetMovieClipTexture(layer, path, info->icon);
  GraphicUtility::SetMovieClipVisible(layer, path, true);
  return true;
}

void ShowStampJacket(TL2D::CLayerBase *layer, const char *path, int32_t rewardId) {
  // rewardId packs the music id and a difficulty mask as id * 100 + mask. So 123404 is music 1234
  // with mask 4, which asks for the jacket of difficulty 2.
  JacketHandle jacket =
      GetIndividualJacketLoader().Acquire(rewardId / 100, StampJacketDifficulty(rewardId % 100), kStampJacketSize);
  if (!layer || !jacket || jacket->GetTextureId() == 0) return;
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
  layer->SetChildBitmapInfo(path, &info);
}

// ---- the rewards after a sheet ----

using Sequence = CStampRewardSequence;

// The sequence keeps these pointers without owning them, so the stack, the flag, the window and
// the texts must outlive it. Its stack and flag are members of the stamp window that holds it.
void CStampRewardSequence::Init(StampRewardStack *stack, bool *advanceRequested, CMusicUnlockWindow *unlockWindow,
                                const StampRewardTexts *texts) {
  stack_ = stack;
  advanceRequested_ = advanceRequested;
  unlockWindow_ = unlockWindow;
  texts_ = texts;
  runner_.Init(this, &Sequence::StateFuncDone);
}

// The first result for a card is kept and reused until ClearCards, so the sheet and the later
// pop-up share one lookup. Card ids are expected to fit int16_t, the type of the key.
ThreadedTextureLoader::TextureAndInfo CStampRewardSequence::GetCardTexture(int32_t card) {
  auto found = cards_.find((int16_t)card);
  if (found != cards_.end()) return found->second;
  return cards_[(int16_t)card] = GetAppealCardTexture(card);
}

void CStampRewardSequence::Start() { NextReward(); }

// Looks at the top reward without removing it; the state that finishes a reward pops it and calls
// this again, until the stack is empty. The request flag is cleared so that a request made for the
// previous reward does not close the next one.
void CStampRewardSequence::NextReward() {
  const StampRewardEntry *reward = stack_ ? stack_->Top() : nullptr;
  if (reward && (reward->kind == 'a' || reward->kind == 'c')) {
    *advanceRequested_ = false;
    runner_.SetNextState(&Sequence::StateFuncRewardOpen);
  } else if (reward && reward->kind == 'e') {
    *advanceRequested_ = false;
    runner_.SetNextState(&Sequence::StateFuncTrackUnlock);
  } else {
    runner_.SetNextState(&Sequence::StateFuncDone);
  }
}

void CStampRewardSequence::FillPopup(const StampRewardEntry &reward) {
  // Index 0 of the text pairs is the English line and index 1 the Japanese one.
  int32_t region = IsSoftRegionK() ? 0 : 1;
  // These two values mean that nothing is shown. They stay so for a card id of -1 or a crew id of
  // 0, where the pop-up still runs but its picture and wording are not set.
  shownCard_ = -1;
  shownCrew_ = 0;
  if (reward.kind == 'a' && reward.rewardId != -1) {
    if (text_) text_->SetText("%s", GraphicUtility::JapaneseText(texts_->card[region]));
    ShowStampCard(popup_, "appealcard_usr", GetCardTexture(reward.rewardId));
    shownCard_ = reward.rewardId;
  } else if (reward.kind == 'c' && reward.rewardId != 0) {
    bool main = GetCrewKind(reward.rewardId) == 1;
    const char16_t *got = main ? texts_->crew[region] : texts_->subCrew[region];
    if (text_) text_->SetText("%s", GraphicUtility::JapaneseText(got));
    ShowStampCrew(popup_, "appealcard_usr", reward.rewardId);
    shownCrew_ = reward.rewardId;
  }
  if (text_) text_->SetVisible(true);
}

void Sequence::StateFuncRewardOpen() {
  *advanceRequested_ = false;
  // Top can be dereferenced in the reward states because NextReward enters them just when the
  // stack has an entry, and nothing in the sequence pops it before the closing state.
  if (runner_.IsFirstFrame()) {
    total::Sound().PlayVoice(total::kSystemBank, kStampRewardPopupSound, false);
    if (popup_) {
      popup_->SetFrame(0, true, true);
      popup_->SetPlaySpeed(1.0f);
      popup_->SetVisible(true);
    }
    FillPopup(*stack_->Top());
  }
  // A missing pop-up layer counts as already open, so the reward still goes through the wait and
  // the closing state and is granted.
  if (!popup_ || GraphicUtility::IsLayerPastLabel(popup_, "loop", 0))
    runner_.SetNextState(&Sequence::StateFuncRewardWait);
}

void Sequence::StateFuncRewardWait() {
  int32_t t = runner_.GetFramesInState();
  // Holding the flag down for the first 30 frames keeps the pop-up readable for a moment. From
  // frame 151 the flag is set here, so the close takes the same path with or without a request.
  if (t < kStampRewardPopupRequestFrom) *advanceRequested_ = false;
  if (t > kStampRewardPopupSelfClose) *advanceRequested_ = true;
  if (*advanceRequested_) runner_.SetNextState(&Sequence::StateFuncRewardClose);
}

// A crew the player now holds is marked as theirs; the card is counted.
void Sequence::StateFuncRewardClose() {
  if (runner_.IsFirstFrame()) {
    if (popup_) popup_->SetFrameLabel("out", false, true);
    total::Sound().PlayVoice(total::kSystemBank, kStampRewardOutSound, false);
  }
  // The offset of -2 lets the reward take effect two frames before the label is reached. Until
  // then the state returns early, so the grant below runs once per reward.
  if (popup_ && !GraphicUtility::IsLayerPastLabel(popup_, "out_end", -kStampRewardPopupEffectsBefore)) return;
  // The entry is copied, not referenced, because Pop overwrites the top slot.
  const StampRewardEntry reward = *stack_->Top();
  if (reward.kind == 'a' && reward.rewardId != -1) CountAppealCardItem(reward.rewardId);
  if (reward.kind == 'c' && reward.rewardId != 0) GrantCrewBaseForm(reward.rewardId);
  if (popup_) popup_->SetVisible(false);
  if (text_) text_->SetVisible(false);
  stack_->Pop();
  NextReward();
}

// Replaces the window's queue with a single notice. An id outside 1 to 1535, or no difficulty to
// show, leaves the window unstarted, so the caller's wait for an idle window ends without a
// notice.
void CStampRewardSequence::QueueUnlock(int32_t musicId, const bool difficulties[5]) {
  if (!unlockWindow_ || musicId < 1 || musicId > kStampMusicMax) return;
  MusicUnlockNotice notice = {0, musicId, {0, 0, 0, 0, 0}, kUnlockDone};
  bool any = false;
  for (int32_t d = 0; d < 5; ++d) {
    notice.show[d] = difficulties[d] ? 1 : 0;
    any = any || difficulties[d];
  }
  if (!any) return;
  unlockWindow_->GetQueue() = {notice};
  unlockWindow_->Start();
}

// Step 0 opens the charts and shows them (difficulties 0..3 first when all
// five are new), step 1 shows the fifth alone, step 2 waits for the window.
void Sequence::StateFuncTrackUnlock() {
  // No window counts as an idle one, so the steps still run through and the charts are opened
  // without a notice.
  bool windowIdle = !unlockWindow_ || unlockWindow_->IsIdle();
  switch (runner_.GetStep()) {
    case 0: {
      int32_t rewardId = stack_->Top()->rewardId;
      unlockMusic_ = rewardId / 100;
      int32_t mask = rewardId % 100;
      for (int32_t d = 0; d < 5; ++d) {
        // A chart whose record value is already 2 is not flagged again, but its bit stays in the
        // mask and it still appears in the notice.
        if (!(mask & (1 << d)) || GetMusicRecordValue(unlockMusic_, d) == 2) continue;
        SetMusicItemFlag(unlockMusic_, d);
        // A chart that cannot be played yet keeps its new flag but loses its bit, so it is neither
        // announced nor made the last music.
        if (IsMusicDifficultyPlayableById(unlockMusic_, d)) SetLastMusicId(unlockMusic_);
        else mask &= ~(1 << d);
      }
      bool shown[5] = {};
      for (int32_t d = 0; d < 5; ++d) shown[d] = (mask & (1 << d)) != 0;
      // Mask 31 needs two notices, 0 to 3 now and the fifth in step 1. Mask 24 fits in one notice,
      // fifth difficulty included, and goes straight to step 2.
      if ((mask & 0x1f) == 0x1f) shown[4] = false;
      QueueUnlock(unlockMusic_, shown);
      runner_.SetStep((mask & 0x1f) == 0x1f ? 1 : 2);
      return;
    }
    case 1: {
      if (!windowIdle) return;
      const bool fifth[5] = {false, false, false, false, true};
      QueueUnlock(unlockMusic_, fifth);
      runner_.SetStep(2);
      return;
    }
    default:
      if (!windowIdle) return;
      stack_->Pop();
      NextReward();
      return;
  }
}

// ---- the stamp windows' base ----

CStampWindowBase::~CStampWindowBase() { ReleaseStampWindow(); }

void CStampWindowBase::CreateStampWindow(int32_t priority, CMusicUnlockWindow *unlockWindow,
                                         const StampRewardTexts *texts) {
  CMenuComponentBase::Create(priority);
  // Texts from an earlier creation are deleted first, so a window can be created again without
  // piling them up. Derived classes must then fetch their text pointers anew through AddText.
  ReleaseStampWindow();
  unlockWindow_ = unlockWindow;
  sequence_.Init(&rewards_, &advanceRequested_, unlockWindow, texts);
  SetActive(false);
}

// texts_ owns the new text. The returned pointer is borrowed and dangles after ReleaseStampWindow,
// so derived classes clear their copies there.
CULKazariFont *CStampWindowBase::AddText() {
  static const float white[4] = {1, 1, 1, 1};
  CULKazariFont *text = new CULKazariFont();
  text->Setup(0, "", 0, 0, white, false, 0, 0, 0, 0);
  texts_.push_back(text);
  return text;
}

void CStampWindowBase::ReleaseStampWindow() {
  for (CULKazariFont *text : texts_) delete text;
  texts_.clear();
  sequence_.ClearCards();
}

void CStampWindowBase::RefreshTexts() {
  for (CULKazariFont *text : texts_) text->Refresh();
}

void CStampWindowBase::DrawTexts() {
  for (CULKazariFont *text : texts_) text->Draw();
}

// Amounts are replaced by each call while rewards pile up on the stack. A call with zero amounts
// therefore has to come before the one that carries the real amounts.
void CStampWindowBase::SetCurrentReward(int32_t packets, int32_t blocks, int32_t rewardId, char kind) {
  amounts_.SetCurrent(packets, blocks);
  rewards_.Push(kind, rewardId);
}

// Called once per frame until it returns true. The sheet and both texts must exist, since they are
// used without a check; the callers leave earlier if the sheet is missing.
bool CStampWindowBase::PlayIntro(GraphicUtility::CLayerSet *layers, TL2D::CLayer *sheet, bool firstFrame,
                                 CULKazariFont *title, CULKazariFont *explanation) {
  if (firstFrame) {
    SetActive(true);
    layers->ResetEffectAll();
    sheet->SetPlaySpeed(1.0f);
    sheet->Play(true);
    title->SetVisible(true);
    explanation->SetVisible(true);
    total::Sound().PlayVoice(total::kSystemBank, kStampRewardIntroSound, false);
  }
  return GraphicUtility::IsLayerPastLabel(sheet, "loop", 0);
}

CStampWindowBase::OutroFrame CStampWindowBase::PlayOutro(TL2D::CLayer *sheet, bool firstFrame, TL2D::CLayer *popup,
                                                         CULKazariFont *popupText) {
  // Runs before the sheet test and on each call, so the pending amounts are released even when the
  // sheet is missing or START cut the stamps short.
  amounts_.ReleasePending();
  if (!sheet) {
    SetActive(false);
    return kOutroNoSheet;
  }
  if (firstFrame) {
    sheet->GetRootClip()->SetFrameLabel("out", false, true);
    total::Sound().PlayVoice(total::kSystemBank, kStampRewardOutSound, false);
  }
  if (!GraphicUtility::IsLayerPastLabel(sheet, "out_end", 0)) return kOutroPlaying;
  // The pop-up is handed over before Start, because the first reward state already uses it on its
  // first step.
  sequence_.SetPopup(popup, popupText);
  sequence_.Start();
  return kOutroDone;
}

// Steps the sequence before asking whether it is done, so an empty reward stack ends the show
// without opening a pop-up.
bool CStampWindowBase::PlayRewards() {
  sequence_.Step();
  if (!sequence_.IsDone()) return false;
  SetActive(false);
  return true;
}
