// The keyed notices: each query picks its key's entry and copies the
// numbers and text pointers the screen draws.
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-extend.h"
#include "gamehelper-notices.h"
#include "gamehelper-player.h"

namespace {

// Looks up an entry by key and index and reshapes its numbered parameters into the struct the
// caller wants. A query returns false when there is no entry to show, and a null out pointer only
// asks whether there is one. The parameter order differs per key, so the fields are filled by
// position and must match the struct's declaration.
enum { kNewsKey = 1, kGameOverKey = 3, kKey5 = 5, kTickerKey = 6 };
constexpr int32_t kJackpotNoticeKind = 1;

// Numbers and texts of an entry by their 1-based names.
int32_t num(const ExtendData *e, int32_t n) { return e->paramNum[n - 1]; }
// The pointer still refers to the entry's own text, so a filled notice must not be used after the
// entry is gone.
const char *str(const ExtendData *e, int32_t n) { return e->paramStr[n - 1]; }

bool is_jackpot_notice_shown() {
  CCommonGameData *common = GetCommonGameData();
  return common && common->GetCampaign7StockCount() >= 1 && IsCampaignJackpotOpen();
}

}  // namespace

bool GetNewsEntry(int32_t index, NewsEntry *out) {
  // In this mode there is no news at all, whatever entries exist.
  if (IsVorsenMode()) return false;
  const ExtendData *e = FindExtendEntryByKey(kNewsKey, index);
  if (!e) return false;
  if (out) *out = NewsEntry{e->extendId, num(e, 2), num(e, 3), str(e, 1), str(e, 2), num(e, 5)};
  return true;
}

bool GetGameOverNoticeEntry(int32_t index, GameOverNoticeEntry *out) {
  const ExtendData *e = FindExtendEntryByKey(kGameOverKey, index);
  if (!e) return false;
  // A hidden jackpot notice gives false just like a missing index, so false does not prove that
  // later indexes are empty.
  if (num(e, 5) == kJackpotNoticeKind && !is_jackpot_notice_shown()) return false;
  if (out) *out = GameOverNoticeEntry{num(e, 4), str(e, 5), str(e, 2), str(e, 3), str(e, 4)};
  return true;
}

bool GetTickerEntry(TickerEntry *out) {
  const ExtendData *e = FindExtendEntryByKey(kTickerKey, 0);
  if (!e) return false;
  // Number 4 is kept in hundredths: 150 becomes 1.5.
  if (out)
    *out = TickerEntry{num(e, 2), num(e, 3), (float)num(e, 4) / 100.0f, str(e, 1), str(e, 3), str(e, 4),
                       str(e, 2)};
  return true;
}

bool GetKey5ExtendEntry(int32_t index, Key5ExtendEntry *out) {
  const ExtendData *e = FindExtendEntryByKey(kKey5, index);
  if (!e) return false;
  if (out) *out = Key5ExtendEntry{num(e, 3), num(e, 4), num(e, 2), str(e, 1), str(e, 2), str(e, 5)};
  return true;
}
