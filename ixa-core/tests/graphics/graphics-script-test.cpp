// Graphics reached from script code: a method of an assembled code block
// takes a display object, reads its "graphics" member and calls the
// drawing methods on it; what it drew is read back from the host's trace.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include "../vm/abc-vm-fixture.h"
#include "graphics-fixture.h"
#include "ixa-data-format.h"
#include "ixa-graphics-data.h"

namespace {

// Opcodes that DrawScript emits itself; the other ones it uses come from vmtest.
enum : uint8_t { kNewArray = 56, kCallPropVoid = 53, kSetProperty = 64 };

// graphics.method(...) calls written one after another into one method
// whose first parameter is the drawing object; further parameters are
// values the test passes in (lists, records).
class DrawScript {
 public:
  // Pushes the first argument of the method and replaces it by its graphics member. Writing this
  // first puts the receiver on the stack below the arguments, which is the order Call needs.
  DrawScript &Graphics() { return Local(1).Get("graphics"); }
  DrawScript &Local(uint32_t i) {
    code_.op(vmtest::kGetLocal).u30(i);
    return *this;
  }
  // Consumes the object on top of the stack and leaves its member there, so
  // Local(2).Get("graphics") ends with one value.
  DrawScript &Get(const char *member) {
    code_.op(vmtest::kGetProperty).u30(Name(member));
    return *this;
  }
  // Numbers travel as doubles, colours and whole coordinates included, so the drawing methods get
  // no integer arguments from here.
  DrawScript &Number(double v) {
    code_.op(vmtest::kPushDouble).u30(block_.number(v));
    return *this;
  }
  DrawScript &Text(const char *text) {
    code_.op(vmtest::kPushString).u30(block_.string(text));
    return *this;
  }
  DrawScript &Null() {
    code_.op(vmtest::kPushNull);
    return *this;
  }
  // An Array of the numbers.
  DrawScript &Numbers(std::initializer_list<double> values) {
    // The elements are pushed in list order and the array instruction then takes that many off the
    // stack: {1, 2} pushes two doubles and writes a count of 2.
    for (double v : values) Number(v);
    code_.op(kNewArray).u30((uint32_t)values.size());
    return *this;
  }
  // A constant of a built-in class, as `Class.NAME`.
  DrawScript &Constant(const char *class_name, const char *member) {
    code_.op(vmtest::kGetLex).u30(Name(class_name));
    return Get(member);
  }
  // argc must equal the number of values pushed since the receiver. The void form leaves no result
  // behind, so the next chain starts on the same stack depth.
  DrawScript &Call(const char *method, uint32_t argc) {
    code_.op(kCallPropVoid).u30(Name(method)).u30(argc);
    return *this;
  }
  // Expects the object and then the new value on the stack and consumes both.
  DrawScript &Set(const char *member) {
    code_.op(kSetProperty).u30(Name(member));
    return *this;
  }
  // Runs the code on `target` with the values (moved in) as further
  // arguments; the interpreter's status.
  int32_t Run(ixa_play_work *target, std::vector<ixa_variant> values = {}) {
    // The return goes to the end of code_, so everything must have been written before Run; the
    // tests run each script once.
    code_.op(vmtest::kReturnVoid);
    ixaw::MethodInfo info;
    info.params = (uint8_t)(values.size() + 1);
    // One register more than parameters, because the target is register 1 and the values follow
    // from register 2. Three values give 4 parameters and 5 registers, with the last value in
    // register 4.
    block_.method(code_, info, 16, (uint8_t)(info.params + 1));
    EXPECT_EQ(block_.prepare(), 0);
    std::vector<ixa_variant> args(1);
    // The type is read from the object's header at this moment, so a test that changes header.type
    // before Run passes the object as that class.
    ixa_variant_set_pointer(&args[0], target, target->header.type);
    for (ixa_variant &v : values) args.push_back(v);
    return vmtest::call(block_, 0, std::move(args)).status;
  }

 private:
  uint16_t Name(const char *text) {
    // A misspelt member would otherwise look like a failing drawing call. The expectation marks
    // the test as failed but the name is still added and the run goes on.
    EXPECT_GT(vmtest::name_id(text), 0) << text << " is no built-in name";
    return block_.name(text);
  }
  // block_ owns the names and constants, code_ refers to them by index, so the two belong together
  // and neither can be shared between scripts.
  vmtest::Block block_;
  ixaw::Code code_;
};

class GraphicsScriptTest : public GraphicsFixture {
 protected:
  // The same two sprites, in a movie of the newer script dialect.
  GraphicsScriptTest() { movie_flags = IXA_DATA_NEWER_SCRIPTS; }
  void SetUp() override {
    GraphicsFixture::SetUp();
    // Makes the recorder write vertex coordinates into its trace, which DrawnTriangles parses.
    rec.trace_triangles = true;
  }

  // The triangle lists drawn in a frame, each as its sorted (x, y) points.
  typedef std::vector<std::pair<float, float>> Points;
  // Draws a frame and turns the vertex text of the matching trace lines back into points. Lines of
  // another kind or without vertices are left out.
  std::vector<Points> DrawnTriangles() {
    std::vector<Points> out;
    for (const std::string &line : DrawnLines("draw_primitive")) {
      size_t at = line.find("vertices=");
      if (line.find("kind=4") == std::string::npos || at == std::string::npos) continue;
      std::vector<float> numbers;
      // strtof stops at the first character after a number, and one separator of whatever kind is
      // skipped: "100,0 100,100" gives four numbers. A character that is no number adds a 0 and is
      // stepped over too, so the loop ends at the terminator in any case.
      for (const char *p = line.c_str() + at + 9; *p;) {
        char *end;
        numbers.push_back(strtof(p, &end));
        p = *end ? end + 1 : end;
      }
      Points points;
      for (size_t i = 0; i + 1 < numbers.size(); i += 2) points.emplace_back(numbers[i], numbers[i + 1]);
      // Sorting makes the comparison independent of the order in which the tessellator emits
      // vertices. Which points form one triangle is lost by it.
      std::sort(points.begin(), points.end());
      out.push_back(points);
    }
    return out;
  }
  // The bitmap names requested from the host so far, in order, with the 16 characters of
  // "get_bitmap_info " cut off.
  std::vector<std::string> Asked() const {
    std::vector<std::string> asked;
    for (const std::string &l : rec.trace)
      if (l.rfind("get_bitmap_info ", 0) == 0) asked.push_back(l.substr(16));
    return asked;
  }
};

// No moveTo is given, so the path starts at (0, 0), and endFill supplies the third edge. The
// expected points stand in sorted order because DrawnTriangles sorts them.
TEST_F(GraphicsScriptTest, AFillOfTwoLinesClosesIntoATriangle) {
  DrawScript s;
  s.Graphics().Number(0xFF0000).Call("beginFill", 1);
  s.Graphics().Number(100).Number(0).Call("lineTo", 2);
  s.Graphics().Number(100).Number(100).Call("lineTo", 2);
  s.Graphics().Call("endFill", 0);
  EXPECT_EQ(s.Run(a), 0);
  EXPECT_EQ(DrawnTriangles(), (std::vector<Points>{{{0, 0}, {100, 0}, {100, 100}}}));
  // The streamed message is evaluated only when the expectation fails, so front() is not reached
  // on an empty list.
  EXPECT_TRUE(host.at(1).empty()) << host.at(1).front().text;
}

TEST_F(GraphicsScriptTest, AZeroThicknessLineIsOnePixelWide) {
  DrawScript s;
  s.Graphics().Number(0).Call("lineStyle", 1);
  s.Graphics().Number(0).Number(0).Call("moveTo", 2);
  s.Graphics().Number(40).Number(0).Call("lineTo", 2);
  EXPECT_EQ(s.Run(a), 0);
  // Stops the test here, since the next line dereferences the shape.
  ASSERT_NE(a->graphics, nullptr);
  EXPECT_EQ(ixa_graphics_current_line(&a->graphics->geometry)->width, 1.0f);
  // Both start at 0, the y of the line itself. A band centred on it ends at -0.5 and 0.5, a height
  // of 1.
  float top = 0, bottom = 0;
  for (const Points &list : DrawnTriangles())
    for (const auto &p : list) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
  EXPECT_NEAR(bottom - top, 1.0f, 1e-4) << "the band of the stroke";
}

TEST_F(GraphicsScriptTest, PathAndTriangleListsAreChecked) {
  struct Case {
    const char *name;
    const char *method;
    std::vector<double> first, second;  // Vector<int> and Vector<Number>, or one Vector<Number>
    const char *logged;
    // Compared with the number of points drawn, so 6 means two triangles of three points.
    size_t triangles;
  };
  const Case cases[] = {
      {"drawPath data that runs out", "drawPath", {1, 2}, {3, 4}, "Graphics.drawPath data nr error(2)", 0},
      {"drawTriangles of 12 values", "drawTriangles", {}, {0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 20, 30}, nullptr, 6},
      {"drawTriangles of 10 values", "drawTriangles", {}, {0, 0, 10, 0, 0, 10, 20, 20, 30, 20},
       "Graphics.drawTriangles vertices.lnegth(10) is not 6xN", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one sprite and one log. Without both clears, a message or a triangle of the
    // previous case could decide this one.
    host.clear();
    Call("clear");
    DrawScript s;
    s.Graphics().Number(0).Call("beginFill", 1);
    std::vector<ixa_variant> lists;
    // An empty first list is left out instead of being passed empty: drawPath gets two arguments,
    // drawTriangles one.
    if (!c.first.empty()) lists.push_back(Ints(c.first));
    lists.push_back(Numbers(c.second));
    // The receiver must be pushed before the lists, which lie in registers 2 and up in the order
    // of the vector.
    s.Graphics();
    for (uint32_t i = 0; i < lists.size(); i++) s.Local(2 + i);
    s.Call(c.method, (uint32_t)lists.size());
    s.Graphics().Call("endFill", 0);
    // A refused list does not end the script. The direct call with 10 values returns -18 in
    // graphics-test.cpp, while here the status stays 0 and the endFill after it still runs.
    EXPECT_EQ(s.Run(a, lists), 0);
    if (c.logged) {
      EXPECT_TRUE(host.logged(1, c.logged));
    }
    size_t vertices = 0;
    for (const Points &list : DrawnTriangles()) vertices += list.size();
    EXPECT_EQ(vertices, c.triangles);
  }
}

TEST_F(GraphicsScriptTest, RoundedRectanglesAndCopies) {
  DrawScript s;
  s.Graphics().Number(0).Call("beginFill", 1);
  s.Graphics().Number(0).Number(0).Number(100).Number(50).Number(200).Number(200).Call("drawRoundRect", 6);
  s.Graphics().Call("endFill", 0);
  EXPECT_EQ(s.Run(a), 0);
  // The maxima show that radii of 200 do not push the outline beyond the 100 by 50 rectangle.
  float xmax = 0, ymax = 0;
  for (const Points &list : DrawnTriangles())
    for (const auto &p : list) xmax = std::max(xmax, p.first), ymax = std::max(ymax, p.second);
  EXPECT_EQ(xmax, 100);
  EXPECT_EQ(ymax, 50);
  // The radii are cut to half the sides, 50 and 25, which gives an area of about 3927. The
  // tolerance allows for curves flattened into edges.
  EXPECT_NEAR(Area(), 3.14159265 * 50 * 25, 40) << "oversized radii: an ellipse";

  // b takes a's drawing, then a copy of its own drawing only clears it.
  DrawScript copies;
  // The first graphics value pushed is the receiver, b's; the second is the source, a's.
  copies.Local(2).Get("graphics").Graphics().Call("copyFrom", 1);
  ixa_variant other = {};
  ixa_variant_set_pointer(&other, b, b->header.type);
  EXPECT_EQ(copies.Run(a, {other}), 0);
  EXPECT_TRUE(host.at(1).empty()) << "a Graphics value is a source: " << host.at(1).front().text;
  EXPECT_NEAR(Area(b), 3.14159265 * 50 * 25, 40);
  DrawScript itself;
  itself.Graphics().Graphics().Call("copyFrom", 1);
  EXPECT_EQ(itself.Run(a), 0);
  EXPECT_EQ(Area(), 0);
  // b keeps its area after a has been cleared, so the copy does not depend on its source.
  EXPECT_NEAR(Area(b), 3.14159265 * 50 * 25, 40);
}

TEST_F(GraphicsScriptTest, GradientsAreCheckedAndNamed) {
  DrawScript mismatch;
  // Two colours and two alphas against three ratios. The call is refused before a gradient bitmap
  // is requested, hence the empty Asked() below.
  mismatch.Graphics().Text("linear").Numbers({1, 2}).Numbers({1, 1}).Numbers({0, 128, 255});
  mismatch.Call("beginGradientFill", 4);
  EXPECT_EQ(mismatch.Run(a), 0);
  EXPECT_TRUE(host.logged(1, "beginGradientFill colors.length(2) != ratios.length(3)"));
  EXPECT_TRUE(Asked().empty());

  DrawScript radial;
  // Eight arguments are spread over three statements; they all lie on the same stack until Call
  // consumes them. The Null is the matrix, the last number the focal point.
  radial.Graphics().Constant("GradientType", "RADIAL").Numbers({0xFF0000, 0x0000FF}).Numbers({1, 1});
  radial.Numbers({0, 255}).Null().Constant("SpreadMethod", "REFLECT").Constant("InterpolationMethod", "RGB");
  radial.Number(-0.5).Call("beginGradientFill", 8);
  EXPECT_EQ(radial.Run(a), 0);
  // Each stop appears in the name as ratio, colour and alpha in hex: ratio 0, FF0000 and alpha 1
  // become 00ff0000ff.
  EXPECT_EQ(Asked().front(), "swfrg-00ff0000ff-ff0000ffff-ff81-mi");
}

// Graphics data records are read, written and called through the same
// dispatch: a path built by its methods and a fill recoloured by script
// are drawn by drawGraphicsData.
TEST_F(GraphicsScriptTest, GraphicsDataRecordsThroughScript) {
  auto construct = [](int32_t type) {
    NativeCall c("");
    EXPECT_EQ(ixa_graphics_data_construct(type, &c.call), 0);
    ixa_variant v = c.result;
    // Empties the call's result before the call is destroyed, so the new record belongs to the
    // returned value.
    c.result = {};
    return v;
  };
  ixa_variant path = construct(IXA_TYPE_GRAPHICS_PATH), fill = construct(IXA_TYPE_GRAPHICS_SOLID_FILL);
  ixa_object *list = Hold(ixa_vector_new_typed(nullptr, 0, false));
  // The fill stands before the path, because the records take effect in list order and the path
  // needs an open fill.
  EXPECT_EQ(ixa_vector_set_element(list, 0, &fill), 0);
  EXPECT_EQ(ixa_vector_set_element(list, 1, &path), 0);

  DrawScript s;
  s.Local(2).Number(0).Number(0).Call("moveTo", 2);
  // The first element spells out its type so that the type of the braced list can be deduced.
  for (const auto &p : {std::pair<double, double>{10, 0}, {10, 10}, {0, 10}})
    s.Local(2).Number(p.first).Number(p.second).Call("lineTo", 2);
  // The list was filled before this runs, so the green found below shows that it refers to the
  // same record and not to an earlier state of it.
  s.Local(3).Number(0x00FF00).Set("color");
  s.Graphics().Local(4).Call("drawGraphicsData", 1);
  s.Graphics().Call("endFill", 0);
  EXPECT_EQ(s.Run(a, {path, fill, Ref(list)}), 0);
  EXPECT_NEAR(Area(), 100, 1e-3);
  const uint8_t green[4] = {0, 255, 0, 255};
  EXPECT_EQ(memcmp(&a->graphics->geometry.fills[0].colour, green, 4), 0);
  EXPECT_TRUE(host.at(1).empty()) << host.at(1).front().text;
}

TEST_F(GraphicsScriptTest, OnlyDrawingClassesOfTheNewerDialectHaveGraphics) {
  struct Case {
    const char *name;
    int16_t type;
    bool newer;
    bool drawn;
  } cases[] = {
      {"sprite", 127, true, true}, {"shape", IXA_TYPE_SHAPE, true, true},
      {"button", IXA_TYPE_BUTTON, true, false}, {"older sprite", 127, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int16_t type = a->header.type;
    uint32_t flags = a->play_flags;
    // The fixture's sprite poses as another class for the length of one run. Type and flags are
    // put back before the checks, so that clear and the next case work on the real object.
    a->header.type = c.type;
    if (!c.newer) a->play_flags &= ~(uint32_t)IXA_PLAY_NEWER;
    DrawScript s;
    s.Graphics().Number(0).Call("beginFill", 1);
    s.Graphics().Number(0).Number(0).Number(10).Number(10).Call("drawRect", 4);
    int32_t status = s.Run(a);
    a->header.type = type, a->play_flags = flags;
    // Counts as drawn when the script succeeded and a shape exists; a failure of either is enough
    // for the classes that must not draw.
    EXPECT_EQ(status == 0 && a->graphics != nullptr, c.drawn);
    Call("clear");
  }
}

}  // namespace
