// The button lane over a booted core and the play work: a 120 BPM 4/4
// chart whose notes the tests add, placed by the lane's Init and handed to
// it directly; each frame sets the play tick and the button edges and runs
// the lane's Update.
#ifndef PLAY_TESTS_LANES_FIXTURE_H
#define PLAY_TESTS_LANES_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kzm-test-core.h"
#include "play-auto-play.h"
#include "play-button-lane.h"
#include "play-note-data.h"
#include "play-work.h"

namespace lane_test {

enum { kBitBtA = 1, kBitFxL = 16, kBitFxR = 32 };

class LaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = std::make_unique<kzm_test::booted_core>();
    work_ = GetGameSceneWork();
    nd_ = new cNoteData;
    nd_->version = 6;
    nd_->AddTempoChange(1, 1, 0, 120, 4, false);
    nd_->AddBeatChange(1, 1, 0, 4, 4);
    nd_->AddEndSegment(40, 1);
    nd_->RebuildSegmentTimes();
    nd_->endTick = nd_->TickOf(40, 1, 0);
    work_->noteData = nd_;
    SetAutoPlayMask(0);
  }
  void TearDown() override {
    SetAutoPlayMask(0);
    work_->Release();
    lane_.reset();
    core_.reset();
  }

  static NoteRecord Note(int32_t tick, uint16_t length = 0, uint16_t count = 1, int16_t kind = 0) {
    NoteRecord r;
    r.tick = tick;
    r.length = length;
    r.count = count;
    r.kind = kind;
    return r;
  }

  // Builds the lane over the notes given so far and hands every note over.
  void Start() {
    work_->stageIndex = 0;
    work_->gaugeKind = 0;
    work_->SetupGaugeRates(1.0);
    lane_ = std::make_unique<cGameGeoTex>(nd_->fxSwapped);
    ASSERT_TRUE(lane_->Init(work_));
    for (int32_t l = 0; l < 4; ++l)
      for (const NoteRecord &note : nd_->bt[l]) ASSERT_TRUE(lane_->AddButtonNote(l, &note));
    for (int32_t side = 0; side < 2; ++side)
      for (const NoteRecord &note : nd_->fx[side]) lane_->AddFxNote(2 * side, &note);
  }

  void Frame(int32_t tick, uint32_t pressed = 0, uint32_t released = 0, bool pulse = false) {
    work_->playTick = tick;
    lane_->SetInput(pressed, released);
    lane_->SetBeatPulse(pulse);
    lane_->Update();
  }
  // Every tick from..to, without input.
  void Frames(int32_t from, int32_t to, bool pulse = false) {
    for (int32_t t = from; t <= to; ++t) Frame(t, 0, 0, pulse);
  }

  int LoggedCount(const std::string &text) {
    std::string all = core_->logged();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }

  std::unique_ptr<kzm_test::booted_core> core_;
  cGameSceneWork *work_ = nullptr;
  cNoteData *nd_ = nullptr;
  std::unique_ptr<cGameGeoTex> lane_;
};

}  // namespace lane_test

#endif
