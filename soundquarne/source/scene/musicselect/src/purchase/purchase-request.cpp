// A chart purchase's request and its ending. The game server decides an
// online player's purchase; only its bought answer changes anything: the
// blocks it reports become the player's and the charts are granted. A
// refused or failed purchase leaves the blocks, the catalog and the chart
// locks as they were.
#include <memory>

#include "gamedata-catalog.h"
#include "gamedata-common.h"
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "gamehelper-unlocks.h"
#include "kzm-log.h"
#include "musicselect-purchase.h"
#include "ovm-serv.h"

namespace {

// Carries a purchase from request to grant through a status value the caller keeps. SendPurchase
// gives the first status, PollPurchase is called with it until it stops waiting, and GrantPurchase
// is for a bought status only. A player who is not entered is settled at once by pay_offline,
// without a request.
const char kPurchaseModule[] = "MusicSelectInput";
constexpr int32_t kAllBought = 4, kPurchaseCountFlag = 7;
constexpr int32_t kAnswerBought = 0, kAnswerRefused = 1;

int32_t pay_offline(const PurchaseOffer &offer) {
  uint32_t blocks = GetPlayerBlocks();
  // The sign is tested before the cast, which would turn a negative price into a huge one. Holding
  // exactly the price is enough: 30 blocks pay 30 and leave 0.
  if (offer.price < 0 || (uint32_t)offer.price > blocks) {
    log_warning(kPurchaseModule, "mid%d-%d: %d blocks needed, %u held", offer.musicId, offer.difficulty,
                offer.price, blocks);
    return kChartPurchaseFailed;
  }
  SetPlayerBlocks(blocks - (uint32_t)offer.price);
  return kChartPurchaseBought;
}

}  // namespace

int32_t SendPurchase(const PurchaseOffer &offer) {
  if (!offer.hasRecord || offer.catalogId == -1) return kChartPurchaseFailed;
  if (!IsPlayerEntered()) return pay_offline(offer);
  auto record = std::make_unique<BuyRecord>();
  FillPurchaseRecord(offer, record.get());
  // The record is freed on return, so the pointer is good only for the length of this call.
  return OvmServ::StartBuy(record.get()) ? kChartPurchaseWaiting : kChartPurchaseFailed;
}

int32_t PollPurchase(int32_t status) {
  // A settled status comes back unchanged, so polling again after a purchase doesn't set the
  // blocks a second time.
  if (status != kChartPurchaseWaiting) return status;
  int32_t state = OvmServ::GetBuyState();
  if (state == kRequestRunning) return kChartPurchaseWaiting;
  const BuyAnswer *answer = state == kRequestDone ? OvmServ::GetBuyResult() : nullptr;
  if (!answer || (answer->result != kAnswerBought && answer->result != kAnswerRefused)) {
    log_warning(kPurchaseModule, "the purchase failed (state %d)", state);
    return kChartPurchaseFailed;
  }
  if (answer->result == kAnswerRefused) {
    log_info(kPurchaseModule, "the purchase was refused");
    return kChartPurchaseRefused;
  }
  SetPlayerBlocks(answer->blocks);
  return kChartPurchaseBought;
}

void GrantPurchase(const PurchaseOffer &offer) {
  CatalogEntry *entry = FindCatalogEntry(offer.catalogKind, offer.catalogId);
  if (!entry) return;
  IncrementPlayerParamType5(kPurchaseCountFlag);
  bool all = true;
  for (CatalogItem &item : entry->items) {
    if (item.musicId == offer.musicId && item.difficulty <= offer.difficulty) {
      item.ownership = kCatalogItemBought;
      SetMusicItemFlag(item.musicId, item.difficulty);
    }
    // Checked after the grant above, so items bought just now count. Buying up to difficulty 2 in
    // an entry that also holds an unbought 3 leaves the entry's state alone.
    all = all && item.ownership == kCatalogItemBought;
  }
  if (all) entry->SetState(kAllBought, false);
  // Recomputed only once the items and the state hold their new values.
  entry->Recompute();
  ApplyCatalogOwnership(false);
  ApplyUnlockRules(false);
  log_info(kPurchaseModule, "mid%d-%d bought", offer.musicId, offer.difficulty);
}
