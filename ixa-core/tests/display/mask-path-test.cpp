// Path data of placed objects: sources, path sets from place records,
// triangles by fan, ear clipping and the tessellator, classification,
// deferred sets, bitmap sources and swaps.
#include <math.h>

#include "ixa-mask-path.h"
#include "ixa-play-fixture.h"
#include "ixa-writer.h"

namespace {

using Points = std::vector<float>;
// Places objects with path data through small writer-built movies and checks the triangles, flags
// and bounds that result. Place loads a movie and returns the placed play work, whose `path_mask`
// block the tests inspect. Drawn turns a path's vertices into a Mesh, and ExpectCovers compares
// that mesh with the polygon it should fill. Later tests change a live block by new path sets, a
// source swap or the path mask switches. A test that places more than once releases the layers in
// between.
enum : uint32_t { kRed = 0xFF0000FFu };

// Area of a polygon of x, y pairs (positive counter-clockwise in y-up).
double PolygonArea(const Points &xy) {
  // Shoelace sum: each edge adds a cross product, the last vertex joins the first, and half the
  // total is the signed area. Callers take the absolute value where the winding is not known.
  double a = 0;
  size_t n = xy.size() / 2;
  for (size_t i = 0; i < n; i++) {
    size_t j = (i + 1) % n;
    a += (double)xy[2 * i] * xy[2 * j + 1] - (double)xy[2 * j] * xy[2 * i + 1];
  }
  return a / 2;
}

bool InsidePolygon(const Points &xy, double x, double y) {
  bool in = false;
  size_t n = xy.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    // Counts the edges crossed by a ray to the right; an odd count means inside. The first test
    // drops horizontal edges, so the division by yj - yi never meets zero.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// Triangles of a triangle list (stride floats a vertex, x, y last).
struct Mesh {
  std::vector<float> xy;  // 6 floats a triangle
  static Mesh Of(const float *v, int32_t count, int32_t stride) {
    Mesh m;
    // A null vertex pointer gives an empty mesh. Position is read from the last two floats of a
    // vertex: offsets 2 and 3 at stride 4, offsets 0 and 1 at stride 2.
    for (int32_t i = 0; v && i < count; i++) m.xy.push_back(v[stride * i + stride - 2]), m.xy.push_back(v[stride * i + stride - 1]);
    return m;
  }
  size_t Triangles() const { return xy.size() / 6; }
  double Area() const {
    double a = 0;
    // Triangles are summed by absolute area, so opposite windings do not cancel out and
    // overlapping triangles count twice.
    for (size_t t = 0; t < Triangles(); t++) a += fabs(PolygonArea(Points(xy.begin() + 6 * t, xy.begin() + 6 * t + 6)));
    return a;
  }
};

class MaskPathTest : public IxaPlayFixture {
 protected:
  // The child at depth 1 of a one-frame movie placing `place`.
  ixa_play_work *Place(const ixaw::Place &place, const std::vector<ixaw::Tag> &before = {}) {
    ixaw::Movie m;
    m.name = "paths";
    m.xmax = 200, m.ymax = 200;
    // Definitions such as a bitmap tag go in ahead of the placement that refers to them.
    std::vector<ixaw::Tag> tags = before;
    tags.push_back(ixaw::place_tag(place, strings));
    ixaw::add_frame(m.root, tags);
    Load(m);
    return ixa_play_work_find_child(Root(), place.depth);
  }
  static Mesh Drawn(const ixa_aep_path_data *d, int32_t path = 0) {
    const ixa_aep_path *p = &d->paths[path];
    // A textured layout has u, v in front of x, y, hence four floats a vertex instead of two.
    return Mesh::Of(p->drawn, p->drawn_count, d->layout == IXA_AEP_LAYOUT_UVXY ? 4 : 2);
  }
  // Every triangle's centre inside the polygon and the areas equal.
  static void ExpectCovers(const Mesh &m, const Points &polygon) {
    // Neither check is enough alone: equal area would accept a triangle outside that makes up for
    // a gap, and centres inside would accept overlaps or holes.
    EXPECT_NEAR(m.Area(), fabs(PolygonArea(polygon)), 1e-3);
    for (size_t t = 0; t < m.Triangles(); t++) {
      const float *v = &m.xy[6 * t];
      double cx = (v[0] + v[2] + v[4]) / 3, cy = (v[1] + v[3] + v[5]) / 3;
      EXPECT_TRUE(InsidePolygon(polygon, cx, cy)) << "triangle " << t << " centre " << cx << "," << cy;
    }
  }
};

struct SquareCase {
  uint16_t flags;
  bool content, inverted;
};

TEST_F(MaskPathTest, SolidSquareIsTwoTrianglesClassifiedAsARectangle) {
  // The same square is once content filled from its source and once, with the inverted flag, a
  // mask; both must give the same triangles and bounds.
  const SquareCase cases[] = {{0, true, false}, {ixaw::kMaskInverted, false, true}};
  for (const SquareCase &c : cases) {
    ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_rectangle(10, 10, 50, 40, c.flags)}));
    ASSERT_NE(w, nullptr);
    ixa_aep_path_data *d = w->path_mask;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ((d->flags & IXA_AEP_CONTENT) != 0, c.content) << c.flags;
    EXPECT_EQ((d->flags & IXA_AEP_INVERTED) != 0, c.inverted) << c.flags;
    EXPECT_TRUE(w->display_flags & IXA_DISPLAY_PATH_MASK);
    Mesh m = Drawn(d);
    EXPECT_EQ(m.Triangles(), 2u);
    EXPECT_NEAR(m.Area(), 40.0 * 30.0, 1e-3);
    EXPECT_TRUE(d->flags & IXA_AEP_RECTANGLE) << c.flags;
    EXPECT_EQ(d->colours[0], kRed);
    EXPECT_EQ((std::vector<float>{d->bounds.xmin, d->bounds.xmax, d->bounds.ymin, d->bounds.ymax}),
              (std::vector<float>{10, 50, 10, 40}));
    // The layer is released before the next round places its own movie.
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(MaskPathTest, QuadrilateralsThatAreNoRectangle) {
  // A trapezoid with one slanted side, and a triangle with too few corners. The negative answer
  // has a flag of its own, so both flags are checked below.
  const Points shapes[] = {{10, 10, 50, 10, 60, 40, 10, 40}, {10, 10, 50, 10, 50, 40}};
  for (const Points &xy : shapes) {
    ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_polygon(xy)}));
    EXPECT_TRUE(w->path_mask->flags & IXA_AEP_NOT_RECTANGLE) << xy.size();
    EXPECT_FALSE(w->path_mask->flags & IXA_AEP_RECTANGLE);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

// An arrow pointing right, its notch making two reflex corners.
const Points kArrow = {0, 10, 30, 10, 30, 0, 50, 20, 30, 40, 30, 30, 0, 30};

TEST_F(MaskPathTest, ConcaveArrowIsEarClippedWithNoTriangleOutside) {
  Points reversed;
  // Walks the points from the end in x, y pairs. The unsigned index stops at 0 because the
  // condition is tested before anything is subtracted.
  for (size_t i = kArrow.size(); i >= 2; i -= 2) reversed.push_back(kArrow[i - 2]), reversed.push_back(kArrow[i - 1]);
  const Points zigzag = {0, 0, 40, 0, 40, 40, 30, 10, 20, 40, 10, 10, 0, 40};
  for (const Points &xy : {kArrow, reversed, zigzag}) {
    // Masks (no source) are never content, so the polygon is ear clipped.
    ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_polygon(xy, ixaw::kMaskInverted)}));
    Mesh m = Drawn(w->path_mask);
    // A simple polygon of n corners splits into n - 2 triangles: the seven-point shapes here give
    // five.
    EXPECT_EQ(m.Triangles(), xy.size() / 2 - 2);
    ExpectCovers(m, xy);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(MaskPathTest, EarsCutBeforeTheTessellatorTakesTheRestAreKept) {
  // Two ears come off; the crossing triangle left has no ear.
  ixa_play_work *w =
      Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_polygon({0, 0, 0, 1, 3, 1, 4, 0, 4, 3}, ixaw::kMaskInverted)}));
  Mesh m = Drawn(w->path_mask);
  // Five vertices still make 5 - 2 = 3 triangles, two from the ears and one from the tessellator.
  ASSERT_EQ(m.Triangles(), 3u);
  // A slot left unfilled or collapsed would show up here as a triangle without area.
  for (size_t t = 0; t < 3; t++)
    EXPECT_GT(fabs(PolygonArea(Points(m.xy.begin() + 6 * t, m.xy.begin() + 6 * t + 6))), 0) << t;
}

TEST_F(MaskPathTest, ConvexPathIsAFanOrTheFanOfItsClippedOutline) {
  const Points hexagon = {20, 0, 40, 10, 40, 30, 20, 40, 0, 30, 0, 10};
  ixa_play_work *w =
      Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_polygon(hexagon, ixaw::kMaskConvex | ixaw::kMaskInverted)}));
  Mesh m = Drawn(w->path_mask);
  // Six corners make a fan of four triangles, and its hub is (0, 10), the last vertex in the list.
  ASSERT_EQ(m.Triangles(), 4u);
  for (size_t t = 0; t < 4; t++) {
    const float *v = &m.xy[6 * t];
    EXPECT_EQ(v[0], 0) << t;  // every triangle starts at the hub
    EXPECT_EQ(v[1], 10) << t;
  }
  ExpectCovers(m, hexagon);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  // Content over a 30 x 30 source: the hexagon cut at x = 30 and y = 30.
  w = Place(ixaw::place_solid_paths(1, 0, kRed, 30, 30, {ixaw::mask_polygon(hexagon, ixaw::kMaskConvex)}));
  ASSERT_TRUE(w->path_mask->flags & IXA_AEP_CONTENT);
  m = Drawn(w->path_mask);
  // The edge from (20, 0) to (40, 10) meets x = 30 at y = 5. The lower right edge crosses x = 30
  // only at y = 35, beyond the cut at 30, so the corner (30, 30) takes its place.
  ExpectCovers(m, {20, 0, 30, 5, 30, 30, 0, 30, 0, 10});
}

TEST_F(MaskPathTest, ContentIsClippedToTheSourceUnlessThePathSaysNever) {
  const Points square = {-10, -10, 50, -10, 50, 50, -10, 50};
  // The casts give the list a single element type, which the range loop needs to deduce it.
  for (uint16_t flags : {uint16_t(0), uint16_t(ixaw::kMaskComplex), uint16_t(ixaw::kMaskNoClip)}) {
    ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 20, 30, {ixaw::mask_polygon(square, flags)}));
    // The square measures 60 x 60 = 3600; the part over the 20 x 30 source is 600.
    double expected = flags == ixaw::kMaskNoClip ? 3600 : 600;
    EXPECT_NEAR(Drawn(w->path_mask).Area(), expected, 1e-3) << flags;
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(MaskPathTest, BezierLoopWithZeroTangentsIsItsPolygon) {
  // Four floats for each vertex, an incoming and an outgoing x, y pair; the arrow's 14 floats are
  // 7 vertices, so 28 zeros.
  Points tangents(4 * kArrow.size() / 2, 0.0f);
  ixa_play_work *w = Place(
      ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_bezier_loop(kArrow, tangents, ixaw::kMaskInverted)}));
  ExpectCovers(Drawn(w->path_mask), kArrow);
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  // Tangents bulge the square's top edge upward and count in the bounds.
  Points square = {0, 20, 20, 20, 20, 40, 0, 40};
  tangents.assign(16, 0.0f);
  // Floats 2 and 3 are the outgoing tangent of vertex 0, and floats 4 and 5 the incoming one of
  // vertex 1; both are offsets from their vertex.
  tangents[2] = 5, tangents[3] = -10;  // out of (0, 20)
  tangents[4] = -5, tangents[5] = -10;  // into (20, 20)
  w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_bezier_loop(square, tangents, ixaw::kMaskWide | ixaw::kMaskInverted)}));
  // The exact bulge adds 105 to the square's 400; asking for more than 450 leaves room for a curve
  // flattened into few segments.
  EXPECT_GT(Drawn(w->path_mask).Area(), 400 + 50);
  // The bounds take in the control points at 20 - 10 = 10, although the curve itself rises only to
  // 12.5.
  EXPECT_EQ(w->path_mask->bounds.ymin, 10);
}

TEST_F(MaskPathTest, ManyPathsShareTheSlotAreaAndSpillWhatDoesNotFit) {
  // Two mask paths: a square through the tessellator, an arrow clipped by ears.
  ixa_play_work *w = Place(ixaw::place_solid_paths(
      1, 0, kRed, 100, 100,
      {ixaw::mask_polygon({0, 0, 10, 0, 10, 10, 0, 10, 5, 5}, ixaw::kMaskComplex), ixaw::mask_polygon(kArrow)}));
  ixa_aep_path_data *d = w->path_mask;
  ASSERT_EQ(d->path_count, 2);
  EXPECT_FALSE(d->flags & IXA_AEP_CONTENT);
  // Three vertices a triangle: the five-point square needs 3 triangles, so 9, and the seven-point
  // arrow 5 triangles, so 15.
  EXPECT_EQ(d->slot_count, 9 + 15);
  Mesh all = Mesh::Of(d->slot_area, d->slot_count, 2);
  for (int32_t i = 0; i < 2; i++)
    if (d->paths[i].drawn) {
      // A path with vertices of its own did not fit its slots, so these are added to what the
      // shared area holds.
      Mesh spill = Drawn(d, i);
      all.xy.insert(all.xy.end(), spill.xy.begin(), spill.xy.end());
    }
  // The square with a point inside: even-odd leaves its notch triangle out.
  EXPECT_NEAR(all.Area(), 100 - 25 + fabs(PolygonArea(kArrow)), 1e-3);
}

TEST_F(MaskPathTest, SamePathsTwiceInOneFrameApplyOnce) {
  ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_rectangle(0, 0, 10, 10)}));
  ixa_aep_path_data *d = w->path_mask;
  int32_t frame = d->frame;
  ixaw::Bytes moved;
  // Twips are twentieths of a pixel, so 200 and 600 become a square from 10 to 30.
  const int16_t square[] = {0, 4, 200, 200, 600, 200, 600, 600, 200, 600};  // flags, n, then twips
  for (int16_t v : square) moved.i16(v);
  // The block already carries this frame number, so the set is ignored even though it asks to be
  // applied at once.
  ixa_play_work_set_aep_paths(w, frame, true, 1, moved.data().data(), (uint32_t)moved.size());
  EXPECT_EQ(d->bounds.xmin, 0) << "the frame applied already";
  // Passing through a frame defers the set; a second set of that frame drops it.
  ixa_play_work_set_aep_paths(w, frame + 1, false, 1, moved.data().data(), (uint32_t)moved.size());
  EXPECT_EQ(d->bounds.xmin, 0);
  ASSERT_NE(d->pending, nullptr);
  // Applying the deferred set moves the bounds and advances the block's frame to the set's frame.
  ixa_play_work_update_aep_paths(w);
  EXPECT_EQ(d->bounds.xmin, 10);
  EXPECT_EQ(d->frame, frame + 1);
  // The block now stands at frame + 1. A set for frame + 2 is deferred, and the following one for
  // the frame already applied discards it.
  ixa_play_work_set_aep_paths(w, frame + 2, false, 1, moved.data().data(), (uint32_t)moved.size());
  ixa_play_work_set_aep_paths(w, frame + 1, false, 1, moved.data().data(), (uint32_t)moved.size());
  EXPECT_EQ(d->pending, nullptr);
  // The frame update applies what is still deferred.
  ixa_play_work_set_aep_paths(w, frame + 3, false, 1, moved.data().data(), (uint32_t)moved.size());
  // Reaches the block without being given the play work, unlike the direct update above.
  ixa_aep_update_registered();
  EXPECT_EQ(d->frame, frame + 3);
  EXPECT_EQ(d->pending, nullptr);
}

struct BadSetCase {
  const char *what;
  std::vector<int16_t> words;
  const char *logged;
};

TEST_F(MaskPathTest, PathSetsAreReadOnlyWithinTheirBytes) {
  ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_rectangle(0, 0, 10, 10)}));
  ixa_aep_path_data *d = w->path_mask;
  // The words are flags, vertex count, then x, y pairs. The first row announces four vertices but
  // brings three; the last brings the five it announces, to a path built with four.
  const BadSetCase cases[] = {
      {"cut short", {0, 4, 0, 0, 20, 0, 20, 20}, "path data cut short"},
      {"negative count", {0, -4}, "path data cut short"},
      {"more vertices than the path holds", {0, 5, 0, 0, 20, 0, 20, 20, 0, 20, 0, 10}, "does not fit its 4"},
  };
  for (const BadSetCase &c : cases) {
    host.clear();
    ixaw::Bytes b;
    for (int16_t v : c.words) b.i16(v);
    // A frame ahead of the block's own, so that the set is really read and not skipped as applied
    // already.
    ixa_play_work_set_aep_paths(w, d->frame + 1, true, 1, b.data().data(), (uint32_t)b.size());
    EXPECT_TRUE(host.logged(1, c.logged)) << c.what;
    // A refused set must leave the old 10 x 10 square in force.
    EXPECT_EQ(d->bounds.xmax, 10) << c.what;
  }
}

TEST_F(MaskPathTest, MismatchedInvertFlagsAreLoggedAndTheFirstWins) {
  ixa_play_work *w = Place(ixaw::place_solid_paths(
      1, 0, kRed, 100, 100, {ixaw::mask_rectangle(0, 0, 10, 10, ixaw::kMaskInverted), ixaw::mask_rectangle(20, 0, 30, 10)}));
  EXPECT_TRUE(w->path_mask->flags & IXA_AEP_INVERTED);
  EXPECT_TRUE(host.logged(1, "ixa_aep_path_data_check_inverted mask invert flag not match"));
}

TEST_F(MaskPathTest, BitmapSourceMapsTexturesFromTheHostsRecord) {
  // The record gives texture 7 and a size of 64 x 32, the divisors of the texture coordinates
  // below.
  rec.bitmaps["skin"] = {7, 64, 32};
  ixa_play_work *w = Place(ixaw::place_bitmap_paths(1, 0, 3, 100, 100, {ixaw::mask_rectangle(0, 0, 32, 16)}),
                           {ixaw::bitmap_tag(3, 64, 32, "skin", strings)});
  ixa_aep_path_data *d = w->path_mask;
  EXPECT_EQ(d->source, IXA_AEP_SOURCE_BITMAP);
  EXPECT_EQ(d->texture, 7u);
  EXPECT_EQ(d->bitmap_id, 3u);
  ASSERT_EQ(d->layout, IXA_AEP_LAYOUT_UVXY);
  const ixa_aep_path *p = d->paths;
  ASSERT_EQ(p->drawn_count, 6);
  for (int32_t i = 0; i < 6; i++) {
    const float *v = &p->drawn[4 * i];
    // Texture coordinates are the position over the bitmap's size, so the 32 x 16 rectangle
    // reaches 0.5 in both directions.
    EXPECT_FLOAT_EQ(v[0], v[2] / 64) << i;
    EXPECT_FLOAT_EQ(v[1], v[3] / 32) << i;
  }
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  // A bitmap the host does not know leaves no source.
  w = Place(ixaw::place_bitmap_paths(1, 0, 3, 100, 100, {ixaw::mask_rectangle(0, 0, 32, 16)}),
            {ixaw::bitmap_tag(3, 64, 32, "unknown", strings)});
  // The path block is still created; it just has no source and therefore is not content.
  EXPECT_EQ(w->path_mask->source, IXA_AEP_SOURCE_NONE);
  EXPECT_FALSE(w->path_mask->flags & IXA_AEP_CONTENT);
}

TEST_F(MaskPathTest, SolidSourceSwapsForABitmap) {
  Points tangents(16, 0.0f);
  ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_bezier_loop({0, 0, 20, 0, 20, 10, 0, 10}, tangents)}));
  ASSERT_EQ(w->path_mask->layout, IXA_AEP_LAYOUT_XY);
  uint8_t info[16] = {};
  const uint32_t texture = 9;
  const uint16_t size[2] = {40, 20}, origin[4] = {8, 0, 4, 0};  // half pixels
  // The 16 bytes are the texture in bytes 0 to 3, width and height in 4 to 7, and the four origin
  // values in 8 to 15.
  memcpy(info, &texture, 4), memcpy(info + 4, size, 4), memcpy(info + 8, origin, 8);
  ixa_play_work_change_aep_masked_get_bitmap_info(w, w->path_mask, info);
  // Read again from the play work: going from plain to textured vertices may put another block in
  // place of the old one.
  ixa_aep_path_data *d = w->path_mask;
  EXPECT_EQ(d->source, IXA_AEP_SOURCE_BITMAP);
  EXPECT_EQ(d->layout, IXA_AEP_LAYOUT_UVXY);
  EXPECT_EQ(d->texture, texture);
  // The origins 8 and 4 over twice the sizes 40 and 20 give 0.1 in both directions.
  EXPECT_FLOAT_EQ(d->u_offset, 0.1f);
  EXPECT_FLOAT_EQ(d->v_offset, 0.1f);
  // The swap has to carry the curve's tangents along, not only its flattened outline.
  ASSERT_NE(d->paths[0].tangents, nullptr);
  Mesh m = Drawn(d);
  EXPECT_NEAR(m.Area(), 200, 1e-3);
  const float *v = d->paths[0].drawn;
  EXPECT_FLOAT_EQ(v[0], v[2] / 40 + 0.1f);
  // A bitmap block takes a new mapping in place.
  ixa_play_work_change_aep_masked_get_bitmap_info(w, d, info);
  EXPECT_EQ(w->path_mask, d);
  // Any other kind of block is left alone.
  d->source = IXA_AEP_SOURCE_SOLID;
  ixa_play_work_change_aep_masked_get_bitmap_info(w, d, info);
  EXPECT_TRUE(host.logged(1, "unknown data type(src_type=1:mesh_type=2)"));
}

TEST_F(MaskPathTest, AnUnknownSourceKindLeavesThePathUndrawn) {
  ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_rectangle(0, 0, 10, 10)}));
  // Written straight into the block, as the place records used here give only solid and bitmap
  // sources.
  w->path_mask->source = 3;
  EXPECT_FALSE(ixa_aep_path_data_apply_fill_style(w->path_mask));
  EXPECT_TRUE(host.logged(1, "ixa_aep_path_data_apply_fill_style unknown src type(3)"));
}

TEST_F(MaskPathTest, RebuildFollowsThePlayersPathMaskSwitch) {
  ixa_play_work *w = Place(ixaw::place_solid_paths(1, 0, kRed, 100, 100, {ixaw::mask_rectangle(0, 0, 10, 10)}));
  ASSERT_TRUE(w->path_mask->flags & IXA_AEP_CONTENT);
  // The layer's own switch (flag 0x20000 under mask 0x30000), then the
  // system's (0x4000) once the layer follows it again.
  ASSERT_EQ(ixa_layer_set_flags(layer, 0x30000, 0x20000), IXA_OK);
  EXPECT_FALSE(w->path_mask->flags & IXA_AEP_CONTENT);
  // Without content the path is still built as a mask, so its two triangles remain.
  EXPECT_EQ(Drawn(w->path_mask).Triangles(), 2u);
  // Clearing both bits hands the decision back to the system flag, which is still off, so the path
  // becomes content again.
  ASSERT_EQ(ixa_layer_set_flags(layer, 0x30000, 0), IXA_OK);
  EXPECT_TRUE(w->path_mask->flags & IXA_AEP_CONTENT);
  ixa_system_set_flags(0x4000, 0x4000);
  EXPECT_FALSE(w->path_mask->flags & IXA_AEP_CONTENT);
  // The system flag belongs to no layer, so it is put back here to keep it from reaching later
  // tests.
  ixa_system_set_flags(0x4000, 0);
}

}  // namespace
