// The service's common data: what the game server sends every cabinet in
// the common answer (unlock overrides, catalog discounts, the event list,
// the prize factory, campaigns, rankings, the shop name), and the load
// state of that request. The event queries answer only once a common
// request has finished, and from the last answer that arrived.
#ifndef GAMEDATA_COMMON_H
#define GAMEDATA_COMMON_H

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

struct LimitedMusicEntry {
  int32_t music_id;
  int32_t music_type;
  int32_t limited;  // 8-bit value
};

struct CatalogDiscount {
  uint8_t catalog_type;
  uint32_t catalog_id;
  uint32_t discount_rate;
};

// At most 127 characters and the terminator.
struct EventText {
  char text[128];
};

struct LotteryEntry {
  int32_t entry_no;
  int32_t status;  // 0 drawing, 1 won, 2 exchanged, 3 invalid
  char refid[17];
  char card_number[17];
  uint32_t date;
};

struct FactoryStock {
  uint8_t factory_id;
  int32_t goods_id;
  int32_t status;  // 0..3
  char get_refid[17];
  char get_cardnumber[17];
  uint32_t get_date;  // seconds
};

struct FactoryGoods {
  uint8_t factory_id;
  int32_t goods_id;
  uint8_t goods_type;
  std::string name;      // code page 932
  std::string tex_name;  // code page 932
  int32_t stock_num;
};

struct CampaignStock {
  int32_t campaign_id;
  int32_t stock_num;
};

struct RankingInfo {
  int32_t ranking_id;
  int32_t ranking_type;
  std::string ranking_title;
  std::string unit_str;
  int32_t border_rank;
  uint32_t time_start;  // seconds
  uint32_t time_end;    // seconds
};

// How the common data reaches the request machine, which sits above this
// library: the shell (or a test) installs both. Without them a start
// queues nothing and the state reads as failed.
struct CommonRequestHooks {
  bool (*start)();
  int32_t (*state)();  // 0 done, 1 running, 0xffff failed or not queued
};

void SetCommonRequestHooks(const CommonRequestHooks *hooks);

constexpr int32_t kRequestDone = 0;
constexpr int32_t kRequestRunning = 1;
constexpr int32_t kRequestFailed = 0xffff;

class CCommonGameData : public CBaseGameData {
 public:
  CCommonGameData() { Initialize(); }
  // Empties every table and both texts; the load state and flags stay.
  void Initialize() override;
  void Finalize() override {}
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }
  // Fills the tables from a common answer node; the caller resets first.
  bool ReadCommonAnswer(property_node answer);

  void RestartLoad() { loadState_ = 0; }
  // Once per frame while waiting: true once the request has finished.
  bool UpdateLoad();
  // Safe from any thread: a background job waits on it.
  bool IsLoaded() const { return loaded_.load(std::memory_order_acquire) != 0; }
  // Started and not finished yet.
  bool IsLoadInProgress() const { return loadState_ == 1; }
  bool IsLoadValid() const { return valid_ != 0; }

  const LimitedMusicEntry *FindLimitedMusic(int32_t music_id, int32_t music_type) const;
  // The value of the first limited-music entry (0 when there is none).
  int32_t GetLimitedEntryCount() const { return limited_.empty() ? 0 : limited_.begin()->second.limited; }
  const CatalogDiscount *FindCatalogDiscount(uint8_t catalog_type, uint32_t catalog_id) const;
  int32_t GetEventCount() const { return (int32_t)events_.size(); }
  const char *GetEventText(int32_t index) const;
  const LotteryEntry *GetLotteryEntry(int32_t index) const;
  int32_t GetLotteryEntryCount() const { return (int32_t)lottery_.size(); }
  const FactoryStock *GetFactoryStock(int32_t index) const;
  int32_t GetFactoryStockCount() const { return (int32_t)stock_.size(); }
  int32_t CountFreeFactoryStock() const;
  const FactoryGoods *GetFactoryGoods(int32_t index) const;
  int32_t GetFactoryGoodsCount() const { return (int32_t)goods_.size(); }
  const CampaignStock *FindCampaignStock() const;
  int32_t GetCampaign7StockCount() const;
  const RankingInfo *FindRanking(int32_t ranking_id) const;
  int32_t GetRankingCount() const { return (int32_t)rankings_.size(); }
  // Null outside 0 .. count - 1.
  const RankingInfo *GetRanking(int32_t index) const {
    return index >= 0 && index < GetRankingCount() ? &rankings_[index] : nullptr;
  }
  const std::string &GetShopName() const { return shopName_; }
  const std::string &GetGameOverUrl() const { return gameOverUrl_; }

 private:
  void ReadSetting(property_node setting);

  std::map<std::pair<int32_t, int32_t>, LimitedMusicEntry> limited_;
  std::vector<CatalogDiscount> catalog_;
  std::vector<EventText> events_;
  std::vector<LotteryEntry> lottery_;
  std::vector<FactoryStock> stock_;
  std::vector<FactoryGoods> goods_;
  std::vector<CampaignStock> campaigns_;
  std::vector<RankingInfo> rankings_;
  std::string shopName_;
  std::string gameOverUrl_;
  int32_t loadState_ = 0;
  std::atomic<uint8_t> loaded_{0};
  uint8_t valid_ = 0;
};

// The decorated shop name as the network settings field takes it: the
// name cut at a character boundary of code page 936 so that "[f:8]",
// the name and "[/f]" fit 48 bytes.
std::string FitShopNameTag(const std::string &cp936_name);

#endif
