// The read-back check: the parsed chart holds what was generated, object
// for object, on the generated ticks.
#include "chartgen.h"

namespace chartgen {

namespace {

// Returns false so that callers can report and leave in one statement. The slot is shown from 1,
// matching the #TRACK numbers in the chart text.
bool fail(std::string *why, int slot, const std::string &what) {
  *why = "track slot " + std::to_string(slot + 1) + ": " + what;
  return false;
}

// The counts are compared first, which keeps the index loops below inside both lists. Objects are
// matched by position, so the parser has to return them in the order they were generated.
bool same_slot(const Chart &chart, const TrackSlot &read, int slot, std::string *why) {
  const std::vector<Note> &notes = chart.notes[slot];
  const std::vector<Laser> &lasers = chart.lasers[slot];
  if (read.notes.size() != notes.size())
    return fail(why, slot, std::to_string(read.notes.size()) + " notes, not " + std::to_string(notes.size()));
  if (read.lasers.size() != lasers.size())
    return fail(why, slot, std::to_string(read.lasers.size()) + " laser points, not " + std::to_string(lasers.size()));
  for (size_t i = 0; i < notes.size(); ++i) {
    const ButtonNote &n = read.notes[i];
    if (n.pos.absoluteTick != notes[i].tick || (uint32_t)n.length != notes[i].length || n.effect != notes[i].effect)
      return fail(why, slot, "note " + std::to_string(i) + " differs");
  }
  for (size_t i = 0; i < lasers.size(); ++i) {
    const LaserPoint &p = read.lasers[i];
    if (p.pos.absoluteTick != lasers[i].tick || p.value != lasers[i].value || p.kind != lasers[i].kind ||
        p.tabEffect != lasers[i].tabEffect)
      return fail(why, slot, "laser point " + std::to_string(i) + " differs");
  }
  return true;
}

}  // namespace

// Stops at the first difference and leaves its description in why. Tutorial events and effect
// definitions are not compared.
bool SameObjects(const Chart &chart, const ChartData &data, std::string *why) {
  if (data.formatVersion != kChartVersion) return *why = "format version " + std::to_string(data.formatVersion), false;
  // An exact comparison, though ChartText writes the tempo with four decimals. A tempo of 120.5
  // survives that; 120.12345 would be rounded in the text and reported as different.
  if (data.tempos.size() != 1 || data.tempos[0].tempo != (float)chart.grid.tempo) return *why = "tempo", false;
  if (data.endPosition.absoluteTick != chart.endTick) return *why = "end position", false;
  for (int slot = 0; slot < kQelTrackSlots; ++slot)
    if (!same_slot(chart, data.slots[slot], slot, why)) return false;
  return true;
}

}  // namespace chartgen
