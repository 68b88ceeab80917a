// Null back end: no device. In real time a platform thread renders a block
// per block period; on the manual clock the tests move time and render.
#include <time.h>

#include <cerrno>

#include "backend.h"
#include "kzm-log.h"
#include "kzm-thread.h"

namespace TLSoundLib2017 {

namespace {

constexpr uint32_t kThreadStack = 256 * 1024;

// Carries whole seconds to keep tv_nsec below one billion, as clock_nanosleep requires:
// 999,000,000 plus 5,000,000 becomes one more second and 4,000,000.
void add_ns(timespec *t, int64_t ns) {
  t->tv_nsec += ns;
  while (t->tv_nsec >= 1000000000) {
    t->tv_nsec -= 1000000000;
    ++t->tv_sec;
  }
}

}  // namespace

void RenderBlock(Engine &engine, WavRecorder *recorder, int32_t *device, uint32_t frames,
                 double handedAt) {
  engine.Render(device, frames, handedAt);
  if (recorder) recorder->Write(device, frames);
}

NullBackend::NullBackend(std::shared_ptr<Engine> engine, uint32_t blockFrames, bool manual,
                         const std::string &recordPath)
    : engine_(std::move(engine)),
      blockFrames_(blockFrames),
      manual_(manual),
      device_(new int32_t[(size_t)blockFrames * kDeviceChannels]) {
  if (!recordPath.empty()) recorder_ = WavRecorder::Create(recordPath);
}

// The thread uses the members, so it must be joined before they are destroyed.
NullBackend::~NullBackend() { Stop(); }

bool NullBackend::Start() {
  if (manual_) return true;
  // Set before the thread exists; otherwise its first check could find false and end the loop at
  // once.
  running_.store(true);
  thread_ = kzm_thread_create(ThreadMain, this, kThreadStack, KZM_THREAD_PRIORITY_LOWEST);
  if (thread_ <= 0) {
    running_.store(false);
    log_warning("Sound", "null output thread not started (%08x)", (unsigned)thread_);
    return false;
  }
  return true;
}

void NullBackend::Stop() {
  // A thread never started or already joined is skipped, so Stop may be called again.
  if (thread_ > 0) {
    running_.store(false);
    kzm_thread_join(thread_, nullptr);
    thread_ = 0;
  }
}

intptr_t NullBackend::ThreadMain(void *self) {
  static_cast<NullBackend *>(self)->RunRealtime();
  return 0;
}

void NullBackend::RunRealtime() {
  // The cast comes first because the product needs 64 bits: 256 frames last 5,804,988 ns at 44,100
  // Hz.
  const int64_t periodNs = (int64_t)blockFrames_ * 1000000000 / kSampleRate;
  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  while (running_.load()) {
    RenderBlock(*engine_, recorder_.get(), device_.get(), blockFrames_, engine_->Now());
    // The deadline moves by whole periods from the last deadline, not from now, so rendering time
    // does not add up; after a delay the next waits return at once until it has caught up.
    add_ns(&next, periodNs);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
    }
  }
}

void NullBackend::Advance(uint64_t frames) {
  uint64_t target;
  {
    std::lock_guard<std::mutex> guard(engine_->lock);
    target = engine_->manualNow + frames;
  }
  // A block starting exactly at the target is rendered too: with 256-frame blocks, renderedEnd_ 0
  // and target 512, blocks start at 0, 256 and 512 and renderedEnd_ ends at 768.
  while (renderedEnd_ <= target) {
    {
      // The clock stands at the block's start while it is rendered and moves on to the target only
      // after the last one. The lock covers just the clock, not RenderBlock.
      std::lock_guard<std::mutex> guard(engine_->lock);
      engine_->manualNow = renderedEnd_;
    }
    RenderBlock(*engine_, recorder_.get(), device_.get(), blockFrames_, (double)renderedEnd_);
    renderedEnd_ += blockFrames_;
  }
  std::lock_guard<std::mutex> guard(engine_->lock);
  engine_->manualNow = target;
}

}  // namespace TLSoundLib2017
