// A card's progress in the player's items: the repeat markers of list
// (4, 2), the daily record (4, 7) with its day changing at 05:00, and the
// advance that stores this play's stamp. The loaders pick the cards and
// bonuses out of the extend entries in id order, for an entered player.
#include <algorithm>
#include <cctype>
#include <vector>

#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-player-items.h"
#include "gamedata-player-params.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "gamedata-skill.h"
#include "result-stamp-event.h"
#include "tl2d-guide-text.h"

namespace {

// Keeps a card's progress in the player's items and parameter lists, and finds the extend entries
// that define cards and bonuses. The loaders share one sorted entry list, so an index means the
// same entry while the data is unchanged. A card is loaded and parsed first; Advance then uses its
// id, limits and earned value. The skill congratulation picks its amounts by how many courses were
// cleared earlier.
constexpr int32_t kRepeatMarkerStep = 10000, kRepeatMarkersMax = 11, kDayChangeHour = 5;
constexpr int32_t kExtendLookMax = 256;
constexpr size_t kCongratulationValuesMax = 16;
constexpr int32_t kCongratulationValueMax = 99999;

PlayerParamData *RepeatMarkers() { return GetPlayerParamGameData()->GetList(4, 2); }

// The type-3 entries of one kind among the first 256, by id ascending.
std::vector<const ExtendData *> EntriesOfKind(int32_t kind) {
  CExtendGameData *extend = GetExtendGameData();
  std::vector<const ExtendData *> found;
  int32_t count = extend ? std::min(extend->GetCount(kStampEventExtendType), kExtendLookMax) : 0;
  for (int32_t i = 0; i < count; ++i) {
    const ExtendData *entry = extend->GetEntry(kStampEventExtendType, i);
    if (entry->GetParam(0) == kind) found.push_back(entry);
  }
  // Sorting fixes the meaning of an index and puts the highest id at the back, which the bonus and
  // congratulation lookups take.
  std::stable_sort(found.begin(), found.end(),
                   [](const ExtendData *a, const ExtendData *b) { return a->extendId < b->extendId; });
  return found;
}

// The numbers of a text, any non-digit between them; a text without one
// keeps the list it had.
void ReadCongratulationValues(const char *text, std::vector<int32_t> *values) {
  std::vector<int32_t> read;
  for (const char *p = text; *p && read.size() < kCongratulationValuesMax;) {
    if (!std::isdigit((unsigned char)*p)) {
      ++p;
      continue;
    }
    int32_t v = 0;
    // The cap is applied at every digit, so a long run of digits cannot overflow; 123456 reads as
    // 99999.
    for (; std::isdigit((unsigned char)*p); ++p) v = std::min(v * 10 + (*p - '0'), kCongratulationValueMax);
    read.push_back(v);
  }
  if (!read.empty()) *values = read;
}

// An index past the end takes the last value. The list must not be empty, which holds because
// reading a text without numbers leaves the defaults in place.
int32_t CongratulationValue(const std::vector<int32_t> &values, int32_t index) {
  return values[(size_t)std::max(0, std::min(index, (int32_t)values.size() - 1))];
}

}  // namespace

// Stores the raw tm fields, so 15 February 2024 at 10:00 becomes 124011510. This differs from the
// calendar form used for the start times, and CountStampDaysSince decodes it the same way.
int32_t EncodeStampDayTime(time_t t) {
  struct tm local = {};
  localtime_r(&t, &local);
  return local.tm_year * 1000000 + local.tm_mon * 10000 + local.tm_mday * 100 + local.tm_hour;
}

int32_t CountStampDaysSince(int32_t stored, time_t now) {
  struct tm then = {};
  then.tm_year = stored / 1000000;
  then.tm_mon = stored / 10000 % 100;
  then.tm_mday = stored / 100 % 100;
  then.tm_hour = stored % 100;
  then.tm_isdst = -1;
  time_t t = std::mktime(&then);
  struct tm boundary = {};
  localtime_r(&now, &boundary);
  // Before 05:00 the current day still belongs to yesterday. A day of 0 on the first of a month is
  // normalised by mktime.
  if (boundary.tm_hour < kDayChangeHour) --boundary.tm_mday;
  boundary.tm_hour = kDayChangeHour;
  boundary.tm_min = boundary.tm_sec = 0;
  boundary.tm_isdst = -1;
  time_t b = std::mktime(&boundary);
  // Counts the day changes passed, rounding up. Stored 3 March 10:00 and read 5 March 06:00, the
  // last change is 43 hours later and gives 2; at 04:00 it is 19 hours and gives 1.
  return t < b ? (int32_t)((b - t - 1) / 86400 + 1) : 0;
}

// Markers are the id plus a multiple of 10000, such as 57, 10057 and 20057 for card 57. Counting
// stops at the first gap or at 11.
int32_t StampEvent::CountRepeatMarkers() const {
  int32_t n = 0;
  while (n < kRepeatMarkersMax && RepeatMarkers()->Contains(n * kRepeatMarkerStep + eventId)) ++n;
  return n;
}

// Both modes write to the player's item. With readOnly the earned bits are merged into the stored
// mask and the repeat and sheet limits are skipped; otherwise the count grows by one.
bool StampEvent::Advance(int32_t *position, bool readOnly) {
  bool tracked = repeatLimit < 12;
  int32_t markers = tracked ? CountRepeatMarkers() : 0;
  bool mayAdvance = !tracked || markers < repeatLimit;
  if (!IsPlayerEntered() || (!readOnly && !mayAdvance)) return false;
  PlayerItemData *item = GetPlayerItemGameData()->FindItem(kStampEventTypeItem, eventId);
  if (!item) return false;
  // An item not yet owned counts as no progress, whatever its param holds.
  int32_t p = item->IsOwned(false) ? item->param : 0;
  // Progress runs across all sheets: 2 sheets of 10 stamps stop at 20.
  if (!readOnly && p >= sheetCount * stampCount) return false;
  if (!item->IsOwned(false)) item->MarkObtained();
  if (earned >= 1 && !item->SetParam(readOnly ? (p | earned) : p + 1, true)) return false;
  if (repeatLimit < kRepeatMarkersMax) RepeatMarkers()->Append(markers * kRepeatMarkerStep + eventId);
  // Gives the place before this play's stamp, within the current sheet: 12 stamps on a card of 5
  // give 2. The mask is handed out whole.
  if (position) *position = readOnly ? p : p % stampCount;
  return true;
}

// Probes with a null event, which returns before parsing, so counting changes no stored data. An
// index counted here can still fail to load.
int32_t CountStampEvents(int32_t kind) {
  if (IsVorsenMode()) return 0;
  int32_t n = 0;
  while (LoadStampEvent(n, nullptr, kind, 0)) ++n;
  return n;
}

bool LoadStampEvent(int32_t index, StampEvent *event, int32_t kind, time_t now) {
  if (!IsPlayerEntered() || index < 0) return false;
  std::vector<const ExtendData *> entries = EntriesOfKind(kind);
  if (index >= (int32_t)entries.size()) return false;
  if (!event) return true;
  int32_t earned = event->Parse(*entries[(size_t)index], now);
  // A plain card that earned nothing is dropped, while daily and weekly cards still load with 0
  // earned.
  if (kind == kStampCard && earned <= 0) {
    event->Clear();
    return false;
  }
  return !event->IsCleared();
}

bool GetEventBonusEntry(int32_t *value1, int32_t *value2) {
  if (!IsPlayerEntered() || !IsFirstPlayToday()) return false;
  std::vector<const ExtendData *> entries = EntriesOfKind(kEventBonusEntry);
  // The outputs stay untouched on every false return; otherwise the entry with the highest id
  // supplies them.
  if (entries.empty()) return false;
  *value1 = entries.back()->GetParam(1);
  *value2 = entries.back()->GetParam(2);
  return true;
}

bool MarkEventItemObtained(int32_t eventId) {
  if (!IsPlayerEntered()) return false;
  PlayerItemData *item = GetPlayerItemGameData()->FindItem(kStampEventTypeItem, eventId);
  // True only when the item was not owned before and could be marked, so a second call reports
  // false.
  return item && !item->IsOwned(false) && item->MarkObtained();
}

int32_t CountBonusListEntries() { return (int32_t)EntriesOfKind(kBonusListEntry).size(); }

bool GetBonusListEntry(int32_t index, BonusListEntry *out) {
  std::vector<const ExtendData *> entries = EntriesOfKind(kBonusListEntry);
  if (index < 0 || index >= (int32_t)entries.size()) return false;
  const ExtendData &entry = *entries[(size_t)index];
  out->id = (int32_t)entry.extendId;
  out->value1 = entry.GetParam(1);
  out->value2 = entry.GetParam(2);
  out->text = entry.GetString(IsSoftRegionJ() ? 1 : 2);
  out->image = entry.GetString(3);
  return true;
}

// Courses cleared before this play (block 0) and now (block 2) choose the
// amount; only a course cleared for the first time gives it.
bool GetSkillAnalyzerCongratulation(std::string *text, int32_t *packets, int32_t *blocks) {
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  if (!GetSkillAnalyzerCourseData() || !results) return false;
  int32_t season = HasSelectedSkillCourse() ? GetSelectedSkillSeason() : -1;
  int32_t clearedBefore = 0, clearedNow = 0;
  for (int32_t slot = 0; slot < kSkillSlots; ++slot) {
    const SkillCourseResult *result = results->GetResult(season, slot);
    // Only courses cleared by now count; the next check splits them into those cleared before and
    // those new.
    if (!result || !IsResultCleared(result, 2)) continue;
    ++(IsResultCleared(result, 0) ? clearedBefore : clearedNow);
  }
  if (clearedNow == 0) return false;
  *text = IsSoftRegionJ() ? GraphicUtility::JapaneseText(u"分析成功 おめでとうございマス！") : "Congratulations!!";
  std::vector<int32_t> packetList = {512, 256, 128}, blockList = packetList;
  std::vector<const ExtendData *> entries = EntriesOfKind(kSkillCongratulationEntry);
  if (!entries.empty()) {
    const ExtendData &entry = *entries.back();
    const char *own = entry.GetString(IsSoftRegionJ() ? 1 : 2);
    // An empty text in the entry keeps the default message.
    if (own && *own) *text = own;
    ReadCongratulationValues(entry.GetString(3), &packetList);
    ReadCongratulationValues(entry.GetString(4), &blockList);
  }
  *packets = CongratulationValue(packetList, clearedBefore);
  *blocks = CongratulationValue(blockList, clearedBefore);
  return true;
}
