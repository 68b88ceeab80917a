// Gradient and bitmap fills of Graphics, the graphics data records and
// drawGraphicsData, called the way the interpreter calls them.
#include <string.h>

#include <deque>

#include "graphics-fixture.h"
#include "ixa-bitmap-data.h"
#include "ixa-graphics-data.h"

namespace {

using Trace = std::vector<std::string>;

// Adds a bitmap and a store of graphics data records to the two sprites of the base fixture. The
// helpers build arguments for sprite a's methods or read back what those calls left in its
// geometry and in the host's trace.
class GraphicsFillTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    // Width and height differ, so a texture matrix with its axes swapped would show up as 1/32
    // where 1/64 is expected.
    bitmap = ixa_bitmap_data_construct(2, 64, 32);
  }
  void TearDown() override {
    // Records are freed before the bitmap, because a bitmap fill record is built from the bitmap's
    // pointer.
    for (ixa_variant &v : records_) variant_object_free(&v);
    ixa_bitmap_data_release(bitmap);
    GraphicsFixture::TearDown();
  }

  // Reads through a->graphics without a check, so it may be used only once that is set.
  ixa_geometry &G() { return a->graphics->geometry; }
  // Needs at least one fill, since a count of 0 would index element -1. The index is worked out on
  // each use, so call it again after a drawing call to see the newest fill.
  ixa_shape_style &LastFill() { return G().fills[G().fill_count - 1]; }

  // An Array of numbers.
  ixa_variant Colours(const std::vector<double> &values) {
    // Builds an Array, unlike Numbers() and Ints() of the base fixture, which build typed Vectors.
    // The radial gradient case passes one of each kind.
    ixa_object *list = Hold(ixa_array_new(0));
    for (size_t i = 0; i < values.size(); i++) {
      ixa_variant v = {};
      ixa_variant_set_double(&v, values[i]);
      EXPECT_EQ(ixa_array_set_element(list, (int32_t)i, &v), 0);
    }
    return Ref(list);
  }
  ixa_variant Bitmap() {
    ixa_variant v = {};
    // The variant is filled in by hand and takes no extra hold on the bitmap, which stays owned by
    // the fixture and must outlive the variant.
    v.tag = IXA_TAG_POINTER, v.sub = IXA_TYPE_BITMAP_DATA, v.v.p = bitmap;
    return v;
  }
  ixa_variant Matrix(std::vector<ixa_variant> args) {
    return Ref(Construct(ixa_geom_matrix_construct, "Matrix", std::move(args)));
  }
  // A new graphics data record of the class, held by the test.
  ixa_variant &Record(int32_t type, std::vector<ixa_variant> args = {}, int32_t status = 0) {
    NativeCall c("IGraphicsData", std::move(args));
    EXPECT_EQ(ixa_graphics_data_construct(type, &c.call), status);
    // The result moves into records_ and the call's copy is then cleared, so the record has a
    // single holder that TearDown frees.
    records_.push_back(c.result);
    c.result = {};
    return records_.back();
  }
  static ixa_variant Share(ixa_variant &held) {
    ixa_variant v = {};
    ixa_variant_copy(&v, &held, IXA_COPY_SHARE);
    return v;
  }
  // A Vector of records (the Vector shares them).
  ixa_variant Data(std::vector<ixa_variant *> items) {
    // The list starts empty, and storing at an index equal to the current length extends it, so
    // the items must be stored in order from 0.
    ixa_object *list = Hold(ixa_vector_new_typed(nullptr, 0, false));
    for (size_t i = 0; i < items.size(); i++) EXPECT_EQ(ixa_vector_set_element(list, (int32_t)i, items[i]), 0);
    return Ref(list);
  }
  std::string Get(ixa_variant &record, const char *member) {
    NativeCall c(member);
    if (ixa_graphics_data_get(&record, &c.call) != 0) return "<none>";
    return c.text();
  }
  int32_t SetMember(ixa_variant &record, const char *member, ixa_variant value) {
    NativeCall c(member);
    // The value to store travels in the call's result field, the same field from which Get reads
    // its answer.
    c.result = value;
    return ixa_graphics_data_set(&record, &c.call);
  }
  Trace Asked() const {
    Trace asked;
    // Searching backwards from position 0 can match only at the start of the line. The prefix with
    // its space is 16 characters long, so substr(16) leaves just the requested name.
    for (const std::string &l : rec.trace)
      if (l.rfind("get_bitmap_info ", 0) == 0) asked.push_back(l.substr(16));
    return asked;
  }
  // The scale is in elements 0 and 3 and the translation in 4 and 5, so for an unrotated fill u =
  // x * m[0] + m[4] and v = y * m[3] + m[5].
  static std::vector<float> Uv(const ixa_shape_style &s) { return std::vector<float>(s.uv_matrix, s.uv_matrix + 6); }

  ixa_bitmap_data *bitmap = nullptr;

 private:
  // Tests keep references returned by Record() while they make more records. Adding at the end of
  // a deque leaves such references valid, whereas a vector could move its elements.
  std::deque<ixa_variant> records_;  // stable addresses
};

TEST_F(GraphicsFillTest, GradientsAreAskedOfTheHostByName) {
  // A stop is written in hexadecimal as ratio, colour and alpha: ratio 0, colour FF0000 and alpha
  // 1 give "00", "ff0000" and "ff". The ending after the last dash is added per case.
  const std::string red_blue = "swflg-00ff0000ff-ff0000ffff-";
  struct Case {
    const char *name;
    std::vector<std::string> known;
    Trace asked;
    bool plain;
  };
  const Case cases[] = {
      {"the exact name", {red_blue + "i"}, {red_blue + "i"}, false},
      {"the c form on the retry", {red_blue + "c"}, {red_blue + "i", red_blue + "c"}, false},
      {"neither: a plain white fill", {}, {red_blue + "i", red_blue + "c"}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    rec.bitmaps.clear();
    // Makes the name known to the test host; 11 is the image id that the fill must carry
    // afterwards.
    for (const std::string &k : c.known) rec.bitmaps[k] = {11, 256, 1};
    rec.trace.clear();
    host.clear();
    EXPECT_EQ(Call("beginGradientFill", {TextArg("linear"), Colours({0xFF0000, 0x0000FF}), Colours({1, 1}),
                                         Colours({0, 255})}),
              0);
    EXPECT_EQ(Asked(), c.asked);
    // The c form is asked for only after the i form failed. If both fail, the call still returns 0
    // and leaves a solid white fill, and only then is the missing bitmap logged.
    EXPECT_EQ(LastFill().type, c.plain ? IXA_STYLE_SOLID : IXA_STYLE_GRADIENT);
    EXPECT_EQ(LastFill().colour, 0xFFFFFFFFu);
    EXPECT_EQ(host.logged(1, "Gradient btimap data(" + red_blue + "c) for GraphicsGradientFill is not defined"), c.plain);
    if (!c.plain) {
      EXPECT_EQ(LastFill().bitmap->image_id, 11u);
    }
  }
  // Without ratios they spread evenly; without alphas they are opaque.
  rec.trace.clear();
  // Three colours put the middle ratio at 255 / 2 = 127.5, which is cut to 127 and written as 7f.
  Call("beginGradientFill", {TextArg("linear"), Colours({0x010203, 0x040506, 0x070809}), NullArg(), NullArg()});
  EXPECT_EQ(Asked().front(), "swflg-00010203ff-7f040506ff-ff070809ff-i");
  // A radial gradient's focal point is the low 16 bits of trunc(f * 255);
  // the interpolation and the spread follow it.
  for (const char *interpolation : {"rgb", "linearRGB"}) {
    rec.trace.clear();
    Call("beginGradientFill", {TextArg("radial"), Numbers({0xFF0000, 0x0000FF}), Colours({1, 0.5}),
                               Colours({0, 255}), NullArg(), TextArg("reflect"), TextArg(interpolation),
                               DoubleArg(-0.5)});
    const std::string radial = Asked().front();
    // With f = -0.5 the product is -127.5, cut to -127, whose low 16 bits are 65536 - 127 = 65409
    // = 0xff81. The two endings differ in the l that linearRGB adds.
    const std::string end = strcmp(interpolation, "rgb") == 0 ? "-ff81-mi" : "-ff81-lmi";
    EXPECT_EQ(radial.rfind("swfrg", 0), 0u) << radial;
    EXPECT_EQ(radial.substr(radial.size() - end.size()), end) << radial;
  }
}

TEST_F(GraphicsFillTest, GradientListsMustMatchTheColours) {
  // Gives the drawing one fill to start with, so that a count still at 1 shows the refused calls
  // added none.
  Call("beginFill", {IntArg(0)});
  struct Case {
    const char *name;
    std::vector<ixa_variant> args;
    const char *logged;
  };
  // Ratios or alphas may be null, as the gradient name test shows, but a list that is given must
  // be as long as the colours. Null colours are refused as well.
  Case cases[] = {
      {"ratios", {TextArg("linear"), Colours({1, 2}), Colours({1, 1}), Colours({0, 128, 255})},
       "beginGradientFill colors.length(2) != ratios.length(3)"},
      {"alphas", {TextArg("linear"), Colours({1, 2}), Colours({1}), Colours({0, 255})},
       "beginGradientFill colors.length(2) != alphas.length(1)"},
      {"no colours", {TextArg("linear"), NullArg(), NullArg(), NullArg()}, "beginGradientFill colors is null"},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.clear();
    EXPECT_EQ(Call("beginGradientFill", std::move(c.args)), -18);
    EXPECT_TRUE(host.logged(1, c.logged));
    EXPECT_EQ(G().fill_count, 1) << "nothing changes";
  }
  // Too few arguments count as success with status 0, whereas lists of the wrong length give -18;
  // neither adds a fill.
  EXPECT_EQ(Call("beginGradientFill", {TextArg("linear"), Colours({1, 2})}), 0) << "fewer than 4: nothing";
  EXPECT_EQ(G().fill_count, 1);
}

TEST_F(GraphicsFillTest, GradientAndBitmapMatricesMapShapeSpaceToTheTexture) {
  // Registers the image for colours 1 and 2 with default ratios and alphas, so the calls below get
  // a gradient and not the plain white fallback.
  rec.bitmaps["swflg-00000001ff-ff000002ff-i"] = {3, 256, 1};
  auto gradient = [&](ixa_variant matrix) {
    Call("beginGradientFill", {TextArg("linear"), Colours({1, 2}), NullArg(), NullArg(), matrix});
    return Uv(LastFill());
  };
  std::vector<float> uv = gradient(NullArg());
  // 0.005 is 1/200: without a matrix the gradient spans 200 units centred on the origin, so x =
  // -100 maps to 0 and x = 100 to 1.
  EXPECT_EQ(uv, (std::vector<float>{0.005f, 0, 0, 0.005f, 0.5f, 0.5f}));
  uv = gradient(Matrix({DoubleArg(2), IntArg(0), IntArg(0), DoubleArg(2), IntArg(100), IntArg(0)}));
  // With a matrix the span is 1638.4 units before scaling, here doubled. The shift by 100 moves
  // the centre: u = (x - 100) / 3276.8 + 0.5, which is 0.5 at x = 100.
  EXPECT_FLOAT_EQ(uv[0], 1 / (2 * 1638.4f));
  EXPECT_FLOAT_EQ(uv[4], -100 / (2 * 1638.4f) + 0.5f);
  uv = gradient(Matrix({IntArg(0), IntArg(0), IntArg(0), IntArg(0), IntArg(10), IntArg(20)}));
  // A matrix of zero scale cannot be inverted. The shift still counts and the usual half is added:
  // -10 + 0.5 = -9.5 and -20 + 0.5 = -19.5.
  EXPECT_EQ(uv, (std::vector<float>{1, 0, 0, 1, -9.5f, -19.5f})) << "singular: identity, translation negated";

  // Without a matrix the image covers (0, 0) to its width and height.
  Call("beginBitmapFill", {Bitmap()});
  EXPECT_EQ(LastFill().type, IXA_STYLE_BITMAP);
  EXPECT_EQ(Uv(LastFill()), (std::vector<float>{1 / 64.0f, 0, 0, 1 / 32.0f, 0, 0}));
  Call("beginBitmapFill", {Bitmap(), Matrix({IntArg(2), IntArg(0), IntArg(0), IntArg(2), IntArg(10), IntArg(0)})});
  // The doubled image is 128 by 64 and starts at x = 10, so u = (x - 10) / 128 runs from 0 at x =
  // 10 to 1 at x = 138.
  EXPECT_EQ(Uv(LastFill()), (std::vector<float>{1 / 128.0f, 0, 0, 1 / 64.0f, -10 / 128.0f, 0}))
      << "the image is scaled first, the matrix after";
  // The filled shape draws with the image's texture; plain fills without.
  ixa_bitmap_get_image(bitmap)->image_id = 21;
  Call("drawRect", {IntArg(0), IntArg(0), IntArg(8), IntArg(8)});
  Call("beginFill", {IntArg(0)});
  Call("drawRect", {IntArg(20), IntArg(0), IntArg(8), IntArg(8)});
  Call("endFill");
  Trace draws;
  // Cuts off the part from " mul=" on, which leaves the colour values out of the comparison.
  for (const std::string &l : DrawnLines("draw_primitive")) draws.push_back(l.substr(0, l.find(" mul=")));
  EXPECT_EQ(draws, (Trace{"draw_primitive data 6 kind=4 flags=9 alpha=21,0", "draw_primitive data 6 kind=4 flags=1 alpha=0,0"}));
  host.clear();
  Call("beginBitmapFill", {IntArg(5)});
  EXPECT_EQ(LastFill().type, IXA_STYLE_SOLID);
  EXPECT_TRUE(host.logged(1, "bitmap"));
}

TEST_F(GraphicsFillTest, LinePaintsNeedALineStyle) {
  host.clear();
  // Without a line style both calls merely log a message, and there is still no current line
  // afterwards.
  Call("lineBitmapStyle", {Bitmap()});
  Call("lineGradientStyle", {TextArg("linear"), Colours({1, 2}), Colours({1, 1}), Colours({0, 255})});
  EXPECT_TRUE(host.logged(1, "lineStyle is not set before lineBitmapStyle"));
  EXPECT_TRUE(host.logged(1, "lineStyle is not set before lineGradientStyle"));
  EXPECT_EQ(ixa_graphics_current_line(&G()), nullptr);

  rec.bitmaps["swflg-00000001ff-ff000002ff-i"] = {3, 256, 1};
  Call("lineStyle", {IntArg(4)});
  Call("lineGradientStyle", {TextArg("linear"), Colours({1, 2}), Colours({1, 1}), Colours({0, 255})});
  ixa_shape_style *line = ixa_graphics_current_line(&G());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->type, IXA_STYLE_GRADIENT);
  EXPECT_EQ(line->width, 4) << "a copy of the line style";
  Call("lineBitmapStyle", {Bitmap()});
  // Must be fetched again, because lineBitmapStyle appends a new style and does not change the one
  // line points to. One lineStyle and two paints make the three lines counted below.
  line = ixa_graphics_current_line(&G());
  EXPECT_EQ(line->type, IXA_STYLE_BITMAP);
  EXPECT_EQ(G().line_count, 3);
}

TEST_F(GraphicsFillTest, DataRecordsHoldTheirMembers) {
  ixa_variant &solid = Record(IXA_TYPE_GRAPHICS_SOLID_FILL, {IntArg(0x336699), DoubleArg(0.25)});
  // Colours read back as decimal numbers: 0x336699 is 51 * 65536 + 102 * 256 + 153 = 3368601.
  EXPECT_EQ(Get(solid, "color"), "3368601");
  EXPECT_EQ(Get(solid, "alpha"), "0.25");
  ixa_variant &gradient = Record(IXA_TYPE_GRAPHICS_GRADIENT_FILL);
  EXPECT_EQ(Get(gradient, "type"), "linear");
  EXPECT_EQ(Get(gradient, "spreadMethod"), "pad");
  EXPECT_EQ(Get(gradient, "interpolationMethod"), "rgb");
  // A word outside the allowed set is an error with status -2008 and the old value stays. A colors
  // value of the wrong type, below, is logged but returns 0, and the member reads as null.
  EXPECT_EQ(SetMember(gradient, "spreadMethod", TextArg("sideways")), -2008);
  EXPECT_EQ(Get(gradient, "spreadMethod"), "pad") << "not stored";
  EXPECT_EQ(SetMember(gradient, "type", TextArg("radial")), 0);
  EXPECT_EQ(Get(gradient, "type"), "radial");
  host.clear();
  EXPECT_EQ(SetMember(gradient, "colors", IntArg(3)), 0);
  EXPECT_TRUE(host.logged(1, "set GraphicsGradientFill.colors data is not Array("));
  EXPECT_EQ(Get(gradient, "colors"), "null");
  // The constructor refuses an unknown gradient type with the same status as the setter.
  Record(IXA_TYPE_GRAPHICS_GRADIENT_FILL, {TextArg("conic")}, -2008);

  ixa_variant &stroke = Record(IXA_TYPE_GRAPHICS_STROKE, {ixa_variant{}});
  EXPECT_EQ(Get(stroke, "thickness"), "0") << "undefined leaves 0";
  EXPECT_EQ(Get(stroke, "joints"), "round");
  EXPECT_EQ(Get(stroke, "caps"), "none");
  EXPECT_EQ(Get(stroke, "miterLimit"), "3");
  EXPECT_EQ(Get(stroke, "fill"), "null");
  host.clear();
  EXPECT_EQ(SetMember(stroke, "fill", Share(gradient)), 0);
  EXPECT_TRUE(host.at(1).empty());
  // Unlike colors, a stroke's fill keeps a value of the wrong type after logging it;
  // drawGraphicsData is then what refuses it.
  EXPECT_EQ(SetMember(stroke, "fill", IntArg(7)), 0);
  EXPECT_TRUE(host.logged(1, "set GraphicsStroke.fill data is not IGraphicsFill(")) << "kept after the report";
  EXPECT_EQ(Get(stroke, "fill"), "7");

  ixa_variant &fill = Record(IXA_TYPE_GRAPHICS_BITMAP_FILL, {Bitmap()});
  EXPECT_EQ(Get(fill, "repeat"), "<none>") << "only matrix is readable";
  EXPECT_EQ(Get(fill, "matrix"), "null");
  EXPECT_EQ(Get(gradient, "nothing"), "<none>");
  host.clear();
  Record(IXA_TYPE_GRAPHICS_SOLID_FILL, {IntArg(1), IntArg(1), IntArg(1)});
  EXPECT_TRUE(host.logged(1, "GraphicsSolidFill")) << "too many arguments";

  // GraphicsPath builds its lists, wide commands with two zeros first.
  ixa_variant &path = Record(IXA_TYPE_GRAPHICS_PATH);
  auto *p = static_cast<ixa_graphics_path *>(path.v.p);
  const struct {
    const char *method;
    std::vector<double> args;
  } steps[] = {{"moveTo", {1, 2}}, {"wideLineTo", {3, 4}}, {"cubicCurveTo", {5, 6, 7, 8, 9, 10}}, {"lineTo", {1}}};
  for (const auto &s : steps) {
    std::vector<ixa_variant> args;
    for (double v : s.args) args.push_back(DoubleArg(v));
    NativeCall c(s.method, args);
    EXPECT_EQ(ixa_graphics_path_method(p, &c.call), 0);
  }
  EXPECT_EQ(Get(path, "commands"), "1,5,6");
  EXPECT_EQ(Get(path, "data"), "1,2,0,0,3,4,5,6,7,8,9,10");
  EXPECT_EQ(Get(path, "winding"), "evenOdd");
  NativeCall other("close");
  EXPECT_EQ(ixa_graphics_path_method(p, &other.call), -4);

  // A shared record stays until its last holder lets go.
  ixa_variant extra = Share(solid);
  variant_object_free(&extra);
  EXPECT_EQ(Get(solid, "alpha"), "0.25");
}

TEST_F(GraphicsFillTest, ConstantClasses) {
  const struct {
    const char *class_name, *member, *text;
  } cases[] = {{"CapsStyle", "SQUARE", "square"},        {"JointStyle", "MITER", "miter"},
               {"GradientType", "RADIAL", "radial"},     {"SpreadMethod", "REFLECT", "reflect"},
               {"InterpolationMethod", "LINEAR_RGB", "linearRGB"},
               {"GraphicsPathCommand", "CUBIC_CURVE_TO", "6"},
               {"GraphicsPathWinding", "NON_ZERO", "nonZero"}, {"TriangleCulling", "NEGATIVE", "negative"},
               {"LineScaleMode", "VERTICAL", "vertical"}};
  for (const auto &c : cases) {
    // The class name is passed separately and the call carries only the member. A member that the
    // named class lacks gives -4.
    NativeCall call(c.member);
    EXPECT_EQ(ixa_graphics_constant_get(c.class_name, &call.call), 0) << c.member;
    EXPECT_EQ(call.text(), c.text);
  }
  NativeCall none("ROUND");
  EXPECT_EQ(ixa_graphics_constant_get("GradientType", &none.call), -4);
}

TEST_F(GraphicsFillTest, DrawGraphicsDataDrawsEachRecordInOrder) {
  ixa_variant &solid = Record(IXA_TYPE_GRAPHICS_SOLID_FILL, {IntArg(0xFF0000), DoubleArg(0.5)});
  ixa_variant &path = Record(IXA_TYPE_GRAPHICS_PATH);
  // Command 1 moves and 2 draws a line, each taking two numbers from data, which outlines the
  // square from (0, 0) to (10, 10).
  SetMember(path, "commands", Ints({1, 2, 2, 2}));
  SetMember(path, "data", Numbers({0, 0, 10, 0, 10, 10, 0, 10}));
  ixa_variant &end = Record(IXA_TYPE_GRAPHICS_END_FILL);
  ixa_variant &stroke = Record(IXA_TYPE_GRAPHICS_STROKE, {IntArg(3)});
  SetMember(stroke, "caps", TextArg("square"));
  SetMember(stroke, "joints", TextArg("bevel"));
  SetMember(stroke, "fill", Share(solid));
  ixa_variant &triangles = Record(IXA_TYPE_GRAPHICS_TRIANGLE_PATH, {Numbers({20, 20, 30, 20, 20, 30})});

  // The order matters: the fill ends before the triangles and the stroke comes after them, so they
  // are drawn with neither and add nothing to the area.
  EXPECT_EQ(Call("drawGraphicsData", {Data({&solid, &path, &end, &triangles, &stroke})}), 0);
  // The colour is compared as bytes in memory, red first and alpha last; alpha 0.5 becomes 0.5 *
  // 255 = 127.5, cut to 127.
  const uint8_t half_red[4] = {255, 0, 0, 127};
  EXPECT_EQ(memcmp(&G().fills[0].colour, half_red, 4), 0);
  ixa_shape_style *line = ixa_graphics_current_line(&G());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->width, 3);
  EXPECT_EQ(line->cap, 0) << "a stroke's caps stay round";
  EXPECT_EQ(line->join, 1);
  EXPECT_EQ(memcmp(&line->colour, half_red, 4), 0);
  EXPECT_NEAR(Area(), 100, 1e-3) << "the filled square; the triangles have no fill and no line";

  // A stroke without a fill turns the line off; a wrongly typed fill and an
  // element that is no graphics data are refused.
  ixa_variant &bare = Record(IXA_TYPE_GRAPHICS_STROKE);
  Call("drawGraphicsData", {Data({&bare})});
  EXPECT_EQ(ixa_graphics_current_line(&G()), nullptr);
  // The setter stores the 7, so the bad fill is first met while drawing, where it is logged and
  // the call still returns 0. An element that is no record makes the whole call return -18, and
  // the log names its index and the count, 1/2.
  SetMember(bare, "fill", IntArg(7));
  host.clear();
  EXPECT_EQ(Call("drawGraphicsData", {Data({&bare})}), 0);
  EXPECT_TRUE(host.logged(1, "GraphicsStroke fill unknown data("));
  ixa_variant number = IntArg(9);
  EXPECT_EQ(Call("drawGraphicsData", {Data({&solid, &number})}), -18);
  EXPECT_TRUE(host.logged(1, "Graphics.drawGraphicsData graphicsData unknown data(1/2:"));
  ixa_variant &empty_path = Record(IXA_TYPE_GRAPHICS_PATH);
  Call("drawGraphicsData", {Data({&empty_path})});
  EXPECT_TRUE(host.logged(1, "GraphicsDataPath commands is NULL."));
  Call("drawGraphicsData", {IntArg(1)});
  EXPECT_TRUE(host.logged(1, "graphicsData"));

  // A gradient whose lists do not match becomes transparent black.
  ixa_variant &bad = Record(IXA_TYPE_GRAPHICS_GRADIENT_FILL);
  SetMember(bad, "colors", Colours({1, 2}));
  SetMember(bad, "alphas", Colours({1}));
  // Differs from beginGradientFill, which returns -18 and leaves the fills alone when the lists do
  // not match: here a solid fill of colour 0 is the outcome.
  Call("drawGraphicsData", {Data({&bad})});
  EXPECT_EQ(LastFill().colour, 0u);
  EXPECT_EQ(LastFill().type, IXA_STYLE_SOLID);
  // A bitmap fill record maps its image as beginBitmapFill does.
  ixa_variant &image = Record(IXA_TYPE_GRAPHICS_BITMAP_FILL, {Bitmap()});
  Call("drawGraphicsData", {Data({&image})});
  EXPECT_EQ(LastFill().type, IXA_STYLE_BITMAP);
  EXPECT_EQ(Uv(LastFill()), (std::vector<float>{1 / 64.0f, 0, 0, 1 / 32.0f, 0, 0}));
}

}  // namespace
