// Note data over a booted core whose log lines the tests read, with a
// tempo map made of lines as a chart gives them.
#ifndef PLAY_TESTS_NOTEDATA_NOTE_FIXTURE_H
#define PLAY_TESTS_NOTEDATA_NOTE_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kzm-test-core.h"
#include "play-note-data.h"

namespace play_test {

class NoteDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = std::make_unique<kzm_test::booted_core>();
    nd_ = std::make_unique<cNoteData>();
  }
  void TearDown() override {
    nd_.reset();
    SetChartScoreAdjustment(0);
    core_.reset();
  }

  // One 4/4 tempo from measure 1 and an end at `endMeasure`, rebuilt.
  void SimpleMap(int version, double tempo, int endMeasure = 20) {
    nd_->version = version;
    nd_->AddTempoChange(1, 1, 0, tempo, 4, false);
    nd_->AddBeatChange(1, 1, 0, 4, 4);
    nd_->AddEndSegment(endMeasure, 1);
    nd_->RebuildSegmentTimes();
    nd_->endTick = nd_->TickOf(endMeasure, 1, 0);
  }

  // How many times text was logged so far.
  int LoggedCount(const std::string &text) {
    std::string all = core_->logged();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }

  std::unique_ptr<kzm_test::booted_core> core_;
  std::unique_ptr<cNoteData> nd_;
};

}  // namespace play_test

#endif
