// The matching target list. The fetch state runs in steps: 0 asks and
// waits for the answer, 1 waits the interval, 2 sets the retry wait after
// a failure; an answer replaces the whole set, a failure keeps it.
#include <algorithm>
#include <memory>

#include "kzm-log.h"
#include "musicselect-matching-targets.h"

namespace {

// Keeps a set of music ids current by asking through the lounge hooks again and again.
// EnableRefresh chooses between the idle and the fetch state, Update steps the chosen one, and
// lookups read whatever the last good answer left. Going idle stops the asking but does not empty
// the set.
enum FetchStep : int32_t { kAsk = 0, kWait = 1, kFailed = 2 };
constexpr int32_t kRunning = 1, kDone = 0;
constexpr int32_t kFramesPerSecond = 60;

std::unique_ptr<CMusicMatchingTargetList> g_instance;
// Borrowed: the hooks object has to outlive its use here, or be replaced by null first.
const LoungeRequestHooks *g_lounge;

}  // namespace

void SetLoungeRequestHooks(const LoungeRequestHooks *hooks) { g_lounge = hooks; }

bool CMusicMatchingTargetList::Setup() {
  Release();
  state_.Init(this, &CMusicMatchingTargetList::StateFuncIdle);
  return true;
}

bool CMusicMatchingTargetList::Update() {
  state_.Step();
  return CMenuComponentBase::Update();
}

void CMusicMatchingTargetList::EnableRefresh(bool enable) {
  state_.SetNextState(enable ? &CMusicMatchingTargetList::StateFuncFetch
                             : &CMusicMatchingTargetList::StateFuncIdle);
}

bool CMusicMatchingTargetList::Contains(int32_t music_id) const {
  return std::find(targets_.begin(), targets_.end(), music_id) != targets_.end();
}

void CMusicMatchingTargetList::StateFuncIdle() {}

void CMusicMatchingTargetList::ReadAnswer() {
  const LoungeAnswer &answer = g_lounge->result();
  targets_.clear();
  // Zero entries are skipped, so the set can be smaller than the answer's count and a lookup of id
  // 0 finds nothing.
  for (int32_t i = 0; i < answer.count; ++i)
    if (answer.music_ids[i] != 0) targets_.push_back(answer.music_ids[i]);
  // An interval of 30 becomes 30 * 60 = 1800 frames.
  waitFrames_ = (int32_t)answer.interval * kFramesPerSecond;
}

void CMusicMatchingTargetList::StateFuncFetch() {
  switch (state_.GetStep()) {
    case kAsk: {
      if (state_.GetFramesInStep() == 0) {
        // The request starts on the step's first frame only; its state is read from the next frame
        // on.
        if (g_lounge) g_lounge->start();
        return;
      }
      // Without hooks the status is -1, neither running nor done, so it takes the failure path and
      // tries again later.
      int32_t status = g_lounge ? g_lounge->state() : -1;
      if (status == kRunning) return;
      if (status == kDone) {
        ReadAnswer();
        state_.SetStep(kWait);
        return;
      }
      log_info("MusicMatchingTargetList", "ラウンジデータの取得に失敗。");
      state_.SetStep(kFailed);
      return;
    }
    case kWait:
      if (state_.GetFramesInStep() >= waitFrames_) state_.SetStep(kAsk);
      return;
    default:
      // A failure shares the kWait step with a good answer and differs only in the length of the
      // wait.
      waitFrames_ = kRetryFrames;
      state_.SetStep(kWait);
      return;
  }
}

bool CreateMatchingTargetList() {
  // A second call keeps the object and sets it up again, so a pointer handed out earlier stays
  // valid until the list is destroyed.
  if (!g_instance) g_instance = std::make_unique<CMusicMatchingTargetList>();
  return g_instance->Setup();
}

CMusicMatchingTargetList *GetMatchingTargetList() { return g_instance.get(); }

void DestroyMatchingTargetList() { g_instance.reset(); }

bool IsListedMatchingTarget(int32_t music_id) {
  return g_instance && g_instance->Contains(music_id);
}
