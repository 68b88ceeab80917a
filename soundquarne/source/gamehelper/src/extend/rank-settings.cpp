// The rank table of the extend entries of type 6: the VQT list, the course
// mask, the rank texts and limit, the matching version and the marked
// charts. Only the VQT list is reset by an answer (with the bonus
// settings); the rest holds until a line changes it.
#include <cstring>

#include "extend/extend-numbers.h"
#include "extend/setting-tables.h"
#include "gamedata-manager.h"
#include "gamehelper-extend.h"

namespace {

enum { kVqtSlots = 4, kCoursePairs = 32, kCourseLimit = 64, kCourseFieldSize = 32 };
enum { kRankTextSlots = 3, kRankTextSize = 1024 };

struct CoursePair {
  int32_t course, item;
};

// Free places are marked by value: 0 in vqtList, and -1 as the course of a pair, which the 0xff
// fill in the constructor produces.
struct RankValues {
  int32_t vqtId = -1;
  int32_t vqtList[kVqtSlots] = {};
  CoursePair courseMask[kCoursePairs];
  char rankTexts[kRankTextSlots][kRankTextSize] = {};
  RankTextPlacement placements[kRankTextSlots] = {};
  int32_t rankLimit[2] = {};
  int32_t matchingVersion = 0;
  RankValues() { std::memset(courseMask, 0xff, sizeof courseMask); }
};

RankValues g_rank;

// "id,v[,v...]": each integer takes the next free slot.
bool set_vqt(const char *text) {
  int32_t id = 0;
  const char *p = ParseExtendInt(text, &id);
  if (!p || *p != ',') return false;
  ++p;
  int32_t examined = 0;
  // Occupied slots are passed without consuming a number, so a later line adds to the list instead
  // of replacing it. With {5,0,0,0}, the text "9,7,8" gives {5,7,8,0} and id 9. The id is taken
  // over even when the list is already full.
  for (int32_t slot = 0; slot < kVqtSlots && p; ++slot) {
    ++examined;
    if (g_rank.vqtList[slot] != 0) continue;
    int32_t value = 0;
    const char *next = ParseExtendInt(p, &value);
    if (!next) break;
    g_rank.vqtList[slot] = value;
    // Without a following comma p becomes null, which ends the loop.
    p = *next == ',' ? next + 1 : nullptr;
  }
  if (examined > 0) g_rank.vqtId = id;
  return true;
}

// The next comma-separated field, double quotes grouping; at most 31
// characters are kept. Null at the end of the text.
const char *next_course_field(const char *p, char field[kCourseFieldSize]) {
  // The end is tested before a field is read, so a trailing comma yields no extra empty field.
  if (!*p) return nullptr;
  size_t length = 0;
  bool quoted = false;
  for (; *p && (quoted || *p != ','); ++p) {
    if (*p == '"')
      quoted = !quoted;
    else if (length + 1 < kCourseFieldSize)
      field[length++] = *p;
  }
  field[length] = 0;
  // At the end of the text this points to the terminator, which makes the next call return null.
  return *p == ',' ? p + 1 : p;
}

// Accepts 0 to 63 only, the same range that set_course_mask demands of the course.
bool read_course_number(const char *field, int32_t *value) {
  const char *end = ParseExtendInt(field, value);
  return end && *value >= 0 && *value < kCourseLimit;
}

// A pair already present succeeds without taking a second place. False means that all 32 places
// hold other pairs.
bool store_course_pair(int32_t course, int32_t item) {
  CoursePair *free_pair = nullptr;
  for (CoursePair &pair : g_rank.courseMask) {
    if (pair.course == course && pair.item == item) return true;
    if (pair.course == -1 && !free_pair) free_pair = &pair;
  }
  if (!free_pair) return false;
  *free_pair = {course, item};
  return true;
}

bool set_course_mask(const char *text) {
  char field[kCourseFieldSize];
  const char *p = next_course_field(text, field);
  int32_t course = 0;
  if (!p || !ParseExtendInt(field, &course)) return false;
  // Course -1 empties the whole mask, and whatever follows it in the text is ignored.
  if (course == -1) {
    std::memset(g_rank.courseMask, 0xff, sizeof g_rank.courseMask);
    return true;
  }
  if (course < 0 || course >= kCourseLimit) return false;
  // Each further field is an item of the same course: "3,1,2" stores (3,1) and (3,2). A bad item
  // stops the line, but pairs stored before it stay.
  while ((p = next_course_field(p, field)) != nullptr) {
    int32_t item = 0;
    if (!read_course_number(field, &item) || !store_course_pair(course, item)) return false;
  }
  return true;
}

// Slot digit, alignment letter, "x,y", then ":" and the text.
bool set_rank_text(const char *text) {
  // The test of text[1] also ensures that text + 2 still lies within the string.
  if (text[0] < '0' || text[0] > '2' || !text[1]) return false;
  int32_t slot = text[0] - '0';
  int32_t xy[2];
  // Digit, position and colon are all checked before g_rank is touched, so a malformed line leaves
  // the slot's old text and placement.
  if (ParseExtendIntList(text + 2, xy, 2) != 2) return false;
  const char *colon = std::strchr(text + 2, ':');
  if (!colon) return false;
  std::strncpy(g_rank.rankTexts[slot], colon + 1, kRankTextSize - 1);
  g_rank.rankTexts[slot][kRankTextSize - 1] = 0;
  // Letters other than L and R give alignment 3. For example "1R10,20:Gold" puts "Gold" in slot 1
  // at x 10, y 20 with alignment 2.
  int32_t alignment = text[1] == 'L' ? 1 : text[1] == 'R' ? 2 : 3;
  g_rank.placements[slot] = {xy[0], xy[1], alignment};
  return true;
}

bool set_rank_limit(const char *text) {
  int32_t v[2];
  // Both numbers are read into a local pair first, so a line with only one keeps the old limits.
  if (ParseExtendIntList(text, v, 2) != 2) return false;
  g_rank.rankLimit[0] = v[0];
  g_rank.rankLimit[1] = v[1];
  return true;
}

bool set_matching_version(const char *text) {
  // ParseExtendInt writes nothing on failure, so the previous version survives a bad line.
  return ParseExtendInt(text, &g_rank.matchingVersion) != nullptr;
}

// Integers, each followed by one separator character.
bool set_marked_charts(const char *text) {
  CMusicInfoGameData *music = GetMusicInfoGameData();
  int32_t value = 0;
  // Without music data the numbers are still read but have no effect. The separator may be any
  // character, and the terminator is tested before it is skipped so that p never leaves the text.
  for (const char *p = ParseExtendInt(text, &value); p; p = ParseExtendInt(p, &value)) {
    if (music) music->UpdateMarkedCharts(value);
    if (!*p) break;
    ++p;
  }
  return true;
}

// The row lookup takes the first key that the text begins with, so a key that is a prefix of
// another has to stand after it.
const SettingRow kRankRows[] = {
    {"vqt:", set_vqt},
    {"coursemask:", set_course_mask},
    {"rankstr:", set_rank_text},
    {"ranklimit:", set_rank_limit},
    {"matchingver:", set_matching_version},
    {"rot2effect:", set_marked_charts},
};

// The table has no conditions, so ApplyConditionalSettingLine drops a line containing "[" unless
// it starts with ":".
const SettingKeyTable kRankTable = {kRankRows, (int32_t)(sizeof kRankRows / sizeof *kRankRows), nullptr, 0};

}  // namespace

void ResetVqtList() {
  g_rank.vqtId = -1;
  std::memset(g_rank.vqtList, 0, sizeof g_rank.vqtList);
}

void ApplyRankSettings() { ApplyExtendTypeSettings(6, &kRankTable); }

int32_t GetVqtId() { return g_rank.vqtId; }

bool IsInVqtList(int32_t id) {
  // 0 marks a free slot, so without this test a list with room left would seem to hold it.
  if (id == 0) return false;
  for (int32_t slot : g_rank.vqtList)
    if (slot == id) return true;
  return false;
}

// Starts from 0, so an empty list gives 0.
int32_t GetVqtListMax() {
  int32_t max = 0;
  for (int32_t slot : g_rank.vqtList)
    if (slot > max) max = slot;
  return max;
}

bool IsCourseMasked(int32_t course, int32_t item) {
  // -1 marks free pairs; a query for (-1, -1) would otherwise match one.
  if (course == -1) return false;
  for (const CoursePair &pair : g_rank.courseMask)
    if (pair.course == course && pair.item == item) return true;
  return false;
}

const char *GetRankText(int32_t slot) {
  return slot >= 0 && slot < kRankTextSlots ? g_rank.rankTexts[slot] : "";
}

const RankTextPlacement *GetRankTextPlacement(int32_t slot) {
  return slot >= 0 && slot < kRankTextSlots ? &g_rank.placements[slot] : nullptr;
}

int32_t GetRankLimit(int32_t index) { return index == 0 || index == 1 ? g_rank.rankLimit[index] : 0; }

int32_t GetMatchingVersion() { return g_rank.matchingVersion; }
