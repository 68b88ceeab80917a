// Result and course option blocks. Both records are little-endian ints at
// fixed offsets; the player name is a 9-byte field (8 characters and the
// terminator), copied no further.
#include "printing/card-options.h"

#include <cstring>

namespace {

// Moves result data between raw byte records, the int and string arrays of PrintOptions, and
// CourseResultView. UnpackCourseResultOptions reads back what PackCourseResultOptions wrote, so
// the two must agree on the index of each value. Gauge values travel as one character per point,
// so a whole graph fits one string option.
constexpr int32_t kGraphPoints = 150;
constexpr size_t kNameBytes = 9;

// Copies the bytes out instead of casting the pointer, so the record needs no alignment.
int32_t int_at(const uint8_t *record, size_t offset) {
  int32_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

int32_t u16_at(const uint8_t *record, size_t offset) {
  uint16_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

void copy_name(char *out, const uint8_t *name) {
  std::memset(out, 0, 256);
  std::memcpy(out, name, kNameBytes - 1);
}

void encode_graph(char *out, const uint8_t *values) {
  std::memset(out, 0, 256);
  for (int32_t i = 0; i < kGraphPoints; ++i) out[i] = (char)EncodeGraphValue(values[i]);
}

// 0-9, a-z, A-Z, half-width katakana 0xB1..0xD6 and 0xDD.
uint8_t alphabet_char(int32_t index) {
  if (index < 10) return (uint8_t)('0' + index);
  if (index < 36) return (uint8_t)('a' + index - 10);
  if (index < 62) return (uint8_t)('A' + index - 36);
  if (index < 100) return (uint8_t)(0xB1 + index - 62);
  return 0xDD;
}

}  // namespace

// Values outside 0 to 100 become a zero byte, which DecodeGraphValue turns into -1. Value 40 falls
// among the capitals: 'A' + 40 - 36 = 'E'.
uint8_t EncodeGraphValue(int32_t value) { return value >= 0 && value < 101 ? alphabet_char(value) : 0; }

int32_t DecodeGraphValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 36;
  if (c >= 0xB1 && c <= 0xD6) return c - 0xB1 + 62;
  return c == 0xDD ? 100 : -1;
}

void BuildResultOptions(const uint8_t *record, PrintOptions *options) {
  *options = PrintOptions{};
  for (int32_t i = 0; i < 16; ++i)
    options->option_int[i] = i == 2 ? u16_at(record, 8) : int_at(record, (size_t)i * 4);
  copy_name(options->option_str[0], record + 64);
  // The graph starts where the name field ends, 64 + 9 = 73, and 73 + 150 gives the record's 223
  // bytes.
  encode_graph(options->option_str[1], record + 73);
}

void PackCourseResultOptions(const uint8_t *record, PrintOptions *options) {
  *options = PrintOptions{};
  int32_t *out = options->option_int;
  static const size_t kIntOffsets[] = {0, 4, 8, 0, 24, 40, 44, 48, 28, 32, 36, 588, 56, 52};
  // Entry 3 of the table is only a placeholder, since that value is 16 bits wide and sits at
  // offset 22.
  for (int32_t i = 0; i < 14; ++i) out[i] = i == 3 ? u16_at(record, 22) : int_at(record, kIntOffsets[i]);
  copy_name(options->option_str[0], record + 12);
  for (int32_t n = 0; n < 3; ++n) {
    // Values are grouped by field, not by track: field 2 of track 1 lies at 60 + 176 + 8 = 244 in
    // the record and goes to out[14 + 1 + 6] = out[21].
    for (int32_t i = 0; i < 6; ++i) out[14 + n + 3 * i] = int_at(record, 60 + 176 * (size_t)n + 4 * (size_t)i);
    encode_graph(options->option_str[1 + n], record + 84 + 176 * n);
  }
}

void UnpackCourseResultOptions(const PrintOptions *options, CourseResultView *view) {
  const int32_t *in = options->option_int;
  *view = CourseResultView{};
  view->card_id = in[0];
  view->character = in[1];
  view->comment_column = in[2];
  view->appeal_card_id = in[3];
  view->title_icon_id = in[4];
  view->badge_values[0] = in[5];
  view->badge_values[1] = in[6];
  view->skill_level = in[7];
  view->title_part_id = in[8];
  view->carried[0] = in[9];
  view->carried[1] = in[10];
  view->date = in[11];
  view->course_list_key = in[12];
  view->course_key = in[13];
  std::memcpy(view->name, options->option_str[0], kNameBytes - 1);
  for (int32_t n = 0; n < kCourseTracks; ++n) {
    CourseResultTrack &track = view->tracks[n];
    // This list repeats the packer's field order; swapping two entries would swap their values on
    // the card.
    int32_t *fields[6] = {&track.music_id,   &track.difficulty,  &track.clear_mark,
                          &track.grade,      &track.gauge_type,  &track.clear_override};
    for (int32_t i = 0; i < 6; ++i) *fields[i] = in[14 + n + 3 * i];
    const uint8_t *graph = (const uint8_t *)options->option_str[1 + n];
    for (int32_t i = 0; i < kGraphPoints; ++i) track.graph[i] = (int16_t)DecodeGraphValue(graph[i]);
  }
}
