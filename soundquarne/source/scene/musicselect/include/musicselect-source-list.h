// The strip of source slots of the generated-music folder: for each chart
// picked so far its jacket, title, level and difficulty, and on the next
// free slot the cursor of the next pick; shown, hidden and scrolled out of
// the option panel's way by the scene. It only shows the picks.
#ifndef MUSICSELECT_SOURCE_LIST_H
#define MUSICSELECT_SOURCE_LIST_H

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app-state-func.h"
#include "chart-generator.h"
#include "tl2d-layer.h"
#include "ui-kazari-font.h"
#include "ui-ul-texture.h"

constexpr int32_t kSourceListSlots = 4;
// The display states SetState takes.
constexpr int32_t kSourceListHidden = 0, kSourceListShown = 1, kSourceListScrolledDown = 2, kSourceListScrolledUp = 3;

// What a picked chart's slot shows: its title text, the bitmaps of its
// level's two digits and of its difficulty kind.
struct SourcePickView {
  std::string title, tens, ones, difficulty;
};
SourcePickView MakeSourcePickView(const SourcePart &pick);

class CAutomationSourceList {
 public:
  // The layer comes from package 35 when it is loaded.
  CAutomationSourceList();
  ~CAutomationSourceList();
  CAutomationSourceList(const CAutomationSourceList &) = delete;
  CAutomationSourceList &operator=(const CAutomationSourceList &) = delete;

  // The value already stored does nothing; other values than 0..3 are
  // only stored.
  void SetState(int32_t state);
  bool IsShown() const { return displayState_ != kSourceListHidden; }
  bool IsIdle() const { return state_.IsState(&CAutomationSourceList::StateFuncIdle); }
  // Mode 0 shows three slots, 1 four; the picks in pick order (at most
  // four are shown). Runs in any state, hidden too.
  void Update(int32_t mode, const std::vector<SourcePart> &picks);
  void Move();
  void Render();

  TL2D::CLayer *GetLayer() const { return layer_; }
  int32_t GetOffset() const { return offset_; }
  int32_t GetShownMode() const { return shownMode_; }
  const std::deque<CULKazariFont> &GetTexts() const { return texts_; }
  const CULTexture &GetTrackNumber(int32_t slot) const { return trackNumbers_[slot - 1]; }

 private:
  void StateFuncIdle() {}
  void StateFuncShow();
  void StateFuncHide();
  void StateFuncScrollDown();
  void StateFuncScrollUp();
  void AttachModeMovie(int32_t mode);
  void SetupTrackNumbers();
  void ShowPick(int32_t slot, const SourcePart &pick);
  void ApplyOffset();

  TL2D::CLayer *layer_ = nullptr;
  CStateFuncHolder<CAutomationSourceList> state_;
  int32_t displayState_ = kSourceListHidden;
  int32_t hideFrame_ = 0;
  int32_t offset_ = 0;
  int32_t baseY_ = 0;
  int32_t shownMode_ = 0;
  std::deque<CULKazariFont> texts_;
  std::array<CULMusicJacketTexture, kSourceListSlots> jackets_;
  std::array<CULTexture, kSourceListSlots> trackNumbers_;
};

#endif
