// The extended event's window over its package as the manifest lays it
// out: opened, it shows the record's text, holds the record's display
// time after the show's 10 frames and closes once, with its closing
// sound, and the component is idle again with the record passed.
#include <string>

#include "popups/popups-fixture.h"
#include "result-extend-event.h"
#include "support/extend-answer.h"
#include "tl2d-fixture.h"

namespace result_popups_test {
namespace {

// One type-14 entry: event 9, its text filled with the value at once,
// shown for `minutes` of the entry's display parameter.
void ReadExtendEvent(int minutes) {
  result_test::ReadExtendAnswer(
      "<info><extend_id __type=\"u32\">4</extend_id><extend_type __type=\"s32\">14</extend_type>"
      "<param_num_1 __type=\"s32\">0</param_num_1><param_num_2 __type=\"s32\">9</param_num_2>"
      "<param_num_3 __type=\"s32\">2</param_num_3><param_num_4 __type=\"s32\">" + std::to_string(minutes) +
      "</param_num_4><param_num_5 __type=\"s32\">0</param_num_5><param_str_1 __type=\"str\">Constant:5</param_str_1>"
      "<param_str_2 __type=\"str\">VALUE %d</param_str_2><param_str_3 __type=\"str\">VALUE %d</param_str_3></info>");
}

using ExtendEventWindowTest = PopupsTest;

TEST_F(ExtendEventWindowTest, AnOpenedWindowClosesOnceAtItsDisplayTime) {
  constexpr int32_t kShowFrames = 10, kFramesLimit = 1000;
  for (int minutes : {0, 2}) {
    ASSERT_NO_FATAL_FAILURE(ReadExtendEvent(minutes));
    tl2d_test::LogCapture log;
    CTotalResultExtendEventComponent component;
    ASSERT_TRUE(component.Create(60));
    ASSERT_EQ(component.GetReportValue1(), 9);
    component.Open();
    ASSERT_TRUE(component.IsActive());
    int32_t closedAt = -1;
    for (int32_t frame = 0; frame < kFramesLimit && component.IsActive(); ++frame) {
      Frame(component);
      if (closedAt < 0 && log.Count("event 9 closes") > 0) closedAt = frame;
    }
    // The show passes its 10 frames on frame 11; the hold starts on the
    // next and a display time of 0 closes at once.
    EXPECT_EQ(closedAt, kShowFrames + 2 + minutes * 60) << minutes;
    EXPECT_EQ(log.Count("event 9 closes"), 1) << minutes;
    EXPECT_TRUE(component.IsIdle()) << minutes;
    EXPECT_FALSE(component.IsVisible()) << minutes;
    EXPECT_EQ(component.GetCurrent(), kExtendEventRecords) << minutes;
  }
}

}  // namespace
}  // namespace result_popups_test
