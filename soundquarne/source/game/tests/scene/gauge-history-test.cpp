// The gauge history over a chart whose end tick is 1490: one point every
// ten ticks.
#include <gtest/gtest.h>

#include <vector>

#include "play-gauge-history.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

class scene_GaugeHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = GetGameSceneWork();
    work_->Release();
    work_->noteData = new cNoteData;
  }
  void TearDown() override {
    work_->Release();
    work_->playTick = -1;
  }

  // Samples one frame at each tick with the normal gauge at tick × 4 and
  // the hard gauge at 10000 − tick × 4.
  void Play(GaugeHistory *history, const std::vector<int32_t> &ticks) {
    for (int32_t t : ticks) {
      work_->playTick = t;
      work_->SetGaugeValue(kGaugeNormal, t * 4);
      work_->SetGaugeValue(kGaugeHard, 10000 - t * 4);
      history->Sample();
    }
  }

  std::vector<int8_t> Samples(const GaugeHistory &history, int32_t gauge) {
    std::vector<int8_t> out(kGaugeHistorySamples, 0);
    EXPECT_TRUE(history.Copy(out.data(), gauge));
    return out;
  }

  cGameSceneWork *work_ = nullptr;
};

TEST_F(scene_GaugeHistory, EachPointTakesItsFirstFrameUpToTheEndTick) {
  work_->noteData->endTick = 1490;
  GaugeHistory history(work_);
  Play(&history, {-1, 0, 5, 25, 1489, 1490, 1491, 2000});
  std::vector<int8_t> normal = Samples(history, 0), hard = Samples(history, 1);
  EXPECT_EQ(normal[0], 0);    // tick 0; tick 5 falls into the same point
  EXPECT_EQ(normal[1], -1);   // jumped over
  EXPECT_EQ(normal[2], 1);    // tick 25: gauge 100
  EXPECT_EQ(normal[148], 59);  // tick 1489
  EXPECT_EQ(normal[149], 59);  // the end tick itself
  EXPECT_EQ(hard[0], 100);
  EXPECT_EQ(hard[149], 40);
  int32_t taken = 0;
  for (int8_t v : normal) taken += v != -1;
  EXPECT_EQ(taken, 4);
}

TEST_F(scene_GaugeHistory, EndTickZeroSamplesNothing) {
  work_->noteData->endTick = 0;
  GaugeHistory history(work_);
  Play(&history, {0, 1, 10});
  for (int8_t v : Samples(history, 0)) EXPECT_EQ(v, -1);
}

TEST_F(scene_GaugeHistory, CopyRefusesANullBufferAndOtherGauges) {
  work_->noteData->endTick = 1490;
  GaugeHistory history(work_);
  std::vector<int8_t> out(kGaugeHistorySamples, 7);
  EXPECT_FALSE(history.Copy(nullptr, 0));
  EXPECT_FALSE(history.Copy(out.data(), 2));
  EXPECT_FALSE(history.Copy(out.data(), -1));
  EXPECT_EQ(out[0], 7);
}

}  // namespace
