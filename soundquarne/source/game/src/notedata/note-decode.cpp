// The record decoder through which every button, FX and event record
// enters its list: "tick length parameter name", the name a number or a
// legacy definition. Counted records add to the object counters and warn
// when a chip and a long note on one lane come too close.
#include <cstring>

#include "kzm-log.h"
#include "play-note-data.h"
#include "notedata/note-numbers.h"

namespace {

constexpr int32_t kChipAfterLongGap = 8;   // a chip this close after a long end warns
constexpr int32_t kLongAfterChipGap = 9;   // a long note this close after a chip warns
constexpr int32_t kLongTickReduceAbove = 3, kLongTickReduceBy = 2;

bool IsButtonTrack(int track) { return track >= kTrackFxLeft && track <= kTrackFxRight; }

}  // namespace

void cNoteData::BeginTrack(int track) {
  track_ = track;
  previousChipEnd_ = -100;
  previousLongEnd_ = -100;
}

int32_t cNoteData::LookupDefine(const char *name) const {
  if (NoteIsDecimalName(name)) {
    const char *cursor = name;
    int32_t value = 0;
    NoteScanInt(&cursor, &value);
    return value;
  }
  for (const Definition &d : definitions_)
    if (std::strcmp(d.name, name) == 0) return d.value;
  return 0;
}

void cNoteData::NoteDecodeCheckShort(std::vector<NoteRecord> *list, const char *text, bool counted,
                                     double correction) {
  if (!NoteIsDigit(text[0]) && text[0] != '-') return;
  const char *cursor = text;
  int32_t tick, length, parameter;
  char name[256];
  if (!NoteScanInt(&cursor, &tick) || !NoteScanInt(&cursor, &length) ||
      !NoteScanInt(&cursor, &parameter) || !NoteScanWord(&cursor, name, sizeof name))
    return;
  DecodeRecord(list, tick, length, parameter, LookupDefine(name), counted, correction);
}

void cNoteData::DecodeRecord(std::vector<NoteRecord> *list, int32_t tick, int32_t length,
                             int32_t parameter, int32_t value, bool counted, double correction) {
  uint16_t span = NoteClampToU16(length);
  int64_t kind = value;
  if (IsButtonTrack(track_) && span == 0) {
    if (version > 9 && value != 0 && value != 255) {
      tick = NoteClampToInt((int64_t)tick + chipSoundOffset_);
      kind = (int64_t)value + kNoteKindChipSoundBase;
    } else {
      kind = 0;
    }
  }
  NoteRecord r;
  r.tick = tick;
  r.length = span;
  r.kind = (int16_t)kind;
  if (!counted) {
    r.count = (uint16_t)parameter;
    list->push_back(r);
    return;
  }
  if (span != 0) {
    if ((int64_t)previousChipEnd_ + kLongAfterChipGap >= tick)
      log_warning("NoteDecode", "前のショートノーツが近いよ");
    double per = PlayTicksPerJudgedTick(CountingTempoAt(tick));
    int64_t n = per > 0 ? NoteClampToInt(span / per) : 0;
    if (n > kLongTickReduceAbove) n -= kLongTickReduceBy;
    r.count = NoteClampToU16(n);
    objectCount = NoteClampToInt((int64_t)objectCount + r.count);
    longTickCount = NoteClampToInt((int64_t)longTickCount + r.count);
    r.correction = correction;
    previousLongEnd_ = NoteClampToInt((int64_t)tick + span);
  } else {
    if ((int64_t)previousLongEnd_ >= (int64_t)tick - kChipAfterLongGap)
      log_warning("NoteDecode", "前のロングノーツが近いなー");
    r.count = 1;
    objectCount = NoteClampToInt((int64_t)objectCount + 1);
    chipCount = NoteClampToInt((int64_t)chipCount + 1);
    previousChipEnd_ = tick;
  }
  RaiseLastObjectTick((int64_t)tick + span);
  list->push_back(r);
}
