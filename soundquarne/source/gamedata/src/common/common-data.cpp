// The common data's tables, queries and request load state. The load
// state follows the request's status only; the answer itself arrives
// through the answer handler before the status reads done.
#include "gamedata-common.h"

namespace {

// The request is reached only through these replaceable hooks, and UpdateLoad polls them one step
// per call from start to finish. The query methods do not look at the load state; they search
// whatever the tables hold and return null or 0 when nothing fits. Returned pointers lead into the
// tables, so they must not be kept across Initialize or another answer.
CommonRequestHooks g_hooks;

bool start_request() { return g_hooks.start ? g_hooks.start() : false; }
// With no state hook the request reads as failed, so a load still ends instead of waiting forever.
int32_t request_state() { return g_hooks.state ? g_hooks.state() : kRequestFailed; }

template <typename T>
const T *at(const std::vector<T> &list, int32_t index) {
  // Null covers negative indexes and those past the end, so callers can count up until they get
  // null.
  return index >= 0 && index < (int32_t)list.size() ? &list[(size_t)index] : nullptr;
}

}  // namespace

void SetCommonRequestHooks(const CommonRequestHooks *hooks) {
  g_hooks = hooks ? *hooks : CommonRequestHooks{};
}

// Only the answer's content is emptied. The load state stays, so the answer handler can reset the
// tables in the middle of a load without restarting it.
void CCommonGameData::Initialize() {
  limited_.clear();
  catalog_.clear();
  events_.clear();
  lottery_.clear();
  stock_.clear();
  goods_.clear();
  campaigns_.clear();
  rankings_.clear();
  shopName_.clear();
  gameOverUrl_.clear();
}

bool CCommonGameData::UpdateLoad() {
  if (loadState_ == 0) {
    // The result of the start is not used; the outcome is taken from the request state on later
    // calls.
    start_request();
    loadState_ = 1;
    return false;
  }
  if (loadState_ == 1) {
    int32_t state = request_state();
    // Failure finishes the load just as success does, and valid_ tells the two apart. True comes
    // only from the call after this one, so a load takes at least three calls.
    if (state == kRequestDone || state == kRequestFailed) {
      loaded_.store(1, std::memory_order_release);
      valid_ = state == kRequestDone ? 1 : 0;
      loadState_ = 2;
    }
    return false;
  }
  return true;
}

const LimitedMusicEntry *CCommonGameData::FindLimitedMusic(int32_t music_id,
                                                           int32_t music_type) const {
  auto found = limited_.find({music_id, music_type});
  return found == limited_.end() ? nullptr : &found->second;
}

const CatalogDiscount *CCommonGameData::FindCatalogDiscount(uint8_t catalog_type,
                                                            uint32_t catalog_id) const {
  // If a catalog entry is listed twice, the first discount applies.
  for (const CatalogDiscount &entry : catalog_)
    if (entry.catalog_type == catalog_type && entry.catalog_id == catalog_id) return &entry;
  return nullptr;
}

const char *CCommonGameData::GetEventText(int32_t index) const {
  const EventText *entry = at(events_, index);
  return entry ? entry->text : nullptr;
}

const LotteryEntry *CCommonGameData::GetLotteryEntry(int32_t index) const {
  return at(lottery_, index);
}

const FactoryStock *CCommonGameData::GetFactoryStock(int32_t index) const {
  return at(stock_, index);
}

int32_t CCommonGameData::CountFreeFactoryStock() const {
  int32_t count = 0;
  for (const FactoryStock &stock : stock_) count += stock.status == 0;
  return count;
}

const FactoryGoods *CCommonGameData::GetFactoryGoods(int32_t index) const {
  return at(goods_, index);
}

const CampaignStock *CCommonGameData::FindCampaignStock() const {
  for (const CampaignStock &campaign : campaigns_)
    if (campaign.campaign_id == 7) return &campaign;
  return nullptr;
}

int32_t CCommonGameData::GetCampaign7StockCount() const {
  const CampaignStock *campaign = FindCampaignStock();
  // A missing campaign and one with no stock left both give 0; FindCampaignStock tells them apart.
  return campaign ? campaign->stock_num : 0;
}

const RankingInfo *CCommonGameData::FindRanking(int32_t ranking_id) const {
  for (const RankingInfo &ranking : rankings_)
    if (ranking.ranking_id == ranking_id) return &ranking;
  return nullptr;
}
