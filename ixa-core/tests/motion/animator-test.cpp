/*
 * Plays motions on a text field and checks what reaches its colour, filters and matrix. The
 * fixture builds a motion with three alpha keyframes and an animator; a test adds keyframe data,
 * calls Register to tie the animator to the field's parent, and then moves the parent's frame
 * number. processCurrentFrame starts playback and ixa_animator_frame_pass carries it on, with
 * ShowFrame choosing between them. Registration must come before the first frame is shown, and an
 * animator that has shown its last frame lets go of its target. Object values are reference
 * counted, so calls that take over an argument get a share of their own.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "../text/text-fixture.h"
#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-error.h"
#include "ixa-filter-class.h"
#include "ixa-filter.h"
#include "ixa-m44.h"
#include "ixa-abc-member.h"
#include "ixa-abc-native.h"
#include "ixa-motion.h"
#include "motion-fixture.h"

namespace {

// The built-in class number of AnimatorBase, whose statics scripts call.
enum { kAnimatorBaseClass = 296 };

// Wraps the work without adding a share. Callers that hand the value to a consuming call go
// through Set or Shared, which add one.
ixa_variant WorkValue(ixa_play_work *w) {
  ixa_variant v = {};
  v.tag = IXA_TAG_OBJECT;
  v.sub = w->header.type;
  v.v.p = w;
  return v;
}

class AnimatorTest : public IxaTextFixture {
 protected:
  // Each result is moved out of its call and the call's copy is cleared, so the fixture is the one
  // owner and TearDown frees it. motion and animator are plain pointers into these values and live
  // no longer than they do.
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
    MotionCall("addPropertyArray", {NameArg("alphaMultiplier"), ArrayArg({DoubleArg(0.5), DoubleArg(0.25), DoubleArg(0.75)})});

    NativeCall make("Animator3D");
    ixa_animator_construct(&make.call);
    animator_value = make.result;
    make.result = {};
    animator = (ixa_animator *)animator_value.v.p;
  }
  // The registry goes first, while an animator registered with it still exists. The animator is
  // freed before the motion, and the base fixture, which owns the works, comes down last.
  void TearDown() override {
    ixa_animator_registry_free();
    variant_object_free(&animator_value);
    variant_object_free(&motion_value);
    IxaTextFixture::TearDown();
  }

  void MotionCall(const char *method, std::vector<ixa_variant> args) {
    NativeCall c(method, args);
    EXPECT_EQ(ixa_motion_method(motion, &c.call), 0) << method;
  }
  // Filter classes of the motion, by their short names.
  void InitFilters(std::vector<const char *> classes) {
    // The second, empty array and the missing frame arguments leave the filter frames unset; the
    // class list applies to the addFilterPropertyArray calls that follow, until the next
    // InitFilters.
    std::vector<ixa_variant> names;
    for (const char *c : classes) names.push_back(TextArg((std::string("flash.filters.") + c).c_str()));
    MotionCall("initFilters", {ArrayArg(names), ArrayArg({})});
  }
  void FilterValues(int32_t index, const char *name, std::vector<ixa_variant> values, int32_t start, int32_t end) {
    MotionCall("addFilterPropertyArray", {IntArg(index), NameArg(name), ArrayArg(values), IntArg(start), IntArg(end)});
  }
  // The target's filter list as kinds, and a float field of one record.
  std::vector<int32_t> FilterKinds() const {
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < field->filters.count; i++) kinds.push_back(field->filters.records[i][0]);
    return kinds;
  }
  // at counts bytes from the start of the record, not floats. The tests use 8 and 12 for the two
  // blurs, 16 for the distance and 24 for the strength of a drop shadow. Copying with memcpy
  // avoids reading a float through a byte pointer.
  float FilterFloat(int32_t filter, int32_t at) const {
    float f;
    memcpy(&f, field->filters.records[filter] + at, 4);
    return f;
  }
  void ShowFrame(uint16_t frame) {
    root->frame = frame;
    // A stopped animator ignores the frame pass, so the first frame has to go through
    // processCurrentFrame, which starts it. Later frames take the route they take during play. The
    // unbraced else binds to this if because the gtest macros are written to allow that.
    if (animator->playing) EXPECT_EQ(ixa_animator_frame_pass(), 0);
    else Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  }

  void Set(const char *member, ixa_variant value) {
    NativeCall c(member);
    // The call gives up the object it holds in result, so it gets an extra share; otherwise the
    // fixture's own motion_value or the root would lose one.
    if (value.tag == IXA_TAG_OBJECT && value.v.p) ixa_object_object_share(value.v.p, value.sub);
    c.result = value;
    EXPECT_EQ(ixa_animator_set_member(animator, &c.call), 0) << member;
  }
  // Object arguments with a share each for the call that takes them over.
  static std::vector<ixa_variant> Shared(std::vector<ixa_variant> args) {
    for (auto &a : args)
      if (a.tag == IXA_TAG_OBJECT && a.v.p) ixa_object_object_share(a.v.p, a.sub);
    return args;
  }
  int32_t Static(const char *member, std::vector<ixa_variant> args) {
    // Two outcomes are kept apart: the native status, which must be 0, and the value the script
    // would see, which is returned. A script error shows up in the second, as -1009 does further
    // down.
    NativeCall c(member, Shared(args));
    EXPECT_EQ(ixa_animator_static(&c.call), 0) << member;
    return ixa_variant_get_integer(&c.result);
  }
  // Motion on the field "t" of the root, registered from frame 0.
  void Register(const char *target_name = "t") {
    // The members are set before registration, and the name is looked up among the parent's
    // children when playback starts. The final true lets the parent's frames start the animator;
    // leaving it out keeps the animator stopped.
    Set("motion", motion_value);
    Set("targetParent", WorkValue(root));
    Set("targetName", TextArg(target_name));
    Static("registerParentFrameHandler", {WorkValue(root), animator_value, IntArg(0), IntArg(0), BoolArg(true)});
  }
  float Alpha() const { return field->cxform[3]; }

  // One value per frame of a motion property, from frame `start` (all
  // frames when negative).
  void Values(const char *name, std::vector<ixa_variant> values, int32_t start = -1, int32_t end = -1) {
    // A negative start passes -1 for both frames, which stands for no range.
    MotionCall("addPropertyArray", {NameArg(name), ArrayArg(values), IntArg(start), IntArg(end)});
  }
  void MotionMember(const char *member, ixa_variant value) {
    NativeCall c(member);
    c.result = value;
    EXPECT_EQ(ixa_motion_set_member(motion, &c.call), 0) << member;
  }
  // Where the target's matrix takes a local point.
  std::vector<float> Place(float x, float y, float z) const {
    const float p[3] = {x, y, z};
    alignas(16) float out[4];
    ixa_m44_transform_point(out, field->matrix, p);
    return {out[0], out[1], out[2]};
  }
  // Takes an array of exactly sixteen, so a longer list does not compile, while a shorter one
  // would be filled up with zeros.
  void ExpectMatrix(const float (&expected)[16]) const {
    for (int i = 0; i < 16; i++) EXPECT_NEAR(field->matrix[i], expected[i], 1e-5) << "element " << i;
  }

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
  // Multipliers are stored as bytes and cut down, not rounded: 0.5 * 255 = 127.5 becomes 127. In
  // the same way 0.25 gives 63 and 0.75 gives 191.
  EXPECT_FLOAT_EQ(Alpha(), 127.0f / 255.0f);
  EXPECT_TRUE(field->display_flags & IXA_DISPLAY_CXFORM);

  root->frame = 1;
  EXPECT_EQ(ixa_animator_frame_pass(), 0);
  EXPECT_FLOAT_EQ(Alpha(), 63.0f / 255.0f);
  // The same parent frame again changes nothing.
  field->cxform[3] = 1.0f;
  // The alpha was set to 1 by hand just before; it survives because the pass does nothing while
  // the parent stays on the frame already shown.
  ixa_animator_frame_pass();
  EXPECT_EQ(Alpha(), 1.0f);

  root->frame = 2;
  // The last frame is applied before the animator stops, so the target keeps its alpha of 191 /
  // 255 although the animator no longer points to it.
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
  // The two trailing arguments are left out, so starting on the parent's frames is off. Neither
  // route may then touch the target, and alpha stays at 1.
  Static("registerParentFrameHandler", {WorkValue(root), animator_value, IntArg(0)});
  root->frame = 0;
  Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  ixa_animator_frame_pass();
  EXPECT_FALSE(animator->playing);
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(AnimatorTest, AFrameOutsideTheKeyframesLeavesTheTargetAsItWas) {
  NativeCall duration("duration");
  // Duration 6 with three keyframes leaves frames 3 to 5 inside the motion but without data. It
  // also keeps frame 2 from being the last one, where the animator would stop and the loop below
  // would prove nothing.
  duration.result = IntArg(6);
  ixa_motion_set_member(motion, &duration.call);
  InitFilters({"DropShadowFilter"});
  FilterValues(0, "blurY", {DoubleArg(8)}, 0, 3);
  Register();
  root->frame = 2;
  Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  EXPECT_FLOAT_EQ(Alpha(), 191.0f / 255.0f);
  ASSERT_EQ(FilterKinds(), (std::vector<int32_t>{IXA_FILTER_DROP_SHADOW}));
  // These values differ from what any keyframe holds: alpha 0.125, the hidden flag and an extra
  // blur filter. Had frame 3 or 4 applied defaults or rebuilt the filter list, one of them would
  // be gone.
  field->cxform[3] = 0.125f;
  field->play_flags |= IXA_PLAY_HIDDEN;
  ixa_filter_list_add(&field->filters, IXA_FILTER_BLUR);
  for (uint16_t f : {3, 4}) {
    root->frame = f;
    EXPECT_EQ(ixa_animator_frame_pass(), 0);
    EXPECT_EQ(Alpha(), 0.125f) << f;
    EXPECT_TRUE(field->play_flags & IXA_PLAY_HIDDEN) << f;
    EXPECT_EQ(FilterKinds(), (std::vector<int32_t>{IXA_FILTER_DROP_SHADOW, IXA_FILTER_BLUR})) << f;
    EXPECT_EQ(FilterFloat(0, 12), 8.0f) << f;
  }
}

TEST_F(AnimatorTest, TheKeyframesFiltersBecomeTheTargetsFilters) {
  InitFilters({"ColorMatrixFilter", "DropShadowFilter"});
  // End frames are exclusive, so 0 to 3 covers frames 0, 1 and 2. Brightness 51 is 51 / 255 = 0.2
  // of full, which is the step checked for each frame below.
  FilterValues(0, "adjustColorBrightness", {IntArg(0), IntArg(51), IntArg(102)}, 0, 3);
  FilterValues(1, "blurX", {DoubleArg(2), DoubleArg(3), DoubleArg(5)}, 0, 3);
  // This filter was on the target beforehand and must vanish: the keyframe's list replaces the
  // target's list and is not appended to it.
  ixa_filter_list_add(&field->filters, IXA_FILTER_BLUR);
  Register();
  const float blur[] = {2, 3, 5};
  // Frame 2 is the last: the animator ends there, showing it.
  for (uint16_t f = 0; f < 3; f++) {
    SCOPED_TRACE(f);
    ShowFrame(f);
    ASSERT_EQ(FilterKinds(), (std::vector<int32_t>{IXA_FILTER_MATRIX, IXA_FILTER_DROP_SHADOW}));
    // The red offset of the matrix, in the list's units (1 is full).
    EXPECT_NEAR(FilterFloat(0, 4 + 4 * 4), f * 0.2f, 1e-6);
    EXPECT_EQ(FilterFloat(1, 8), blur[f]);
  }
}

TEST_F(AnimatorTest, TheTargetsFilterListChangesAtTheKeyframeWhereTheMotionsDoes) {
  InitFilters({"DropShadowFilter"});
  FilterValues(0, "distance", {DoubleArg(7)}, 0, 2);
  // A new class list does not reach back to keyframes already filled. Frames 0 and 1 keep their
  // single shadow, while frame 2 gets a matrix in front of it, so the shadow's index changes from
  // 0 to 1.
  InitFilters({"ColorMatrixFilter", "DropShadowFilter"});
  FilterValues(1, "distance", {DoubleArg(9)}, 2, 3);
  Register();
  struct Step {
    uint16_t frame;
    std::vector<int32_t> kinds;
    float distance;
  } steps[] = {{0, {IXA_FILTER_DROP_SHADOW}, 7}, {1, {IXA_FILTER_DROP_SHADOW}, 7},
               {2, {IXA_FILTER_MATRIX, IXA_FILTER_DROP_SHADOW}, 9}};
  for (const auto &step : steps) {
    SCOPED_TRACE(step.frame);
    ShowFrame(step.frame);
    ASSERT_EQ(FilterKinds(), step.kinds);
    EXPECT_EQ(FilterFloat((int32_t)step.kinds.size() - 1, 16), step.distance);
  }
}

TEST_F(AnimatorTest, AMotionWithoutFilterClassesLeavesTheTargetsFilters) {
  // Without filter classes the motion has no say over filters, so the glow stays, while the alpha
  // shows that frames are still being applied.
  ixa_filter_list_add(&field->filters, IXA_FILTER_GLOW);
  Register();
  for (uint16_t f = 0; f < 2; f++) {
    ShowFrame(f);
    EXPECT_EQ(FilterKinds(), (std::vector<int32_t>{IXA_FILTER_GLOW})) << f;
  }
  EXPECT_FLOAT_EQ(Alpha(), 63.0f / 255.0f);
}

TEST_F(AnimatorTest, ScriptMemberAccessReachesMotionsKeyframesAndAnimators) {
  // Here calls go through the dispatchers that scripts use, chosen by type number or class number,
  // in place of the motion and animator functions the fixture calls directly.
  NativeCall init("initFilters", {ArrayArg({TextArg("flash.filters.DropShadowFilter")}), ArrayArg({})});
  EXPECT_EQ(ixa_abc_native_call(IXA_TYPE_MOTION, motion, &init.call), 0);
  NativeCall add("addFilterPropertyArray",
                 {IntArg(0), NameArg("strength"), ArrayArg({DoubleArg(2)}), IntArg(0), IntArg(3)});
  EXPECT_EQ(ixa_abc_native_call(IXA_TYPE_MOTION, motion, &add.call), 0);
  NativeCall keyframe("getCurrentKeyframe", {IntArg(1)});
  EXPECT_EQ(ixa_abc_native_call(IXA_TYPE_MOTION, motion, &keyframe.call), 0);
  ASSERT_EQ(keyframe.result.sub, IXA_TYPE_KEYFRAME);
  NativeCall index("index");
  EXPECT_EQ(ixa_abc_native_get(IXA_TYPE_KEYFRAME, keyframe.result.v.p, &index.call), 0);
  EXPECT_EQ(ixa_variant_get_integer(&index.result), 1);

  struct Member {
    const char *name;
    ixa_variant value;
  } members[] = {{"motion", motion_value}, {"targetParent", WorkValue(root)}, {"targetName", TextArg("t")}};
  for (auto &m : members) {
    NativeCall set(m.name);
    // The setter takes over what it is given, so the value is shared first and the original stays
    // with the fixture.
    set.result = Shared({m.value})[0];
    EXPECT_EQ(ixa_abc_native_set(IXA_TYPE_ANIMATOR, animator, &set.call), 0) << m.name;
  }
  NativeCall reg("registerParentFrameHandler",
                 Shared({WorkValue(root), animator_value, IntArg(0), IntArg(0), BoolArg(true)}));
  EXPECT_EQ(ixa_abc_call_static(kAnimatorBaseClass, &reg.call), 0);
  ShowFrame(0);
  ASSERT_EQ(FilterKinds(), (std::vector<int32_t>{IXA_FILTER_DROP_SHADOW}));
  EXPECT_EQ(FilterFloat(0, 24), 2.0f);
}

// Frame by frame: rotations about x, y and z alone and combined, each
// turning the axes about the target's origin, placed at the position.
TEST_F(AnimatorTest, A3DMotionRotatesTheTargetAndPlacesItAtTheKeyframePosition) {
  // Rotation values make the motion three-dimensional, so no is3D is needed here. Five values per
  // property make five keyframes.
  Values("rotationX", {DoubleArg(90), DoubleArg(0), DoubleArg(0), DoubleArg(90), DoubleArg(0)});
  Values("rotationY", {DoubleArg(0), DoubleArg(90), DoubleArg(0), DoubleArg(0), DoubleArg(90)});
  Values("rotationZ", {DoubleArg(0), DoubleArg(0), DoubleArg(90), DoubleArg(90), DoubleArg(90)});
  // Set after the rotations: a lone value without a range covers the keyframes that already exist,
  // so all five frames sit at (10, 20).
  Values("x", {DoubleArg(10)});
  Values("y", {DoubleArg(20)});
  Register();
  // The images of the x, y and z axes.
  const float axes[5][9] = {
      {1, 0, 0, 0, 0, 1, 0, -1, 0},  // x 90
      {0, 0, -1, 0, 1, 0, 1, 0, 0},  // y 90
      {0, 1, 0, -1, 0, 0, 0, 0, 1},  // z 90
      {0, 1, 0, 0, 0, 1, 1, 0, 0},   // x 90 then z 90
      {0, 0, -1, -1, 0, 0, 0, 1, 0}, // y 90 then z 90
  };
  for (uint16_t f = 0; f < 5; f++) {
    SCOPED_TRACE(f);
    ShowFrame(f);
    // Order matters where two rotations meet. In frame 3 the z axis goes to (0, -1, 0) by the x
    // rotation and then to (1, 0, 0) by the z rotation, which is the last triple of that row.
    const float *r = axes[f];
    ExpectMatrix({r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 10, 20, 0, 1});
    EXPECT_TRUE(field->display_flags & IXA_DISPLAY_3D);
  }
}

// The target turns about the transformation point, which lands on the
// initial position plus the keyframe's position.
TEST_F(AnimatorTest, A3DMotionTurnsAboutTheTransformationPoint) {
  Values("rotationZ", {DoubleArg(90)});
  Values("x", {DoubleArg(10)});
  Values("y", {DoubleArg(20)});
  MotionMember("initialPosition", ArrayArg({DoubleArg(1), DoubleArg(2), DoubleArg(3)}));
  MotionMember("transformationPoint", PointArg(4, 2));
  Register();
  ShowFrame(0);
  // The quarter turn takes the point (4, 2) to (-2, 4). To land on (1 + 10, 2 + 20, 3) = (11, 22,
  // 3) it needs the offset (13, 18, 3).
  ExpectMatrix({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 13, 18, 3, 1});
  EXPECT_EQ(Place(4, 2, 0), (std::vector<float>{11, 22, 3}));
}

// Scale and skew act first, about the transformation point; frame 1 skews
// x by 30 degrees (keyframes hold skews in degrees).
TEST_F(AnimatorTest, A3DMotionScalesAndSkewsAboutTheTransformationPoint) {
  // Scale and skew alone do not make a motion three-dimensional. Without this flag the matrix
  // would be left to the timeline, as in the 2-D test that follows.
  MotionMember("is3D", BoolArg(true));
  Values("scaleX", {DoubleArg(2), DoubleArg(1)});
  Values("scaleY", {DoubleArg(3), DoubleArg(1)});
  Values("skewX", {DoubleArg(0), DoubleArg(30)});
  Values("x", {DoubleArg(10)});
  Values("y", {DoubleArg(20)});
  MotionMember("transformationPoint", PointArg(4, 2));
  Register();
  ShowFrame(0);
  // The scaled point is (8, 6), so reaching (10, 20) takes the offset (2, 14).
  ExpectMatrix({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 2, 14, 0, 1});
  EXPECT_EQ(Place(4, 2, 0), (std::vector<float>{10, 20, 0}));
  ShowFrame(1);
  ExpectMatrix({1, 0, 0, 0, -0.5f, sqrtf(3) / 2, 0, 0, 0, 0, 1, 0, 6, 18, 0, 1});
}

// A 2-D motion moves nothing but a keyframe with its own 3-D matrix.
TEST_F(AnimatorTest, A2DMotionLeavesTheTargetsPositionToTheTimeline) {
  Values("x", {DoubleArg(10)});
  Values("scaleX", {DoubleArg(2)});
  ixa_object *m3 = ixa_matrix3d_new();
  ixa_matrix3d_raw(m3)[13] = 7.0f;
  ixa_variant mv = {};
  ixa_geom_set_result(&mv, m3);
  Values("matrix3D", {mv}, 1, 2);
  // A keyframe with a matrix of its own does not turn the whole motion into a 3-D one. Frame 0
  // therefore leaves the matrix as it was, byte for byte, and frame 1 replaces it: y becomes 7,
  // not 5 + 7, and scaleX plays no part.
  ASSERT_FALSE(motion->flags & IXA_MOTION_3D);
  ixa_play_work_set_position(field, 0, 5);
  float before[16];
  memcpy(before, field->matrix, sizeof before);
  Register();
  ShowFrame(0);
  EXPECT_EQ(memcmp(field->matrix, before, sizeof before), 0);
  EXPECT_FALSE(field->display_flags & IXA_DISPLAY_3D);
  EXPECT_FLOAT_EQ(Alpha(), 127.0f / 255.0f);
  ShowFrame(1);
  ExpectMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 7, 0, 1});
  EXPECT_TRUE(field->display_flags & IXA_DISPLAY_3D);
}

TEST_F(AnimatorTest, ADeletedTargetIsForgotten) {
  Register();
  root->frame = 0;
  Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  ASSERT_EQ(animator->target, field);
  // After this the animator must not reach for the work again; the frame pass below runs with no
  // target and still answers 0.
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
  // The failed lookup is not remembered: a second attempt looks again and logs again, hence two
  // messages.
  for (int attempt = 0; attempt < 2; attempt++)
    Static("processCurrentFrame", {WorkValue(root), animator_value, BoolArg(true)});
  EXPECT_FALSE(animator->playing);
  EXPECT_EQ(host.at(1).size(), 2u);
  EXPECT_TRUE(host.logged(1, "AnimatorBase nope is not child of"));
}

TEST_F(AnimatorTest, WithoutAMotionTheNullObjectErrorIsAnswered) {
  // Fills the animator's fields directly, skipping Register, so that it is ready to play yet has
  // no motion. The script gets -1009 as its answer, while the native status stays 0.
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
  // An event name that is not accepted falls back to enterFrame; the earlier value is not kept.
  Set("frameEvent", TextArg("exitFrame"));
  EXPECT_EQ(animator->frame_event, IXA_NAME_ENTER_FRAME);
  // A value that is not a motion leaves the member null.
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
