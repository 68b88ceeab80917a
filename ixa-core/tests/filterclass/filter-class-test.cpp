// Filter script classes: the conversions of their members, constructors,
// gradient colour tables, the `filters` property of display objects both
// ways, and adjust-colour matrices.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "ixa-abc-native.h"
#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-filter-class.h"
#include "ixa-filter.h"
#include "ixa-geom.h"
#include "ixa-global.h"
#include "ixa-play-fixture.h"

namespace {

// Class numbers as the constructor and the built-in class table take them. They are not the
// IXA_FILTER_ kinds found in byte 0 of a record.
enum {
  kColorMatrix = 177,
  kDropShadow = 211,
  kBevel = 221,
  kBlur = 224,
  kDisplacement = 227,
  kGlow = 228,
  kGradientGlow = 229,
  kGradientBevel = 230
};

// An empty vector makes an array of length 0, which is still an array; the gradient test relies on
// that for its empty alphas.
ixa_variant ArrayArg(const std::vector<double> &values) {
  ixa_object *list = ixa_array_new((int32_t)values.size());
  for (size_t i = 0; i < values.size(); i++) {
    ixa_variant v = DoubleArg(values[i]);
    ixa_array_store_slot(list, (int32_t)i, &v, IXA_COPY_RAW);
  }
  ixa_variant v = {};
  ixa_array_set_value(&v, list);
  return v;
}

// A value that is not an array gives an empty vector, so a comparison fails instead of reading
// through a null list.
std::vector<double> Numbers(const ixa_variant &v) {
  std::vector<double> out;
  ixa_object *list = ixa_array_of_value(&v);
  for (int32_t i = 0; list && i < ixa_array_length(list); i++) out.push_back(ixa_variant_get_dv(ixa_array_slot(list, i)));
  return out;
}

// Copies the bytes, since a cast of the byte pointer to float would break the aliasing rules.
float F32(const uint8_t *r, int at) {
  float v;
  memcpy(&v, r + at, 4);
  return v;
}

class FilterClassTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
  }
  void TearDown() override {
    // The objects are freed while the player of the base fixture is still up.
    for (ixa_variant &v : kept) variant_object_free(&v);
    IxaPlayFixture::TearDown();
  }
  // A new object of a filter class (kept until the end of the test).
  ixa_object *New(int32_t class_number, std::vector<ixa_variant> args = {}) {
    NativeCall c("new", args);
    EXPECT_EQ(ixa_filter_construct(class_number, &c.call), 0);
    kept.push_back(c.result);
    // The object now belongs to `kept`; blanking the result leaves no second holder in the call.
    // Callers keep the object pointer, which stays good when `kept` grows, as only the variants
    // move.
    c.result = {};
    return ixa_filter_object_of(&kept.back());
  }
  static std::string Get(ixa_object *o, const char *member) {
    NativeCall c(member);
    EXPECT_EQ(ixa_filter_get_member(o, &c.call), 0) << member;
    return c.text();
  }
  static std::vector<double> GetList(ixa_object *o, const char *member) {
    NativeCall c(member);
    ixa_filter_get_member(o, &c.call);
    return Numbers(c.result);
  }
  static int32_t Set(ixa_object *o, const char *member, ixa_variant value) {
    NativeCall c(member);
    // For a write the call's result field carries the value in. The status is handed back
    // unchecked so that tests can also expect a refusal, such as -4 for a read-only member.
    c.result = value;
    return ixa_filter_set_member(o, &c.call);
  }
  // Points into the object's record. Fetch it again after a change that may grow a gradient's
  // table, since the record can move.
  static uint8_t *Record(ixa_object *o) { return ixa_filter_object_record(o); }

  std::vector<ixa_variant> kept;
};

TEST_F(FilterClassTest, NewObjectsCarryTheirClassDefaults) {
  ixa_object *shadow = New(kDropShadow);
  ASSERT_NE(shadow, nullptr);
  const uint8_t *r = Record(shadow);
  EXPECT_EQ(r[0], IXA_FILTER_DROP_SHADOW);
  EXPECT_EQ(r[2], 0x20);  // composite source: the object is still drawn
  EXPECT_EQ(Get(shadow, "hideObject"), "false");
  // Scripts see the angle in degrees, while the record holds radians.
  EXPECT_EQ(Get(shadow, "angle"), "45");
  EXPECT_EQ(Get(shadow, "distance"), "4");
  EXPECT_EQ(Get(shadow, "alpha"), "1");
  EXPECT_EQ(Get(shadow, "quality"), "1");
  EXPECT_EQ(Get(New(kGlow), "color"), std::to_string(0xFF0000));
  EXPECT_EQ(Get(New(kGlow), "strength"), "2");
  EXPECT_EQ(Get(New(kBevel), "type"), "inner");
  EXPECT_EQ(Get(New(kBevel), "highlightColor"), std::to_string(0xFFFFFF));
  EXPECT_EQ(Get(New(kGradientGlow), "type"), "outer");
  EXPECT_EQ(Get(New(kDisplacement), "mode"), "wrap");
  // Four rows of five values; the ones sit at 0, 6, 12 and 18, which leaves colours unchanged.
  EXPECT_EQ(GetList(New(kColorMatrix), "matrix"),
            (std::vector<double>{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}));
}

// Alpha is held to 0..1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and is stored as 127,
// 0.999 gives 254.745 and is stored as 254.
TEST_F(FilterClassTest, AlphaAndQualityAreStoredAsBytes) {
  ixa_object *glow = New(kGlow);
  struct Case {
    double written;
    uint8_t stored;
  } kAlphas[] = {{0.5, 127}, {2, 255}, {-1, 0}, {1, 255}, {0.999, 254}};
  for (const Case &c : kAlphas) {
    Set(glow, "alpha", DoubleArg(c.written));
    EXPECT_EQ(Record(glow)[7], c.stored) << c.written;
  }
  struct Quality {
    // `at` is the byte of the record that holds the quality: 2 for a blur, 3 for the others here.
    // The drop shadow holds 300 at 255 and -5 at 0, but the bevel keeps the low byte, 300 - 256 =
    // 44, and the blur likewise turns 258 into 2.
    int32_t cls, written;
    uint8_t stored;
    int at;
  } kQualities[] = {{kDropShadow, 300, 255, 3}, {kDropShadow, -5, 0, 3}, {kBevel, 300, 44, 3},
                    {kBlur, 258, 2, 2},         {kGlow, 3, 3, 3}};
  for (const Quality &q : kQualities) {
    ixa_object *o = New(q.cls);
    Set(o, "quality", IntArg(q.written));
    EXPECT_EQ(Record(o)[q.at], q.stored) << q.cls << " " << q.written;
    // The getter answers from the stored byte, so a value changed on the way in reads back
    // changed.
    EXPECT_EQ(Get(o, "quality"), std::to_string(q.stored));
  }
}

TEST_F(FilterClassTest, FlagsTypeAndModeFollowTheirNames) {
  ixa_object *shadow = New(kDropShadow);
  Set(shadow, "hideObject", BoolArg(true));
  Set(shadow, "inner", BoolArg(true));
  // Hiding the object clears the default 0x20 and `inner` sets 0x80, so exactly 0x80 is left.
  EXPECT_EQ(Record(shadow)[2], 0x80);
  EXPECT_EQ(Get(shadow, "hideObject"), "true");
  Set(shadow, "angle", IntArg(90));
  // 90 degrees is half of pi in radians, kept as a float at offset 20.
  EXPECT_NEAR(F32(Record(shadow), 20), 1.5707963f, 1e-6);
  Set(shadow, "color", IntArg(0x123456));
  // Colour bytes are stored red first: 0x123456 has 0x12 at byte 4 and 0x56 at byte 6.
  EXPECT_EQ(Record(shadow)[4], 0x12);
  EXPECT_EQ(Record(shadow)[6], 0x56);
  EXPECT_EQ(Get(shadow, "color"), std::to_string(0x123456));

  ixa_object *bevel = New(kBevel);
  Set(bevel, "type", TextArg("full"));
  // The mask covers both type bits; "full" must set 0x10 and leave 0x80 clear.
  EXPECT_EQ(Record(bevel)[2] & 0x90, 0x10);
  EXPECT_EQ(Get(bevel, "type"), "full");
  host.clear();
  Set(bevel, "type", TextArg("sideways"));
  EXPECT_TRUE(host.logged(1, "set BevelFilter.type value("));
  // An unknown name does not keep the old "full" but falls back to "inner".
  EXPECT_EQ(Get(bevel, "type"), "inner");
  Set(bevel, "distance", IntArg(6));
  NativeCall clone("clone");
  ASSERT_EQ(ixa_filter_method(bevel, &clone.call), 0);
  ixa_object *twin = ixa_filter_object_of(&clone.result);
  ASSERT_NE(twin, nullptr);
  // Changed after cloning: the twin still answering 6 proves that it has a record of its own.
  Set(bevel, "distance", IntArg(1));
  EXPECT_EQ(Get(twin, "distance"), "6");
  NativeCall no_clone("clone");
  // The drop shadow answers `clone` with -4, although the bevel has the method.
  EXPECT_EQ(ixa_filter_method(shadow, &no_clone.call), -4);

  // Displacement maps are read-only; the constructor takes a Point and a mode.
  ixa_variant point = {};
  ixa_geom_set_point_result(&point, 3, 4);
  host.clear();
  // The order is map, point, componentX, componentY, scaleX, scaleY, mode. The 0 given as map is
  // no bitmap and reads back as null, and the unknown "slide" is reported and becomes "wrap".
  ixa_object *map = New(kDisplacement, {IntArg(0), point, IntArg(1), IntArg(2), IntArg(1), IntArg(1), TextArg("slide")});
  EXPECT_EQ(Get(map, "mapBitmap"), "null");
  EXPECT_EQ(Get(map, "componentY"), "2");
  EXPECT_EQ(Get(map, "mode"), "wrap");
  EXPECT_TRUE(host.logged(1, "construct DisplacementMapFilter.mode value("));
  NativeCall p("mapPoint");
  ixa_filter_get_member(map, &p.call);
  // Points into `p.result`, so `p` has to stay alive while the coordinates are read.
  const float *xy = ixa_geom_point_of(&p.result);
  ASSERT_NE(xy, nullptr);
  EXPECT_EQ(xy[0], 3);
  EXPECT_EQ(xy[1], 4);
  EXPECT_EQ(Set(map, "scaleX", IntArg(9)), -4);
}

TEST_F(FilterClassTest, ConstructorsTakeArgumentsInOrderAndReportExtraOnes) {
  // Three arguments fill colour, alpha and blurX. Those left out keep the class defaults, so blurY
  // is still 6.
  ixa_object *glow = New(kGlow, {IntArg(0x00FF00), DoubleArg(0.5), IntArg(8)});
  EXPECT_EQ(Get(glow, "color"), std::to_string(0x00FF00));
  EXPECT_EQ(Record(glow)[7], 127);
  EXPECT_EQ(Get(glow, "blurX"), "8");
  EXPECT_EQ(Get(glow, "blurY"), "6");
  host.clear();
  std::vector<ixa_variant> many;
  for (int i = 0; i < 4; i++) many.push_back(IntArg(2));
  // A blur takes three arguments. The fourth is reported, but the object is made and the first
  // three are used, the third as its quality.
  ixa_object *blur = New(kBlur, many);
  EXPECT_TRUE(host.logged(1, "new[BlurFilter] unsupported variable nr[4]"));
  EXPECT_EQ(Get(blur, "quality"), "2");
}

TEST_F(FilterClassTest, AColourMatrixIsPaddedWithZerosAndKeepsItsValuesOnAWrongType) {
  host.clear();
  // A short array is reported and still used: 1, 2, 3 and then seventeen zeros.
  ixa_object *m = New(kColorMatrix, {ArrayArg({1, 2, 3})});
  EXPECT_TRUE(host.logged(1, "construct ColorMatrixFilter.matrix value("));
  std::vector<double> expected(20, 0);
  expected[0] = 1, expected[1] = 2, expected[2] = 3;
  EXPECT_EQ(GetList(m, "matrix"), expected);
  host.clear();
  // A value of the wrong type leaves the matrix as it was, unlike an unknown type name, which
  // resets to a default.
  Set(m, "matrix", IntArg(5));
  EXPECT_TRUE(host.logged(1, "set ColorMatrixFilter.matrix data is not Array("));
  EXPECT_EQ(GetList(m, "matrix"), expected);
  // A clone is a copy of its own.
  NativeCall clone("clone");
  ASSERT_EQ(ixa_filter_method(m, &clone.call), 0);
  ixa_object *copy = ixa_filter_object_of(&clone.result);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, m);
  // Overwriting the source with sevens must not show in the copy.
  Set(m, "matrix", ArrayArg(std::vector<double>(20, 7)));
  EXPECT_EQ(GetList(copy, "matrix"), expected);
}

TEST_F(FilterClassTest, GradientTablesRepeatTheLastColourAndGrowTheRecord) {
  // The ratios set the number of stops, here 4. The two colours and the single alpha are stretched
  // to it by repeating their last value.
  ixa_object *g = New(kGradientBevel, {IntArg(4), IntArg(0), ArrayArg({0x112233, 0x445566}), ArrayArg({1}),
                                       ArrayArg({0, 64, 128, 255})});
  const uint8_t *r = Record(g);
  EXPECT_EQ(r[0], IXA_FILTER_GRADIENT_BEVEL);
  ASSERT_EQ(r[2], 4);
  // The capacity is 28 header bytes plus 32 for the table, of which four stops use 4 * 5 = 20.
  EXPECT_EQ(r[6] | r[7] << 8, 28 + 32);
  const uint8_t kColours[4][4] = {{0x11, 0x22, 0x33, 255}, {0x44, 0x55, 0x66, 255}, {0x44, 0x55, 0x66, 255},
                                  {0x44, 0x55, 0x66, 255}};
  EXPECT_EQ(memcmp(r + 28, kColours, 16), 0);
  const uint8_t kRatios[4] = {0, 64, 128, 255};
  // The ratios follow all the colours, so with four stops they begin 4 * 4 = 16 bytes into the
  // table.
  EXPECT_EQ(memcmp(r + 28 + 16, kRatios, 4), 0);
  // Seven stops need 76 bytes; an empty alphas list gives transparent stops.
  Set(g, "alphas", ArrayArg({}));
  Set(g, "ratios", ArrayArg({0, 1, 2, 3, 4, 5, 6}));
  // Growing from 4 to 7 stops may move the record, so the old pointer must not be used any more.
  r = Record(g);
  EXPECT_EQ(r[6] | r[7] << 8, 76);
  EXPECT_EQ(r[2], 7);
  // The alpha of the seventh colour, at 28 + 27 = 55; the line after next to it reads the seventh
  // ratio, at 28 + 28 + 6 = 62.
  EXPECT_EQ(r[28 + 4 * 6 + 3], 0);
  EXPECT_EQ(r[28 + 4 * 7 + 6], 6);
  EXPECT_EQ(GetList(g, "ratios").size(), 7u);
  host.clear();
  Set(g, "colors", IntArg(1));
  EXPECT_TRUE(host.logged(1, "set GradientBevelFilter.colors data is not Array("));
}

TEST_F(FilterClassTest, FiltersOfADisplayObjectGoToItsListAndComeBackAsNewObjects) {
  ixa_play_work *w = Root();
  ixa_object *shadow = New(kDropShadow, {IntArg(9)});
  ixa_object *matrix = New(kColorMatrix);
  // Scripts give the offset column on a 0..255 scale and the list keeps it as a fraction: 127.5 is
  // stored as 0.5 and read back as 127.5.
  Set(matrix, "matrix", ArrayArg({1, 0, 0, 0, 127.5, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}));
  ixa_object *gradient = New(kGradientGlow, {IntArg(1), IntArg(0), ArrayArg({0xFF0000}), ArrayArg({0.5}),
                                             ArrayArg({10, 20, 30, 40, 50, 60, 70})});
  ixa_object *list = ixa_array_new(4);
  ixa_variant items[4] = {};
  ixa_variant_set_pointer(&items[0], shadow, shadow->type);
  ixa_variant_set_pointer(&items[1], matrix, matrix->type);
  // A number among the filters is reported and skipped without ending the transfer, so four items
  // make three records and the gradient lands at index 2.
  items[2] = IntArg(3);
  ixa_variant_set_pointer(&items[3], gradient, gradient->type);
  for (int i = 0; i < 4; i++) ixa_array_store_slot(list, i, &items[i], IXA_COPY_RAW);
  ixa_variant value = {};
  ixa_array_set_value(&value, list);

  host.clear();
  ixa_property_request set = {ixa_builtin_name_key("filters"), 0, &value, nullptr};
  ASSERT_EQ(ixa_play_work_set_member(w, w->header.type, &set), 0);
  EXPECT_TRUE(host.logged(1, "ixa_play_work_set_filters_array_core filter data error("));
  ASSERT_EQ(w->filters.count, 3);
  EXPECT_EQ(w->filters.records[0][0], IXA_FILTER_DROP_SHADOW);
  EXPECT_EQ(F32(w->filters.records[0], 16), 9);
  EXPECT_EQ(w->filters.records[1][0], IXA_FILTER_MATRIX);
  // Element 4 of the matrix, behind the four bytes that start a list record.
  EXPECT_FLOAT_EQ(F32(w->filters.records[1], 4 + 4 * 4), 0.5f);
  const uint8_t *g = w->filters.records[2];
  EXPECT_EQ(g[0], IXA_FILTER_GRADIENT_GLOW);
  EXPECT_EQ(g[6] | g[7] << 8, 76);  // the list's own capacity
  // The single alpha 0.5 is repeated for all seven stops and cut to 127.
  EXPECT_EQ(g[28 + 4 * 6 + 3], 127);
  // The array can go now because the list holds its own records, as the read below shows.
  variant_object_free(&value);

  ixa_variant read = {};
  ixa_property_request get = {ixa_builtin_name_key("filters"), 0, nullptr, &read};
  ASSERT_EQ(ixa_play_work_get_member(w, w->header.type, &get), 0);
  ixa_object *back = ixa_array_of_value(&read);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(ixa_array_length(back), 3);
  ixa_object *shadow_back = ixa_filter_object_of(ixa_array_slot(back, 0));
  ixa_object *matrix_back = ixa_filter_object_of(ixa_array_slot(back, 1));
  ixa_object *gradient_back = ixa_filter_object_of(ixa_array_slot(back, 2));
  ASSERT_TRUE(shadow_back && matrix_back && gradient_back);
  // Reading builds fresh objects from the records; script changes to the originals would not show
  // in them.
  EXPECT_NE(shadow_back, shadow);
  EXPECT_EQ(Get(shadow_back, "distance"), "9");
  EXPECT_EQ(GetList(matrix_back, "matrix")[4], 127.5);
  EXPECT_EQ(GetList(gradient_back, "ratios"), (std::vector<double>{10, 20, 30, 40, 50, 60, 70}));
  EXPECT_EQ(GetList(gradient_back, "colors")[6], 0xFF0000);
  // The alpha went through a byte, so it comes back as 127 / 255, about 0.498, and not as 0.5.
  EXPECT_NEAR(GetList(gradient_back, "alphas")[0], 127 / 255.0, 1e-9);
  variant_object_free(&read);

  // A displacement map in the list cannot be read back; null empties the
  // list, another value is refused and empties it too.
  ixa_filter_list_add(&w->filters, IXA_FILTER_DISPLACEMENT);
  host.clear();
  ixa_play_work_get_filters(w, &read);
  EXPECT_TRUE(host.logged(1, "ixa_play_work_get_filters unknown filter type(8)"));
  // The displacement record still takes a slot in the array, so the length is 4 although the kind
  // cannot be turned into an object.
  EXPECT_EQ(ixa_array_length(ixa_array_of_value(&read)), 4);
  variant_object_free(&read);
  ixa_variant null_value = {};
  ixa_variant_set_null(&null_value);
  ixa_play_work_set_filters(w, &null_value);
  EXPECT_EQ(w->filters.count, 0);
  // Puts a record back first; otherwise the count of 0 after the refused number would prove
  // nothing.
  ixa_filter_list_add(&w->filters, IXA_FILTER_BLUR);
  host.clear();
  ixa_variant number = IntArg(4);
  ixa_play_work_set_filters(w, &number);
  EXPECT_EQ(w->filters.count, 0);
  EXPECT_TRUE(host.logged(1, "filters data is not Array("));
}

// The colour matrix of an adjust-colour record, element by element.
std::vector<float> Adjusted(int8_t brightness, int8_t contrast, int8_t saturation, int16_t hue,
                            ixa_object *target) {
  ixa_adjust_color a;
  ixa_adjust_color_init(&a);
  a.brightness = brightness, a.contrast = contrast, a.saturation = saturation, a.hue = hue;
  ixa_adjust_color_to_matrix(target, &a);
  // An object's matrix record is read as 20 floats from its first byte, whereas a list record has
  // them from byte 4.
  const auto *values = (const float *)ixa_filter_object_record(target);
  // A copy is returned because the tests pass the same target again, and each call overwrites its
  // values.
  return std::vector<float>(values, values + 20);
}

TEST_F(FilterClassTest, AdjustColourMatricesAndContrastBeyondTheTable) {
  ixa_object *m = New(kColorMatrix);
  std::vector<float> identity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(Adjusted(0, 0, 0, 0, m), identity);
  std::vector<float> bright = Adjusted(10, 0, 0, 0, m);
  // Brightness goes to the offset column of the colour rows; index 19, the offset of the alpha
  // row, stays 0.
  EXPECT_EQ(bright[4], 10);
  EXPECT_EQ(bright[19], 0);
  // Contrast 50 takes the table's 1.0: twice the colour, less 63.5.
  std::vector<float> c50 = Adjusted(0, 50, 0, 0, m);
  // The factor is 1 + 1.0 = 2, and the offset 63.5 * (1 - 2) = -63.5 keeps the middle grey in
  // place.
  EXPECT_FLOAT_EQ(c50[0], 2);
  EXPECT_FLOAT_EQ(c50[4], -63.5f);
  // Past 100 the last entry holds; a byte of 150 is -106 and holds at -100.
  std::vector<float> c100 = Adjusted(0, 100, 0, 0, m);
  EXPECT_FLOAT_EQ(c100[0], 11);
  EXPECT_EQ(Adjusted(0, 101, 0, 0, m), c100);
  EXPECT_EQ(Adjusted(0, 127, 0, 0, m), c100);
  EXPECT_EQ(Adjusted(0, (int8_t)150, 0, 0, m), Adjusted(0, -100, 0, 0, m));
  // Brightness applies after contrast: the offset adds to contrast's.
  std::vector<float> both = Adjusted(10, 50, 0, 0, m);
  // -63.5 from the contrast plus 10 gives -53.5. Applied the other way round, the 10 would be
  // doubled as well and give -43.5.
  EXPECT_FLOAT_EQ(both[4], -53.5f);
  // Full desaturation gives the weights in every colour row.
  std::vector<float> grey = Adjusted(0, 0, -100, 0, m);
  // Indices 0 and 10 are the red weight in the first and third rows, and index 6 is the green
  // weight in the second.
  EXPECT_FLOAT_EQ(grey[0], 0.3086f);
  EXPECT_FLOAT_EQ(grey[6], 0.6094f);
  EXPECT_FLOAT_EQ(grey[10], 0.3086f);
  // A full turn of hue is the identity again.
  std::vector<float> turned = Adjusted(0, 0, 0, 360, m);
  // Compared with a tolerance, as the sine and cosine of a full turn are not exact in floats.
  for (int i = 0; i < 20; i++) EXPECT_NEAR(turned[i], identity[i], 1e-5) << i;
}

TEST_F(FilterClassTest, ClassesAreReachedThroughTheBuiltInTables) {
  NativeCall made("new", {IntArg(12)});
  // Construction goes by class number, while the read below goes by the object's type; both must
  // reach the same filter code. The 12 is the first argument, the distance.
  ASSERT_EQ(ixa_abc_call_builtin_class(&made.call, kDropShadow), 0);
  ixa_object *shadow = ixa_filter_object_of(&made.result);
  ASSERT_NE(shadow, nullptr);
  NativeCall distance("distance");
  EXPECT_EQ(ixa_abc_native_get(IXA_TYPE_DROP_SHADOW_FILTER, shadow, &distance.call), 0);
  EXPECT_EQ(distance.text(), "12");
  NativeCall high("HIGH");
  EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&high.call, 334), 0);
  EXPECT_EQ(high.text(), "3");
  NativeCall top_left("TOP_LEFT");
  EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&top_left.call, 320), 0);
  EXPECT_EQ(top_left.text(), "TL");
}

// The constants are compared as text, so the numeric qualities appear as "2" and "3".
TEST_F(FilterClassTest, ConstantClassesAnswerTheirValues) {
  struct Case {
    int32_t (*get)(ixa_native_call *);
    const char *member, *value;
  } kCases[] = {{ixa_bitmap_filter_type_static, "FULL", "full"},
                {ixa_bitmap_filter_type_static, "OUTER", "outer"},
                {ixa_bitmap_filter_quality_static, "MEDIUM", "2"},
                {ixa_bitmap_filter_quality_static, "HIGH", "3"},
                {ixa_displacement_mode_static, "IGNORE", "ignore"},
                {ixa_displacement_mode_static, "COLOR", "color"}};
  for (const Case &c : kCases) {
    NativeCall call(c.member);
    EXPECT_EQ(c.get(&call.call), 0) << c.member;
    EXPECT_EQ(call.text(), c.value);
  }
  // A constant name the filter type class does not know is refused with -4 rather than answered
  // with a default.
  NativeCall other("WRAP");
  EXPECT_EQ(ixa_bitmap_filter_type_static(&other.call), -4);
}

}  // namespace
