// The appeal-card purchase. An entered player's purchase goes to the
// service through the installed request hooks; a guest pays from the
// packets earned in this credit at once. The record is large (four arrays
// of 1024 lines), so it lives on the heap only while it is handed over.
#include <memory>

#include "gamedata-common.h"
#include "gamedata-music-records.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-appeal.h"
#include "gamehelper-player.h"

namespace {

constexpr int32_t kAppealCardCatalogType = 1;
constexpr int32_t kMaxPurchaseCards = 29;

bool no_start(const BuyRecord *) { return false; }
int32_t no_state() { return kRequestFailed; }
const BuyAnswer *no_result() { return nullptr; }

constexpr BuyRequestHooks kNoRequests = {no_start, no_state, no_result};
BuyRequestHooks g_requests = kNoRequests;
int32_t g_purchase_state = 0;

int32_t finish(const BuyAnswer *answer) {
  if (!answer || (answer->result != 0 && answer->result != 1)) return kPurchaseFailed;
  SetPlayerPackets(answer->packets);
  return answer->result == 0 ? kPurchaseDone : kPurchaseRefused;
}

}  // namespace

void SetBuyRequestHooks(const BuyRequestHooks *hooks) {
  g_requests = kNoRequests;
  if (!hooks) return;
  if (hooks->start) g_requests.start = hooks->start;
  if (hooks->state) g_requests.state = hooks->state;
  if (hooks->result) g_requests.result = hooks->result;
}

// A submission refused here fails: the state of an earlier purchase must
// not read as this one's.
void StartAppealCardPurchase(int32_t row, const int32_t *ids, int32_t count) {
  if (!ids || count < 1 || count > kMaxPurchaseCards) {
    g_purchase_state = kPurchaseFailed;
    return;
  }
  if (row < 0 || row >= kAppealGenerators) row = 0;
  auto record = std::make_unique<BuyRecord>();
  record->catalogType = kAppealCardCatalogType;
  record->catalogId = GetGeneratorOfRow(row);
  int32_t earned = (int32_t)AddPlayerPackets(0, false);
  record->earnedPackets = earned;
  record->itemCount = count;
  int32_t price = GetGeneratorPrice(row);
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    record->itemTypes[i] = kItemTypeAppealCard;
    record->itemIds[i] = HasAppealCardInfo(ids[i]) ? ids[i] : kNoAppealCard;
    record->itemParams[i] = 1;
    record->itemPrices[i] = price;
    total += price;
  }
  if (IsPlayerEntered()) {
    g_purchase_state = g_requests.start(record.get()) ? kPurchaseRunning : kPurchaseFailed;
    return;
  }
  SetPlayerPackets(0);
  int64_t left = (int64_t)earned - total;
  AddPlayerPackets(left < INT32_MIN ? INT32_MIN : (int32_t)left, false);
  g_purchase_state = kPurchaseDone;
}

bool PollAppealCardPurchase(int32_t *state) {
  if (g_purchase_state == kPurchaseRunning) {
    int32_t request = g_requests.state();
    if (request == kRequestRunning) {
      if (state) *state = kPurchaseRunning;
      return false;
    }
    g_purchase_state = request == kRequestDone ? finish(g_requests.result()) : kPurchaseFailed;
  }
  if (state) *state = g_purchase_state;
  return true;
}
