// The chart purchase window: a locked chart bought with blocks. It shows
// the chart's jacket and title, the difficulties the purchase opens with
// their levels, the total price and the time-limit notice; the yes/no
// prompt above it takes the player's answer, which the scene passes on by
// MoveChoice and Decide. Yes sends the game server's purchase request (an
// offline profile pays from its blocks at once), shows the connecting
// indicator when the answer is slow, then the success panel, which grants
// the charts, or the failure animation, after which nothing was deducted
// or unlocked.
#ifndef MUSICSELECT_PURCHASE_H
#define MUSICSELECT_PURCHASE_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamedata-buy.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

class MenuFrame;
struct CatalogEntry;

enum ChartPurchaseStatus : int32_t {
  kChartPurchaseNone = 0,
  kChartPurchaseWaiting = 1,
  kChartPurchaseBought = 2,
  kChartPurchaseRefused = 3,
  kChartPurchaseFailed = 4,
};

constexpr int32_t kPurchasePlates = 4;
constexpr int32_t kCatalogItemBought = 2;  // a catalog item's ownership once bought

// What a purchase of a chart covers: every catalog item of its music up to
// the chosen difficulty that is not bought yet. At most four plates show;
// the price counts them all.
struct PurchaseOffer {
  int32_t musicId = -1;
  int32_t difficulty = 6;
  bool hasRecord = false;  // a catalog record sells the chart
  int32_t catalogKind = -1, catalogId = -1;
  int32_t plateCount = 0;
  int32_t plateDifficulty[kPurchasePlates] = {};
  int32_t plateLevel[kPurchasePlates] = {};  // as shown: the 0-based level + 1
  const char *plateLabel[kPurchasePlates] = {};
  int32_t price = 0;
  uint32_t mask = 0;   // bit d for each difficulty d bought
  int32_t notice = 0;  // 0 none, 2 the first limit kind, 3 another
};

PurchaseOffer MakePurchaseOffer(int32_t music_id, int32_t difficulty);
// The language table's price text with the price at its first "%d"; the
// text is never used as a format, so any other mark in it stays as it is.
std::string InsertPrice(const char *text, int32_t price);
// The request the game server receives for an offer.
void FillPurchaseRecord(const PurchaseOffer &offer, BuyRecord *record);
// Sends the purchase: kChartPurchaseWaiting once the request is queued; an
// offline profile pays at once (kChartPurchaseBought). Without a catalog record,
// with record id -1, a full queue or too few blocks, kChartPurchaseFailed, and
// nothing is taken.
int32_t SendPurchase(const PurchaseOffer &offer);
// The answer so far: a status other than waiting comes back unchanged. A
// bought answer's block count becomes the player's; a refused or failed
// one leaves the player's blocks as they were.
int32_t PollPurchase(int32_t status);
// After a bought answer: the charts of the offer unlocked, their catalog
// items bought, the record's price recomputed and the unlock passes run.
void GrantPurchase(const PurchaseOffer &offer);

namespace MusicSelectComponent {

class CMusicSelectInput : public CMenuComponentBase {
 public:
  enum Choice : int32_t { kYes = 0, kNo = 1 };

  CMusicSelectInput();
  ~CMusicSelectInput() override;

  // Idle, no chart; the menu frame's countdown is frozen while a purchase
  // waits for its answer. Always true.
  bool Setup(MenuFrame *menu_frame);
  void Release() override;
  bool Update() override;
  void Draw() override;

  // The offer of the chart (difficulty clamped to 0..4); the choice is yes.
  void Open(int32_t music_id, int32_t difficulty);
  // Negative: yes, positive: no. True when the choice changed.
  bool MoveChoice(int32_t direction);
  // Yes buys, no cancels.
  void Decide();

  bool IsChoosing() const { return state_.IsState(&CMusicSelectInput::StateFuncChoosing); }
  bool IsIdle() const { return state_.IsState(&CMusicSelectInput::StateFuncIdle); }
  Choice GetChoice() const { return choice_; }
  // The last purchase's ending; kChartPurchaseNone until one was sent.
  int32_t GetStatus() const { return status_; }
  const PurchaseOffer &GetOffer() const { return offer_; }
  bool IsConnectingShown() const;
  bool IsSuccessShown() const;
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void StateFuncIdle() {}
  void StateFuncOpen();
  void StateFuncChoosing() {}
  void StateFuncCancel();
  void StateFuncPurchase();
  void PurchaseSend();
  void PurchaseAnswer();
  void PurchaseSuccess();
  void PurchaseClose();
  void ShowOffer();
  void ShowChoice();
  void Close();

  CStateFuncHolder<CMusicSelectInput> state_;
  GraphicUtility::CLayerSet layers_;
  MenuFrame *menuFrame_ = nullptr;
  PurchaseOffer offer_;
  Choice choice_ = kYes;
  int32_t status_ = kChartPurchaseNone;
  bool madeWidgets_ = false;
  CULMusicJacketTexture offerJacket_, successJacket_;
  CULTexture plates_[kPurchasePlates];
  CULNumberTexture levels_[kPurchasePlates];
  CULKazariFont offerTitle_, offerBody_, successTitle_, successBody_;
};

}  // namespace MusicSelectComponent

#endif
