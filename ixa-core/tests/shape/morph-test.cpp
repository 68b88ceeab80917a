// Morph shapes: interpolation at the instance's ratio, styles (colours,
// widths, bitmap and gradient fills by name), rebuilds only on a ratio
// change, and data read only within the tag.
#include <math.h>

#include "ixa-display.h"
#include "ixa-morph.h"
#include "ixa-play-fixture.h"

namespace {

using Trace = std::vector<std::string>;

// Sums half the cross product of two edges per triangle. The position is taken from the last two
// floats of a vertex, so meshes with and without texture coordinates both work. The absolute value
// ignores winding, which means overlapping triangles count twice. Meshes of other kinds add
// nothing.
double MeshArea(const ixa_shape *s) {
  double area = 0;
  for (int32_t i = 0; i < s->geometry.meshes.count; i++) {
    const ixa_mesh *m = &s->geometry.meshes.meshes[i];
    int32_t st = m->floats_per_vertex, at = st - 2;
    for (int32_t t = 0; m->kind == IXA_MESH_TRIANGLES && t + 2 < m->vertex_count; t += 3) {
      const float *a = m->vertices + st * t + at, *b = a + st, *c = b + st;
      area += fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
    }
  }
  return area;
}

// A square growing from 10 to 20 pixels, red to blue.
ixaw::MorphShape Square() {
  ixaw::MorphShape m;
  m.id = 30;
  // The bounds are in twentieths of a pixel, 200 / 20 = 10, while the polygon below is given in
  // pixels.
  const int32_t start[4] = {0, 200, 0, 200}, end[4] = {0, 400, 0, 400};
  std::copy(start, start + 4, m.start_bounds), std::copy(end, end + 4, m.end_bounds);
  ixaw::MorphStyle red;
  red.flags = 0x4;
  const uint8_t colours[2][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  memcpy(red.colour, colours, sizeof colours);
  m.fills = {red};
  m.paths = {ixaw::morph_polygon({0, 0, 10, 0, 10, 10, 0, 10}, {0, 0, 20, 0, 20, 20, 0, 20}, 1)};
  return m;
}

class MorphTest : public IxaPlayFixture {
 protected:
  // The instance at depth 1 of the morph, placed at `ratio`.
  ixa_play_work *Place(const ixaw::MorphShape &morph, uint16_t ratio, const std::vector<ixaw::Tag> &before = {}) {
    ixaw::Movie m;
    m.name = "morph";
    m.xmax = 100, m.ymax = 100;
    ixaw::Place p = ixaw::place_new(1, morph.id);
    p.flags |= 0x10;
    p.ratio = ratio;
    // Tags in `before` precede the morph, so a character its fill names by id is defined by the
    // time the morph is placed.
    std::vector<ixaw::Tag> tags = before;
    tags.push_back(ixaw::morph_tag(morph));
    tags.push_back(ixaw::place_tag(p, strings));
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    return ixa_play_work_find_child(Root(), 1);
  }
  ixa_shape *Built(ixa_play_work *w) {
    // Builds straight from the source tag without drawing. The shape belongs to the instance, so
    // it must not be used after the layer is released.
    ixa_play_work_update_morph(w, w->src_tag);
    return w->morph;
  }
  uint32_t FillColour(const ixa_shape *s) { return s->geometry.fill_count ? s->geometry.fills[0].colour : 0; }
};

struct RatioCase {
  uint16_t ratio;
  float side;
  uint8_t red, blue;
};

TEST_F(MorphTest, RatioZeroIsTheStartAndTheLargestRatioFallsShortOfTheEnd) {
  // The ratio is divided by 65536, so 32768 gives 10 + 10 * 0.5 = 15 and 65535 stays just under
  // 20. Colours match a change cut toward zero and added to the start: at 32768 red is 255 - 127 =
  // 128 and blue 0 + 127 = 127; at 65535 the change of 254.996 becomes 254, leaving 1 and 254.
  const RatioCase cases[] = {{0, 10, 255, 0}, {32768, 15, 128, 127}, {65535, 10 + 10 * 65535.0f / 65536, 1, 254}};
  for (const RatioCase &c : cases) {
    ixa_play_work *w = Place(Square(), c.ratio);
    ASSERT_NE(w, nullptr);
    ixa_shape *s = Built(w);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->bounds.xmax, c.side) << c.ratio;
    EXPECT_FLOAT_EQ(s->bounds.ymax, c.side) << c.ratio;
    EXPECT_NEAR(MeshArea(s), (double)c.side * c.side, 1e-2) << c.ratio;
    uint32_t colour = FillColour(s);
    // Read as bytes in memory order, so the check does not depend on how the word is laid out in a
    // register.
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&colour);
    EXPECT_EQ(bytes[0], c.red) << c.ratio;
    EXPECT_EQ(bytes[2], c.blue) << c.ratio;
    // The next case loads its own movie, so this one is released first.
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(MorphTest, GradientIsAskedByItsNameThenByItsCForm) {
  ixaw::MorphShape m = Square();
  ixaw::MorphStyle g;
  g.flags = 0x8 | 0x20;
  g.fill_type = 16;
  g.gradient = {{0, 0, 255, 0, 0, 255, 255, 0, 0, 255}, {255, 255, 0, 0, 255, 255, 0, 0, 255, 255}};
  m.fills = {g};
  // The name spells the two stops in hex, 00 with ff0000ff and ff with 0000ffff; the suffix "i" or
  // "c" picks the form that is asked for.
  const std::string name = "swflg-00ff0000ff-ff0000ffff-";
  struct Case {
    std::vector<std::string> known;
    Trace asked;
    bool solid;
  };
  // Known by "i": one request. Known by "c": "i" is asked first and fails. Known by neither: both
  // are asked, the fill turns solid and the error is logged.
  const Case cases[] = {{{name + "i"}, {name + "i"}, false},
                        {{name + "c"}, {name + "i", name + "c"}, false},
                        {{}, {name + "i", name + "c"}, true}};
  for (const Case &c : cases) {
    rec.bitmaps.clear();
    for (const std::string &k : c.known) rec.bitmaps[k] = {11, 256, 1};
    ixa_play_work *w = Place(m, 0);
    // Cleared after the placing, so the trace holds just what the build asks the host.
    rec.trace.clear();
    host.clear();
    ixa_shape *s = Built(w);
    Trace asked;
    // The prefix "get_bitmap_info " is 16 characters long, so substr(16) leaves the bitmap's name.
    for (const std::string &l : rec.trace)
      if (l.rfind("get_bitmap_info ", 0) == 0) asked.push_back(l.substr(16));
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(s->geometry.fills[0].type == IXA_STYLE_SOLID, c.solid);
    EXPECT_EQ(host.logged(1, "Gradient btimap data(" + name + "c) for morph is not defined"), c.solid);
    if (!c.solid) {
      EXPECT_EQ(s->geometry.fills[0].bitmap->image_id, 11u);
    }
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
  // A gradient that changes along the morph shows its start, with a warning.
  m.fills[0].gradient[1][9] = 128;
  // The last case left the host knowing no bitmaps. The name is the same as before, because it is
  // made from the start values and those have not changed.
  rec.bitmaps[name + "i"] = {11, 256, 1};
  Built(Place(m, 0));
  EXPECT_TRUE(host.logged(2, "blend gradient at morph is not supported"));
}

TEST_F(MorphTest, BitmapFillWithoutABitmapCharacterIsLeftUndrawn) {
  ixaw::MorphShape m = Square();
  m.fills[0].flags = 0x10 | 0x8;
  m.fills[0].fill_type = 65;
  m.fills[0].bitmap = 9;
  struct Case {
    std::vector<ixaw::Tag> before;
    const char *logged;
  };
  const float rect[4] = {0, 1, 0, 1};
  const Case cases[] = {{{}, "bitmap fill source chara(9) can't get"},
                        {{ixaw::shape_tag(9, rect)}, "bitmap fill source chara(9) is not bitmap(132)"}};
  for (const Case &c : cases) {
    host.clear();
    ixa_shape *s = Built(Place(m, 0, c.before));
    EXPECT_TRUE(host.logged(1, c.logged)) << c.logged;
    EXPECT_EQ(MeshArea(s), 0) << c.logged;
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(MorphTest, LinesOfNoWidthAreDroppedAndOthersStroked) {
  for (uint16_t width : {0, 40}) {
    ixaw::MorphShape m = Square();
    ixaw::MorphStyle line;
    line.flags = 0x1;
    line.width[0] = line.width[1] = width;
    m.lines = {line};
    m.paths[0].line = 1;
    ixa_shape *s = Built(Place(m, 0));
    EXPECT_EQ(s->geometry.meshes.count, width ? 2 : 1) << width;
    EXPECT_EQ(s->geometry.groups[0].paths[0].line, width ? 1 : 0) << width;
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(MorphTest, DrawnShapeIsRebuiltOnlyWhenTheRatioChanges) {
  ixa_play_work *w = Place(Square(), 0);
  auto draw = [&] { return DrawnLines("draw_primitive"); };
  Trace first = draw();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].find("kind=4 flags=1"), std::string::npos);
  EXPECT_NE(first[0].find("mul=1,0,0,1"), std::string::npos);
  // The address serves as a witness: a rebuild would allocate new vertices, so an equal pointer
  // after the move means the mesh was kept.
  const float *vertices = w->morph->geometry.meshes.meshes->vertices;
  ixa_play_work_set_position(w, 0, 30);
  draw();
  EXPECT_EQ(w->morph->geometry.meshes.meshes->vertices, vertices) << "moved, same ratio";
  // Written directly to the instance; the next draw compares it with the ratio the shape was built
  // for.
  w->ratio = 65535;
  draw();
  EXPECT_GT(w->morph->bounds.xmax, 19);
  // Inside the current square of nearly 20 pixels but outside the start square of 10, which tells
  // the two hit tests apart.
  float point[2] = {15, 15};
  EXPECT_TRUE(ixa_play_work_hit_morph(w, point));
  EXPECT_FALSE(ixa_play_work_hit_morph_start(w, w->src_tag, point)) << "ratio 0 is 10 wide";
  ixa_rect bounds;
  ASSERT_TRUE(ixa_play_work_local_bounds(&bounds, w, false));
  EXPECT_EQ(bounds.xmin, 0);
  EXPECT_GT(bounds.xmax, 19);
}

TEST_F(MorphTest, DataIsReadOnlyWithinTheTag) {
  ixaw::MorphShape m = Square();
  ixaw::Tag tag = ixaw::morph_tag(m);
  ixa_tag cut = {};
  for (uint32_t length : {20u, (uint32_t)tag.body.size() - 8}) {
    host.clear();
    // Just the length in the tag word is shortened; the buffer still holds the whole body. A read
    // past the length would therefore not crash, and the refusal is what shows that the limit is
    // respected.
    cut.kind = ixa_tag_kind_word(130, length, false);
    cut.body = tag.body.data().data();
    ixa_shape s = {};
    s.host_shape = 0xFFFFFFFF;
    EXPECT_EQ(ixa_morph_build(&s, nullptr, &cut, 0, nullptr), IXA_E_REFUSED) << length;
    EXPECT_TRUE(host.logged(1, "morph data of")) << length;
    ixa_shape_release(&s);
  }
}

}  // namespace
