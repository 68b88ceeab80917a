// The total result's event line from the extend entries of type 14.
#include <algorithm>
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-extend.h"
#include "kzm-std.h"

namespace {

constexpr int32_t kEventCampaign = 7;

}  // namespace

// True only for an entered player whose jackpot_campaigns list does not hold campaign 7 yet;
// without player data the answer is false.
bool IsExtendEventEligible() {
  CPlayerInfoGameData *player = GetPlayerInfoGameData();
  if (!player || !IsPlayerEntered()) return false;
  const std::vector<int32_t> &won = player->GetPlayerInfoRecord()->jackpot_campaigns;
  return std::find(won.begin(), won.end(), kEventCampaign) == won.end();
}

bool FillExtendEventLine(ExtendEventLine *line, int32_t index) {
  CExtendGameData *extend = GetExtendGameData();
  const ExtendData *entry = extend ? extend->GetEntry(14, index) : nullptr;
  if (!entry || !line) return false;
  if (entry->paramNum[1] == 0 || entry->paramNum[2] > 2) return false;
  // A 1 here ties the line to campaign 7, which then needs remaining stock and an eligible player.
  // Each refusal comes before the memset, so a false return leaves the caller's line as it was.
  if (entry->paramNum[4] == 1) {
    CCommonGameData *common = GetCommonGameData();
    if (!common || common->GetCampaign7StockCount() <= 0 || !IsExtendEventEligible()) return false;
  }
  std::memset(line, 0, sizeof *line);
  line->index = index;
  line->entryKey = (int32_t)entry->extendId;
  line->eventNumber = entry->paramNum[1];
  line->textType = entry->paramNum[2];
  line->value = EvaluatePlayCountExpression(entry->paramStr[0]);
  // Minutes from the server, wrapped as 32-bit seconds rather than overflowing.
  line->durationSeconds = (int32_t)((uint32_t)entry->paramNum[3] * 60u);
  const char *text = GetSoftRegion() == 0 ? entry->paramStr[1] : entry->paramStr[2];
  // Type 1 keeps its conversion unfilled, since its number is the progress that
  // SetExtendEventProgress brings later. Type 2 is filled at once with the evaluated value.
  if (line->textType == 1) {
    std_strlcpy(line->text, text, (int32_t)sizeof line->text);
  } else if (line->textType == 2) {
    FormatExtendText(line->text, sizeof line->text, text, line->value);
    line->shownValue = line->value;
  }
  return true;
}

void SetExtendEventProgress(ExtendEventLine *line, int32_t progress) {
  if (!line) return;
  line->progress = progress;
  line->updated = 1;
  if (line->textType != 1) return;
  // The line's own text is the source, so the result goes through a second buffer; writing in
  // place would overwrite characters still to be read.
  char filled[kExtendEventTextSize];
  FormatExtendText(filled, sizeof filled, line->text, progress);
  std::memcpy(line->text, filled, sizeof filled);
  line->shownValue = progress;
}

// Zero counts as "nothing to show yet": type 1 waits for progress, type 2 for a nonzero value.
bool IsExtendEventLineReady(const ExtendEventLine *line) {
  if (!line || !line->text[0]) return false;
  if (line->textType == 1) return line->progress != 0;
  if (line->textType == 2) return line->value != 0;
  return false;
}
