// The check's run: every music of the music database at every difficulty
// that the target list names, loaded into note data as a play loads it,
// each finding one CSV line. The play work's note data and music are
// borrowed for each chart and given back.
#include <cinttypes>
#include <cstring>
#include <memory>

#include "devtest-notes-check.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "kzm-log.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

const char kCheckModule[] = "NotesCheck";
constexpr int32_t kSkippedMusics[] = {1259, 1438};
constexpr size_t kTargetLineMax = 8;  // 7 characters and the terminator

class BorrowedWork {
 public:
  // The play's own values are saved before they are replaced. Without a play work nothing is
  // borrowed, and the destructor has nothing to give back.
  BorrowedWork(cNoteData *notes, int32_t musicId) : work_(GetGameSceneWork()) {
    if (!work_) return;
    notes_ = work_->noteData;
    musicId_ = work_->musicId;
    work_->noteData = notes;
    work_->SetMusic(musicId);
  }
  ~BorrowedWork() {
    if (!work_) return;
    work_->noteData = notes_;
    work_->musicId = musicId_;
  }
  BorrowedWork(const BorrowedWork &) = delete;
  BorrowedWork &operator=(const BorrowedWork &) = delete;

 private:
  cGameSceneWork *work_;
  cNoteData *notes_ = nullptr;
  int32_t musicId_ = -1;
};

bool IsSkipped(int32_t musicId) {
  for (int32_t id : kSkippedMusics)
    if (id == musicId) return true;
  return false;
}

}  // namespace

std::string FormatNotesFinding(int32_t musicId, int32_t difficulty, const cNoteData &notes,
                               const NotesFinding &finding) {
  const TempoSegment &segment = notes.FindSegmentByTick(finding.tick);
  int32_t position = notes.TickToMeasurePos(segment, finding.tick, nullptr);
  // A measure is 1000 units: position 3250 with a numerator of 4 gives 250 per beat, so measure 3
  // and beat 2, printed as 003,2. A numerator above 1000 would give 0 per beat, which is raised to
  // 1 to keep the division valid.
  int32_t perBeat = segment.numerator > 0 ? 1000 / segment.numerator : 1000;
  if (perBeat <= 0) perBeat = 1;
  char line[64];
  std::snprintf(line, sizeof line, "%03d,%d,%03d,%d,", musicId, difficulty, position / 1000,
                position % 1000 / perBeat + 1);
  return line + finding.reason + "\n";
}

bool IsNotesCheckTarget(std::FILE *targets, int32_t musicId) {
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, "%" PRId32, musicId);
  // The list is one open file shared by every call, so the search has to start from the top each
  // time. A line must match the plain decimal number as a whole: 12 is not found in 123.
  std::rewind(targets);
  bool found = false;
  char line[kTargetLineMax];
  while (!found && std::fgets(line, sizeof line, targets)) {
    size_t n = std::strlen(line);
    if (n > 0) line[n - 1] = '\0';  // the line end
    found = std::strcmp(line, wanted) == 0;
  }
  std::rewind(targets);
  return found;
}

// True means that no finding was added, which is also the answer for a chart that is left out.
bool CheckChart(const MusicInfoData *music, int32_t difficulty, std::FILE *csv, std::FILE *targets,
                bool strict, std::vector<NotesFinding> *findings, std::string *firstLine) {
  if (!music || !music->HasDifficulty(difficulty) || !IsNotesCheckTarget(targets, music->music_id) ||
      IsSkipped(music->music_id))
    return true;
  auto notes = std::make_unique<cNoteData>();
  notes->musicId = music->music_id;
  // notes is declared before borrowed and so destroyed after it: the play work has its own note
  // data back before the chart's is freed.
  BorrowedWork borrowed(notes.get(), music->music_id);
  const char *path = GetChartFilePath(music, difficulty);
  std::vector<NotesFinding> found;
  if (path && notes->Load(path, false, false)) {
    CheckLongNotes(*notes, &found);
    CheckCombinations(*notes, strict, &found);
  }
  for (const NotesFinding &f : found) {
    std::string line = FormatNotesFinding(music->music_id, difficulty, *notes, f);
    std::fwrite(line.data(), 1, line.size(), csv);
    if (firstLine && firstLine->empty()) *firstLine = line;
  }
  findings->insert(findings->end(), found.begin(), found.end());
  return found.empty();
}

NotesCheckRun::~NotesCheckRun() { Finish(); }

bool NotesCheckRun::Start(bool strict) {
  // An earlier run is closed first, while its findings can still be counted for the log. A missing
  // target list does not fail the start; the first Step then ends the run, leaving a CSV with only
  // the header.
  Finish();
  strict_ = strict;
  next_ = 0;
  findings_.clear();
  firstLine_.clear();
  csv_ = std::fopen(kNotesCheckCsv, "wb");
  if (!csv_) {
    log_warning(kCheckModule, "cannot write %s", kNotesCheckCsv);
    return false;
  }
  std::fputs(kNotesCheckHeader, csv_);
  targets_ = std::fopen(kNotesCheckTargets, "rb");
  return true;
}

// Each call checks one music at all its difficulties, so a caller can spread the run over many
// calls. True means the run is over and its files are closed.
bool NotesCheckRun::Step() {
  CMusicInfoGameData *db = GetMusicInfo();
  if (!csv_ || !targets_ || !db || next_ >= db->GetMusicCount()) {
    Finish();
    return true;
  }
  const MusicInfoData *music = db->GetMusicByIndex(next_++);
  for (int32_t d = 0; d < kDifficultyCount; ++d) {
    bool none = firstLine_.empty();
    CheckChart(music, d, csv_, targets_, strict_, &findings_, &firstLine_);
    if (none && !firstLine_.empty())
      log_warning(kCheckModule, "first finding: %s", firstLine_.substr(0, firstLine_.size() - 1).c_str());
  }
  return false;
}

void NotesCheckRun::Finish() {
  if (targets_) std::fclose(targets_);
  if (csv_) {
    std::fclose(csv_);
    log_info(kCheckModule, "notes check written to %s: %d findings", kNotesCheckCsv, (int)findings_.size());
  }
  // With both pointers null a further call does nothing, so the destructor may follow a Step that
  // has already finished.
  targets_ = csv_ = nullptr;
}

bool RunNotesCheck(bool strict) {
  NotesCheckRun run;
  if (!run.Start(strict)) return false;
  while (!run.Step()) {
  }
  return true;
}
