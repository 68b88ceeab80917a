// The sections of a legacy chart of version 2 or 3: a header line opens a
// section, "#END" closes it, and each record "measure,beat,tick length
// parameter name" goes to its section's lane, laser, metre, tempo or end.
#include <cstdio>

#include "kzm-log.h"
#include "play-note-data.h"
#include "notedata/note-numbers.h"

namespace {

// The values index kSectionNames, so both must change together. ParseTextRecords also relies on 2
// to 7 being one unbroken run of FX left, four BT lanes and FX right.
enum {
  kSectionFormat = 0,
  kSectionLaserLeft = 1,
  kSectionFxLeft = 2,
  kSectionBtA = 3,
  kSectionFxRight = 7,
  kSectionLaserRight = 8,
  kSectionBeat = 10,
  kSectionTempo = 11,
  kSectionEnd = 12,
  kSectionCount = 14
};

// Tried in this order; the first that begins the line wins.
const char *const kSectionNames[kSectionCount] = {
    "#FORMAT VERSION", "#TRACK1 START", "#TRACK2 START", "#TRACK3 START", "#TRACK4 START",
    "#TRACK5 START",   "#TRACK6 START", "#TRACK7 START", "#TRACK8 START", "#TRACK9 START",
    "#BEAT INFO",      "#BPM",          "#END POSISION", "#SOUND ID START"};

// For a laser section the length field holds the place, not a duration.
struct LegacyRecord {
  int32_t measure = 0, beat = 0, tick = 0;
  int32_t length = 0, parameter = 0;
  char name[256] = {};
};

// "measure,beat,tick", the start of every record.
bool ScanPosition(const char **cursor, LegacyRecord *r) {
  return NoteScanInt(cursor, &r->measure) && NoteScanChar(cursor, ',') &&
         NoteScanInt(cursor, &r->beat) && NoteScanChar(cursor, ',') && NoteScanInt(cursor, &r->tick);
}

// Scans from the start of the line with its own cursor, so it does not matter whether the caller
// has already moved one. A false result can leave the record partly filled.
bool ScanRecord(const char *line, LegacyRecord *r) {
  const char *cursor = line;
  return ScanPosition(&cursor, r) && NoteScanInt(&cursor, &r->length) &&
         NoteScanInt(&cursor, &r->parameter) && NoteScanWord(&cursor, r->name, sizeof r->name);
}

}  // namespace

// The section state lives in the object between calls, one line a call. ReadHeaderLine enters
// section 0 itself when it meets the version number, so the "#END" that follows closes that
// section like any other.
void cNoteData::ParseTextRecords(const char *line) {
  if (!inSection_) {
    for (int i = 0; i < kSectionCount; ++i)
      if (NoteStartsWith(line, kSectionNames[i])) {
        inSection_ = true;
        legacySection_ = i;
        // Both marks go back to before tick 0, so the notes of one section do not count as
        // predecessors of the next section's.
        previousChipEnd_ = previousLongEnd_ = -100;
        break;
      }
    return;
  }
  if (NoteStartsWith(line, "//")) return;
  // "#END POSISION" begins the same way, so it opens its section only when met outside one; inside
  // a section it closes that section.
  if (NoteStartsWith(line, "#END")) {
    inSection_ = false;
    return;
  }
  // Blank lines, signs and the headers of other sections are passed over here, so a record never
  // begins with a negative measure.
  if (!NoteIsDigit(line[0])) return;
  track_ = legacySection_;
  LegacyRecord r;
  const char *cursor = line;
  switch (legacySection_) {
    case kSectionBeat: {
      int32_t numerator, denominator;
      if (!ScanPosition(&cursor, &r) || !NoteScanInt(&cursor, &numerator) ||
          !NoteScanInt(&cursor, &denominator))
        return;
      // Refused before it reaches the segments; the chart goes on with the metre it had.
      if (denominator <= 0) {
        log_warning("NoteDecode", "beat record %d,%d,%d refused: denominator %d", r.measure, r.beat,
                    r.tick, denominator);
        return;
      }
      AddBeatChange(r.measure, r.beat, r.tick, numerator, denominator);
      return;
    }
    case kSectionTempo: {
      double tempo;
      int32_t factor;
      // Version 2 gives a bare number without a position: "150" becomes tempo 150 with factor 4 at
      // measure 1, beat 1, tick 0. Version 3 needs position, tempo and factor, and a line short of
      // one of them changes nothing.
      if (version == 2) {
        if (!NoteScanDouble(&cursor, &tempo)) return;
        lastTempo = tempo;
        AddTempoChange(1, 1, 0, tempo, 4, false);
      } else if (ScanPosition(&cursor, &r) && NoteScanDouble(&cursor, &tempo) &&
                 NoteScanInt(&cursor, &factor)) {
        AddTempoChange(r.measure, r.beat, r.tick, tempo, factor, false);
        lastTempo = tempo;
      }
      return;
    }
    case kSectionEnd:
      if (!ScanPosition(&cursor, &r)) return;
      // The end segment goes in and the segment times are rebuilt before the end tick is asked
      // for.
      AddEndSegment(r.measure, r.beat);
      RebuildSegmentTimes();
      endTick = TickOf(r.measure, r.beat, r.tick);
      return;
    default: break;
  }
  // Sections without a case of their own come here too; a record of one that is neither lane nor
  // laser matches no branch below and is dropped.
  if (!ScanRecord(line, &r)) return;
  int32_t t = (int32_t)TickOf(r.measure, r.beat, r.tick);
  if (legacySection_ >= kSectionFxLeft && legacySection_ <= kSectionFxRight) {
    // Section 2 is fx[0], 3 to 6 are bt[0] to bt[3], and 7 is fx[1]: "#TRACK5 START" is section 5
    // and fills bt[2].
    std::vector<NoteRecord> *list = legacySection_ == kSectionFxLeft    ? &fx[0]
                                    : legacySection_ == kSectionFxRight ? &fx[1]
                                                                        : &bt[legacySection_ - kSectionBtA];
    double correction = 0;
    int32_t l = LengthToTicks(r.length, r.measure, r.beat, r.tick, &correction);
    DecodeRecord(list, t, l, r.parameter, LookupDefine(r.name), true, correction);
  } else if (legacySection_ == kSectionLaserLeft || legacySection_ == kSectionLaserRight) {
    // Three numbers of up to 11 characters, three blanks and a name of up to 255 need 292 bytes
    // with the terminator, so 320 holds the longest record.
    char text[320];
    std::snprintf(text, sizeof text, "%d %d %d %s", t, r.length, r.parameter, r.name);
    ParseLaserLine(legacySection_ == kSectionLaserLeft ? 0 : 1, text);
    int32_t effect = LookupDefine(r.name);
    // The length column is the place here: effect 2 at place 127 gives kind -5, at place 0 it
    // gives -6. No side tag is needed, since TagLaserSide leaves kinds of version 5 and below
    // unchanged.
    if (effect > 0)
      AddEvent("%d %d %d %d", t, LengthToTicks(r.length, r.measure, r.beat, r.tick, nullptr),
               r.parameter, SlamEffectKind(effect, r.length));
  }
}

// "tick place point name": the length column of a laser record is its place.
void cNoteData::ParseLaserLine(int side, const char *text) {
  if (!NoteIsDigit(text[0]) || (side != 0 && side != 1)) return;
  const char *cursor = text;
  int32_t tick, place, point;
  char name[256];
  if (!NoteScanInt(&cursor, &tick) || !NoteScanInt(&cursor, &place) ||
      !NoteScanInt(&cursor, &point) || !NoteScanWord(&cursor, name, sizeof name))
    return;
  int32_t effectType = LookupDefine(name);
  // An end point closes the laser and opens nothing after it.
  if (point == kLaserPointEnd) {
    NoteDecodeCheckLaser(side, tick, place, previousWasStart_, true, 0);
    return;
  }
  int32_t start = tick;
  if (point != kLaserPointStart) {
    // The open segment has to be closed first, because its length decides where the next one
    // begins: closed at tick 480 with length 48, the next opens at 528. With no segment on this
    // side, the point's own tick is used.
    NoteDecodeCheckLaser(side, tick, place, previousWasStart_, false, 0);
    if (!lasers[side].empty())
      start = NoteClampToInt((int64_t)lasers[side].back().tick + lasers[side].back().length);
  }
  OpenLaserSegment(side, start, place, effectType, 0, 0);
  // Set last, because the check above needs to know what the point before this one was.
  previousWasStart_ = point == kLaserPointStart;
}
