/*
 * Two parts work together here: a small state machine that decides when a cabinet report goes out,
 * and a builder that fills the record it sends. PcbStateReportStep::Run asks for a record only
 * when one is due, hands it to the shop port, and polls that port on later calls until the outcome
 * sets the next due time. BuildPcbStateReport clears the record first, then fills it from
 * settings, counters and devices, so a source that is absent leaves zeros or a short fallback
 * text. StateText supplies the free-form part by joining comma-separated pieces.
 */
#include "cabinet-state-report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device-jrma.h"
#include "device-monitor.h"
#include "device-table.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-readers.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "kzm-printf.h"
#include "kzm-property.h"
#include "network-entry.h"
#include "network-report-counters.h"
#include "ov3-ovcoin.h"
#include "ovm-serv.h"
#include "wbq.h"

namespace {

constexpr const char *kRomCheckStorePath = "/dev/nvram/qn_rc.xml";
constexpr uint32_t kRomCheckStoreBytes = 1472;
constexpr int32_t kPriceIndexByte = 59;
constexpr int32_t kShopRunning = 1, kShopFailed = 0xffff;

// N comes from the destination array, so the bound follows the field's size. Longer text is cut to
// N - 1 characters plus the NUL, and null becomes an empty string.
template <size_t N>
void CopyCut(char (&out)[N], const char *text) {
  std::snprintf(out, N, "%s", text ? text : "");
}

// The rate plan of the business day now: the day pattern's percentage and
// step (100 and 1 without settings).
void BasicRate(CCabinetSettingGameData *settings, int32_t *base, int32_t *unit) {
  *base = 100;
  *unit = 1;
  if (!settings) return;
  const VirtualCoinScheduleEntry &plan =
      GetDayPattern(*settings->GetVirtualCoinSettings(), static_cast<uint32_t>(OvmServ::GetServerTime()));
  *base = plan.percentage;
  *unit = plan.step;
}

std::string StateText(CCabinetSettingGameData *settings, const OnlineUpdaterReportSources &sources) {
  std::string text;
  if (sources.module_file_missing && !sources.module_file_missing()) text += "Module:R.plain,";
  // Without a monitor both types are 0 and therefore equal, so the piece is just "Moni:" with no
  // brackets.
  CMonitorDevice *monitor = GetMonitorDevice();
  text += monitor ? MonitorPiece(monitor->GetMonitorName(), monitor->GetDetectedType(), monitor->GetConfiguredType())
                  : MonitorPiece("", 0, 0);
  char piece[128];
  int32_t base = 100, unit = 1;
  BasicRate(settings, &base, &unit);
  // This piece brings its own comma at both ends, which is why neither the monitor piece before it
  // nor FirstFree after it has one there. Without settings it reads ",TaxMode:0,BasicRate:100/1,".
  std::snprintf(piece, 48, ",TaxMode:%d,BasicRate:%d/%d,", settings ? settings->GetTaxSettings()->GetTaxMode() : 0,
                base, unit);
  text += piece;
  std::snprintf(piece, sizeof piece, "FirstFree:%d", settings ? settings->GetCoinSettings()->freeFirstPlay : 0);
  text += piece;
  RomCheckStore rom = ReadRomCheckStore(kRomCheckStorePath, sources.read_rom_check_date);
  // A result of 0 is left out of the text, and so is a store that could not be read in full.
  if (rom.read && rom.result != 0) {
    // The %{timestamp} conversion is not one the C library knows, so std::snprintf cannot take
    // this line's place.
    std_snprintf(piece, 32, ",RomCheck:%d(%{timestamp})", rom.result, rom.date);
    text += piece;
  }
  if (settings && IsEventActive("PCBSTATE_CABINETGROUPID")) {
    std::snprintf(piece, 32, ",CabinetGroup:%d", settings->GetNetSettings()->GetCabinetGroup());
    text += piece;
  }
  CJRMADevice *board = GetJRMADevice();
  std::snprintf(piece, 32, ",Headphone:%d,%d", board ? board->GetHeadphoneCount() : 0,
                board ? board->GetHeadphoneOffCount() : 0);
  // The caller cuts the text to the record's field, so the pieces added last are the first to be
  // lost.
  return text + piece;
}

}  // namespace

void PcbStateReportStep::Run(uint32_t now_seconds, const ShopRequestPort &shop,
                             const std::function<void(PcbStateReport *, bool)> &build) {
  if (!begun_) {
    begun_ = true;
    next_ = now_seconds;
  }
  if (!waiting_) {
    if (next_ > now_seconds) return;
    PcbStateReport report = {};
    // The record is built anew for every attempt, so a retry carries current values. answered_
    // stays false until the first answer and true from then on.
    build(&report, answered_);
    // A request the machine did not queue (another of its kind still
    // going) has neither failed nor been answered: it is tried again.
    if (!shop.start(report)) {
      // waiting_ is still false here, so the next due call builds and starts again: a refusal at
      // 1000 is retried from 1001.
      next_ = now_seconds + kRefusedRetrySeconds;
      return;
    }
    waiting_ = true;
    return;
  }
  int32_t state = shop.state();
  if (state == kShopRunning) return;
  // Cleared before the outcome is looked at, so both failure and answer lead back to the due-time
  // check above.
  waiting_ = false;
  if (state == kShopFailed) {
    next_ = now_seconds + kRetrySeconds;
    return;
  }
  answered_ = true;
  const uint32_t *next = shop.result();
  // An answer that names no time waits as long as a failure but still counts as answered. A time
  // that has already passed makes the next call send at once.
  next_ = next ? *next : now_seconds + kRetrySeconds;
}

void PriceIndexCoins(int32_t index, uint8_t *coins, uint8_t *credits) {
  // Each row is coins, then credits, and row 0 belongs to index 1. Index 12 reads row 11, {3, 2}:
  // three coins for two credits.
  static const uint8_t kPrices[32][2] = {{1, 1}, {1, 2},  {1, 3},  {1, 4},  {1, 5},  {1, 6},  {1, 7},  {2, 1},
                                         {2, 3}, {2, 5},  {3, 1},  {3, 2},  {3, 4},  {4, 1},  {4, 3},  {4, 5},
                                         {5, 1}, {5, 2},  {6, 1},  {6, 5},  {7, 1},  {7, 2},  {8, 1},  {8, 3},
                                         {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}};
  bool known = index >= 1 && index <= 32;
  *coins = known ? kPrices[index - 1][0] : 0;
  *credits = known ? kPrices[index - 1][1] : 0;
}

std::string MonitorPiece(const char *name, int32_t detected, int32_t configured) {
  char piece[128];
  // With the name "A", types 3 and 3 give "Moni:A", while 3 and 5 give "Moni:A(3,5)". A null name
  // is replaced because %s must not be given null.
  if (detected == configured)
    std::snprintf(piece, sizeof piece, "Moni:%s", name ? name : "");
  else
    std::snprintf(piece, sizeof piece, "Moni:%s(%d,%d)", name ? name : "", detected, configured);
  return piece;
}

RomCheckStore ReadRomCheckStore(const char *path, int32_t (*read_date)(property document, int32_t *value)) {
  RomCheckStore store;
  // Static storage keeps the buffer off the stack, and thread_local gives each thread its own. The
  // next call on the same thread reuses it, so the document is destroyed before this function
  // returns.
  alignas(16) static thread_local uint8_t buffer[kRomCheckStoreBytes];
  property document = property_file_read(path, PROP_FLAG_READ, buffer, sizeof buffer);
  if (!document) return store;
  // The result is read only after the date succeeded, and a null reader counts as a failure. The
  // date can be set while read is false, so callers test read first.
  store.read = read_date && read_date(document, &store.date) >= 0 &&
               ReadPropertyU8(document, nullptr, "romcheck/result", &store.result) >= 0;
  property_destroy(document);
  return store;
}

void BuildPcbStateReport(PcbStateReport *report, bool answered_before, const OnlineUpdaterReportSources &sources) {
  *report = {};
  report->answered_before = answered_before ? 1 : 0;
  wbq_credit_options options = {};
  // If the options cannot be fetched, coins and credits keep the zeros from the clearing above.
  if (wbq_credit_get_option_blocking(&options) == 0)
    PriceIndexCoins(options.bytes[kPriceIndexByte], &report->coins, &report->credits);
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (settings) {
    const CabinetCoinSettings &coin = *settings->GetCoinSettings();
    // The report counts one higher than the setting: a stored 0 is sent as 1, a stored 2 as 3.
    report->start_credit = static_cast<uint8_t>(coin.startCredits + 1);
    report->free_play = coin.freePlay == 1 ? 1 : 0;
    report->shop_close_enabled = settings->GetGameSettings()->shopClose == 1 ? 1 : 0;
    report->shop_close_time = static_cast<uint32_t>(settings->GetGameSettings()->shopCloseMinutes);
    CopyCut(report->location_name, settings->GetNetSettings()->GetShopName());
  }
  GetReportPlayCounters(&report->card_visits, &report->guest_visits, &report->play_ends);
  GetReportServiceCounters(&report->test_menu_entries, &report->credit_services);
  report->emoney_usable = ov3_ovcoin_cmd(0) != 2 ? 1 : 0;
  // The status call fills three values but the report uses only the last. The zeros give it a
  // defined value if the call writes nothing.
  int service_state = 0, pending = 0, service_status = 0;
  wbq_ov3_get_status(&service_state, &pending, &service_status);
  report->service_status = service_status;
  report->several_pcs = IsPcNumberAboveOne() ? 1 : 0;
  report->emoney_price = WbqOvcoinQueryPrice(1);
  CMonitorDevice *monitor = GetMonitorDevice();
  report->monitor_type = monitor ? monitor->GetMonitorType() : 0;
  const char *rom_id = GetRomIdText();
  // A null or empty id is sent as "-", so the field is never blank.
  CopyCut(report->rom_id, rom_id && rom_id[0] ? rom_id : "-");
  // The temporary string lives to the end of this statement, long enough for the copy.
  CopyCut(report->state_text, StateText(settings, sources).c_str());
}
