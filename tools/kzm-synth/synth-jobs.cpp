// The job runner: worker threads take the next job by an atomic counter.
#include "synth-jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace synth {

namespace {

// Runs a list of jobs on at most four threads, the calling one included. Each thread draws indexes
// from a shared counter until the list is used up, and the results are read after the joins.
constexpr unsigned kMaxWorkers = 4;

}  // namespace

bool RunJobs(const std::vector<Job> &jobs, std::string *error) {
  std::vector<std::string> errors(jobs.size());
  // Not vector<bool>: that packs flags into shared words, and threads setting neighbouring ones
  // would race.
  std::vector<char> failed(jobs.size(), 0);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) failed[i] = !jobs[i](&errors[i]);
  };
  // hardware_concurrency may return 0 when it cannot tell; the clamp then leaves the calling
  // thread alone.
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread &t : threads) t.join();
  for (size_t i = 0; i < jobs.size(); ++i)
    if (failed[i]) return *error = errors[i], false;
  return true;
}

}  // namespace synth
