// Long notes that are never judged: every long note counts the judgement
// intervals that start more than 4 ticks into it, up to its judgement
// count; one that counts none, or has no judgement at all, is reported.
#include <cmath>

#include "devtest-notes-check.h"
#include "notescheck/reason-texts.h"
#include "play-note-data.h"

namespace {

struct Collected {
  const NoteRecord *note;
  int32_t counted;
};

// The interval a tick lies in, counted from its tempo segment's start.
int64_t IntervalOf(const cNoteData &notes, int32_t tick, int32_t index, double h) {
  return (int64_t)std::floor((tick - notes.segments[index].startTick) / h);
}

}  // namespace

int32_t FindTempoIndex(int32_t tick, int32_t start, const cNoteData &notes) {
  int32_t last = notes.segmentCount - 1;
  if (last <= 0) return 0;
  if (tick < 0) tick = 0;
  int32_t i = start < 0 ? 0 : start > last ? last : start;
  while (i > 0 && tick < notes.segments[i].startTick) --i;
  while (i < last && tick >= notes.segments[i + 1].startTick) ++i;
  return i;
}

void CheckLongNotes(const cNoteData &notes, std::vector<NotesFinding> *out) {
  std::vector<Collected> longs;
  for (const std::vector<NoteRecord> *lane : {&notes.bt[0], &notes.bt[1], &notes.bt[2], &notes.bt[3],
                                              &notes.fx[0], &notes.fx[1]})
    for (const NoteRecord &note : *lane)
      if (note.length > 0) longs.push_back({&note, 0});
  int32_t previous = 0, previousIndex = 0;
  for (int32_t i = 0; i < (int32_t)notes.endTick && !longs.empty(); ++i) {
    double h = notes.PlayTicksPerJudgedTick(notes.segments[previousIndex].noteTempo);
    int32_t index = FindTempoIndex(i, previousIndex, notes);
    if (h > 0 && IntervalOf(notes, i, index, h) != IntervalOf(notes, previous, previousIndex, h))
      for (Collected &c : longs) {
        int32_t into = i - c.note->tick;
        if (c.counted < c.note->count && into > 4 && into < c.note->length) ++c.counted;
      }
    previous = i;
    previousIndex = index;
  }
  for (const Collected &c : longs) {
    if (c.note->count == 0)
      out->push_back({c.note->tick, kFindingNoJudgement, notes_check::kNoJudgement});
    else if (c.counted == 0)
      out->push_back({c.note->tick, kFindingNeverJudged, notes_check::kNeverJudged});
  }
}
