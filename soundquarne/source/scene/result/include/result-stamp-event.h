// The server's stamp cards and result bonuses, as the total result shows
// them: extend entries of type 3 whose first number names what they are.
// A card's fifth text is its machine part, blank-separated tokens
// "N:L:VALUE" for stamp N, an "img:NAME,PARAM" picture and a "req:"
// requirement counted over this credit's stages. The player's progress on
// a card lives in the event item (type 2, the card's id), parameter 0.
#ifndef RESULT_STAMP_EVENT_H
#define RESULT_STAMP_EVENT_H

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct ExtendData;

enum StampCardKind : int32_t {
  kEventBonusEntry = 1,
  kBonusListEntry = 2,
  kSkillCongratulationEntry = 3,
  kStampCard = 5,
  kDailyStampCard = 7,
  kWeeklyStampCard = 8,
};

enum { kStampEventExtendType = 3, kStampImageTextMax = 31, kStampEventTypeItem = 2 };

struct StampReward {
  int32_t blocks = 0;
  int32_t packets = 0;
  int32_t kAmount = 0;
  int32_t lAmount = 0;
  int32_t itemValue = -1;
  bool shown = true;
  std::vector<time_t> startTimes;
  char kind = 0;

  bool IsActiveThisWeek(time_t now) const;
  // The packets and blocks, an appeal card for 'a', the charts of an 'e'
  // music; nothing calls it, the stamp windows grant their own rewards.
  void Grant() const;
  int32_t GetCrewId() const { return kind == 'c' ? itemValue : 0; }
};

class StampEvent {
 public:
  // Clears the object, then reads the entry; answers what this play
  // earned (0 and a cleared object for an entry that is not a card).
  int32_t Parse(const ExtendData &entry, time_t now);
  void Clear();
  bool IsCleared() const { return eventId == -1; }

  // A shared empty reward outside 0 .. stampCount - 1.
  const StampReward &GetStamp(int32_t i) const;
  // Stores this play's stamp in the event item; position is the square
  // the progress stands on. Read-only (the weekly cards) ORs the earned
  // bits in and gives the whole mask.
  bool Advance(int32_t *position, bool readOnly);

  std::string title, subtitle;
  std::vector<StampReward> stamps;
  int32_t eventId = -1;
  int32_t kind = 0;
  int32_t stampCount = 0;
  int32_t dailyLimit = 1;
  int32_t weeklyValue = 0;
  char weeklyRewardKind = 0;
  int32_t weeklyCount = 0;
  int32_t repeatLimit = 1;
  int32_t sheetCount = 1;
  int32_t earned = 0;
  std::string imageName, imageParam;

 private:
  bool ParseStamps(const char *text);
  void EarnWeekly(time_t now);
  void EarnDaily(time_t now);
  int32_t CountRepeatMarkers() const;
};

// Whether a card may have that many stamps.
bool IsAllowedStampCount(int32_t count);
// Reads the tokens of stamp i out of text; false for an unreadable value.
bool ParseStampReward(StampReward *stamp, const char *text, int32_t i);
// The count a "req:" text gives over this credit's stages (0 when it
// does not hold).
int32_t EvaluateStampRequirement(const char *text);
// Local time in the daily record's form, and the days from a stored
// value to now, the day changing at 05:00.
int32_t EncodeStampDayTime(time_t t);
int32_t CountStampDaysSince(int32_t stored, time_t now);
// Full-width blanks (Shift-JIS 81 40) become single blanks, in place.
void ReplaceWideSpaces(std::string *text);

// ---- What the total result reads ----
int32_t CountStampEvents(int32_t kind);
bool LoadStampEvent(int32_t index, StampEvent *event, int32_t kind, time_t now);
bool GetEventBonusEntry(int32_t *value1, int32_t *value2);
bool MarkEventItemObtained(int32_t eventId);
struct BonusListEntry {
  int32_t id = 0;
  int32_t value1 = 0, value2 = 0;
  std::string text, image;
};
int32_t CountBonusListEntries();
// The bonus of a skill course cleared for the first time in the selected
// season (the default season without a selection), its amounts chosen by
// how many of the season's courses were cleared before this play; the
// server's newest congratulation entry may give its text and amounts.
bool GetSkillAnalyzerCongratulation(std::string *text, int32_t *packets, int32_t *blocks);
bool GetBonusListEntry(int32_t index, BonusListEntry *entry);

#endif
