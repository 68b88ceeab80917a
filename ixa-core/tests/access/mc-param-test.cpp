// Movie-clip parameters: the dispatch, transform and colour values, the
// timeline, order and naming parameters, and copies and exchanges.
#include <cmath>
#include <cstring>

#include "ixa-display.h"
#include "ixa-geom.h"
#include "ixa-layer.h"
#include "ixa-m44.h"
#include "ixa-mc-param.h"
#include "ixa-play-fixture.h"
#include "ixa-render-state.h"

namespace {

// root: "clip" (10 frames, label "in" at 2), "other", "box" (children
// c0..c4 at depths 1..5).
class McParamTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    ixaw::Timeline ten, one, box;
    for (int f = 0; f < 10; f++) ixaw::add_frame(ten, {});
    ten.labels = {{2, "in"}};
    ixaw::add_frame(one, {});
    std::vector<ixaw::Tag> kids;
    for (uint16_t i = 0; i < 5; i++) kids.push_back(Put(strings, (uint16_t)(i + 1), 11, "c" + std::to_string(i)));
    ixaw::add_frame(box, kids);
    ixaw::add_frame(m.root, {ixaw::sprite_tag(10, ten, strings, false), ixaw::sprite_tag(11, one, strings, false),
                             ixaw::sprite_tag(12, box, strings, false), Put(strings, 1, 10, "clip"),
                             Put(strings, 2, 11, "other"), Put(strings, 3, 12, "box")});
    Load(m);
    clip = ixa_mc_get_id(layer, "clip");
    other = ixa_mc_get_id(layer, "other");
    w = Child(Root(), "clip");
  }
  ixa_play_work *W(ixa_mc_id id) { return ixa_play_work_by_id((uint32_t)id); }

  ixa_mc_id clip = -1, other = -1;
  ixa_play_work *w = nullptr;
};

TEST_F(McParamTest, ArrayParametersReadBackWhatWasSet) {
  // count is how many floats the mode uses; the rest of value stays zero and is not compared.
  // display_flags holds the bits that must be set after the call, and 0 asks for none.
  struct Case {
    uint32_t mode;
    int count;
    float value[6];
    uint32_t display_flags;
  } cases[] = {
      {0x1000, 2, {5, 7}, IXA_DISPLAY_SCRIPT_POSITION},
      {0x1003, 2, {2, 0.5f}, IXA_DISPLAY_SCRIPT_SCALE},
      {0x1004, 4, {0.5f, 1, 1, 0.25f}, IXA_DISPLAY_CXFORM | IXA_DISPLAY_SCRIPT_CXFORM},
      {0x1005, 4, {10, 0, -5, 0}, IXA_DISPLAY_CXFORM | IXA_DISPLAY_SCRIPT_CXFORM},
      {0x101B, 2, {3, 4}, 0},
      {0x100E, 6, {1, 0, 0, 2, 5, 6}, IXA_DISPLAY_SCRIPT_POSITION | IXA_DISPLAY_SCRIPT_SCALE},
      {0x100F, 6, {2, 0, 0, 2, 9, 8}, IXA_DISPLAY_SCRIPT_POSITION | IXA_DISPLAY_SCRIPT_SCALE},
      {0x100A, 4, {0.5f, 0.5f, 1, 1}, IXA_DISPLAY_CXFORM},
  };
  for (const Case &k : cases) {
    // The flags are cleared so that a bit seen afterwards came from this call and not from an
    // earlier case. The values set by earlier cases are not reset.
    w->display_flags = 0;
    w->play_flags &= ~(uint32_t)IXA_PLAY_SCRIPT_TRANSFORM;
    EXPECT_EQ(ixa_mc_set(clip, k.mode, k.value), IXA_OK) << std::hex << k.mode;
    float got[6] = {};
    EXPECT_EQ(ixa_mc_get(clip, k.mode, got), IXA_OK) << std::hex << k.mode;
    for (int i = 0; i < k.count; i++) EXPECT_NEAR(got[i], k.value[i], 1e-5) << std::hex << k.mode << " " << i;
    EXPECT_EQ(w->display_flags & k.display_flags, k.display_flags) << std::hex << k.mode;
    EXPECT_TRUE(w->play_flags & IXA_PLAY_SCRIPT_TRANSFORM) << std::hex << k.mode;
    EXPECT_EQ(ixa_mc_get(clip, k.mode, nullptr), IXA_MC_NULL_POINTER);
  }
}

TEST_F(McParamTest, RotationIsWrappedIntoOneTurn) {
  // The stored angle is the given one less the nearest whole number of turns, so it lies within
  // half a turn either way: 7 - 6.2831853 is about 0.71681, and 100 less 16 turns (100.53096) is
  // about -0.53097. 3.1415927 stays positive rather than turning into its negative.
  struct Case {
    double set;
    float stored;
  } cases[] = {{7.0, 0.7168145f}, {-7.0, -0.7168145f}, {3.1415927, 3.1415927f}, {100.0, -0.5309653f}};
  for (const Case &k : cases) {
    EXPECT_EQ(ixa_mc_set(clip, 0x1001, k.set), IXA_OK);
    float got = 0;
    EXPECT_EQ(ixa_mc_get(clip, 0x1001, &got), IXA_OK);
    EXPECT_NEAR(got, k.stored, 2e-6) << k.set;
    EXPECT_NEAR(w->matrix[0], std::cos(k.stored), 1e-5);
  }
  EXPECT_TRUE(w->display_flags & IXA_DISPLAY_SCRIPT_ROTATION);
}

// Angles that are not numbers of one turn: each rotation setter converts
// the turns as the script engine converts numbers in integer positions
// (a non-finite angle stays non-finite), the degree setter ignores them.
TEST_F(McParamTest, NonFiniteAnglesThroughEveryRotationSetter) {
  // 1e300 is finite as a double but far above the largest float, about 3.4e38, so it tests a value
  // that is lost only when narrowed.
  const double kAngles[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300};
  for (double angle : kAngles) {
    for (uint32_t mode : {0x1001u, 0x100Cu}) {
      // A finite angle goes in first, so that the non-finite reading below cannot be left over
      // from the previous round.
      EXPECT_EQ(ixa_mc_set(clip, mode, 0.5), IXA_OK);
      EXPECT_EQ(ixa_mc_set(clip, mode, angle), IXA_OK) << std::hex << mode << " " << angle;
      float got = 0;
      // Read through 0x1001 for both setters: the layer-space one, 0x100C, ends in the same stored
      // angle.
      EXPECT_EQ(ixa_mc_get(clip, 0x1001, &got), IXA_OK);
      EXPECT_FALSE(std::isfinite(got)) << std::hex << mode << " " << angle;
    }
    EXPECT_EQ(ixa_mc_set(clip, 0x1001, 0.5), IXA_OK);
    // The 0.5 stored just before must survive this call unchanged.
    ixa_play_work_set_rotation_degrees(w, (float)angle);
    EXPECT_NEAR(w->rotation[2], 0.5f, 1e-6) << angle;
  }
}

TEST_F(McParamTest, ValuesFlagsAndRefusals) {
  int32_t i = -1;
  uint8_t b = 9;
  EXPECT_EQ(ixa_mc_set(clip, 0x1006, 8), IXA_OK);
  EXPECT_EQ(ixa_mc_get(clip, 0x1006, &i), IXA_OK);
  EXPECT_EQ(i, 8);
  EXPECT_EQ(w->play_flags & (IXA_PLAY_SCRIPT_BLEND | IXA_PLAY_SCRIPT_TRANSFORM),
            (uint32_t)(IXA_PLAY_SCRIPT_BLEND | IXA_PLAY_SCRIPT_TRANSFORM));
  EXPECT_EQ(ixa_mc_set(clip, 0x1007, 0), IXA_OK);
  EXPECT_EQ(ixa_mc_get(clip, 0x1007, &b), IXA_OK);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(w->play_flags & IXA_PLAY_HIDDEN);
  EXPECT_EQ(ixa_mc_set(clip, 0x103A, 3), IXA_OK);
  EXPECT_EQ(ixa_mc_get(clip, 0x103A, &i), IXA_OK);
  EXPECT_EQ(i, 3);
  host.clear();
  EXPECT_EQ(ixa_mc_set(clip, 0x103A, 5), IXA_E_REFUSED);
  EXPECT_TRUE(host.logged(1, "ixa_mc_set_mask_type bad value[5]"));

  // The clip is stopped at 6 so that the current frame differs from the frame count, 10, and from
  // the label's frame, 2.
  ASSERT_EQ(ixa_mc_goto(clip, IXA_MC_GOTO_STOP, 6), IXA_OK);
  EXPECT_EQ(ixa_mc_get(clip, 0x1010, &i), IXA_OK);
  EXPECT_EQ(i, 6);
  EXPECT_EQ(ixa_mc_get(clip, 0x1011, &i), IXA_OK);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(ixa_mc_get(clip, 0x1012, "in", &i), IXA_OK);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(ixa_mc_get(clip, 0x1030, &b), IXA_OK);
  EXPECT_EQ(b, 0);
  host.clear();
  // 0x1010 can be read but not set. 0x1037 below is the reverse, and its read is refused without a
  // report, where a mode such as 0x103E is reported.
  EXPECT_EQ(ixa_mc_set(clip, 0x1010, 3), IXA_E_MODE);
  EXPECT_TRUE(host.logged(2, "ixa_mc_set mode[0x1010] is not supported now."));
  host.clear();
  EXPECT_EQ(ixa_mc_get(clip, 0x1037, &i), IXA_E_MODE);
  EXPECT_TRUE(host.reports.empty());
  EXPECT_EQ(ixa_mc_get(clip, 0x103E, &i), IXA_E_MODE);
  EXPECT_TRUE(host.logged(2, "ixa_mc_get mode[0x103e] is not supported now."));

  const uint8_t params[3] = {1, 2, 3};
  EXPECT_EQ(ixa_mc_set(clip, 0x1037, params, 3u), IXA_OK);
  ASSERT_NE(w->user_params, nullptr);
  // The first element holds the byte count, and the bytes follow packed from the second element
  // on, not one to an element.
  EXPECT_EQ(w->user_params[0], 3u);
  EXPECT_EQ(std::memcmp(w->user_params + 1, params, 3), 0);
  EXPECT_TRUE(w->display_flags & 0x40);
}

// Between labels the current label is the last one passed, in either
// dialect; before the first there is none.
class McLabelTest : public IxaPlayFixture {};

TEST_F(McLabelTest, CurrentLabelIsTheLastOneReached) {
  for (uint32_t dialect : {0u, 0x8u}) {
    ixaw::Movie m;
    m.flags = dialect;
    ixaw::Timeline t;
    for (int f = 0; f < 21; f++) ixaw::add_frame(t, {});
    t.labels = {{1, "a1"}, {7, "b7"}, {10, "c10"}, {12, "d12"}, {20, "e20"}};
    ixaw::add_frame(m.root, {ixaw::sprite_tag(10, t, strings, false), Put(strings, 1, 10, "clip")});
    Load(m);
    ixa_mc_id clip = ixa_mc_get_id(layer, "clip");
    ixa_play_work *w = Child(Root(), "clip");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ((w->play_flags & IXA_PLAY_NEWER) != 0, dialect != 0);
    // Frame 6 is the last before "b7" and still gives "a1"; 19 gives "d12", passed seven frames
    // earlier; 0 lies before the first label, at 1, and gives null.
    const std::pair<int32_t, const char *> expected[] = {{0, nullptr}, {6, "a1"},   {9, "b7"},
                                                         {10, "c10"},  {19, "d12"}, {20, "e20"}};
    for (const auto &[frame, label] : expected) {
      ixa_play_work_goto_frame(w, frame);
      // Preset to a text so that the null for frame 0 must have been written by the call.
      const char *got = "unset";
      EXPECT_EQ(ixa_mc_get(clip, 0x102F, &got), IXA_OK);
      if (label) {
        EXPECT_STREQ(got, label) << dialect << " frame " << frame;
      } else {
        EXPECT_EQ(got, nullptr) << dialect << " frame " << frame;
      }
    }
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(McParamTest, NamesAndText) {
  EXPECT_EQ(ixa_mc_set(clip, 0x1029, "abcdef"), IXA_OK);
  char small[4];
  // The full length, 6, is returned although only three characters and the ending zero fit, so a
  // caller can see that the name was cut.
  EXPECT_EQ(ixa_mc_get(clip, 0x1029, small, 4u), 6);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(ixa_mc_get_id(layer, "abcdef"), clip);
  EXPECT_EQ(ixa_mc_get_id(layer, "clip"), IXA_E_ID);

  // Script variables of the clip, named by texts the caller keeps.
  {
    std::string name = "score", value = "12";
    EXPECT_EQ(ixa_mc_set(clip, 0x1028, name.c_str(), value.c_str()), IXA_OK);
    // Overwriting both texts after the call would show if the setter had kept the pointers; the
    // read below still finds "score" with "12".
    name.assign(name.size(), 'x');
    value.assign(value.size(), 'y');
  }
  char var[8] = {};
  EXPECT_EQ(ixa_mc_get(clip, 0x1028, "score", var, 8u), IXA_OK);
  EXPECT_STREQ(var, "12");

  char text[16];
  host.clear();
  EXPECT_EQ(ixa_mc_get(clip, 0x1009, text, 16u), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "pw_get_text MovieClip[abcdef] is not TextField"));
  EXPECT_EQ(ixa_mc_set(clip, 0x1009, "hello"), IXA_OK);
}

TEST_F(McParamTest, DepthsCopiesAndExchanges) {
  int32_t d = 0;
  // Scripts see the stored depth less 0x4000, so the timeline's depth 1 reads as -16383.
  EXPECT_EQ(ixa_mc_get(clip, 0x1002, &d), IXA_OK);
  EXPECT_EQ(d, 1 - 0x4000);
  host.clear();
  // The argument order is target, then source. Copying a depth would put two siblings at the same
  // one, so it is refused, while the exchange below only swaps the two numbers and works.
  EXPECT_EQ(ixa_mc_get_param(0x1002, clip, other), IXA_E_REFUSED);
  EXPECT_TRUE(host.logged(1, "copy_mc_param_depth two mc have same parent."));
  EXPECT_EQ(ixa_mc_pair_op(0x1002, clip, other), IXA_OK);
  EXPECT_EQ(w->depth, 2);
  EXPECT_EQ(W(other)->depth, 1);
  EXPECT_EQ(ixa_mc_pair_op(0x1002, clip, clip), IXA_E_REFUSED);
  EXPECT_TRUE(host.logged(1, "ixa_mc_pair_op[mode=1002] two mc is same."));

  // Newer dialect: depths are indexes among the parent's children.
  ixa_play_work *box = Child(Root(), "box");
  for (ixa_play_work *c = box->first_child; c; c = c->next_sibling) c->play_flags |= IXA_PLAY_NEWER;
  ixa_mc_id c1 = ixa_mc_get_id(layer, "box/c1"), c4 = ixa_mc_get_id(layer, "box/c4");
  EXPECT_EQ(ixa_mc_pair_op(0x1002, c4, c1), IXA_OK);
  // The clips change places in the list but keep their stored depths, 5 and 2. The depth read in
  // this dialect is the position, so c4 reads 1 and c1 reads 4.
  EXPECT_EQ(List(box), "1:c0 5:c4 3:c2 4:c3 2:c1");
  EXPECT_EQ(ixa_mc_get(c4, 0x1002, &d), IXA_OK);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(ixa_mc_get(c1, 0x1002, &d), IXA_OK);
  EXPECT_EQ(d, 4);

  // Copies and exchanges of values, by ids and by paths.
  float at[2] = {5, 6}, got[2];
  ixa_mc_set(clip, 0x1000, at);
  EXPECT_EQ(ixa_mc_get_param(0x1000, other, clip), IXA_OK);
  ixa_mc_get(other, 0x1000, got);
  EXPECT_EQ(got[0], 5);
  EXPECT_EQ(ixa_mc_set(other, 0x1007, 0), IXA_OK);
  EXPECT_EQ(ixa_mc_pair_op_path(layer, 0x1007, "clip", "other"), IXA_OK);
  EXPECT_TRUE(w->play_flags & IXA_PLAY_HIDDEN);
  EXPECT_FALSE(W(other)->play_flags & IXA_PLAY_HIDDEN);
  // The current frame can be neither copied nor exchanged, and the two calls refuse with different
  // codes.
  EXPECT_EQ(ixa_mc_get_param(0x1010, other, clip), IXA_MC_NULL_POINTER);
  EXPECT_EQ(ixa_mc_pair_op(0x1010, other, clip), IXA_E_MODE);
  EXPECT_EQ(ixa_mc_get_param_path(layer, 0x1000, "other", "nothing"), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "ixa_mc_get_param_path no nothing."));
}

TEST_F(McParamTest, LayerSpaceAndDrawRectangles) {
  // A parent matrix that cannot be inverted puts the clip at 0, 0.
  Layer()->matrix[0] = Layer()->matrix[5] = 0;
  float p[2] = {40, 50};
  // The call still returns IXA_OK, so the stored position is the only sign that the point could
  // not be carried back.
  EXPECT_EQ(ixa_mc_set(ixa_mc_get_id(layer, "/"), 0x1008, p), IXA_OK);
  EXPECT_EQ(Root()->matrix[12], 0);
  EXPECT_EQ(Root()->matrix[13], 0);
  Layer()->matrix[0] = Layer()->matrix[5] = 2;
  EXPECT_EQ(ixa_mc_set(clip, 0x1008, p), IXA_OK);
  float got[2];
  EXPECT_EQ(ixa_mc_get(clip, 0x1008, got), IXA_OK);
  EXPECT_NEAR(got[0], 40, 1e-4);
  EXPECT_NEAR(got[1], 50, 1e-4);
  // With the layer doubling and the root at 0, 0, layer position 40 is stored as 20.
  EXPECT_NEAR(w->matrix[12], 20, 1e-4);

  int32_t rect[4] = {10, 20, 30, 40}, out[4] = {};
  EXPECT_EQ(ixa_mc_set(clip, 0x1022, rect), IXA_OK);
  EXPECT_EQ(ixa_mc_get(clip, 0x1022, out), IXA_OK);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), std::vector<int32_t>(rect, rect + 4));
  EXPECT_EQ(ixa_mc_get(clip, 0x1023, out), IXA_OK);  // layer space: twice the size
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{20, 40, 60, 80}));
  // Null is a valid value here and takes the rectangle away; the flags go and a read then finds
  // nothing.
  EXPECT_EQ(ixa_mc_set(clip, 0x1022, nullptr), IXA_OK);
  EXPECT_FALSE(w->display_flags & IXA_DISPLAY_RECT_MASK_ANY);
  EXPECT_EQ(ixa_mc_get(clip, 0x1022, out), IXA_E_ID);
}

// The draw takes a clip's pivot to the origin before its matrix: the
// layer-space readings are of that drawing, what a layer-space setter
// stores is drawn and read back as set, and turning or scaling in layer
// space keeps the pivot where it is drawn. The layer doubles and moves by
// (100, 50); each clip stands at (30, 20), so its pivot (10, 4) is drawn
// at (160, 90).
TEST_F(McParamTest, APivotedClipReadsWhereItIsDrawn) {
  Layer()->matrix[0] = Layer()->matrix[5] = 2;
  Layer()->matrix[12] = 100, Layer()->matrix[13] = 50;
  // Worked positions of (0, 0). "moved": (30 - 10) * 2 + 100 = 140 and (20 - 4) * 2 + 50 = 82.
  // "turned": a quarter turn takes the pivot to (-4, 10), so x is (30 + 4) * 2 + 100 = 168 and y
  // is (20 - 10) * 2 + 50 = 70. "scaled": the pivot becomes (20, 2), which gives 120 and 86.
  struct Case {
    const char *name;
    bool pivoted;
    double rotation;
    float scale[2];
    float drawn[6];  // the clip's (0, 0) drawn at drawn[4], drawn[5]
  } cases[] = {
      {"moved", true, 0, {1, 1}, {2, 0, 0, 2, 140, 82}},
      {"turned", true, 1.5707964, {1, 1}, {0, 2, -2, 0, 168, 70}},
      {"scaled", true, 0, {2, 0.5f}, {4, 0, 0, 1, 120, 86}},
      {"unpivoted", false, 0, {1, 1}, {2, 0, 0, 2, 160, 90}},
  };
  const float kPivot[2] = {10, 4}, kAt[2] = {30, 20}, kPivotDrawn[2] = {160, 90};
  auto near = [](const float *got, const float *wanted, int n, const std::string &what) {
    for (int i = 0; i < n; i++) EXPECT_NEAR(got[i], wanted[i], 1e-3) << what << " " << i;
  };
  // The matrix the draw gives the clip, its layer's included.
  auto drawn_with = [this](float *out, const ixa_play_work *c) {
    // The matrix call is passed only the clip, so the layer it is drawn in is selected first.
    ixa_layer_select(Layer());
    ixa_play_work_full_world(out, c, false);
  };
  auto as_six = [](const float *m44) { return std::vector<float>{m44[0], m44[1], m44[4], m44[5], m44[12], m44[13]}; };
  for (const Case &k : cases) {
    // The unpivoted case uses a clip that this test never gives a pivot, so none can be left over
    // from the earlier cases.
    ixa_mc_id id = k.pivoted ? clip : other;
    ixa_play_work *c = W(id);
    ixa_play_work_reset_transform(c);
    if (k.pivoted) {
      ASSERT_EQ(ixa_mc_set(id, 0x101B, kPivot), IXA_OK);
    }
    ASSERT_EQ(ixa_mc_set(id, 0x1003, k.scale), IXA_OK);
    ASSERT_EQ(ixa_mc_set(id, 0x1001, k.rotation), IXA_OK);
    ASSERT_EQ(ixa_mc_set(id, 0x1000, kAt), IXA_OK);
    float world[16], six[6], m44[16], at[2];
    drawn_with(world, c);
    near(as_six(world).data(), k.drawn, 6, std::string(k.name) + " drawn");
    // 0x1008 reads where the pivot is drawn, the same point in all four cases; 0x100F ends with
    // where (0, 0) is drawn, which shifts with pivot, turn and scale.
    ASSERT_EQ(ixa_mc_get(id, 0x1008, at), IXA_OK);
    near(at, kPivotDrawn, 2, std::string(k.name) + " 0x1008");
    ASSERT_EQ(ixa_mc_get(id, 0x100F, six), IXA_OK);
    near(six, k.drawn, 6, std::string(k.name) + " 0x100F");
    ASSERT_EQ(ixa_mc_get(id, 0x1033, m44), IXA_OK);
    near(m44, world, 16, std::string(k.name) + " 0x1033");

    // Set in layer space, then read back and drawn as set.
    const float kMoved[2] = {75, 33};
    ASSERT_EQ(ixa_mc_set(id, 0x1008, kMoved), IXA_OK);
    ASSERT_EQ(ixa_mc_get(id, 0x1008, at), IXA_OK);
    near(at, kMoved, 2, std::string(k.name) + " 0x1008 set");
    const float wanted[6] = {k.drawn[0], k.drawn[1], k.drawn[2], k.drawn[3], 7, 9};
    ASSERT_EQ(ixa_mc_set(id, 0x100F, wanted), IXA_OK);
    ASSERT_EQ(ixa_mc_get(id, 0x100F, six), IXA_OK);
    near(six, wanted, 6, std::string(k.name) + " 0x100F set");
    drawn_with(world, c);
    near(as_six(world).data(), wanted, 6, std::string(k.name) + " 0x100F drawn");
    // m44 was read before the two sets above, so writing it back also brings back the earlier
    // place, shifted by (5, -3).
    m44[12] += 5, m44[13] -= 3;
    ASSERT_EQ(ixa_mc_set(id, 0x1033, m44), IXA_OK);
    float again[16];
    ASSERT_EQ(ixa_mc_get(id, 0x1033, again), IXA_OK);
    near(again, m44, 16, std::string(k.name) + " 0x1033 set");
    drawn_with(world, c);
    near(world, m44, 16, std::string(k.name) + " 0x1033 drawn");

    // Turning and scaling in layer space: the pivot stays where it is drawn.
    float before[2], turned = 0, scale[2];
    ASSERT_EQ(ixa_mc_get(id, 0x1008, before), IXA_OK);
    ASSERT_EQ(ixa_mc_set(id, 0x100C, 0.3), IXA_OK);
    ASSERT_EQ(ixa_mc_get(id, 0x100C, &turned), IXA_OK);
    EXPECT_NEAR(turned, 0.3f, 1e-5) << k.name;
    const float kScale[2] = {1.5f, 3};
    // Layer-space scale includes the layer's doubling, so 1.5 and 3 stand for 0.75 and 1.5 in the
    // clip's own terms.
    ASSERT_EQ(ixa_mc_set(id, 0x100D, kScale), IXA_OK);
    ASSERT_EQ(ixa_mc_get(id, 0x100D, scale), IXA_OK);
    near(scale, kScale, 2, std::string(k.name) + " 0x100D");
    ASSERT_EQ(ixa_mc_get(id, 0x1008, at), IXA_OK);
    near(at, before, 2, std::string(k.name) + " pivot kept");
    drawn_with(world, c);
    const float pivot[3] = {k.pivoted ? kPivot[0] : 0, k.pivoted ? kPivot[1] : 0, 0};
    float drawn[4];
    // The pivot is put through the draw's own matrix, so a getter and a setter that are wrong in
    // the same way would still be caught.
    ixa_m44_transform_point(drawn, world, pivot);
    near(drawn, before, 2, std::string(k.name) + " pivot drawn");
  }
}

}  // namespace

// projection_matrix44 reads the projection in effect for the clip: a clip
// placed in 3D takes its parent's, a movie drawing in 3D the root's own;
// otherwise, and before a frame has given the screen, the output is kept.
TEST_F(McParamTest, ProjectionInEffectForAClip) {
  // The test changes the screen size and planes of a global render state, so a copy is taken here
  // and put back at the end.
  ixa_render_state saved = ixa_render;
  ixa_play_work *root = Root();
  ixa_variant made = {};
  ixa_geom_set_result(&made, ixa_geom_new_projection(500, 500));
  // The root takes a share of the projection, so the local variant can be released right after.
  ASSERT_NE(ixa_object_add_key_value(&root->header, 48, &made, IXA_COPY_SHARE, false), nullptr);
  variant_object_free(&made);
  const float kKept = 7.0f;
  auto read = [&](float *out) {
    // The call returns IXA_OK even when it writes nothing; the fill is what tells a kept output
    // from a written one.
    for (int i = 0; i < 16; i++) out[i] = kKept;
    EXPECT_EQ(ixa_mc_get(clip, 0x1034, out), IXA_OK);
  };
  float out[16];

  ixa_render.screen_size[0] = ixa_render.screen_size[1] = 0;
  w->display_flags |= IXA_DISPLAY_PLACED_3D;
  read(out);
  EXPECT_EQ(out[0], kKept) << "no screen yet";

  ixa_render.screen_size[0] = ixa_render.screen_size[1] = 500;
  ixa_render.near_plane = 1, ixa_render.far_plane = 1000;
  read(out);
  // A 55-degree view of a 500-pixel screen: focal length 480.25.
  EXPECT_NEAR(out[0], 2 * 480.25f / 500, 1e-3);
  EXPECT_NEAR(out[5], -2 * 480.25f / 500, 1e-3);
  EXPECT_EQ(out[11], 1.0f);
  // At depth 0 the divisor is this entry alone, so x = 250, half the screen, gives 1.921 * 250 /
  // 480.25 = 1, the edge of the view.
  EXPECT_NEAR(out[15], 480.25f, 0.05f);

  w->display_flags &= ~(uint32_t)IXA_DISPLAY_PLACED_3D;
  read(out);
  EXPECT_EQ(out[0], kKept) << "flat, and the layer does not draw in 3D";
  ixa_layer_select(Layer());
  // ixa_layer_set_3d takes no layer, so the one to change must be selected first.
  ixa_layer_set_3d(true);
  read(out);
  EXPECT_NEAR(out[0], 2 * 480.25f / 500, 1e-3) << "the root's own projection";
  ixa_layer_set_3d(false);
  float none[16];
  for (int i = 0; i < 16; i++) none[i] = kKept;
  EXPECT_EQ(ixa_mc_set(clip, 0x1034, none), ixa_mc_set(clip, 0x9999, none)) << "read only";
  ixa_render = saved;
}
