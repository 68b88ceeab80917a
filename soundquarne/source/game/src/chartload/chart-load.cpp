// Loading a chart into note data. A chart the chart reader accepts is
// converted list by list; any other file is read again as a legacy chart
// text. Both paths then share the end steps: the object total, the
// reference tempo, mirror and random, and the BT chips that have an FX chip
// beside them.
#include "app-debug-trace.h"
#include "chart-qel.h"
#include "gamehelper-events.h"
#include "play-note-data.h"

namespace {

// Kept when a chart has no objects, so nothing divides by zero later.
constexpr int32_t kEmptyChartObjectCount = 1073741823;
constexpr double kReferenceTempoFloor = 120;

// Zero-based chart slots of the tracks.
enum { kSlotLaserLeft = 0, kSlotFxLeft = 1, kSlotBtA = 2, kSlotFxRight = 6, kSlotLaserRight = 7 };

}  // namespace

// Returns false when neither reader takes the file, and also when FinishLoad drops a chart whose
// version is below 2. Totals and tempo segments are reset first, because the object may still hold
// those of an earlier chart.
bool cNoteData::Load(const char *path, bool mirrorOption, bool randomOption) {
  SetLastMessage("cN::Load in");
  chipSoundOffset_ = 0;
  GetEventParam("SoundFxChip", &chipSoundOffset_);
  mirror = mirrorOption;
  chipCount = longTickCount = laserTickCount = slamCount = 0;
  objectCount = lastObjectTick = 0;
  longTickDivision = 4.0;
  for (TempoSegment &s : segments) s = TempoSegment();
  segmentCount = 0;
  previousWasStart_ = false;
  warned_ = 0;
  CQelFile qel;
  SetLastMessage("cNoteData::Load buffready");
  if (qel.Load(path)) {
    LoadCurrentFormat(qel.GetData());
  } else if (!LoadLegacyText(path)) {
    SetLastMessageF("cN::Load end %c", 'F');
    return false;
  }
  FinishLoad(mirrorOption, randomOption);
  return loaded;
}

void cNoteData::ConvertNotes(const ChartData &chart, int slot, int track,
                             std::vector<NoteRecord> *list) {
  BeginTrack(track);
  for (const ButtonNote &n : chart.slots[slot].notes) {
    const ChartPosition &p = n.pos;
    double correction = 0;
    int32_t tick = (int32_t)TickOf(p.measure, p.beat, p.tick);
    int32_t length = LengthToTicks(n.length, p.measure, p.beat, p.tick, &correction);
    // The flag follows the chart's own length, not the converted one: a note of length 0 passes 0,
    // and a longer one passes 1 even if its length converts to 0 ticks.
    DecodeRecord(list, tick, length, n.length > 0 ? 1 : 0, n.effect, true, correction);
  }
}

void cNoteData::LoadCurrentFormat(const ChartData &chart) {
  SetLastMessage("cN::Load new");
  version = chart.formatVersion;
  SetLastMessage("cN::Load new bpm");
  for (const TempoInfo &t : chart.tempos) {
    AddTempoChange(t.pos.measure, t.pos.beat, t.pos.tick, t.tempo, t.count, t.marker);
    lastTempo = t.tempo;
  }
  SetLastMessage("cN::Load new beat");
  for (const BeatInfo &b : chart.beats)
    AddBeatChange(b.pos.measure, b.pos.beat, b.pos.tick, b.numerator, b.denominator);
  SetLastMessage("cN::Load new lastbeat");
  const ChartPosition &end = chart.endPosition;
  // Tempo changes, beat changes and this end segment all go in before the rebuild, and the first
  // TickOf call here comes after it. endTick must be set before FinishChart, which stops its
  // measure lines there.
  AddEndSegment(end.measure, end.beat);
  RebuildSegmentTimes();
  endTick = TickOf(end.measure, end.beat, end.tick);
  SetLastMessage("cN::Load new tsumami");
  const int laserSlots[2] = {kSlotLaserLeft, kSlotLaserRight};
  const int laserTracks[2] = {kTrackLaserLeft, kTrackLaserRight};
  for (int side = 0; side < 2; ++side) {
    BeginTrack(laserTracks[side]);
    for (const LaserPoint &p : chart.slots[laserSlots[side]].lasers)
      AddLaserPoint(side, (int32_t)TickOf(p.pos.measure, p.pos.beat, p.pos.tick), p.value, p.kind,
                    p.effect, p.tabEffect, p.side, p.extra);
  }
  SetLastMessage("cN::Load new long");
  ConvertNotes(chart, kSlotFxLeft, kTrackFxLeft, &fx[0]);
  ConvertNotes(chart, kSlotFxRight, kTrackFxRight, &fx[1]);
  SetLastMessage("cN::Load new short");
  // Lanes 0..3 read slots 2..5, which lie between the left FX slot 1 and the right FX slot 6.
  for (int lane = 0; lane < 4; ++lane) ConvertNotes(chart, kSlotBtA + lane, kTrackBtA + lane, &bt[lane]);
  SetLastMessage("cN::Load new katamuki");
  BeginTrack(kTrackEvents);
  for (const TiltInfo &t : chart.tilts)
    AddEvent("%u 0 %d %d", TickOf(t.pos.measure, t.pos.beat, t.pos.tick), t.mode, kNoteKindTilt);
  SetLastMessage("cN::Load new spc");
  LoadParamControllers(chart);
  SetLastMessage("cN::Load new ver2end");
  // The end of a range is exclusive: first 4 and end 6 hide the lines of measures 4 and 5.
  std::vector<HiddenMeasureRange> hidden;
  for (const BarOffRange &r : chart.barOffRanges)
    hidden.push_back(HiddenMeasureRange{(uint16_t)r.first, (uint16_t)r.end});
  // Needs the lasers and events already in place, since from version 6 it looks up each slam
  // effect's direction in the laser lists. It also adds the music start at tick 0, so the sort has
  // to follow.
  FinishChart(&hidden);
  SortEvents();
  loaded = true;
}

void cNoteData::FinishLoad(bool mirrorOption, bool randomOption) {
  if (objectCount == 0) {
    DebugTrace("cN::Load 0notes");
    objectCount = kEmptyChartObjectCount;
  }
  // A steady chart keeps its tempo. Otherwise the result is 120 moved into the chart's range: 130
  // to 200 gives 130, 90 to 180 gives 120, and 90 to 110 gives 110.
  if (maxTempo == minTempo)
    referenceTempo = maxTempo;
  else if (minTempo >= kReferenceTempoFloor)
    referenceTempo = minTempo;
  else
    referenceTempo = maxTempo >= kReferenceTempoFloor ? kReferenceTempoFloor : maxTempo;
  SetLastMessageF("cN::Load end %c", loaded ? 'T' : 'F');
  // Load returns this flag, so such a chart counts as not loaded although its lists were read.
  if (version < 2) {
    Clear();
    loaded = false;
  }
  if (mirrorOption) ApplyMirror();
  laneOrder[0] = '\0';
  fxShuffled_ = false;
  if (randomOption) ApplyRandom();
  // Runs after mirror and random so that the marks match the final lanes.
  MarkChipsWithFx();
  // True when exactly one of the two exchanged the FX sides; a mirror and a shuffle together
  // cancel out. Without random the flag stays false, and the result equals the mirror option.
  fxSwapped = fxShuffled_ != mirrorOption;
}
