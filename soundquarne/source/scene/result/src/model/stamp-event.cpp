// Reading a stamp card out of its extend entry: the kind's numbers, the
// picture tag, the rewards of every stamp and what this play earned. A
// card that cannot be read leaves the object cleared, never half filled.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-appeal.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "result-stamp-event.h"

namespace {

// Parses an extend entry into a stamp card and later hands out a stamp's rewards. Parsing clears
// the object, checks kind, count and id, reads the numbers, then normalises the text so it can be
// split into a picture tag and reward tokens. What the play earned is worked out last, because the
// weekly rule needs the parsed start times. A daily card also updates the player's stored day
// record while being parsed.
constexpr int32_t kStampValueMax = 9999, kRewardAmountMax = 9, kCrewMax = 103;
constexpr int32_t kWorkTextSize = 1024, kTokenValueMax = 256, kWeeklyBitsMax = 32;
constexpr time_t kWeekSeconds = 604800;

int32_t ClampStampValue(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

// YYYYMMDDHH of the local clock, minutes and seconds 0.
bool DecodeHourStamp(const char *value, time_t *out) {
  long long stamp = 0;
  if (std::sscanf(value, "%lld", &stamp) != 1) return false;
  struct tm t = {};
  // 2024021510 splits into year 2024, month 02, day 15 and hour 10; tm counts years from 1900 and
  // months from 0.
  t.tm_year = (int)(stamp / 1000000 - 1900);
  t.tm_mon = (int)(stamp / 10000 % 100) - 1;
  t.tm_mday = (int)(stamp / 100 % 100);
  t.tm_hour = (int)(stamp % 100);
  // Lets mktime work out whether daylight saving applies at that local time.
  t.tm_isdst = -1;
  if (t.tm_mon < 0 || t.tm_mon > 11) return false;
  *out = std::mktime(&t);
  return *out != (time_t)-1;
}

bool ReadInt(const char *value, int32_t *out) { return std::sscanf(value, "%d", out) == 1; }

// An 'e' value names a music (v / 100) and difficulty bits (v % 100); it
// counts when one of those charts is not already the player's.
bool IsGrantableChart(int32_t v) {
  // 12305 means music 123 with bits 5, which is difficulties 0 and 2. Values outside 1 to 31 name
  // no usable chart.
  int32_t bits = v % 100;
  if (bits < 1 || bits > 31) return false;
  for (int32_t d = 0; d < 5; ++d)
    if ((bits & (1 << d)) && GetMusicRecordValue(v / 100, d) != 2) return true;
  return false;
}

// False means an unreadable value and makes the whole card fail. An unknown letter, a crew number
// out of range or a chart that cannot be granted returns true and is simply skipped.
bool ApplyToken(StampReward *stamp, char letter, const char *value) {
  int32_t v = 0;
  switch (letter) {
    case 'a':
      if (!ReadInt(value, &v)) return false;
      stamp->itemValue = v;
      // A ":nodisp" suffix hides the item without affecting its grant; the number before it still
      // reads normally.
      stamp->shown = std::strstr(value, ":nodisp") == nullptr;
      stamp->kind = 'a';
      return true;
    case 'b':
    case 'p':
      if (!ReadInt(value, &v)) return false;
      (letter == 'b' ? stamp->blocks : stamp->packets) += v;
      // Amounts claim the kind only when it is still unset, whereas the item letters a, c and e
      // overwrite it. A stamp with both blocks and an item therefore ends up as the item's kind.
      if (!stamp->kind) stamp->kind = letter;
      return true;
    case 'c':
      if (!ReadInt(value, &v)) return false;
      if (v < 0 || v > kCrewMax) return true;
      stamp->itemValue = v;
      stamp->shown = std::strstr(value, ":nodisp") == nullptr;
      stamp->kind = 'c';
      return true;
    case 'e':
      if (!ReadInt(value, &v)) return false;
      if (!IsGrantableChart(v)) return true;
      stamp->itemValue = v;
      stamp->shown = std::strstr(value, ":nodisp") == nullptr;
      stamp->kind = 'e';
      return true;
    case 'k':
    case 'l':
      if (!ReadInt(value, &v)) return false;
      (letter == 'k' ? stamp->kAmount : stamp->lAmount) += ClampStampValue(v, 0, kRewardAmountMax);
      if (!stamp->kind) stamp->kind = letter;
      return true;
    case 't': {
      time_t at = 0;
      if (!DecodeHourStamp(value, &at)) return false;
      // Several t tokens may be given; each adds another week in which the stamp is active.
      stamp->startTimes.push_back(at);
      return true;
    }
    default:
      return true;
  }
}

const char *RegionText(const ExtendData &entry, int32_t jText, int32_t otherText) {
  return entry.GetString(IsSoftRegionJ() ? jText : otherText);
}

}  // namespace

bool IsAllowedStampCount(int32_t count) {
  switch (count) {
    case 1: case 3: case 4: case 5: case 10: case 15: case 20: case 25:
      return true;
    default:
      return count >= 30 && count <= 100;
  }
}

// Walks the text in two-byte characters so that a trail byte is not mistaken for a lead byte: in
// 83 81 40 the pair is 83 81 and the 40 stays a plain character. The wide space 81 40 becomes an
// ASCII one, which the token scan can split on.
void ReplaceWideSpaces(std::string *text) {
  std::string out;
  out.reserve(text->size());
  for (size_t i = 0; i < text->size(); ++i) {
    unsigned char c = (unsigned char)(*text)[i];
    bool lead = (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
    if (lead && i + 1 < text->size()) {
      if (c == 0x81 && (unsigned char)(*text)[i + 1] == 0x40) {
        out += ' ';
      } else {
        out += (*text)[i];
        out += (*text)[i + 1];
      }
      ++i;
    } else {
      out += (*text)[i];
    }
  }
  *text = out;
}

// Scans the full text for tokens of stamp i, whose number in the text is i + 1. With "1:b:50
// 1:p:20 2:b:30", index 0 gets 50 blocks and 20 packets. Words of another shape or number are
// skipped.
bool ParseStampReward(StampReward *stamp, const char *text, int32_t i) {
  const char *at = text;
  char word[kWorkTextSize];
  int used = 0;
  while (std::sscanf(at, " %1023s%n", word, &used) == 1) {
    at += used;
    int32_t number = 0;
    char letter = 0;
    char value[kTokenValueMax + 1] = {};
    if (std::sscanf(word, "%d:%c:%256s", &number, &letter, value) != 3 || number != i + 1) continue;
    if (!ApplyToken(stamp, (char)std::tolower((unsigned char)letter), value)) return false;
  }
  // The clamp comes after all tokens, so it limits the sum and not the single amounts.
  stamp->blocks = ClampStampValue(stamp->blocks, 0, kStampValueMax);
  stamp->packets = ClampStampValue(stamp->packets, 0, kStampValueMax);
  return true;
}

bool StampReward::IsActiveThisWeek(time_t now) const {
  // The start belongs to the week and the end does not, so back-to-back weeks do not overlap.
  for (time_t t : startTimes)
    if (now >= t && now < t + kWeekSeconds) return true;
  return false;
}

// Packets and blocks are paid whatever the kind is. Kind a also counts an appeal card, and kind e
// sets a flag for each difficulty bit: 12305 flags difficulties 0 and 2 of music 123.
void StampReward::Grant() const {
  AddPlayerPackets(packets, false);
  AddPlayerBlocks(blocks, false);
  if (kind == 'a') CountAppealCardItem(itemValue);
  if (kind != 'e') return;
  for (int32_t d = 0; d < 5; ++d)
    if ((itemValue % 100) & (1 << d)) SetMusicItemFlag(itemValue / 100, d);
}

// An index outside the card yields a shared empty reward, so the returned reference is valid for
// any index.
const StampReward &StampEvent::GetStamp(int32_t i) const {
  static const StampReward empty;
  return i >= 0 && i < (int32_t)stamps.size() ? stamps[(size_t)i] : empty;
}

void StampEvent::Clear() { *this = StampEvent(); }

bool StampEvent::ParseStamps(const char *text) {
  stamps.assign((size_t)stampCount, StampReward());
  for (int32_t i = 0; i < stampCount; ++i)
    if (!ParseStampReward(&stamps[(size_t)i], text, i)) return false;
  return true;
}

// Earns the bit of the first stamp active now; the third stamp gives 4. The limit of 32 keeps the
// shift inside the mask, and the loop relies on earned being 0 after Clear.
void StampEvent::EarnWeekly(time_t now) {
  int32_t limit = std::min(stampCount, (int32_t)kWeeklyBitsMax);
  for (int32_t j = 0; j < limit && earned == 0; ++j)
    if (stamps[(size_t)j].IsActiveThisWeek(now)) earned = (int32_t)(1u << j);
  const PlayerItemData *item = GetPlayerItemGameData()->FindItem(kStampEventTypeItem, eventId);
  // Removes a bit the item already holds, so the same weekly stamp is not earned twice: 4 against
  // a stored 5 leaves 0.
  if (item && item->IsOwned(false)) earned &= ~item->param;
}

void StampEvent::EarnDaily(time_t now) {
  PlayerParamData *record = GetPlayerParamGameData()->GetList(4, 7);
  // Value 1 holds the time of the last check. It must be read before it is overwritten at the end,
  // or no day would ever be counted.
  int32_t days = CountStampDaysSince(record->GetValue(1), now);
  const PlayerItemData *item = GetPlayerItemGameData()->FindItem(kStampEventTypeItem, eventId);
  if (item) {
    // An owned card adds the days passed to the stamps still due, up to the limit: 1 due and 1 day
    // with limit 3 gives 2. A card not yet owned starts with the full limit.
    int32_t due = item->IsOwned(false) ? std::max(0, std::min(dailyLimit, days + record->GetValue(0))) : dailyLimit;
    record->SetValue(0, due);
  }
  earned = record->GetValue(0) > 0 ? 1 : 0;
  record->SetValue(1, EncodeStampDayTime(now));
}

int32_t StampEvent::Parse(const ExtendData &entry, time_t now) {
  Clear();
  int32_t cardKind = entry.GetParam(0);
  int32_t count = entry.GetParam(1);
  bool card = cardKind == kStampCard || cardKind == kDailyStampCard || cardKind == kWeeklyStampCard;
  if (!card || !IsAllowedStampCount(count) || (int32_t)entry.extendId == -1) return 0;
  eventId = (int32_t)entry.extendId;
  kind = cardKind;
  stampCount = count;
  if (kind == kDailyStampCard) dailyLimit = std::max(1, entry.GetParam(2));
  if (kind == kWeeklyStampCard) {
    weeklyValue = std::max(0, entry.GetParam(2));
    int32_t reward = entry.GetParam(3);
    // Codes 2, 3 and 4 select the letters a, c and e; any other code falls back to blocks.
    weeklyRewardKind = reward == 2 ? 'a' : reward == 3 ? 'c' : reward == 4 ? 'e' : 'b';
    weeklyCount = std::max(1, entry.GetParam(4));
  } else {
    repeatLimit = std::max(1, entry.GetParam(3));
    sheetCount = std::max(1, entry.GetParam(4));
  }

  std::string work(entry.GetString(4));
  // Keeps the text within the size of the word buffer used by the token scan.
  work.resize(std::min(work.size(), (size_t)kWorkTextSize - 1));
  ReplaceWideSpaces(&work);
  size_t image = work.find("img:");
  if (image != std::string::npos) {
    char name[kStampImageTextMax + 1] = {}, param[kStampImageTextMax + 1] = {};
    // The field widths of 31 must not exceed kStampImageTextMax, since the buffers are sized from
    // it.
    std::sscanf(work.c_str() + image + 4, "%31[^,],%31s", name, param);
    imageName = name;
    imageParam = param;
    // Cuts off the picture tag and what follows, unless the text has a requirement, which is still
    // searched for below.
    if (work.find("req:") == std::string::npos) work.resize(image);
  }
  if (!ParseStamps(work.c_str())) {
    Clear();
    return 0;
  }
  if (kind == kWeeklyStampCard) EarnWeekly(now);
  if (kind == kDailyStampCard) EarnDaily(now);
  if (kind == kStampCard) {
    size_t requirement = work.find("req:");
    // A card without a requirement earns one stamp per play.
    earned = requirement == std::string::npos ? 1 : EvaluateStampRequirement(work.c_str() + requirement);
  }
  title = RegionText(entry, 0, 1);
  subtitle = RegionText(entry, 2, 3);
  return earned;
}
