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
// when it gave no line (or was skipped). Its findings are appended; the
// first line it writes goes to firstLine when that is given and empty.
bool CheckChart(const MusicInfoData *music, int32_t difficulty, std::FILE *csv, std::FILE *targets,
                bool strict, std::vector<NotesFinding> *findings, std::string *firstLine = nullptr);
// A run over the music database in the working directory's files, one
// music a step; the first finding of the run is logged and kept.
class NotesCheckRun {
 public:
  NotesCheckRun() = default;
  ~NotesCheckRun();
  NotesCheckRun(const NotesCheckRun &) = delete;
  NotesCheckRun &operator=(const NotesCheckRun &) = delete;

  // Writes the CSV's header; false, logged, when the CSV cannot be made
  // (the run is then done with no chart loaded).
  bool Start(bool strict);
  // Checks the next music at every difficulty; true once the run is done
  // and both files are closed.
  bool Step();
  bool IsDone() const { return !csv_; }
  const NotesFinding *GetFirstFinding() const { return findings_.empty() ? nullptr : &findings_[0]; }
  // The first finding's CSV line, "" before one.
  const std::string &GetFirstLine() const { return firstLine_; }

 private:
  void Finish();

  std::FILE *csv_ = nullptr;
  std::FILE *targets_ = nullptr;
  bool strict_ = false;
  int32_t next_ = 0;
  std::vector<NotesFinding> findings_;
  std::string firstLine_;
};

// The whole run at once; false when the CSV cannot be written.
bool RunNotesCheck(bool strict);

#endif
