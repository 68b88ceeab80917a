// Virtual coin (e-money) pricing: the record's two stored layouts, the
// day's pattern (a business day starts at 05:00; holidays from the online
// client), the premium start window and the price formulas.
#include <algorithm>
#include <cstring>

#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-setting-menu.h"
#include "kzm-log.h"
#include "kzm-std-number.h"
#include "wbq.h"

namespace {

constexpr uint32_t kRecordBytes = sizeof(CabinetVirtualCoinSettings);
constexpr uint32_t kEarlierBytes = 116;  // seven fields a pattern
constexpr int32_t kDaySeconds = 86400;

HolidayQuery g_holiday_query;

struct ItemBase {
  int32_t credit_base;  // -1: (start credits + 1) x 100, -2: paradise
  int32_t rate_base;
};

const ItemBase kItems[kVirtualCoinItemCount] = {
    {-1, 200}, {240, 240}, {400, 400}, {-2, 400}, {0, 0},   {0, 0},   {0, 0},  {0, 0},
    {0, 0},    {80, 80},   {80, 80},   {80, 80},  {80, 80}, {80, 80}, {80, 80}};

int32_t clamp_price(int32_t price) { return std::min(std::max(price, 10), 1000); }

// Day number n of t in the holiday list's year is a holiday.
bool is_holiday(uint32_t t) {
  if (!g_holiday_query) return false;
  int16_t list[64] = {};
  if (g_holiday_query(list, (int32_t)sizeof list) < 0 || list[0] == 0) return false;
  std_tm january{};
  january.year = (uint16_t)((uint16_t)list[0] - 1900);
  january.mday = 1;
  uint32_t y0 = std_mktime(&january);
  if (t < y0) return false;
  int32_t n = (int32_t)((t - y0) / kDaySeconds);
  int32_t count = std::min<int32_t>(list[1], 62);
  for (int32_t i = 0; i < count; ++i)
    if (list[2 + i] >= n) return list[2 + i] == n;
  return false;
}

int32_t credit_based_price(int32_t item, const CabinetCoinSettings &coin) {
  int32_t base = kItems[item].credit_base;
  if (base == -1) base = (coin.startCredits + 1) * 100;
  if (base == -2) base = (coin.paradiseStartCredits + 1) * 100;
  int32_t numerator, denominator;
  CoinSlotFactor(coin.coinSlot, &numerator, &denominator);
  return base * numerator / denominator;
}

// Steps 1 to 3: the price before the premium discount, card print and tax.
int32_t mode_price(const VirtualCoinScheduleEntry &pattern, int32_t item,
                   const CabinetCoinSettings &coin, bool *flagged) {
  *flagged = false;
  int32_t c = credit_based_price(item, coin);
  if (c == 0) return 0;
  int32_t a = clamp_price(kItems[item].rate_base * pattern.percentage / 100);
  int32_t b = clamp_price(c);
  bool start_item = item == 0 || item == 3;
  switch (pattern.mode) {
    case 0: return a;
    case 1:
      if (!start_item) return a;
      *flagged = c < a;
      return b < a ? b : a;
    case 2:
      if (!start_item) return a;
      *flagged = true;
      return b;
    case 3: *flagged = true; return b;
    default: return 0;
  }
}

int32_t card_print_share(const VirtualCoinScheduleEntry &pattern, int32_t item) {
  if (item >= 4 && item <= 8) return pattern.ceiling * (item - 3);
  if (item >= 9 && item <= 13) return pattern.ceiling * (item - 8);
  return 0;
}

int32_t finish(int32_t price, const VirtualCoinScheduleEntry &pattern, int32_t item,
               int32_t tax_mode) {
  return CalculateTaxInPriceFromNormalPrice(price + card_print_share(pattern, item), tax_mode);
}

bool valid_item(int32_t item) { return item >= 0 && item < kVirtualCoinItemCount; }

}  // namespace

void SetHolidayQuery(HolidayQuery query) { g_holiday_query = query; }

bool IsVirtualCoinHoliday(uint32_t seconds) { return is_holiday(seconds); }

bool LoadVirtualCoinSettings(CabinetVirtualCoinSettings *vcoin) {
  uint8_t bytes[kRecordBytes];
  int32_t size = LoadVirtualCoinBlob(bytes, kRecordBytes);
  if (size == (int32_t)kRecordBytes) {
    std::memcpy(vcoin, bytes, kRecordBytes);
    return true;
  }
  if (size != (int32_t)kEarlierBytes) return false;
  int32_t fields[kEarlierBytes / 4];
  std::memcpy(fields, bytes, kEarlierBytes);
  for (int p = 0; p < 3; ++p) {
    const int32_t *f = fields + p * 7;
    vcoin->entries[p] = VirtualCoinScheduleEntry{f[0], f[1], f[2], f[3], f[4], f[5], f[6], 100};
  }
  std::memcpy(vcoin->choices, fields + 21, sizeof vcoin->choices);
  return true;
}

bool SaveVirtualCoinRecord(const CabinetVirtualCoinSettings &vcoin) {
  return SaveCabinetBlob("vcoin", &vcoin, kRecordBytes);
}

int32_t GetDayPatternIndex(const CabinetVirtualCoinSettings &vcoin, uint32_t seconds) {
  std_tm local{};
  std_localtime(&local, seconds);
  if (local.hour < 5) {
    seconds -= kDaySeconds;
    std_localtime(&local, seconds);
  }
  int32_t day = local.wday;
  if (is_holiday(seconds)) day = kDayMapHoliday;
  int32_t entry = vcoin.choices[day];
  return entry >= 0 && entry <= 2 ? entry : 0;
}

const VirtualCoinScheduleEntry &GetDayPattern(const CabinetVirtualCoinSettings &vcoin,
                                              uint32_t seconds) {
  return vcoin.entries[GetDayPatternIndex(vcoin, seconds)];
}

bool IsPremiumStartTime(const CabinetVirtualCoinSettings &vcoin, int32_t remaining,
                        uint32_t seconds) {
  const VirtualCoinScheduleEntry &pattern = GetDayPattern(vcoin, seconds);
  if (remaining <= 0 || pattern.enabled == 0) return false;
  auto business = [](int32_t minutes) { return ((minutes - 300) % 1440 + 1440) % 1440 + 300; };
  std_tm local{};
  std_localtime(&local, seconds);
  int32_t s = business(pattern.startMinutes), e = business(pattern.endMinutes);
  int32_t t = business(local.hour * 60 + local.min);
  return s < e ? (s <= t && t < e) : (s <= t && t < e + 1440);
}

int32_t GetBasicPrice(const VirtualCoinScheduleEntry &pattern, int32_t item,
                      const CabinetCoinSettings &coin, int32_t tax_mode, bool *flagged) {
  bool flag = false;
  int32_t price = valid_item(item) ? mode_price(pattern, item, coin, &flag) : 0;
  if (flagged) *flagged = flag;
  return valid_item(item) ? finish(price, pattern, item, tax_mode) : 0;
}

int32_t GetPremiumPrice(const VirtualCoinScheduleEntry &pattern, int32_t item,
                        const CabinetCoinSettings &coin, int32_t tax_mode, bool *flagged) {
  if (!valid_item(item)) return 0;
  bool flag = false;
  int32_t price = mode_price(pattern, item, coin, &flag);
  int32_t q = std::max(std::max(price - pattern.step, price / 2), 10);
  if (q <= price / 2 || q == 10) flag = true;
  if (flagged) *flagged = flag;
  return finish(q, pattern, item, tax_mode);
}

int32_t CalculateTaxInPriceFromNormalPrice(int32_t price, int32_t tax_mode) {
  if (tax_mode == 1) {
    price = (price * 100 + 104) / 105 * 108 / 100;
  } else if (tax_mode != 0) {
    log_fatal("GAMEDATA", "CTaxRateSettings::CalculateTaxInPriceFromNormalPrice: 不明なTAXMODE %d",
              (int)tax_mode);
  }
  return clamp_price(price);
}

namespace {

void put16(uint8_t *out, int32_t value) {
  out[0] = (uint8_t)(value & 0xff);
  out[1] = (uint8_t)((value >> 8) & 0xff);
}

int32_t local_hour(uint32_t seconds) {
  std_tm local{};
  std_localtime(&local, seconds);
  return local.hour;
}

}  // namespace

bool WriteOvcoinOptions(const CabinetVirtualCoinSettings &vcoin, const CabinetCoinSettings &coin,
                        int32_t tax_mode, int32_t remaining, uint32_t now, bool *premium_active) {
  const VirtualCoinScheduleEntry &pattern = GetDayPattern(vcoin, now);
  wbq_ovcoin_options options;
  if (wbq_ovcoin_get_option(&options) != 0) return false;
  bool premium = IsPremiumStartTime(vcoin, remaining, now);
  if (premium_active) *premium_active = premium;
  options.bytes[0] = 1;
  options.bytes[1] = (uint8_t)(pattern.percentage & 0xff);
  options.bytes[3] = (uint8_t)(pattern.mode & 0xff);
  for (int32_t item = 0; item < kVirtualCoinItemCount; ++item) {
    int32_t price = premium && item <= 3 ? GetPremiumPrice(pattern, item, coin, tax_mode, nullptr)
                                         : GetBasicPrice(pattern, item, coin, tax_mode, nullptr);
    put16(options.bytes + (item == 0 ? 4 : 8 + 2 * item), price);
  }
  return wbq_ovcoin_set_option(&options) == 0;
}

void VirtualCoinDay::Init(CabinetVirtualCoinSettings *vcoin, const CabinetCoinSettings *coin,
                          const CTaxRateSettings *tax, uint32_t now) {
  vcoin_ = vcoin;
  coin_ = coin;
  tax_ = tax;
  lastCheck_ = now;
  SetRemaining(GetDayPattern(*vcoin, now).playsPerDay);
  WriteOvcoinOptions(*vcoin_, *coin_, tax_->mode, remaining_, now, &premiumAtLastWrite_);
}

void VirtualCoinDay::Update(uint32_t now) {
  if (!vcoin_) return;
  if (local_hour(lastCheck_) < 5 && local_hour(now) >= 5)
    SetRemaining(GetDayPattern(*vcoin_, now).playsPerDay);
  lastCheck_ = now;
}

void VirtualCoinDay::ConsumePremiumStart() {
  if (premiumAtLastWrite_) remaining_ = std::max(remaining_ - 1, 0);
}

void VirtualCoinDay::SetRemaining(int32_t remaining) {
  remaining_ = std::min(std::max(remaining, 0), 100);
}

bool VirtualCoinDay::Save(uint32_t now) {
  if (!vcoin_ || !SaveVirtualCoinRecord(*vcoin_)) return false;
  return WriteOvcoinOptions(*vcoin_, *coin_, tax_->mode, remaining_, now, &premiumAtLastWrite_);
}

void VirtualCoinDay::Release(const CabinetVirtualCoinSettings *vcoin) {
  if (vcoin_ != vcoin) return;
  vcoin_ = nullptr;
  coin_ = nullptr;
  tax_ = nullptr;
}

VirtualCoinDay *GetVirtualCoinDay() {
  static VirtualCoinDay day;
  return &day;
}
