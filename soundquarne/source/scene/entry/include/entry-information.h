// The card entry's news: the list of items, whose texts live in one pool
// made once with the list; the window that shows one item at a time, its
// body moved by the knob when it does not fit; and the view of one item
// with its title, date, body and the pictures its body's tags place. Main
// thread only.
#ifndef ENTRY_INFORMATION_H
#define ENTRY_INFORMATION_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-image-tags.h"
#include "ui-kazari-font.h"
#include "ui-ul-composition.h"

struct FontSetHandle;

constexpr int32_t kInformationItemCount = 256;
constexpr size_t kInformationPoolBytes = 1u << 20;
constexpr int32_t kInformationLineCount = 16;
constexpr int32_t kInformationPackage = 77;

struct RecentInformationItem {
  const char *title = "";
  const char *text = "";
  uint32_t firstNumber = 0;  // seconds since the epoch: the item's date
  int32_t secondNumber = 0;  // the order: larger first
  InlineImageItem lines[kInformationLineCount];
  int32_t lineCount = 0;
};

class CRecentInformationList {
 public:
  CRecentInformationList();
  void Clear();
  // False when 256 items are held or the title and the expanded text do
  // not fit into what is left of the pool; the items stay ordered by the
  // second number and then the first, both descending.
  bool AddItem(const char *title, const char *text, uint32_t firstNumber, int32_t secondNumber);
  int32_t GetCount() const { return count_; }
  const RecentInformationItem &GetItem(int32_t index) const { return items_[order_[index]]; }
  size_t GetPoolUsed() const { return poolUsed_; }

 private:
  const char *Keep(const char *text, size_t length);

  std::unique_ptr<char[]> pool_;
  size_t poolUsed_ = 0;
  std::unique_ptr<RecentInformationItem[]> items_;
  int32_t order_[kInformationItemCount] = {};
  int32_t count_ = 0;
  InlineImageList parsed_;
};

// One item laid out: the title and the body at the news movie's
// placeholders, the date on its top line, the body's pictures beside it.
class CRecentInformationComponent : public CMenuComponentBase {
 public:
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  // The news layer and its lines with it.
  void SetVisible(bool visible) override;
  void SetItem(FontSetHandle *fontSet, const RecentInformationItem &item, const int32_t clip[4]);
  // The body's measured height and 160, at least 320.
  int32_t GetHeight();
  void Place(int32_t x, int32_t y);
  TL2D::CLayer *GetNewsLayer() const { return layers_.GetLayer(0); }

 private:
  const RecentInformationItem *item_ = nullptr;
  int32_t clip_[4] = {};
  CULKazariFont title_, body_, date_;
  CULComposition topLine_, downLine_;
  GraphicUtility::CLayerSet layers_;
};

class CRecentInformationFrame : public CMenuComponentBase {
 public:
  CRecentInformationFrame();
  ~CRecentInformationFrame() override { Release(); }
  // False with no item in the list.
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  CRecentInformationList &GetList() { return list_; }
  void Open() { states_.SetNextState(&CRecentInformationFrame::StateOpening); }
  void Close() { states_.SetNextState(&CRecentInformationFrame::StateClosing); }
  bool IsOpen() const { return states_.IsState(&CRecentInformationFrame::StateOpen); }
  bool IsClosed() const { return states_.IsState(&CRecentInformationFrame::StateIdle); }
  bool CanScroll() const { return maxScroll_ > 0; }
  bool NextItem();
  void ScrollBy(int32_t delta);
  void SetFontSet(FontSetHandle *fontSet) { fontSet_ = fontSet; }
  void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);

  float GetScrollTarget() const { return scrollTarget_; }
  float GetMaxScroll() const { return maxScroll_; }
  TL2D::CLayer *GetBarLayer() const { return layers_.GetLayer(1); }

 private:
  void StateIdle() {}
  void StateOpening();
  void StateOpen();
  void StateClosing();
  void FollowNewsClip();
  void EaseScroll();

  CRecentInformationList list_;
  GraphicUtility::CLayerSet layers_;
  CStateFuncHolder<CRecentInformationFrame> states_;
  FontSetHandle *fontSet_ = nullptr;
  std::unique_ptr<CRecentInformationComponent[]> views_;
  float scrollTarget_ = 0.1f, scrollPos_ = 0.1f, maxScroll_ = 0;
  int32_t clipRect_[4] = {};
  int32_t current_ = 0;
  bool created_ = false;
};

#endif
