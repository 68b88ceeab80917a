// The hand-back of the allocator's free pages on the background worker.
// The last one asked for is the main thread's; the worker runs the jobs in
// the order posted, so waiting for the last waits for every earlier one.
#include <malloc.h>

#include <memory>

#include "app-memory.h"
#include "kzm-thread.h"
#include "kzmx-worker-pool.h"

namespace {

constexpr uint32_t kHandBackPollMs = 1;

std::shared_ptr<KzmX::KzmBackgroundJob> g_last_hand_back;

void TrimFreePages() { malloc_trim(0); }

}  // namespace

void HandMemoryBack() {
  g_last_hand_back = KzmX::GetBackgroundJobPool().Post(TrimFreePages);
  // Dropped at once: no worker takes it.
  if (g_last_hand_back->IsDropped()) TrimFreePages();
}

// A hand-back the pool dropped at its release never runs: nothing is in
// flight then either.
void WaitForMemoryHandBack() {
  while (g_last_hand_back && !g_last_hand_back->IsDone() && !g_last_hand_back->IsDropped())
    kzm_thread_delay(kHandBackPollMs);
  g_last_hand_back.reset();
}
