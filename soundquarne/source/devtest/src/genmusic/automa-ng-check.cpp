// The combination check of the generated-music test. The worker is the
// only planner while the check runs; the combination it plans is kept
// under the lock so the main thread can show a consistent copy.
#include <algorithm>

#include "devtest-genmusic.h"
#include "kzm-log.h"
#include "kzmx-worker-pool.h"

namespace TeldaneTest {
namespace {

// The lists and the abort flag are references, so whatever they refer to must outlive the walk.
struct AutomaWalk {
  const std::vector<int32_t> &musics;
  const std::vector<int32_t> &selected;
  const std::atomic<bool> &abort;
  void (*visit)(void *, const int32_t *);
  void *user;
  int32_t combo[3];
};

bool AutomaComboHasSelected(const AutomaWalk &walk) {
  return std::any_of(std::begin(walk.combo), std::end(walk.combo), [&](int32_t id) {
    return std::find(walk.selected.begin(), walk.selected.end(), id) != walk.selected.end();
  });
}

// Picks three positions in rising order, so no set of positions comes up twice in another order.
// Four songs give 4 combinations; with the last one selected, the 3 that contain it are visited.
// Fewer than three songs give none.
void WalkAutomaFrom(AutomaWalk &walk, size_t start, int32_t depth) {
  // The flag is read on entering a level, so after an abort the innermost loop still finishes its
  // remaining third songs.
  if (walk.abort) return;
  for (size_t i = start; i < walk.musics.size(); ++i) {
    walk.combo[depth] = walk.musics[i];
    if (depth < 2)
      WalkAutomaFrom(walk, i + 1, depth + 1);
    else if (walk.selected.empty() || AutomaComboHasSelected(walk))
      walk.visit(walk.user, walk.combo);
  }
}

}  // namespace

void WalkAutomaCombinations(const std::vector<int32_t> &musics, const std::vector<int32_t> &selected,
                            const std::atomic<bool> &abort, void (*visit)(void *user, const int32_t combo[3]),
                            void *user) {
  AutomaWalk walk{musics, selected, abort, visit, user, {}};
  WalkAutomaFrom(walk, 0, 0);
}

AutomaNgCheck::AutomaNgCheck() : pool_(std::make_unique<KzmX::KzmBackgroundWorkerThreadPool>(1)) {}

AutomaNgCheck::~AutomaNgCheck() {
  // The flag is raised first so that a walk in progress winds down, and the pool goes before the
  // file because the walk writes to it.
  abort_ = true;
  pool_.reset();
  if (file_) std::fclose(file_);
}

void AutomaNgCheck::Count(void *user, const int32_t *) { ++static_cast<AutomaNgCheck *>(user)->total_; }

void AutomaNgCheck::Check(void *user, const int32_t combo[3]) {
  AutomaNgCheck *check = static_cast<AutomaNgCheck *>(user);
  ++check->progress_;
  // The lock is held through planning as well, so GetCombination waits until the current plan is
  // finished.
  std::lock_guard<std::mutex> guard(check->lock_);
  check->combination_.assign(combo, combo + 3);
  std::vector<SourcePart> parts;
  for (int32_t i = 0; i < 3; ++i) parts.push_back({combo[i], 0});
  check->system_->SetParams(MakeAutomaParams(parts, check->grade_));
  // Only combinations that fail to plan are written, padded to three digits: 5, 42 and 1203 give
  // 005,042,1203.
  if (!check->system_->Plan(kAutomaPlanTempo))
    std::fprintf(check->file_, "%03d,%03d,%03d\n", (int)combo[0], (int)combo[1], (int)combo[2]);
}

bool AutomaNgCheck::Start(const char *path, const std::vector<int32_t> &musics, const std::vector<int32_t> &selected,
                          AutomaSystem &system, int32_t grade) {
  // An open file means the last run has not been closed by FinishWhenIdle, even if its worker is
  // already done.
  if (file_ || IsRunning()) return false;
  file_ = std::fopen(path, "w");
  if (!file_) {
    log_warning("MusicSelect", "AutoPara: the combination check cannot write %s and does not start", path);
    return false;
  }
  std::fputs("check start.\n", file_);
  system_ = &system;
  grade_ = grade;
  // The worker reads these copies after Start has returned, when the caller's vectors may be gone.
  musics_ = musics;
  selected_ = selected;
  total_ = 0;
  progress_ = 0;
  abort_ = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    combination_.clear();
  }
  // The same walk runs first with Count, on the calling thread, so the total follows exactly the
  // same filter as the check. abort_ has to be cleared before this or the count would stay 0.
  WalkAutomaCombinations(musics_, selected_, abort_, Count, this);
  pool_->Post([this] { WalkAutomaCombinations(musics_, selected_, abort_, Check, this); });
  return true;
}

bool AutomaNgCheck::IsRunning() const { return pool_->GetPendingCount() != 0; }

// Returns false while the worker is busy, and true with nothing to do when no file is open.
bool AutomaNgCheck::FinishWhenIdle() {
  if (IsRunning()) return false;
  if (file_) {
    std::fputs("check end.\n", file_);
    std::fclose(file_);
    file_ = nullptr;
  }
  return true;
}

std::vector<int32_t> AutomaNgCheck::GetCombination() {
  std::lock_guard<std::mutex> guard(lock_);
  return combination_;
}

}  // namespace TeldaneTest
