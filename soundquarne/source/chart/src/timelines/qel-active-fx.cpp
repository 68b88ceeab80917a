// Active FX ranges: between any two consecutive FX note events (starts and
// ends of the left and right FX notes), the effect of the note that started
// most recently and is still held; nothing while no note is held. Events
// of one sample are taken together, ends before starts, so a note that
// ends where another begins hands over at that sample.
#include <algorithm>

#include "timelines/qel-timelines.h"
#include "timing/qel-timing.h"

namespace {

struct FxEvent {
  uint32_t sample;
  bool start;
  int note;  // index into the notes of both sides
};

struct HeldNote {
  int note;
  int order;  // of its start
};

}  // namespace

uint32_t QelNoteEndSample(const ChartData &data, const ButtonNote &note) {
  uint32_t tick = note.pos.absoluteTick + (uint32_t)note.length;
  return QelSampleOfTime(data.TimeOfTick(tick));
}

void BuildActiveFx(const ChartData &data, std::vector<TLSoundLib2017::SampleRange> *active) {
  active->clear();
  std::vector<const ButtonNote *> notes;
  std::vector<FxEvent> events;
  for (int slot : {1, 6}) {
    for (const ButtonNote &n : data.slots[slot].notes) {
      uint32_t end = QelNoteEndSample(data, n);
      if (end <= n.pos.sample) continue;  // holds nothing
      int index = (int)notes.size();
      notes.push_back(&n);
      events.push_back({n.pos.sample, true, index});
      events.push_back({end, false, index});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const FxEvent &a, const FxEvent &b) {
    if (a.sample != b.sample) return a.sample < b.sample;
    return !a.start && b.start;
  });
  std::vector<HeldNote> held;
  int order = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const FxEvent &e = events[i];
    if (e.start) {
      held.push_back({e.note, order++});
    } else {
      auto it = std::find_if(held.begin(), held.end(),
                             [&](const HeldNote &h) { return h.note == e.note; });
      if (it != held.end()) held.erase(it);
    }
    if (i + 1 == events.size() || events[i + 1].sample == e.sample || held.empty()) continue;
    const HeldNote &latest = *std::max_element(
        held.begin(), held.end(), [](const HeldNote &a, const HeldNote &b) { return a.order < b.order; });
    active->push_back({e.sample, events[i + 1].sample, notes[latest.note]->effect});
  }
}
