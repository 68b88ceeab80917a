/*
 * Checks the motion object itself: how property arrays spread over keyframes, which values are
 * refused, and how keyframes, colours, matrices and filters read back. MotionTest creates an empty
 * motion for each test, and its Call helper runs a method and keeps the result in last until the
 * next Call. MotionFilterTest adds access to the raw filter records, where a class list has to be
 * set before filter values can be added. Refusals are checked twice over, by the logged message
 * and by the keyframes being unchanged. The final test goes through the class table and not
 * through these helpers.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <vector>

#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-global.h"
#include "ixa-filter-class.h"
#include "ixa-log.h"
#include "ixa-motion.h"
#include "motion-fixture.h"

class MotionTest : public IxaPlayerTest {
 protected:
  // The result is moved into value and the call's copy is cleared, so that TearDown alone frees
  // it. m points into value and is good only while value holds the motion.
  void SetUp() override {
    IxaPlayerTest::SetUp();
    NativeCall make("MotionBase");
    make.call.name_id = 0;
    EXPECT_EQ(ixa_motion_construct(&make.call), 0);
    value = make.result;
    make.result = {};
    m = ixa_motion_of(&value);
  }
  void TearDown() override {
    variant_object_free(&last);
    variant_object_free(&value);
    IxaPlayerTest::TearDown();
  }

  // Returns the native status without checking it, because some tests expect a failure. The
  // previous result is freed here, so a pointer taken from last must be fetched again after
  // another Call.
  int32_t Call(const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall c(method, args);
    int32_t status = ixa_motion_method(m, &c.call);
    variant_object_free(&last);
    last = c.result;
    c.result = {};
    return status;
  }
  // Ownership passes to the caller: clearing the call's copy keeps it from being released along
  // with the call.
  ixa_variant Get(const char *member) {
    NativeCall c(member);
    EXPECT_EQ(ixa_motion_get_member(m, &c.call), 0) << member;
    ixa_variant v = c.result;
    c.result = {};
    return v;
  }
  void Set(const char *member, ixa_variant v) {
    NativeCall c(member);
    c.result = v;
    EXPECT_EQ(ixa_motion_set_member(m, &c.call), 0) << member;
  }
  // Reads by property name, as a float. The name is the same one that addPropertyArray takes, so a
  // test can write and read a property without knowing where the keyframe stores it.
  float Key(int32_t index, const char *name) {
    ixa_keyframe *k = ixa_motion_keyframe(m, index);
    EXPECT_NE(k, nullptr) << index;
    ixa_variant v = {};
    EXPECT_EQ(ixa_keyframe_read(k, name, &v), 0) << name;
    float f = ixa_variant_get_fv(&v);
    variant_object_free(&v);
    return f;
  }
  std::vector<float> Column(const char *name) {
    std::vector<float> out;
    for (int32_t i = 0; i < m->keyframe_count; i++) out.push_back(Key(i, name));
    return out;
  }

  ixa_variant value = {};
  ixa_variant last = {};
  ixa_motion *m = nullptr;
};

// Start is inclusive and end exclusive. With {1, gap, 3} over 0 to 5, frame 1 repeats the 1, and
// frames 3 and 4 repeat the last value, 3. A range that starts at 2 creates keyframes 0 and 1 as
// well, with x at 0.
TEST_F(MotionTest, PropertyArraysSpreadOverTheirRange) {
  struct Case {
    const char *what;
    std::vector<double> values;  // NaN stands for undefined
    int32_t start, end;
    std::vector<float> expected;
  } cases[] = {
      {"missing elements take the previous one", {1, NAN, 3}, 0, 5, {1, 1, 3, 3, 3}},
      {"one value without frames", {10}, -1, -1, {10}},
      {"a run of gaps keeps the value before it", {2, NAN, NAN, 8}, 0, 5, {2, 2, 2, 8, 8}},
      {"a range inside the motion", {7, 8}, 2, 4, {0, 0, 7, 8}},
      {"only the first element defined is one value", {5, NAN, NAN}, 0, 3, {5, 5, 5}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh motion for each case, since keyframes left by the case before would change both the
    // column and the duration.
    variant_object_free(&value);
    NativeCall make("MotionBase");
    ixa_motion_construct(&make.call);
    value = make.result;
    make.result = {};
    m = ixa_motion_of(&value);
    std::vector<ixa_variant> elements;
    for (double d : c.values) elements.push_back(isnan(d) ? Undefined() : DoubleArg(d));
    std::vector<ixa_variant> args = {NameArg("x"), ArrayArg(elements)};
    // A negative start means that both frame arguments are left out, which is not the same call as
    // passing -1.
    if (c.start >= 0) {
      args.push_back(IntArg(c.start));
      args.push_back(IntArg(c.end));
    }
    EXPECT_EQ(Call("addPropertyArray", args), 0);
    EXPECT_EQ(Column("x"), c.expected);
    ixa_variant duration = Get("duration");
    // With no duration set, it follows the number of keyframes.
    EXPECT_EQ(ixa_variant_get_integer(&duration), (int32_t)c.expected.size());
  }
}

// A lone value equal to the default leaves the mark clear, while an array of two sets it even when
// both values are the default: redMultiplier {1} gives 0 and {1, 1} gives 4.
TEST_F(MotionTest, SingleValuesMarkOnlyWhatDiffersFromTheDefault) {
  struct Case {
    const char *name;
    std::vector<double> values;
    uint8_t channels, flags_b;
  } cases[] = {
      {"redMultiplier", {1.0}, 0, 0},
      {"redMultiplier", {1.0, 1.0}, 0x4, 0},
      {"blueMultiplier", {0.5}, 0x1, 0},
      {"alphaOffset", {0}, 0, 0},
      {"alphaOffset", {300}, 0x80, 0},
      {"scaleX", {1.0}, 0, 0},
      {"scaleX", {1.0, 2.0}, 0, IXA_KEY_SCALE_X},
      {"rotationZ", {90}, 0, IXA_KEY_ROTATION_Z},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ixa_keyframe *k = ixa_motion_keyframe(m, 0);
    // The cases share one motion, so the marks of the case before are wiped. There is no keyframe
    // yet on the first pass. The stored values are not wiped, and the checks after the loop rely
    // on that.
    if (k) k->channels = k->flags_b = 0;
    std::vector<ixa_variant> elements;
    for (double d : c.values) elements.push_back(DoubleArg(d));
    Call("addPropertyArray", {NameArg(c.name), ArrayArg(elements)});
    k = ixa_motion_keyframe(m, 0);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->channels, c.channels);
    EXPECT_EQ(k->flags_b, c.flags_b);
  }
  // The alpha offset of 300 was held to 255 and sits in the top byte.
  EXPECT_EQ(ixa_motion_keyframe(m, 0)->offsets >> 24, 255u);
  // The rotationZ of the last case can also be read as rotationConcat, and it is what made the
  // motion three-dimensional.
  EXPECT_NEAR(Key(0, "rotationConcat"), 90.0f, 1e-4);
  EXPECT_TRUE(m->flags & IXA_MOTION_3D);
}

TEST_F(MotionTest, NamesAndValuesThatAreRefused) {
  struct Case {
    const char *what;
    ixa_variant name;
    ixa_variant values;
    const char *message;
  } cases[] = {
      {"not a property of the keyframe", NameArg("alpha"), ArrayArg({DoubleArg(1)}), "addPropertyArray name"},
      {"not a built-in name", TextArg("nosuchname"), ArrayArg({DoubleArg(1)}), "addPropertyArray name"},
      {"values not an Array", NameArg("x"), DoubleArg(3), "addPropertyArray values is not Array"},
      {"visible takes a single value only", NameArg("visible"), ArrayArg({DoubleArg(1), DoubleArg(0)}),
       "addPropertyArray name"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    host.clear();
    Call("addPropertyArray", {c.name, c.values});
    EXPECT_TRUE(host.logged(1, c.message));
    // The motion is shared by all rows, so a count of 0 here shows that no row so far created a
    // keyframe before being refused.
    EXPECT_EQ(m->keyframe_count, 0);
  }
}

TEST_F(MotionTest, BlendModeStringsAndVisibility) {
  // Three zeros for x create the three keyframes that the next two calls apply to.
  Call("addPropertyArray", {NameArg("x"), ArrayArg({DoubleArg(0), DoubleArg(0), DoubleArg(0)})});
  // Strings do not spread like numbers: the first element goes to all three keyframes and
  // "multiply" is not used.
  Call("addPropertyArray", {NameArg("blendMode"), ArrayArg({NameArg("add"), NameArg("multiply")})});
  Call("addPropertyArray", {NameArg("visible"), ArrayArg({BoolArg(false)})});
  for (int32_t i = 0; i < 3; i++) {
    ixa_variant v = {};
    ixa_keyframe_read(ixa_motion_keyframe(m, i), "blendMode", &v);
    EXPECT_STREQ(ixa_variant_get_text(&v), "add");
    EXPECT_EQ(ixa_motion_keyframe(m, i)->flags_c & 6, IXA_KEY_HIDDEN);
  }
}

// Out-of-range and missing data are answered in different ways. A keyframe past the end is null,
// an unknown property gives 0 and a message, and a matrix or colour that was never set is null,
// not an identity object.
TEST_F(MotionTest, KeyframesAndValuesReadBack) {
  Call("addPropertyArray", {NameArg("y"), ArrayArg({DoubleArg(5), DoubleArg(6)})});
  Call("getCurrentKeyframe", {IntArg(1)});
  ASSERT_EQ(last.sub, IXA_TYPE_KEYFRAME);
  NativeCall index("index");
  ixa_keyframe_get_member((ixa_keyframe *)last.v.p, &index.call);
  EXPECT_EQ(ixa_variant_get_integer(&index.result), 1);
  Call("getCurrentKeyframe", {IntArg(2)});
  EXPECT_TRUE(last.tag == IXA_TAG_POINTER && !last.v.p);

  Call("getValue", {IntArg(0), NameArg("y")});
  EXPECT_EQ(ixa_variant_get_fv(&last), 5.0f);
  host.clear();
  Call("getValue", {IntArg(0), NameArg("alpha")});
  EXPECT_TRUE(host.logged(1, "getValue tweenableName"));
  EXPECT_EQ(ixa_variant_get_integer(&last), 0);
  host.clear();
  Call("getValue", {IntArg(7), NameArg("y")});
  EXPECT_TRUE(host.logged(1, "getValue index"));

  Call("getMatrix3D", {IntArg(0)});
  EXPECT_TRUE(last.tag == IXA_TAG_POINTER && !last.v.p);
  Call("getColorTransform", {IntArg(0)});
  EXPECT_TRUE(last.tag == IXA_TAG_POINTER && !last.v.p);
}

TEST_F(MotionTest, KeyframeColourAsColorTransform) {
  Call("addPropertyArray", {NameArg("redMultiplier"), ArrayArg({DoubleArg(0.5)})});
  Call("addPropertyArray", {NameArg("blueOffset"), ArrayArg({DoubleArg(51)})});
  Call("getColorTransform", {IntArg(0)});
  // Points into the object held by last, so it is fetched again after the next Call.
  ixaColorTransform *c = ixa_geom_color_transform_data((ixa_object *)last.v.p);
  ASSERT_NE(c, nullptr);
  // The multiplier went through a byte, so 0.5 reads back as 127 / 255. The offset 51 is 51 / 255
  // = 0.2, and the untouched blue multiplier is a full 1.
  EXPECT_NEAR(c->mult[0], 127.0f / 255.0f, 1e-6);
  EXPECT_EQ(c->mult[2], 1.0f);
  EXPECT_NEAR(c->add[2], 0.2f, 1e-6);

  Call("addPropertyArray", {NameArg("tintColor"), ArrayArg({IntArg(0xFF0000)})});
  Call("addPropertyArray", {NameArg("tintMultiplier"), ArrayArg({DoubleArg(0.5)})});
  Call("getColorTransform", {IntArg(0)});
  c = ixa_geom_color_transform_data((ixa_object *)last.v.p);
  // The tint takes the place of the earlier red multiplier: exactly 0.5, not 0.5 times 127 / 255.
  // Full red at half strength adds 0.5, and green adds nothing.
  EXPECT_EQ(c->mult[0], 0.5f);
  EXPECT_NEAR(c->add[0], 0.5f, 1e-6);
  EXPECT_EQ(c->add[1], 0.0f);
}

TEST_F(MotionTest, Matrix3DTranslationFollowsTheScale) {
  m->scale = 2.0f;
  ixa_object *matrix = ixa_matrix3d_new();
  ixa_matrix3d_raw(matrix)[12] = 3.0f;
  ixa_variant mv = {};
  ixa_geom_set_result(&mv, matrix);
  Call("addPropertyArray", {NameArg("matrix3D"), ArrayArg({mv})});
  Call("getMatrix3D", {IntArg(0)});
  ixa_object *out = ixa_geom_object_of(&last, IXA_TYPE_MATRIX3D);
  ASSERT_NE(out, nullptr);
  // The scale of 2 applies to the translation, 3 * 2 = 6, while the axes keep their length of 1.
  EXPECT_EQ(ixa_matrix3d_raw(out)[12], 6.0f);
  EXPECT_EQ(ixa_matrix3d_raw(out)[0], 1.0f);
  host.clear();
  Call("addPropertyArray", {NameArg("matrix3D"), ArrayArg({DoubleArg(1), DoubleArg(2)})});
  EXPECT_TRUE(host.logged(1, "is not Matrix3D"));
}

TEST_F(MotionTest, InitFiltersReadsOnlyTheGivenFrames) {
  // The class list is not an Array, so no classes are set, yet the two frame numbers are still
  // stored.
  Call("initFilters", {DoubleArg(0), Null(), IntArg(3), IntArg(9)});
  EXPECT_EQ(m->filter_class_count, 0);
  EXPECT_EQ(m->filter_frames[0], 3);
  EXPECT_EQ(m->filter_frames[1], 9);

  host.clear();
  Call("initFilters", {ArrayArg({TextArg("flash.filters.DropShadowFilter"), TextArg("flash.filters.Blur")}),
                       ArrayArg({})});
  ASSERT_EQ(m->filter_class_count, 2);
  EXPECT_EQ(m->filter_classes[0], IXA_NAME_DROP_SHADOW_FILTER);
  // An unknown class keeps its place as a 0 entry, so the indexes of the classes around it do not
  // shift.
  EXPECT_EQ(m->filter_classes[1], 0);
  EXPECT_TRUE(host.logged(1, "initFilters filterClasses"));
  // Frame arguments that are left out reset both entries to -1; the 3 and 9 of the earlier call
  // are not kept.
  EXPECT_EQ(m->filter_frames[0], -1);
  EXPECT_EQ(m->filter_frames[1], -1);
}

// A float field of a drop-shadow record.
static float ShadowField(const uint8_t *r, int32_t at) {
  // at is a byte offset: 8 is blurX, 16 the distance and 20 the angle. Ahead of the floats the
  // tests read single bytes: flags at 2, quality at 3, colour at 4 to 6 and alpha at 7.
  float f;
  memcpy(&f, r + at, 4);
  return f;
}

class MotionFilterTest : public MotionTest {
 protected:
  void InitFilters(std::vector<const char *> classes) {
    std::vector<ixa_variant> names;
    for (const char *c : classes) names.push_back(TextArg(c));
    Call("initFilters", {ArrayArg(names), ArrayArg({})});
  }
  // Answers null when the keyframe or the filter does not exist, so callers check before reading
  // through it.
  const uint8_t *Record(int32_t keyframe, int32_t filter) {
    ixa_keyframe *k = ixa_motion_keyframe(m, keyframe);
    return k && filter < k->filter_count ? k->filters[filter] : nullptr;
  }
  // The first byte of a record is its kind: 0 for a drop shadow, IXA_ADJUST_COLOR_KIND for the
  // colour adjustment that represents a ColorMatrixFilter in a keyframe. A missing keyframe gives
  // an empty list.
  std::vector<int32_t> Kinds(int32_t keyframe) {
    std::vector<int32_t> kinds;
    ixa_keyframe *k = ixa_motion_keyframe(m, keyframe);
    for (int32_t i = 0; k && i < k->filter_count; i++) kinds.push_back(k->filters[i][0]);
    return kinds;
  }
};

static const char kMatrix[] = "flash.filters.ColorMatrixFilter";
static const char kShadow[] = "flash.filters.DropShadowFilter";

// The cases build on each other in one motion. The first creates five keyframes and the later ones
// write other fields of the same records. Numbers are fitted to their storage: 200 and -300 become
// 127 and -128, quality 300 becomes 255, and alpha 0.5 becomes 127.
TEST_F(MotionFilterTest, FilterPropertyArraysFillEveryKeyframeOfTheirRange) {
  InitFilters({kMatrix, kShadow});
  const float kQuarterTurn = 3.14159265f / 2;
  struct Case {
    const char *what;
    int32_t index;
    const char *name;
    std::vector<ixa_variant> values;
    int32_t start, end;
    float (*read)(const uint8_t *);
    std::vector<float> expected;
  } cases[] = {
      {"a gap keeps the value before it, past the end the last value stays", 0, "adjustColorBrightness",
       {IntArg(10), Undefined(), IntArg(30)}, 0, 5,
       [](const uint8_t *r) { return (float)((const ixa_adjust_color *)r)->brightness; }, {10, 10, 30, 30, 30}},
      {"a null element keeps the value before it too", 0, "adjustColorContrast", {IntArg(-20), Null(), IntArg(40)},
       0, 3, [](const uint8_t *r) { return (float)((const ixa_adjust_color *)r)->contrast; }, {-20, -20, 40}},
      {"bytes are held to their range instead of wrapping", 0, "adjustColorSaturation", {IntArg(200), IntArg(-300)},
       0, 2, [](const uint8_t *r) { return (float)((const ixa_adjust_color *)r)->saturation; }, {127, -128}},
      {"hue takes 16 bits", 0, "adjustColorHue", {IntArg(-180), IntArg(180)}, 3, 5,
       [](const uint8_t *r) { return (float)((const ixa_adjust_color *)r)->hue; }, {-180, 180}},
      {"per-frame blur of the shadow", 1, "blurX", {DoubleArg(2), DoubleArg(4), DoubleArg(6)}, 0, 5,
       [](const uint8_t *r) { return ShadowField(r, 8); }, {2, 4, 6, 6, 6}},
      {"alpha becomes its byte", 1, "alpha", {DoubleArg(0.5)}, 0, 2, [](const uint8_t *r) { return (float)r[7]; },
       {127, 127}},
      {"the angle is kept in radians", 1, "angle", {DoubleArg(90)}, 0, 1,
       [](const uint8_t *r) { return ShadowField(r, 20); }, {kQuarterTurn}},
      {"quality is clamped to a byte", 1, "quality", {IntArg(300)}, 0, 1, [](const uint8_t *r) { return (float)r[3]; },
       {255}},
      {"hideObject clears the composite-source flag", 1, "hideObject", {BoolArg(true), BoolArg(false)}, 0, 2,
       [](const uint8_t *r) { return (float)(r[2] & 0x20); }, {0, 0x20}},
      {"colour as red, green, blue bytes", 1, "color", {IntArg(0x102030)}, 0, 1,
       [](const uint8_t *r) { return (float)(r[4] << 16 | r[5] << 8 | r[6]); }, {0x102030}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    host.clear();
    EXPECT_EQ(Call("addFilterPropertyArray", {IntArg(c.index), NameArg(c.name), ArrayArg(c.values), IntArg(c.start),
                                              IntArg(c.end)}),
              0);
    EXPECT_TRUE(host.reports.empty());
    // The Array took these elements over during the call, so the table's copies are dropped and
    // must not be used again.
    c.values.clear();
    for (int32_t i = 0; i < (int32_t)c.expected.size(); i++) {
      const uint8_t *r = Record(c.start + i, c.index);
      ASSERT_NE(r, nullptr) << i;
      EXPECT_NEAR(c.read(r), c.expected[i], 1e-5) << i;
    }
  }
  ASSERT_EQ(m->keyframe_count, 5);
  // Each keyframe holds a record for both classes, though a single call fills just one of them.
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(Kinds(i), (std::vector<int32_t>{IXA_ADJUST_COLOR_KIND, 0})) << i;

  // The records read back as script filters: brightness 30 (with a hue
  // turn) is the matrix's red offset, the shadow keeps its blur.
  EXPECT_EQ(Call("getFilters", {IntArg(4)}), 0);
  // Keyframe 4 is past the end of the contrast and saturation ranges, so brightness 30 and hue 180
  // are the adjustments it carries. The shadow's blur of 6 is the last value carried on.
  ixa_object *list = ixa_array_of_value(&last);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(ixa_array_length(list), 2);
  ixa_object *matrix = ixa_filter_object_of(ixa_array_slot(list, 0));
  ixa_object *shadow = ixa_filter_object_of(ixa_array_slot(list, 1));
  ASSERT_NE(matrix, nullptr);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(matrix->type, IXA_TYPE_COLOR_MATRIX_FILTER);
  EXPECT_EQ(((const float *)ixa_filter_object_record(matrix))[4], 30.0f);
  NativeCall blur("blurX");
  ixa_filter_get_member(shadow, &blur.call);
  EXPECT_EQ(ixa_variant_get_fv(&blur.result), 6.0f);
  host.clear();
  Call("getFilters", {IntArg(5)});
  EXPECT_TRUE(host.logged(1, "getFilters index"));
  EXPECT_TRUE(last.tag == IXA_TAG_POINTER && !last.v.p);
}

// The class list is compared with a keyframe's records when values are added, not when initFilters
// runs. Keyframes outside the range of the call keep their old layout.
TEST_F(MotionFilterTest, TheFilterListChangesAtAKeyframe) {
  InitFilters({kShadow});
  Call("addFilterPropertyArray", {IntArg(0), NameArg("distance"), ArrayArg({DoubleArg(1), DoubleArg(2)}), IntArg(0),
                                  IntArg(2)});
  InitFilters({kMatrix, kShadow});
  Call("addFilterPropertyArray", {IntArg(1), NameArg("distance"), ArrayArg({DoubleArg(3), DoubleArg(4)}), IntArg(2),
                                  IntArg(4)});
  const std::vector<int32_t> one_shadow = {0}, matrix_and_shadow = {IXA_ADJUST_COLOR_KIND, 0};
  EXPECT_EQ(Kinds(1), one_shadow);
  EXPECT_EQ(ShadowField(Record(1, 0), 16), 2.0f);
  EXPECT_EQ(Kinds(2), matrix_and_shadow);
  EXPECT_EQ(ShadowField(Record(3, 1), 16), 4.0f);

  // A keyframe whose records no longer follow the class list gets new ones.
  Call("addFilterPropertyArray", {IntArg(0), NameArg("adjustColorHue"), ArrayArg({IntArg(30)}), IntArg(1), IntArg(2)});
  EXPECT_EQ(Kinds(1), matrix_and_shadow);
  // Keyframe 1 held one shadow while the list had two classes, so it was rebuilt and its distance
  // of 2 was lost. Keyframe 0 lay outside the range and kept its record.
  EXPECT_EQ(ShadowField(Record(1, 1), 16), 0.0f);
  EXPECT_EQ(Kinds(0), one_shadow);
  InitFilters({kMatrix});
  Call("addFilterPropertyArray", {IntArg(0), NameArg("adjustColorHue"), ArrayArg({IntArg(45)}), IntArg(0), IntArg(1)});
  // One record against one class still does not match, since a shadow is not a colour adjustment.
  // The kinds have to agree as well as the count.
  EXPECT_EQ(Kinds(0), (std::vector<int32_t>{IXA_ADJUST_COLOR_KIND}));
  EXPECT_EQ(((const ixa_adjust_color *)Record(0, 0))->hue, 45);
}

TEST_F(MotionFilterTest, AKeyframeHoldsAtMost255Filters) {
  host.clear();
  // One class more than fits: the surplus is logged and dropped and the first 255 stay, so 254 is
  // the highest usable index.
  InitFilters(std::vector<const char *>(256, kShadow));
  EXPECT_TRUE(host.logged(1, "initFilters filterClasses"));
  EXPECT_EQ(m->filter_class_count, 255);
  Call("addFilterPropertyArray", {IntArg(254), NameArg("distance"), ArrayArg({DoubleArg(5)})});
  ixa_keyframe *k = ixa_motion_keyframe(m, 0);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->filter_count, 255);
  EXPECT_EQ(ShadowField(Record(0, 254), 16), 5.0f);
}

TEST_F(MotionFilterTest, FilterValuesThatAreRefused) {
  InitFilters({kMatrix, kShadow});
  struct Case {
    const char *what;
    std::vector<ixa_variant> args;
    const char *message;  // null: nothing logged
  } cases[] = {
      {"a shadow member on the colour adjustment", {IntArg(0), NameArg("blurX"), ArrayArg({IntArg(3)})},
       "addFilterPropertyArray name"},
      {"not a built-in name", {IntArg(1), TextArg("nosuchname"), ArrayArg({IntArg(3)})}, "addFilterPropertyArray name"},
      {"values not an Array", {IntArg(1), NameArg("blurX"), IntArg(3)}, "addFilterPropertyArray values is not Array"},
      {"an index past the filters writes nothing", {IntArg(2), NameArg("blurX"), ArrayArg({IntArg(3)})}, nullptr},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.what);
    host.clear();
    Call("addFilterPropertyArray", c.args);
    c.args.clear();
    if (c.message) EXPECT_TRUE(host.logged(1, c.message));
    else EXPECT_TRUE(host.reports.empty());
    // A refused call may still have laid out records for the class list, so the check is that
    // their fields are zero, not that there are none.
    for (int32_t i = 0; i < m->keyframe_count; i++) {
      EXPECT_EQ(((const ixa_adjust_color *)Record(i, 0))->brightness, 0);
      EXPECT_EQ(ShadowField(Record(i, 1), 8), 0.0f);
    }
  }

  // A class the keyframes cannot hold abandons the call before any
  // keyframe changes.
  host.clear();
  // initFilters merely logs the class it cannot use. The failure comes later, when
  // addFilterPropertyArray compares the keyframes with the list.
  InitFilters({kShadow, "flash.filters.BlurFilter"});
  EXPECT_TRUE(host.logged(1, "initFilters filterClasses"));
  // The abandoned call does not return here in the normal way; the guard catches that and answers
  // its first argument, -1.
  int32_t status = ixa_guard<int32_t>(-1, [&] {
    return Call("addFilterPropertyArray", {IntArg(0), NameArg("blurX"), ArrayArg({IntArg(3)})});
  });
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(host.logged(1, "ixa_keyframe_base_check_filters unknown filter type"));
  // These are the two records from the earlier cases: the check failed before keyframe 0 was laid
  // out again.
  EXPECT_EQ(Kinds(0), (std::vector<int32_t>{IXA_ADJUST_COLOR_KIND, 0}));
}

TEST_F(MotionTest, MembersOfTheMotion) {
  Call("addPropertyArray", {NameArg("x"), ArrayArg({DoubleArg(1), DoubleArg(2), DoubleArg(3)})});
  // A duration cannot cut off keyframes: with three of them, 1 reads back as 3. A longer one, such
  // as 8, is kept.
  Set("duration", IntArg(1));
  ixa_variant d = Get("duration");
  EXPECT_EQ(ixa_variant_get_integer(&d), 3);
  Set("duration", IntArg(8));
  d = Get("duration");
  EXPECT_EQ(ixa_variant_get_integer(&d), 8);
  Set("spanStart", IntArg(4));
  ixa_variant s = Get("spanStart");
  EXPECT_EQ(ixa_variant_get_integer(&s), 4);

  m->scale = 2.0f;
  Set("initialPosition", ArrayArg({DoubleArg(1), DoubleArg(2)}));
  // Positions are multiplied by the motion's scale when they are stored: 2 * 2 = 4.
  EXPECT_EQ(m->initial[1], 4.0f);
  EXPECT_TRUE(m->flags & IXA_MOTION_INITIAL_POSITION);
  host.clear();
  Set("transformationPoint", DoubleArg(1));
  // The flag is set even though the value was not a point and was reported.
  EXPECT_TRUE(m->flags & IXA_MOTION_TRANSFORMATION_POINT);
  EXPECT_FALSE(host.reports.empty());

  // The arguments left out count as true, so just one of the three override bits is cleared.
  Call("overrideTargetTransform", {BoolArg(false)});
  EXPECT_EQ(m->flags & 7, IXA_MOTION_OVERRIDE_SKEW | IXA_MOTION_OVERRIDE_ROTATE);
  Call("toString");
  EXPECT_STREQ(ixa_variant_get_text(&last), "[object Object]");
  Call("valueOf");
  EXPECT_EQ(last.v.p, m);
}

TEST_F(MotionTest, KeyframesOutliveTheMotionWhileHeld) {
  Call("addPropertyArray", {NameArg("x"), ArrayArg({DoubleArg(1), DoubleArg(2)})});
  Call("getCurrentKeyframe", {IntArg(1)});
  // Moves the result out of last, so that the next free of last does not release it. The keyframe
  // then has this holder alone once the motion is gone.
  ixa_variant held = last;
  last = {};
  variant_object_free(&value);
  m = nullptr;
  ixa_variant x = {};
  ixa_keyframe_read((ixa_keyframe *)held.v.p, "x", &x);
  EXPECT_EQ(ixa_variant_get_fv(&x), 2.0f);
  variant_object_free(&held);
}

// Does without MotionTest's setup, as the objects are created through the class table here.
class MotionClassTableTest : public IxaPlayerTest {};

TEST_F(MotionClassTableTest, MotionAndAnimatorAreConstructedThroughTheClassTable) {
  struct Case {
    int32_t class_number;
    int16_t type;
  } cases[] = {{294, IXA_TYPE_MOTION}, {297, IXA_TYPE_ANIMATOR}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.class_number);
    // Both rows pass the same name, so the type of the result has to come from the class number.
    NativeCall make("MotionBase");
    make.call.name_id = 0;
    EXPECT_EQ(ixa_abc_call_builtin_class(&make.call, c.class_number), 0);
    EXPECT_EQ(make.result.sub, c.type);
  }
}
