// Host queries through the player: answers as 0 or -4, no call without a
// name or for a name the host's buffer cannot hold, and the integer
// rectangle of mask areas.
#include <math.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "ixa-recording-host.h"
#include "ixa-render-query.h"

using Trace = std::vector<std::string>;

// The fixture installs the recorder's block around each test, so a query travels from its wrapper
// to a recording callback. Tests check both the wrapper's result and the trace, since a refusal
// before the call and a failed answer can return the same value.
class RenderQueryTest : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    ixa_render_set_params(rec.block());
  }
  void TearDown() override {
    // The host's own block goes back in while the recorder still exists, so the installed pointer
    // does not outlive it.
    ixa_render_set_params(&host.block);
    IxaPlayerTest::TearDown();
  }
  IxaRecordingHost rec{host};
};

TEST_F(RenderQueryTest, AnswersBecomeZeroOrMinusFour) {
  rec.bitmaps["logo"] = {7, 64, 32};
  rec.shapes["stage_shape1"] = {12, {0, 10, 0, 20}};
  uint8_t info[16] = {};
  EXPECT_EQ(ixa_render_bitmap_info_by_name(info, "logo"), 0);
  EXPECT_EQ(info[0], 7);
  EXPECT_EQ(ixa_render_bitmap_info_by_name(info, "missing"), -4);
  int32_t shape = 0;
  EXPECT_EQ(ixa_render_shape_id(&shape, "stage_shape1"), 0);
  EXPECT_EQ(shape, 12);
  EXPECT_EQ(ixa_render_shape_id(&shape, "other"), -4);
  float rect[4] = {};
  EXPECT_EQ(ixa_render_shape_rect(12, rect), 0);
  EXPECT_EQ(rect[3], 20.0f);
  EXPECT_EQ(ixa_render_shape_rect(13, rect), -4);
  EXPECT_EQ(ixa_render_font_info(3, info), -4);
  EXPECT_EQ(ixa_render_font_code_info(3, 65, info), -4);
  EXPECT_EQ(ixa_render_call_function("f", nullptr), -4);
  // Failed queries are in the trace too: each -4 above is the host's answer, not an early refusal.
  EXPECT_EQ(rec.trace, Trace({"get_bitmap_info logo", "get_bitmap_info missing", "get_shape_id stage_shape1",
                              "get_shape_id other", "get_shape_rect 12", "get_shape_rect 13", "get_font_info 3",
                              "get_font_code_info 3 65", "call_function f"}));
}

TEST_F(RenderQueryTest, NoCallWithoutAName) {
  uint8_t info[16] = {};
  EXPECT_EQ(ixa_render_bitmap_info_by_name(info, nullptr), -4);
  // A name of 128 characters needs 129 bytes with its terminator and is refused. The 127
  // characters below are passed on. Both return -4, so only the trace tells them apart.
  EXPECT_EQ(ixa_render_bitmap_info_by_name(info, std::string(128, 'a').c_str()), -4);
  ixa_render_sound_call(nullptr);
  ixa_render_sound_stop(nullptr);
  // This check answers 0 for a missing name, not -4, because its result is a yes or no.
  EXPECT_EQ(ixa_render_sound_check_calling(nullptr), 0);
  EXPECT_TRUE(rec.trace.empty());
  EXPECT_EQ(ixa_render_bitmap_info_by_name(info, std::string(127, 'a').c_str()), -4);
  ixa_render_sound_call("jingle");
  ixa_render_sound_stop("jingle");
  rec.sound_calling = 0x100;  // only the low byte counts
  EXPECT_EQ(ixa_render_sound_check_calling("jingle"), 0);
  rec.sound_calling = 0x101;
  EXPECT_EQ(ixa_render_sound_check_calling("jingle"), 1);
  EXPECT_EQ(rec.trace, Trace({"get_bitmap_info " + std::string(127, 'a'), "sound_call jingle", "sound_stop jingle",
                              "sound_check_calling jingle", "sound_check_calling jingle"}));
}

TEST_F(RenderQueryTest, IntegerRectangles) {
  struct Case {
    float left, right, top, bottom;
    ixa_int_rect expected;
  };
  // Left and top round down, and the size reaches the far edge rounded up: 0.5 to 10.2 gives x 0
  // and width 11, -1.5 to 3 gives y -2 and height 5. A value outside the int range, or NaN,
  // becomes INT32_MIN. The difference is taken before the conversion: 1 minus NaN gives INT32_MIN,
  // where integers would give INT32_MIN + 1.
  const Case cases[] = {
      {0.5f, 10.2f, -1.5f, 3.0f, {0, -2, 11, 5}},
      {2.0f, 2.0f, 4.0f, 4.0f, {2, 4, 0, 0}},
      {3e9f, 3e9f, 0, 1, {INT32_MIN, 0, 0, 1}},
      {-3e9f, 0, NAN, 1, {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}},
  };
  for (const Case &c : cases) {
    ixa_int_rect r = ixa_render_int_rect(c.left, c.right, c.top, c.bottom);
    EXPECT_EQ(r.x, c.expected.x) << c.left;
    EXPECT_EQ(r.y, c.expected.y) << c.left;
    EXPECT_EQ(r.width, c.expected.width) << c.left;
    EXPECT_EQ(r.height, c.expected.height) << c.left;
  }
}
