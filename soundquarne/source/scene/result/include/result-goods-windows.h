// The goods campaign's two windows of the total result: the exchange
// tickets of this play (CTotalResultTicketGetWindow) and the campaign
// points and tickets beside the stock of the four goods and the shop's
// name (CTotalResultVpGetWindow). Both show what the event save's answer
// told (result-answers.h): a window with nothing to show goes back to
// idle on the frame it is opened. Main thread only.
#ifndef RESULT_GOODS_WINDOWS_H
#define RESULT_GOODS_WINDOWS_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"
#include "ui-scroll-number.h"
#include "ui-ul-number.h"

constexpr int32_t kTicketWindowPackage = 261, kPointWindowPackage = 183;
constexpr int32_t kGoodsCount = 4;
constexpr int32_t kGoodsCountFrames = 30, kGoodsHoldFrames = 600, kGoodsPauseFrames = 30;
enum { kGoodsInStock = 0, kGoodsSoldOut = 1, kGoodsExchanged = 2 };

// The show sequence both windows share: open, count up, hold, close.
class CGoodsCampaignWindow : public CMenuComponentBase {
 public:
  ~CGoodsCampaignWindow() override { ReleaseWindow(); }

  bool Update() override;
  void Draw() override;
  void Open() { runner_.SetNextState(&CGoodsCampaignWindow::StateFuncShow); }
  bool IsClosed() const { return runner_.IsState(&CGoodsCampaignWindow::StateFuncIdle); }

  void StateFuncIdle() {}
  void StateFuncShow();

  int32_t GetStep() const { return runner_.GetStep(); }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  const CScrollNumber &GetCounter(int32_t n) const { return counters_[n]; }
  CULSpriteNumber *GetDigits(int32_t n) const { return digits_[n]; }

  struct DigitPlace {
    const char *path;
    int32_t places;
    int32_t offsetX;
  };

 protected:
  // The layer of the movie and one digit display per place, hidden.
  bool CreateWindow(int32_t priority, int32_t package, const char *movie, const DigitPlace *places, int32_t count);
  void ReleaseWindow();
  // Step 0's first frame: the values; false when there is nothing to show.
  virtual bool PrepareShow() = 0;
  // Once the layer stands open: which digits and "+" clips show.
  virtual void ShowDigits() = 0;
  virtual void HidePlusClips() = 0;
  void ShowDigit(int32_t n, bool visible);

  GraphicUtility::CLayerSet layers_;
  CScrollNumber counters_[kGoodsCount];
  CULSpriteNumber *digits_[kGoodsCount] = {};
  int32_t digitCount_ = 0;

 private:
  void PlayIn();
  void WaitOrStart(int32_t frames, int32_t next);
  bool AllCountersDone() const;
  void Close();

  CStateFuncHolder<CGoodsCampaignWindow> runner_;
};

class CTotalResultTicketGetWindow : public CGoodsCampaignWindow {
 public:
  bool Create(int32_t priority) override;
  void Release() override { ReleaseWindow(); }
  // The tickets to show, from the answer (all 0 for a guest).
  void LoadTicketNumbers();

 private:
  bool PrepareShow() override;
  void ShowDigits() override;
  void HidePlusClips() override;
};

class CTotalResultVpGetWindow : public CGoodsCampaignWindow {
 public:
  ~CTotalResultVpGetWindow() override { ReleaseText(); }
  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  // The points, tickets, goods states and shop name to show.
  void LoadPointData();

  int32_t GetGoodsState(int32_t goods) const { return goodsStates_[goods]; }
  bool IsPointGoodsInStock() const { return pointGoodsInStock_; }
  bool IsTicketGoodsInStock() const { return ticketGoodsInStock_; }
  const char *GetShopName() const { return shopName_; }
  const CULKazariFontMcOff *GetShopNameText() const { return shopNameText_; }

 private:
  bool PrepareShow() override;
  void ShowDigits() override;
  void HidePlusClips() override;
  void ShowGoods();
  void ReleaseText();

  CULKazariFontMcOff *shopNameText_ = nullptr;
  FontSetHandle fontSet_;
  char shopName_[65] = {};
  int32_t goodsStates_[kGoodsCount] = {};
  bool pointGoodsInStock_ = false;
  bool ticketGoodsInStock_ = false;
};

#endif
