// The gauge history's sampling.
#include "play-gauge-history.h"

#include <cstring>

#include "play-work.h"
#include "work/chart-counts.h"

namespace {

constexpr int64_t kSpanScale = 10000;

}  // namespace

// Every slot starts at -1, meaning not sampled. An end tick of 0 or less makes the span 0, which
// turns Sample() off.
GaugeHistory::GaugeHistory(cGameSceneWork *work) : work_(work) {
  std::memset(normal_, -1, sizeof normal_);
  std::memset(hard_, -1, sizeof hard_);
  endTick_ = ReadChartCounts(work->noteData).endTick;
  span_ = endTick_ > 0 ? (int64_t)endTick_ * kSpanScale / (kGaugeHistorySamples - 1) : 0;
}

void GaugeHistory::Sample() {
  int32_t t = work_->playTick;
  if (span_ <= 0 || t < 0 || t > endTick_) return;
  int64_t i = (int64_t)t * kSpanScale / span_;
  // The first sample in a slot wins. The bound is needed because the span is rounded down, which
  // can push the index past the last slot.
  if (i >= kGaugeHistorySamples || normal_[i] != -1) return;
  // A gauge of 7000 is kept as 70, which fits the int8.
  normal_[i] = (int8_t)(work_->GetGauge(kGaugeNormal) / 100);
  hard_[i] = (int8_t)(work_->GetGauge(kGaugeHard) / 100);
}

// The caller's buffer must hold kGaugeHistorySamples bytes; slots never reached are copied as -1.
bool GaugeHistory::Copy(int8_t *out, int32_t gauge) const {
  if (!out || gauge < 0 || gauge > 1) return false;
  std::memcpy(out, gauge == 0 ? normal_ : hard_, kGaugeHistorySamples);
  return true;
}
