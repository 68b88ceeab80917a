// The play-end report: the game's record for the play-end request, with
// what the player paid in coins or e-money.
#include <cstdio>
#include <string>

#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "reports/report-hooks.h"
#include "wbq.h"

namespace {

// Gathers a game from the stage list, the player profile and the entry flow into a PlayEndRecord
// and passes it to the play-end hook. Prices come from an installed hook table and go to the coin
// or the e-money sum, depending on how the player paid. The frame drop counts live here and are
// handed out for writing through GetGameFrameDrops.
GameFrameDrops g_frame_drops;
const ReportPriceHooks *g_price_hooks;

constexpr int32_t kUnknownPrice = 999;
constexpr int32_t kNoKind = -1;

struct PriceKinds {
  int32_t coin, emoney;
};

// Coin and e-money prices are numbered separately, so a style maps to a pair: style 2 is coin kind
// 6 and e-money kind 5. For an unknown style add_price adds nothing.
PriceKinds price_kinds_of_style(int32_t style) {
  switch (style) {
    case 0: return {1, 1};
    case 1: return {5, 4};
    case 2: return {6, 5};
    case 3: return {7, 6};
    default: return {kNoKind, kNoKind};
  }
}

// A price the entry flow cannot give adds nothing rather than a made-up
// amount.
void add_price(PlayEndRecord *r, PriceKinds kinds) {
  if (kinds.coin == kNoKind || !g_price_hooks) return;
  if (IsPaidByEMoney()) {
    r->s_tessum += g_price_hooks->emoney_price(kinds.emoney);
    return;
  }
  int32_t credits = g_price_hooks->coin_price(kinds.coin);
  // The value 999 must be caught before the cast, as it does not fit an int8_t.
  if (credits != kUnknownPrice) r->s_coin += CoinPriceToHundredths((int8_t)credits);
}

void add_prices(PlayEndRecord *r, const PlayerInfoData &profile) {
  if (IsFreePlayOrEventMode() || IsFreeFirstPlayCredit()) return;
  add_price(r, price_kinds_of_style(GetPlayStyle()));
  // Printed results are charged one by one, on top of the game itself.
  for (uint32_t i = 0; i < profile.print_result_count; ++i) add_price(r, PriceKinds{8, 7});
}

// Seconds of the game, to now while it has not ended.
int64_t play_seconds(const PlayerInfoData &profile) {
  uint64_t end = profile.play_end;
  // An end of 0 means the game still runs, so the clock stands in. If the clock cannot be read,
  // the start is used and the length is 0.
  if (end == 0 && wbq_time_get_clock(1, &end) != 0) end = profile.play_start;
  return ((int64_t)end - (int64_t)profile.play_start) / 1000;
}

void write_play_end_etc(const PlayerInfoData &profile, char *etc, size_t size) {
  std::string text = "play_t:" + std::to_string(play_seconds(profile));
  if (GetGameCount() != 0) text += ",play_c:" + std::to_string(GetGameCount());
  // Gives for example play_t:95,play_c:3; text longer than the buffer is cut and still terminated.
  std::snprintf(etc, size, "%s", text.c_str());
}

}  // namespace

GameFrameDrops *GetGameFrameDrops() { return &g_frame_drops; }

void SetReportPriceHooks(const ReportPriceHooks *hooks) { g_price_hooks = hooks; }

bool BuildPlayEndReport(PlayEndRecord *r) {
  const CStageResultGameData *stages = GetStageResultGameData();
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  // Returns before r is written, and makes sure there is a last stage to take the mode from.
  if (!stages || stages->GetStageCount() == 0 || !profile) return false;
  *r = PlayEndRecord{};
  r->play_id = (uint32_t)GetPlayId();
  r->start_type = (uint32_t)NormalizeKind3(GetPlayStyle());
  r->mode = (uint32_t)MapReportModeCode(stages->GetLastStage()->player.settings.play_mode);
  r->track_num = (uint32_t)stages->GetStageCount();
  add_prices(r, *profile);
  r->print_card = profile->print_card_count;
  r->print_result = profile->print_result_count;
  r->blaster_num = (uint32_t)stages->CountBlastiveStages();
  r->today_cnt = profile->today_count;
  r->play_chain = profile->play_chain;
  r->week_play_cnt = profile->week_play_count;
  r->week_chain = profile->week_chain;
  r->drop_frame = g_frame_drops.drop_frame;
  r->drop_frame_max = g_frame_drops.drop_frame_max;
  r->drop_count = g_frame_drops.drop_count;
  write_play_end_etc(*profile, r->etc, sizeof r->etc);
  return true;
}

bool SendPlayEndReport() {
  PlayEndRecord record;
  if (!BuildPlayEndReport(&record)) return false;
  const ReportRequestHooks *hooks = GetReportRequestHooks();
  // With no hooks installed the report is not sent and the result is false.
  return hooks && hooks->play_end(record);
}
