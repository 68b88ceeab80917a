// Motion code as exported scripts run it: a MotionBase made by name, its
// filter classes and per-frame filter values, and the filters read back.
#include <gtest/gtest.h>

#include <string.h>

#include "../vm/abc-vm-fixture.h"
#include "ixa-array.h"
#include "ixa-filter-class.h"

using namespace vmtest;
using ixaw::Code;

using MotionScriptTest = IxaPlayerTest;

namespace {

// Opcode numbers this test passes to op, next to the ones the fixture already names.
enum { kMotionConstruct = 44, kMotionCallPropVoid = 53, kMotionNewArray = 56 };

// Builds a method body by hand. Receiver and arguments are pushed in order, an array is made from
// the values on top of the stack, and the count after a call's name says how many arguments it
// takes.
TEST_F(MotionScriptTest, AScriptFillsAndReadsKeyframeFilters) {
  Block block;
  uint16_t motion_class = block.name("MotionBase");
  uint16_t init_filters = block.name("initFilters"), add = block.name("addFilterPropertyArray");
  uint16_t get_filters = block.name("getFilters");
  Code c;
  // The new motion is kept in local 1 and pushed again as the receiver of the later calls.
  c.op(kGetLex).u30(motion_class).op(kMotionConstruct).u30(0).op(kSetLocal1);
  c.op(kGetLocal1).op(kPushString).u30(block.string("flash.filters.DropShadowFilter"));
  c.op(kPushString).u30(block.string("flash.filters.ColorMatrixFilter")).op(kMotionNewArray).u30(2);
  c.op(kMotionNewArray).u30(0).op(kMotionCallPropVoid).u30(init_filters).u30(2);
  // blurX of the shadow 2 then 4; brightness 10 from frame 1.
  c.op(kGetLocal1).op(kPushByte).byte(0).op(kPushString).u30(block.string("blurX"));
  // Without frame arguments the two values fill keyframes 0 and 1.
  c.op(kPushByte).byte(2).op(kPushByte).byte(4).op(kMotionNewArray).u30(2).op(kMotionCallPropVoid).u30(add).u30(3);
  c.op(kGetLocal1).op(kPushByte).byte(1).op(kPushString).u30(block.string("adjustColorBrightness"));
  c.op(kPushByte).byte(10).op(kMotionNewArray).u30(1).op(kPushByte).byte(1).op(kPushByte).byte(2);
  c.op(kMotionCallPropVoid).u30(add).u30(5);
  // Reads keyframe 1, where both properties have values.
  c.op(kGetLocal1).op(kPushByte).byte(1).op(kCallProperty).u30(get_filters).u30(1).op(kReturnValue);
  int32_t m = block.method(c, {}, 8, 2);
  ASSERT_EQ(block.prepare(), 0);

  float blur = 0, red_offset = 0;
  int32_t count = 0;
  Outcome out = call(block, m, {}, [&](ixa_variant *v) {
    // A result that is not an Array leaves count at 0, so the checks after the call fail and
    // nothing is read through a null pointer.
    ixa_object *list = ixa_array_of_value(v);
    if (!list) return;
    count = ixa_array_length(list);
    ixa_object *shadow = ixa_filter_object_of(ixa_array_slot(list, 0));
    ixa_object *matrix = ixa_filter_object_of(ixa_array_slot(list, 1));
    if (shadow) memcpy(&blur, ixa_filter_object_record(shadow) + 8, 4);
    if (matrix) red_offset = ((const float *)ixa_filter_object_record(matrix))[4];
  });
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(host.at(1).empty()) << host.at(1).front().text;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(blur, 4.0f);
  // Script filters state the offset on the 0 to 255 scale, so 10 stays 10.
  EXPECT_EQ(red_offset, 10.0f);
}

}  // namespace
