// The sort groups of an open folder: each order's key of a chart (the
// group's and the exact one) and its label, the kana rows of the title and
// artist orders, and the folders listed without group headers. Readings
// and labels are code page 932.
#include <cstdio>
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"
#include "musicselect-list.h"

namespace {

// The kana sequence and, one two-byte character each, its full-width form.
const char kKanaSequence[] =
    "\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7"
    "\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xA6\xDD"
    "\xA7\xA8\xA9\xAA\xAB\xAF\xAC\xAD\xAE";
// Leaves out the string's terminator. A byte's position in the sequence is its sort rank and also
// its slot in the full-width table, so both tables have to be changed together.
constexpr int32_t kKanaCount = sizeof kKanaSequence - 1;
// Three-byte slots: the letter's two bytes and a terminating zero.
const char kFullWidthKana[][3] = {
    "\x83" "A", "\x83" "C", "\x83" "E", "\x83G", "\x83I", "\x83J", "\x83L", "\x83N", "\x83P", "\x83R",
    "\x83T", "\x83V", "\x83X", "\x83Z", "\x83\\", "\x83^", "\x83`", "\x83" "c", "\x83" "e", "\x83g",
    "\x83i", "\x83j", "\x83k", "\x83l", "\x83m", "\x83n", "\x83q", "\x83t", "\x83w", "\x83z",
    "\x83}", "\x83~", "\x83\x80", "\x83\x81", "\x83\x82", "\x83\x84", "\x83\x86", "\x83\x88", "\x83\x89", "\x83\x8A",
    "\x83\x8B", "\x83\x8C", "\x83\x8D", "\x83\x8F", "\x83\x92", "\x83\x93", "\x83@", "\x83" "B", "\x83" "D", "\x83" "F",
    "\x83H", "\x83" "b", "\x83\x83", "\x83\x85", "\x83\x87"};
static_assert(sizeof kFullWidthKana / sizeof kFullWidthKana[0] == kKanaCount,
              "one full-width kana per kana");

// The first member has a second role: its index is the group key of the whole row in
// GetSortGroupKey, so reordering members changes the keys.
struct KanaRow {
  const char *members;
  const char *name;  // "ア行" .. "ワ行"
};
const KanaRow kKanaRows[] = {
    {"\xB1\xB2\xB3\xB4\xB5\xA7\xA8\xA9\xAA\xAB", "\x83" "A\x8Ds"},
    {"\xB6\xB7\xB8\xB9\xBA", "\x83J\x8Ds"},
    {"\xBB\xBC\xBD\xBE\xBF", "\x83T\x8Ds"},
    {"\xC0\xC1\xC2\xC3\xC4", "\x83^\x8Ds"},
    {"\xC5\xC6\xC7\xC8\xC9", "\x83i\x8Ds"},
    {"\xCA\xCB\xCC\xCD\xCE", "\x83n\x8Ds"},
    {"\xCF\xD0\xD1\xD2\xD3", "\x83}\x8Ds"},
    {"\xD4\xD5\xD6\xAC\xAD\xAE", "\x83\x84\x8Ds"},
    {"\xD7\xD8\xD9\xDA\xDB", "\x83\x89\x8Ds"},
    {"\xDC\xA6\xDD", "\x83\x8F\x8Ds"},
};
constexpr char kOtherGroup[] = "etc.";

const char *const kClearMarkLabels[6] = {"NO MEDAL", "PLAYED", "COMPLETE", "[c:AF78E0]COMPLETE",
                                         "UC",       "PUC"};
const char *const kGradeLabels[11] = {"NO GRADE", "D",  "C",   "B",   "A",    "A+",
                                      "AA",       "AA+", "AAA", "AAA+", "S"};

// Shared by all sort group labels. A pointer returned by GetSortGroupLabel is valid only until the
// next call, which overwrites the text, so a caller that needs two labels has to copy the first.
char g_label[32];

const KanaRow *kana_row(uint8_t c) {
  // strchr also finds the terminator, so without this check an empty reading would match the first
  // row.
  if (!c) return nullptr;
  for (const KanaRow &row : kKanaRows)
    if (strchr(row.members, (char)c)) return &row;
  return nullptr;
}

// An empty reading yields 0, which belongs to no row or letter and ends up under "etc.".
uint8_t first_reading_byte(const MusicInfoData *music, int32_t sort_index) {
  const char *reading = sort_index == 0 ? music->GetTitleYomigana() : music->GetArtistYomigana();
  return (uint8_t)reading[0];
}

const MusicRecordData *chart_record(int32_t music_id, int32_t difficulty) {
  return GetMusicRecordGameData()->GetRecord(music_id, difficulty);
}

// Text longer than 31 bytes is cut to fit the buffer.
const char *set_label(const char *text) {
  snprintf(g_label, sizeof g_label, "%s", text);
  return g_label;
}

const char *kana_label(uint8_t c, bool grouped) {
  return set_label(grouped ? GetKanaRowLabel(c) : GetKanaLetterLabel(c));
}

}  // namespace

// GetKanaIndex counts from 1, hence the minus 1. Its value for an unknown byte, kKanaCount + 1, is
// filtered out before the table is read.
const char *GetKanaLetterLabel(uint8_t initial) {
  int32_t index = GetKanaIndex(initial);
  return index > kKanaCount ? kOtherGroup : kFullWidthKana[index - 1];
}

const char *GetKanaRowLabel(uint8_t initial) {
  const KanaRow *row = kana_row(initial);
  return row ? row->name : kOtherGroup;
}

const char *GetMedalLabel(int32_t index) { return index >= 0 && index <= 5 ? kClearMarkLabels[index] : ""; }

const char *GetGradeLabel(int32_t index) { return index >= 0 && index <= 10 ? kGradeLabels[index] : ""; }

// Returns 1..kKanaCount for a listed byte and kKanaCount + 1 for all others, so unlisted readings
// rank after every kana. Zero is excluded first because strchr would find the terminator.
int32_t GetKanaIndex(uint8_t character) {
  const char *at = character ? strchr(kKanaSequence, (char)character) : nullptr;
  return at ? (int32_t)(at - kKanaSequence) + 1 : kKanaCount + 1;
}

// Charts with equal keys belong to the same group. With grouped set, the title, artist and release
// keys are coarsened to a kana row or a month; the other orders give the same key either way. A
// missing music or record, or an unknown order, yields INT_MAX.
int32_t GetSortGroupKey(int32_t music_id, int32_t difficulty, int32_t sort_index, bool grouped) {
  const MusicInfoData *music = FindMusicInfo(music_id);
  const MusicRecordData *record = chart_record(music_id, difficulty);
  if (!music || !record) return INT_MAX;
  int32_t source = GetMusicSelectRecordSource();
  switch (sort_index) {
    case kSortTitle:
    case kSortArtist: {
      uint8_t c = first_reading_byte(music, sort_index);
      if (!grouped) return GetKanaIndex(c);
      const KanaRow *row = kana_row(c);
      // A reading outside the rows gets 0, which GetKanaIndex does not return, so it cannot fall
      // into a row's group.
      return row ? GetKanaIndex((uint8_t)row->members[0]) : 0;
    }
    case kSortLevel: return music->GetLevel(difficulty);
    case kSortRelease: {
      int32_t date = (int32_t)music->GetDistributionDate();
      // Dates are decimal year, month and day, so clearing the last two digits leaves the month:
      // 20190315 becomes 20190300.
      return grouped ? date / 100 * 100 : date;
    }
    // Subtracting from the highest mark turns the order round: mark 5 gets key 0 and mark 0 gets
    // key 5. Grades do the same from 10.
    case kSortClearMark: return 5 - record->GetClearMark(source);
    case kSortGrade: return 10 - record->GetGrade(source);
    default: return INT_MAX;
  }
}

// Gives the header text that goes with GetSortGroupKey for the same arguments. Generated musics,
// missing data and unknown orders give an empty text.
const char *GetSortGroupLabel(int32_t music_id, int32_t difficulty, int32_t sort_index,
                              bool grouped) {
  // Cleared first so that the early return and the default case do not hand out the previous
  // label.
  g_label[0] = 0;
  const MusicInfoData *music = FindMusicInfo(music_id);
  const MusicRecordData *record = chart_record(music_id, difficulty);
  if (!music || !record || IsGeneratedMusicId(music_id))
    return g_label;
  int32_t source = GetMusicSelectRecordSource();
  uint32_t date = music->GetDistributionDate();
  switch (sort_index) {
    case kSortTitle:
    case kSortArtist: return kana_label(first_reading_byte(music, sort_index), grouped);
    case kSortLevel:
      // Uses the level number meant for display, while the key uses GetLevel, which counts from 0.
      snprintf(g_label, sizeof g_label, "Lv.%d", (int)music->GetLevelNumber(difficulty));
      break;
    case kSortRelease:
      // For 20190315 the grouped label is "2019/03" and the exact one "19/03/15".
      if (grouped)
        snprintf(g_label, sizeof g_label, "%04u/%02u", date / 10000, date / 100 % 100);
      else
        snprintf(g_label, sizeof g_label, "%02u/%02u/%02u", date / 10000 % 100, date / 100 % 100,
                 date % 100);
      break;
    case kSortClearMark: return set_label(GetMedalLabel(record->GetClearMark(source)));
    case kSortGrade: return set_label(GetGradeLabel(record->GetGrade(source)));
    default: break;
  }
  return g_label;
}

// Tells whether an open folder lists its charts without headers. In a level folder, sorting by
// level would put every chart under one header. Folder 104 is the exception in its group and keeps
// its headers.
bool IsFlatFolder(int32_t folder_id, int32_t sort_index) {
  if (sort_index == kSortLevel && folder_id >= 8 && folder_id <= 27) return true;
  int32_t kind = GetFolderGroup(folder_id);
  if (kind == 17) return true;
  if (kind == 16 && folder_id != 104) return true;
  return folder_id == 86;
}

namespace {

// A space or the full-width space (code page 932 0x81 0x40) before or
// after a word.
bool is_space_before(const char *text, const char *at) {
  // The start of the text counts as a boundary too, and returning here keeps the next line from
  // reading before the text.
  if (at == text) return true;
  if (at[-1] == ' ') return true;
  // Needs two bytes before the word, so the distance is checked before at[-2] is read.
  return at - text >= 2 && (uint8_t)at[-2] == 0x81 && at[-1] == 0x40;
}

bool is_space_after(const char *end) {
  // The second byte is read only when the first is 0x81 and so not the terminator, which keeps the
  // read inside the text.
  return !*end || *end == ' ' || ((uint8_t)end[0] == 0x81 && end[1] == 0x40);
}

}  // namespace

// Mode 0 accepts the word anywhere, 1 at the start, 2 as the whole text, 3 at the end and 4
// between spaces or text edges. For the text "AB CD" and the word "CD", modes 0, 3 and 4 succeed
// while 1 and 2 fail. Null arguments and other modes never match.
bool MatchText(const char *text, const char *word, int32_t mode) {
  if (!text || !word || mode < 0 || mode > 4) return false;
  // Only the first occurrence is found, and the modes judge that one alone.
  const char *at = strstr(text, word);
  if (!at) return false;
  const char *end = at + strlen(word);
  switch (mode) {
    case 0: return true;
    case 1: return at == text;
    case 2: return at == text && !*end;
    case 3: return !*end;
    default: return is_space_before(text, at) && is_space_after(end);
  }
}
