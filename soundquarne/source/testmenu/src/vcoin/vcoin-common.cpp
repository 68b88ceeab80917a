// The drawing and the store the virtual-coin operation settings share.
#include "vcoin/vcoin-common.h"

#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamehelper-cabinet.h"
#include "kzm-time.h"

namespace {

constexpr int32_t kMarkerX = 64;
constexpr int32_t kMarkerBlinkFrames = 40;
constexpr PrintColor kVcoinHalfLit = {1, 1, 1, 0.5f};

const char kMarkerJapanese[] = ">>>                           <<<<<< - 設定してください";
const char kMarkerEnglish[] = ">>>                           <<<<<< - PLEASE SET";
const char kNoteEnglish[] =
    "* Orvane participation fee is based on the factory setting.\n"
    "Even if you change this setting, Orvane participation fee does not change.";

struct TimePiece {
  int32_t offset;
  int32_t value;
};

}  // namespace

uint32_t VcoinNowSeconds() { return (uint32_t)(kzm_time_clock_get(1) / 1000); }

void DrawVcoinAttentionMarker(int32_t y, int32_t frames) {
  if ((frames / kMarkerBlinkFrames) % 2 != 0) return;
  PrintTextEx(kMarkerX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s",
              IsSoftRegionJ() ? ShiftJisText(kMarkerJapanese) : kMarkerEnglish);
}

void DrawVcoinServiceTime(int32_t x, int32_t y, int32_t start, int32_t end, PrintColor colour,
                          int32_t edited_piece, bool blink_lit) {
  bool next_day = start >= end;
  int32_t end_x = next_day ? 112 : 86;
  const TimePiece pieces[4] = {{0, start / 60}, {34, start % 60}, {end_x, end / 60},
                               {end_x + 34, end % 60}};
  for (int32_t i = 0; i < 4; ++i) {
    PrintColor piece = colour;
    if (i == edited_piece && blink_lit) piece.a = kVcoinHalfLit.a;
    PrintTextEx(x + pieces[i].offset, y, piece, kVcoinFontValue, kTestMenuAlignLeft, "%02d",
                (int)pieces[i].value);
  }
  PrintTextEx(x + 26, y, colour, kVcoinFontValue, kTestMenuAlignLeft, ":");
  PrintTextEx(x + end_x + 26, y, colour, kVcoinFontValue, kTestMenuAlignLeft, ":");
  PrintTextEx(x + 60, y, colour, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", ShiftJisText("～"));
  if (next_day) PrintTextEx(x + 86, y, colour, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", ShiftJisText("翌"));
}

void DrawVcoinPrice(int32_t x, int32_t y, int32_t price, bool adjusted) {
  if (price < 0)
    PrintTextEx(x, y, kTestMenuGrey, kVcoinFontValue, kTestMenuAlignLeft, "OFF");
  else if (price == 0)
    PrintTextEx(x, y, kTestMenuRed, kVcoinFontValue, kTestMenuAlignLeft, "FREE");
  else
    PrintTextEx(x, y, adjusted ? kVcoinYellow : kTestMenuWhite, kVcoinFontValue,
                kTestMenuAlignLeft, "%d%s", (int)price, kVcoinUnitText);
}

void DrawVcoinParticipationNote(int32_t y, const char *japanese) {
  PrintTextEx(kTestMenuCentreX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre,
              "%s", IsSoftRegionJ() ? ShiftJisText(japanese) : kNoteEnglish);
}

bool StoreVirtualCoinRecord(const CabinetVirtualCoinSettings &working,
                            const CabinetVirtualCoinSettings &attached, int32_t *remain) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  uint32_t now = VcoinNowSeconds();
  int32_t limit = GetDayPattern(working, now).playsPerDay;
  bool limit_changed = limit != GetDayPattern(attached, now).playsPerDay;
  CabinetVirtualCoinSettings previous = *settings->GetVirtualCoinSettings();
  if (settings->SaveVirtualCoinSettings(working, now)) {
    if (remain && limit_changed) *remain = limit;
    return true;
  }
  // The record is written before the prices are handed over: a refused
  // hand-over leaves the library on the previous prices, and so the file.
  *settings->GetVirtualCoinSettings() = previous;
  SaveVirtualCoinRecord(previous);
  return false;
}
