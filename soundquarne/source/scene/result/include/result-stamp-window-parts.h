// What the three stamp windows share: the stack of rewards to show after
// a sheet, the amounts a stamped square releases to the scene, the digit
// and amount clips, and the sequence that shows the won appeal cards and
// crews in pop-ups and opens the won charts in the music unlock window.
#ifndef RESULT_STAMP_WINDOW_PARTS_H
#define RESULT_STAMP_WINDOW_PARTS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "result-stamp-event.h"
#include "tl2d-layer-set.h"
#include "tl2d-texture-loader.h"

class CMusicUnlockWindow;
class CULKazariFont;
namespace TL2D {
class CLayer;
class CLayerBase;
}  // namespace TL2D

enum { kStampRewardStackSize = 10 };

struct StampRewardEntry {
  char kind = 0;
  int32_t rewardId = -1;
};

// Newest first; only appeal cards, crews and tracks are kept, and the
// oldest entry falls off a full stack.
class StampRewardStack {
 public:
  void Push(char kind, int32_t rewardId);
  void Pop();
  void Clear() { count_ = 0; }
  bool IsEmpty() const { return count_ == 0; }
  int32_t GetCount() const { return count_; }
  // Null when empty.
  const StampRewardEntry *Top() const { return count_ > 0 ? &entries_[0] : nullptr; }
  const StampRewardEntry &At(int32_t i) const { return entries_[i]; }

 private:
  StampRewardEntry entries_[kStampRewardStackSize];
  int32_t count_ = 0;
};

// The current square's packets and blocks and the part of them released
// to the owner, who takes them once.
struct StampAmounts {
  int32_t pendingPackets = 0, packetsToHandOut = 0, pendingBlocks = 0, blocksToHandOut = 0;

  void SetCurrent(int32_t packets, int32_t blocks);
  void ReleasePending();
  int32_t TakePackets(bool all);
  int32_t TakeBlocks(bool all);
};

// The difficulty a track reward's jacket shows: bit 3, 4, 2, 1, else 0.
int32_t StampJacketDifficulty(int32_t mask);
// "<base><prefix>1000_usr" .. "<base><prefix>0001_usr" show the value
// (at most 9999) in "suji1_0".."suji1_9"; leading zeros hidden on request.
void ShowStampDigits(TL2D::CLayerBase *layer, const std::string &base, const char *prefix, int32_t value,
                     bool leadingZeros);
// Both amounts on the "bonus1_" and "bonus2_" digits, or the one there is
// on "bonus1_" with the icon "pc" or "blc" on "bonus_pcblc_usr"; with
// iconForBoth the icon follows the packets also when both are shown.
void ShowStampAmounts(TL2D::CLayerBase *layer, const std::string &base, int32_t packets, int32_t blocks,
                      bool leadingZeros, bool iconForBoth);
// The appeal card on a clip of the layer; false without a picture.
bool ShowStampCard(TL2D::CLayerBase *layer, const char *path, const ThreadedTextureLoader::TextureAndInfo &card);
// The crew's picture on a clip; false for a crew without one.
bool ShowStampCrew(TL2D::CLayerBase *layer, const char *path, int32_t crew);
// The jacket of a track reward's music, for the difficulty its mask
// gives, on a clip.
void ShowStampJacket(TL2D::CLayerBase *layer, const char *path, int32_t rewardId);

// The texts of a window's pop-ups: the English ones of software region K
// or the Japanese ones, in the window's size and colour markup.
struct StampRewardTexts {
  const char16_t *card[2];     // region K, other regions
  const char16_t *crew[2];     // a crew of kind 1
  const char16_t *subCrew[2];  // any other crew
};
extern const StampRewardTexts kStampCardTexts;    // the stamp card's
extern const StampRewardTexts kStampSheetTexts;   // the weekly and harvest windows'

// After a sheet: the newest reward first, an appeal card or crew in the
// pop-up layer ("stamp_get"), a track in the music unlock window, until
// the stack is empty. A pop-up closes on the owner's advance request from
// 30 frames on, or by itself after 150.
class CStampRewardSequence {
 public:
  void Init(StampRewardStack *stack, bool *advanceRequested, CMusicUnlockWindow *unlockWindow,
            const StampRewardTexts *texts);
  void SetPopup(TL2D::CLayer *layer, CULKazariFont *text) {
    popup_ = layer;
    text_ = text;
  }
  // The first reward, or done at once with an empty stack.
  void Start();
  void Step() { runner_.Step(); }
  bool IsDone() const { return runner_.IsState(&CStampRewardSequence::StateFuncDone) && !runner_.IsStatePending(); }
  // The card of the pop-up, loaded once per owner's lifetime.
  ThreadedTextureLoader::TextureAndInfo GetCardTexture(int32_t card);
  void ClearCards() { cards_.clear(); }
  int32_t GetShownCard() const { return shownCard_; }
  bool IsInState(void (CStampRewardSequence::*state)()) const {
    return !runner_.IsStatePending() && runner_.IsState(state);
  }
  int32_t GetShownCrew() const { return shownCrew_; }
  const CULKazariFont *GetPopupText() const { return text_; }

  void StateFuncRewardOpen();
  void StateFuncRewardWait();
  void StateFuncRewardClose();
  void StateFuncTrackUnlock();
  void StateFuncDone() {}

 private:
  void NextReward();
  void FillPopup(const StampRewardEntry &reward);
  void QueueUnlock(int32_t musicId, const bool difficulties[5]);

  CStateFuncHolder<CStampRewardSequence> runner_;
  StampRewardStack *stack_ = nullptr;
  bool *advanceRequested_ = nullptr;
  CMusicUnlockWindow *unlockWindow_ = nullptr;
  const StampRewardTexts *texts_ = nullptr;
  TL2D::CLayer *popup_ = nullptr;
  CULKazariFont *text_ = nullptr;
  std::map<int16_t, ThreadedTextureLoader::TextureAndInfo> cards_;
  int32_t shownCard_ = -1, shownCrew_ = 0;
  int32_t unlockMusic_ = 0;
};

// What every stamp window is beside its sheet: the amounts it releases,
// the rewards and their sequence, the record shown, the owner's advance
// request and the texts it owns and draws.
class CStampWindowBase : public CMenuComponentBase {
 public:
  ~CStampWindowBase() override;

  int32_t TakePackets(bool all) { return amounts_.TakePackets(all); }
  int32_t TakeBlocks(bool all) { return amounts_.TakeBlocks(all); }
  void RequestAdvance() { advanceRequested_ = true; }
  bool IsAdvanceRequested() const { return advanceRequested_; }
  // The record of the event shown: the scene loads it, the show advances it.
  StampEvent &GetStampEvent() { return stampEvent_; }
  const StampRewardStack &GetRewards() const { return rewards_; }
  const StampAmounts &GetAmounts() const { return amounts_; }
  const CStampRewardSequence &GetRewardSequence() const { return sequence_; }

 protected:
  enum OutroFrame { kOutroNoSheet, kOutroPlaying, kOutroDone };

  // The base's creation, the texts of an earlier creation gone.
  void CreateStampWindow(int32_t priority, CMusicUnlockWindow *unlockWindow, const StampRewardTexts *texts);
  // A text the window owns: white, empty, bound to no layer.
  CULKazariFont *AddText();
  void ReleaseStampWindow();
  void RefreshTexts();
  void DrawTexts();
  // The square now stamped: its amounts pending, its card, crew or track
  // on the stack.
  void SetCurrentReward(int32_t packets, int32_t blocks, int32_t rewardId, char kind);
  // One frame of the intro: on the first the window turns active, the
  // sheet plays shown, its title and explanation show and the sound plays;
  // true once the sheet has reached its loop.
  bool PlayIntro(GraphicUtility::CLayerSet *layers, TL2D::CLayer *sheet, bool firstFrame, CULKazariFont *title,
                 CULKazariFont *explanation);
  // One frame of the outro: every pending amount released; the sheet goes
  // out (with its sound) on the first frame; once it is out the rewards
  // begin on the pop-up layer.
  OutroFrame PlayOutro(TL2D::CLayer *sheet, bool firstFrame, TL2D::CLayer *popup, CULKazariFont *popupText);
  // One frame of the rewards; true once they are shown and the window is
  // inactive.
  bool PlayRewards();

  std::vector<CULKazariFont *> texts_;
  CMusicUnlockWindow *unlockWindow_ = nullptr;
  StampAmounts amounts_;
  StampRewardStack rewards_;
  CStampRewardSequence sequence_;
  StampEvent stampEvent_;
  bool advanceRequested_ = false;
};

#endif
