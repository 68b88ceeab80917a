// The gauge history of a play: both gauges in percent at 150 evenly
// spaced points up to the chart's end tick, -1 where no frame fell. Each
// point takes the first frame that falls into it; frames after the end
// tick, and a chart whose end tick is 0, sample nothing.
#ifndef PLAY_GAUGE_HISTORY_H
#define PLAY_GAUGE_HISTORY_H

#include <cstdint>

class cGameSceneWork;

enum { kGaugeHistorySamples = 150 };

class GaugeHistory {
 public:
  // Over the play work's note data as it is loaded now.
  explicit GaugeHistory(cGameSceneWork *work);
  // Once a frame.
  void Sample();
  // The samples of gauge 0 (normal) or 1 (hard); false, nothing copied,
  // for a null buffer or another gauge.
  bool Copy(int8_t *out, int32_t gauge) const;

 private:
  cGameSceneWork *work_;
  int8_t normal_[kGaugeHistorySamples];
  int8_t hard_[kGaugeHistorySamples];
  int32_t endTick_ = 0;
  int64_t span_ = 0;
};

#endif
