// The unplayable-notes check: goes through the charts of chosen musics as
// the play engine's note data hold them and lists every long note that is
// never judged and every combination no hand can play, as CSV lines.
#ifndef DEVTEST_NOTES_CHECK_H
#define DEVTEST_NOTES_CHECK_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class cNoteData;
struct MusicInfoData;

constexpr const char *kNotesCheckCsv = "ImpossibleNotes.csv";
constexpr const char *kNotesCheckTargets = "CheckTargetMusic.txt";
constexpr const char *kNotesCheckHeader = "musicID,level,point,beat,reason\n";

// The finding's kind tells which first-finding message it gives.
enum NotesFindingKind { kFindingNoJudgement, kFindingNeverJudged, kFindingUnplayable };

struct NotesFinding {
  int32_t tick = 0;
  NotesFindingKind kind = kFindingUnplayable;
  std::string reason;  // code page 932
};

// The tempo segment holding the tick, searched from start; a negative tick
// counts as 0, before the first segment 0, past the last the last.
int32_t FindTempoIndex(int32_t tick, int32_t start, const cNoteData &notes);
void CheckLongNotes(const cNoteData &notes, std::vector<NotesFinding> *out);
// strict: the one-knob-and-its-hand rule and a window of 5 ticks, else 1.
void CheckCombinations(const cNoteData &notes, bool strict, std::vector<NotesFinding> *out);
// "%03d,%d,%03d,%d,%s\n": music, difficulty, measure, beat from 1, reason.
std::string FormatNotesFinding(int32_t musicId, int32_t difficulty, const cNoteData &notes,
                               const NotesFinding &finding);
// Whether the target list holds the id (a line is the id's digits and its
// line end); the list is rewound afterwards.
bool IsNotesCheckTarget(std::FILE *targets, int32_t musicId);

// One chart of the music database through both checks into the CSV; true
// when it gave no line (or was skipped). firstFinding, when not null,
// receives the first finding's kind once (the caller clears its wish).
bool CheckChart(const MusicInfoData *music, int32_t difficulty, std::FILE *csv, std::FILE *targets,
                bool strict, std::vector<NotesFinding> *findings);
// The whole run over the music database in the working directory's files;
// the first finding of the run is logged and returned in first (empty
// reason when there was none). False when the CSV cannot be written.
bool RunNotesCheck(bool strict, NotesFinding *first);

#endif
