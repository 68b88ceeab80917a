// Builds the sample timelines from the parsed chart, from scratch.
#include "timelines/qel-timelines.h"

namespace {

// Keeps the notes in chart order, including those that end where they start, which BuildActiveFx
// leaves out.
void NoteRanges(const ChartData &data, int slot, std::vector<TLSoundLib2017::SampleRange> *out) {
  out->clear();
  for (const ButtonNote &n : data.slots[slot].notes)
    out->push_back({n.pos.sample, QelNoteEndSample(data, n), n.effect});
}

}  // namespace

void CQelFile::BuildSampleTimelines() {
  ChartData &data = data_;
  TLSoundLib2017::EffectTimelines &t = data.timelines;
  // The reset drops everything from an earlier build, so the version must be set after it. The
  // beat list lies outside the timelines and is cleared separately.
  t = TLSoundLib2017::EffectTimelines();
  t.chartVersion = data.formatVersion;
  data.beatSamples.clear();
  for (const TempoInfo &e : data.tempos) t.tempo.push_back({e.pos.sample, (double)e.tempo});
  for (const BeatInfo &e : data.beats)
    data.beatSamples.push_back({e.pos.sample, e.numerator, e.denominator});
  BuildLaserSweep(data, &t.sweep);
  NoteRanges(data, 1, &t.leftFx);
  NoteRanges(data, 6, &t.rightFx);
  NoteRanges(data, kQelAutoTabSlot, &t.autoTab);
  BuildActiveFx(data, &t.activeFx);
}
