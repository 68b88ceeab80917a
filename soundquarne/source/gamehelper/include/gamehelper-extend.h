// The server's extend entries as the game uses them: setting lines (a key,
// a value and optional "[condition]" groups) interpreted against a key
// table, the values the bonus and rank tables hold, value tags in
// information texts, keyed lookups, and the total result's event lines with
// their play-count expressions.
#ifndef GAMEHELPER_EXTEND_H
#define GAMEHELPER_EXTEND_H

#include <cstddef>
#include <cstdint>

#include "gamedata-fixed-tables.h"

// ---- Setting lines ----
// A setting row's handler gets the text after its key and answers whether
// it accepted the value; a condition row's answers whether it holds.
struct SettingRow {
  const char *key;
  bool (*handler)(const char *text);
};

struct SettingKeyTable {
  const SettingRow *settings;
  int32_t settingCount;
  const SettingRow *conditions;
  int32_t conditionCount;
};

// One line: a leading ":" skips the conditions (for a value that holds "[");
// otherwise every "[" group must begin with a condition key whose handler
// holds. Then the first setting row whose key starts the line gets the
// rest. Null or empty lines, and lines that fail, change nothing.
void ApplyConditionalSettingLine(const char *line, const SettingKeyTable *table);

// Sets the bonus defaults, empties the blaster texts, the VQT list and id
// and the music database's marked charts, then applies the five texts of
// every extend entry of type 12 through the bonus table.
void ApplyBonusSettings();
// The five texts of every extend entry of type 6 through the rank table.
void ApplyRankSettings();

// ---- Values of the rank table ----
int32_t GetVqtId();
// False for 0; else whether one of the four slots holds the id.
bool IsInVqtList(int32_t id);
// The largest slot, at least 0.
int32_t GetVqtListMax();
bool IsCourseMasked(int32_t course, int32_t item);
// Slot 0..2; "" for another slot.
const char *GetRankText(int32_t slot);
// Alignment 1 left, 2 right, 3 other.
struct RankTextPlacement {
  int32_t x, y, alignment;
};
// Null for a slot outside 0..2.
const RankTextPlacement *GetRankTextPlacement(int32_t slot);
// Index 0 or 1; 0 for another index.
int32_t GetRankLimit(int32_t index);
int32_t GetMatchingVersion();

// ---- Texts and lookups ----
enum { kValueTagOutputSize = 1024 };
// Copies text into out (kValueTagOutputSize bytes, always terminated),
// replacing every "[val NAME]" by the named value; an unknown name gives
// nothing.
void ExpandValueTags(char *out, const char *text);

// Among the extend entries of type 1 whose first number is key, ordered by
// their third number, then their second, then their id, all descending:
// the one at index; null past their end.
const ExtendData *FindExtendEntryByKey(int32_t key, int32_t index);
// The second text of FindExtendEntryByKey (4, index), or null.
const char *GetExtendKey4Text(int32_t index);

// ---- Event lines of the total result ----
enum { kExtendEventTextSize = 1024 };

// textType: 0 no text, 1 text filled with the progress, 2 with the value.
struct ExtendEventLine {
  int32_t index;
  int32_t entryKey;
  int32_t eventNumber;
  int32_t value;
  int32_t progress;
  int32_t shownValue;
  int32_t durationSeconds;
  uint8_t updated;
  int32_t textType;
  char text[kExtendEventTextSize];
};

// The extend entry of type 14 at index into line; false (line untouched)
// without the entry, with event number 0, a text type above 2, or a
// campaign-only entry while campaign 7 is closed to the player.
bool FillExtendEventLine(ExtendEventLine *line, int32_t index);
// An entered player who has not won campaign 7 yet.
bool IsExtendEventEligible();
// Stores the progress; a text of type 1 is filled with it.
void SetExtendEventProgress(ExtendEventLine *line, int32_t progress);
bool IsExtendEventLineReady(const ExtendEventLine *line);

// The sum of the terms "None:", "Constant:N", "PlayMusic:id,id..." and
// "PlayGenre:mask,mask..." over this play's stages, from the left up to the
// first term of another name; a term without ":" is passed over.
int32_t EvaluatePlayCountExpression(const char *text);

// Fills a server text with one number into out (size bytes, at most 1023
// characters and always terminated): the first "%d", "%i" or "%u" (with
// flags and width) takes the number, "%%" gives "%", and every other "%"
// sequence stays as text. The text is never used as a format.
void FormatExtendText(char *out, size_t size, const char *text, int32_t number);

// ---- Store information pages ----
// The index-th entry of extend type 1 whose first number is 5 (the shop's
// information pages, in the server's order); null past the last.
const ExtendData *GetExtendType5Entry(int32_t index);

#endif
