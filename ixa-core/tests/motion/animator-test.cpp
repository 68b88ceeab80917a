#include <gtest/gtest.h>

#include <vector>

#include "../text/text-fixture.h"
#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-error.h"
#include "ixa-motion.h"

namespace {

ixa_variant WorkValue(ixa_play_work *w) {
  ixa_variant v = {};
  v.tag = IXA_TAG_OBJECT;
  v.sub = w->header.type;
  v.v.p = w;
  return v;
}

class AnimatorTest : public IxaTextFixture {
 protected:
  void SetUp() override {
    IxaTextFixture::SetUp();
    field = Field(Sans(200));
    ASSERT_NE(field, nullptr);
    root = Root();
    NativeCall make_motion("MotionBase");
    ixa_motion_construct(&make_motion.call);
    motion_value = make_motion.result;
    make_motion.result = {};
    motion = ixa_motion_of(&motion_value);
    // Alpha multipliers 0.5, 0.25, 0.75 on frames 0 to 2.
    std::vector<ixa_variant> alphas = {DoubleArg(0.5), DoubleArg(0.25), DoubleArg(0.75)};
    ixa_object *list = ixa_array_new(3);
    for (int32_t i = 0; i < 3; i++) ixa_array_store_slot(list, i, &alphas[i], IXA_COPY_TRANSFER);
    ixa_variant list_value = {};
    ixa_array_set_value(&list_value, list);
    NativeCall add("addPropertyArray", {NameArg("alphaMultiplier"), list_value});
    ixa_motion_method(motion, &add.call);

    NativeCall make("Animator3D");
    ixa_animator_construct(&make.call);
    animator_value = make.result;
    make.result = {};
    animator = (ixa_animator *)animator_value.v.p;
  }
  void TearDown() override {
    ixa_animator_registry_free();
    variant_object_free(&animator_value);
    variant_object_free(&motion_value);
    IxaTextFixture::TearDown();
  }

  void Set(const char *member, ixa_variant value) {
    NativeCall c(member);
    if (value.tag == IXA_TAG_OBJECT && value.v.p) ixa_object_object_share(value.v.p, value.sub);
    c.result = value;
    EXPECT_EQ(ixa_animator_set_member(animator, &c.call), 0) << member;
  }
  int32_t Static(const char *member, std::vector<ixa_variant> args) {
    for (auto &a : args)
      if (a.tag == IXA_TAG_OBJECT && a.v.p) ixa_object_object_share(a.v.p, a.sub);
    NativeCall c(member, args);
    EXPECT_EQ(ixa_animator_static(&c.call), 0) << member;
    return ixa_variant_get_integer(&c.result);
  }
  // Motion on the field "t" of the root, registered from frame 0.
  void Register(const char *target_name = "t") {
    Set("motion", motion_value);
    Set("targetParent", WorkValue(root));
    Set("targetName", TextArg(target_name));
    Static("registerParentFrameHandler", {WorkValue(root), animator_value, IntArg(0), IntArg(0), BoolArg(true)});
  }
  float Alpha() const { return field->cxform[3]; }

  ixa_play_work *field = nullptr;
  ixa_play_work *root = nullptr;
  ixa_variant motion_value = {};
  ixa_motion *motion = nullptr;
  ixa_variant animator_value = {};
  ixa_animator *animator = nullptr;
};

TEST_F(AnimatorTest, PlaysTheMotionInStepWithTheParentAndEndsAtTheLastFrame) {
  Register();
  root->frame = 0;
  EXPECT_EQ(Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)}), 0);
  EXPECT_TRUE(animator->playing);
  EXPECT_FLOAT_EQ(Alpha(), 127.0f / 255.0f);
  EXPECT_TRUE(field->display_flags & IXA_DISPLAY_CXFORM);

  root->frame = 1;
  EXPECT_EQ(ixa_animator_frame_pass(), 0);
  EXPECT_FLOAT_EQ(Alpha(), 63.0f / 255.0f);
  // The same parent frame again changes nothing.
  field->cxform[3] = 1.0f;
  ixa_animator_frame_pass();
  EXPECT_EQ(Alpha(), 1.0f);

  root->frame = 2;
  ixa_animator_frame_pass();
  EXPECT_FALSE(animator->playing);
  EXPECT_FLOAT_EQ(Alpha(), 191.0f / 255.0f);
  EXPECT_EQ(animator->current_frame, -1);
  EXPECT_EQ(animator->target, nullptr);
}

TEST_F(AnimatorTest, WithoutAutoPlayTheParentsFramesDoNotStartIt) {
  Set("motion", motion_value);
  Set("targetParent", WorkValue(root));
  Set("targetName", TextArg("t"));
  Static("registerParentFrameHandler", {WorkValue(root), animator_value, IntArg(0)});
  root->frame = 0;
  Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  ixa_animator_frame_pass();
  EXPECT_FALSE(animator->playing);
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(AnimatorTest, AFrameOutsideTheKeyframesLeavesTheTargetAsItWas) {
  NativeCall duration("duration");
  duration.result = IntArg(6);
  ixa_motion_set_member(motion, &duration.call);
  Register();
  root->frame = 2;
  Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  EXPECT_FLOAT_EQ(Alpha(), 191.0f / 255.0f);
  field->cxform[3] = 0.125f;
  field->play_flags |= IXA_PLAY_HIDDEN;
  for (uint16_t f : {3, 4}) {
    root->frame = f;
    EXPECT_EQ(ixa_animator_frame_pass(), 0);
    EXPECT_EQ(Alpha(), 0.125f) << f;
    EXPECT_TRUE(field->play_flags & IXA_PLAY_HIDDEN) << f;
  }
}

TEST_F(AnimatorTest, ADeletedTargetIsForgotten) {
  Register();
  root->frame = 0;
  Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  ASSERT_EQ(animator->target, field);
  ixa_animator_forget_target(field);
  EXPECT_EQ(animator->target, nullptr);
  EXPECT_FALSE(animator->playing);
  root->frame = 1;
  EXPECT_EQ(ixa_animator_frame_pass(), 0);
}

TEST_F(AnimatorTest, ATargetNameThatIsNoChildKeepsTheAnimatorStopped) {
  Register("nope");
  root->frame = 0;
  host.clear();
  for (int attempt = 0; attempt < 2; attempt++)
    Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  EXPECT_FALSE(animator->playing);
  EXPECT_EQ(host.at(1).size(), 2u);
  EXPECT_TRUE(host.logged(1, "AnimatorBase nope is not child of"));
}

TEST_F(AnimatorTest, WithoutAMotionTheNullObjectErrorIsAnswered) {
  animator->target = field;
  animator->registered = 1;
  animator->start_frame = 0;
  animator->end_frame = 3;
  root->frame = 1;
  EXPECT_EQ(Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)}), -1009);
  EXPECT_NE(std::string(ixa_error_pending_text()).find("Error #1009"), std::string::npos);
}

TEST_F(AnimatorTest, MembersAndArgumentChecks) {
  NativeCall repeat("repeatCount");
  EXPECT_EQ(ixa_animator_get_member(animator, &repeat.call), 0);
  EXPECT_EQ(ixa_variant_get_integer(&repeat.result), 1);
  host.clear();
  Set("frameEvent", TextArg("frameConstructed"));
  EXPECT_EQ(animator->frame_event, IXA_NAME_FRAME_CONSTRUCTED);
  Set("frameEvent", TextArg("exitFrame"));
  EXPECT_EQ(animator->frame_event, IXA_NAME_ENTER_FRAME);
  Set("motion", IntArg(3));
  EXPECT_EQ(animator->motion, nullptr);
  Set("sceneName", TextArg("s"));
  EXPECT_EQ(host.at(1).size(), 2u);

  Static("registerParentFrameHandler", {IntArg(1), animator_value, IntArg(0)});
  EXPECT_TRUE(host.logged(1, "parent"));
  // Frame -1 means the parent's current frame.
  root->frame = 4;
  Set("motion", motion_value);
  Static("registerParentFrameHandler", {WorkValue(root), animator_value, IntArg(-1), IntArg(0), BoolArg(true)});
  EXPECT_EQ(animator->start_frame, 4);
  EXPECT_TRUE(animator->registered);
}

}  // namespace
