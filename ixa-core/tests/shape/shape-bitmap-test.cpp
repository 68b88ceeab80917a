// Bitmap shapes of display objects: natural and given sizes, in-place
// updates, shared quads, vector-mode paint, resizing, bitmap corners, and
// bitmaps set on clips through the movie-clip interface, as drawn.
#include <string.h>

#include "ixa-bitmap-shape.h"
#include "ixa-heap.h"
#include "ixa-mc-access.h"
#include "ixa-play-fixture.h"
#include "ixa-shape-bitmap.h"
#include "ixa-shape-build.h"
#include "ixa-sys-state.h"

namespace {

using Trace = std::vector<std::string>;

// A bitmap record as the host describes one: texture ids, size, image
// rectangle in half pixels.
ixa_image_record Bitmap(uint32_t id, uint16_t width, uint16_t height, std::initializer_list<uint16_t> rect,
                        uint32_t alpha_id = 0) {
  // The rectangle is left, right, top, bottom, so {0, 32, 0, 32} shows all of a 16 x 16 image.
  // Without an alpha id both ids name one texture; a separate one changes the fill type and
  // prevents sharing. The copy does not check the length, so no more values may be passed than
  // b.rect holds.
  ixa_image_record b = {};
  b.image_id = id;
  b.alpha_id = alpha_id ? alpha_id : id;
  b.width = width, b.height = height;
  std::copy(rect.begin(), rect.end(), b.rect);
  return b;
}

class ShapeBitmapTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    m.name = "bits";
    m.xmax = 200, m.ymax = 100;
    ixaw::Timeline inner;
    ixaw::add_frame(inner, {ixaw::place_tag(ixaw::place_at(1, 0, 0, 0), strings)});
    // One sprite is placed twice, giving clips "a" at depth 1 and "b" at depth 2 that can hold
    // bitmaps independently.
    ixaw::add_frame(m.root, {ixaw::sprite_tag(10, inner, strings, false), Put(strings, 1, 10, "a"),
                             Put(strings, 2, 10, "b")});
    Load(m);
    ixa_layer_select(Layer());
    a = Child(Root(), "a"), b = Child(Root(), "b");
  }
  void TearDown() override {
    // The flag lives in the global system state, so it is cleared here, where it also happens
    // after a failed ASSERT.
    ixa_sys.flags &= ~(uint32_t)IXA_SYSTEM_VECTOR_MODE;
    IxaPlayFixture::TearDown();
  }
  Trace Draws() { return DrawnLines("draw_primitive"); }
  // Reads floats 2 and 3 of four-float vertices in the first mesh, which fits textured triangle
  // quads but not vector meshes, whose vertices pointer holds a record.
  static std::vector<float> Positions(const ixa_shape *s) {
    const ixa_mesh *m = s->geometry.meshes.meshes;
    std::vector<float> out;
    for (int32_t i = 0; i < m->vertex_count; i++) out.push_back(m->vertices[4 * i + 2]), out.push_back(m->vertices[4 * i + 3]);
    return out;
  }
  ixa_play_work *a = nullptr, *b = nullptr;
};

TEST_F(ShapeBitmapTest, NaturalSizeFromTheHalfPixelRectangle) {
  // The image is 3 half pixels wide, 1.5 pixels. A newly made shape comes out 2 wide, while the
  // in-place update further down divides in integers, 3 / 2 = 1.
  const ixa_image_record odd = Bitmap(5, 8, 8, {1, 4, 0, 6});
  ixa_play_work_set_bitmap(a, &odd);
  ixa_shape *s = a->graphics;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->bounds.xmax, 2);
  EXPECT_EQ(s->bounds.ymax, 3);
  EXPECT_EQ(Positions(s), (std::vector<float>{0, 0, 2, 0, 0, 3, 2, 0, 2, 3, 0, 3}));
  const float *uv = s->geometry.meshes.meshes->vertices;
  // Texture coordinates are half pixels over the texture width: 1 * 0.5 / 8 = 0.0625 on the left
  // and 4 * 0.5 / 8 = 0.25 on the right. Index 4 is the second vertex's first float.
  EXPECT_FLOAT_EQ(uv[0], 1 * 0.5f / 8);
  EXPECT_FLOAT_EQ(uv[4], 4 * 0.5f / 8);
  // A shape holding a bitmap of its own is updated in place, by integer halves.
  ixa_play_work_free_graphics(a);
  ixa_shape *own = ixa_play_work_graphics(a, true);
  // The fill and mesh are built by hand with the library's allocator, because the shape will
  // release them.
  own->geometry.fills = static_cast<ixa_shape_style *>(ixa_alloc((int32_t)sizeof(ixa_shape_style)));
  own->geometry.fill_count = 1;
  ixa_shape_style_init(own->geometry.fills);
  own->geometry.fills->type = IXA_STYLE_BITMAP;
  own->geometry.fills->flags = IXA_STYLE_OWNS_BITMAP;
  own->geometry.fills->bitmap = ixa_image_record_new();
  ixa_mesh *m = ixa_mesh_list_append(&own->geometry.meshes);
  m->kind = IXA_MESH_TRIANGLES, m->format = IXA_MESH_UVXY, m->floats_per_vertex = 4, m->vertex_count = 6;
  // Six vertices of four floats, 16 bytes apiece.
  m->vertices = static_cast<float *>(ixa_alloc(6 * 16));
  ixa_play_work_set_bitmap(a, &odd);
  EXPECT_EQ(a->graphics, own);
  EXPECT_EQ(own->geometry.fills->bitmap->image_id, 5u);
  EXPECT_EQ(own->bounds.xmax, 1);
  EXPECT_EQ(Positions(own), (std::vector<float>{0, 0, 1, 0, 0, 3, 1, 0, 1, 3, 0, 3}));
}

TEST_F(ShapeBitmapTest, SameBitmapAndPlaceShareOneQuad) {
  const ixa_image_record pic = Bitmap(7, 16, 16, {0, 32, 0, 32});
  ixa_play_work_set_bitmap(a, &pic);
  ixa_play_work_set_bitmap(b, &pic);
  auto *shared = static_cast<ixa_bitmap_shape *>(a->graphics->geometry.shared_bitmap_shape);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(b->graphics->geometry.shared_bitmap_shape, shared);
  // Two users, of which the first is not counted.
  EXPECT_EQ(shared->extra_users, 1);
  EXPECT_EQ(a->graphics->geometry.fills->type, IXA_STYLE_TEXTURE);
  EXPECT_EQ(Draws().size(), 2u);
  // Releasing one user leaves the other drawing.
  ixa_play_work_free_graphics(a);
  EXPECT_EQ(shared->extra_users, 0);
  Trace t = Draws();
  ASSERT_EQ(t.size(), 1u);
  // The 38 characters end at the start of the next field, so the values after it are not pinned
  // down.
  EXPECT_EQ(t[0].substr(0, 38), "draw_primitive data 6 kind=4 flags=9 a");
  // Another place, or a bitmap with its own alpha texture, gets a quad of its own.
  const ixa_rect other = {0, 10, 0, 10};
  ixa_play_work_set_bitmap_rect(a, &pic, &other);
  EXPECT_NE(a->graphics->geometry.shared_bitmap_shape, shared);
  const ixa_image_record masked = Bitmap(7, 16, 16, {0, 32, 0, 32}, 8);
  // Gives up the quad made for the other rectangle before the masked bitmap is set.
  ixa_play_work_free_graphics(a);
  ixa_play_work_set_bitmap(a, &masked);
  EXPECT_NE(a->graphics->geometry.shared_bitmap_shape, shared);
  EXPECT_EQ(a->graphics->geometry.fills->type, IXA_STYLE_BITMAP);
  // Clip b is still the one user of the first quad; nothing done to a since has joined it.
  EXPECT_EQ(shared->extra_users, 0);
}

TEST_F(ShapeBitmapTest, VectorModePaintAndResize) {
  ixa_sys.flags |= IXA_SYSTEM_VECTOR_MODE;
  const ixa_image_record half = Bitmap(3, 64, 32, {0, 64, 0, 32});  // (0, 0.5, 0, 0.5)
  const ixa_rect bounds = {0, 100, 0, 50};
  ixa_play_work_set_bitmap_rect(a, &half, &bounds);
  const ixa_mesh *m = a->graphics->geometry.meshes.meshes;
  ASSERT_EQ(m->kind, IXA_MESH_VECTOR);
  auto *r = reinterpret_cast<const ixa_vg_data *>(m->vertices);
  float paint[4];
  // The paint is four floats stored in integer words, so the bits are copied out, not converted.
  memcpy(paint, &r->style_words[1], sizeof paint);
  EXPECT_EQ(r->style_words[0], 3u);
  // Origin and size of the whole image, scaled so that the visible half fills the bounds: 100 /
  // 0.5 = 200 and 50 / 0.5 = 100.
  EXPECT_EQ((std::vector<float>(paint, paint + 4)), (std::vector<float>{0, 0, 200, 100}));
  // The 2 and the four 4s take one point each, five in all with the first repeated at the end; the
  // 0 takes none.
  EXPECT_EQ((std::vector<uint8_t>(r->commands, r->commands + 6)), (std::vector<uint8_t>{2, 4, 4, 4, 4, 0}));
  EXPECT_EQ((std::vector<float>(r->points, r->points + 10)), (std::vector<float>{0, 0, 0, 50, 100, 50, 100, 0, 0, 0}));
  EXPECT_EQ(ixa_shape_resize(a, 2), IXA_OK);
  // Fetched again, since resizing puts a new record in the mesh and the old pointer must not be
  // read.
  r = reinterpret_cast<const ixa_vg_data *>(a->graphics->geometry.meshes.meshes->vertices);
  memcpy(paint, &r->style_words[1], sizeof paint);
  EXPECT_EQ((std::vector<float>(paint, paint + 4)), (std::vector<float>{0, 0, 400, 200}));
  EXPECT_EQ(r->points[4], 200);
  EXPECT_EQ(a->graphics->bounds.xmax, 200);
  // The copy keeps the image rectangle the paint is computed from.
  const ixa_rect area = {10, 60, 0, 25};
  // The paint follows the new area: its origin is 10, 0 and its size 50 / 0.5 = 100 by 25 / 0.5 =
  // 50.
  ixa_vg_image_rect_paint(const_cast<ixa_vg_data *>(r), &area);
  memcpy(paint, &r->style_words[1], sizeof paint);
  EXPECT_EQ((std::vector<float>(paint, paint + 4)), (std::vector<float>{10, 0, 100, 50}));
  // A triangle quad scales its positions only; resizing one user of a
  // shared quad leaves the other as it was.
  ixa_sys.flags &= ~(uint32_t)IXA_SYSTEM_VECTOR_MODE;
  ixa_play_work_set_bitmap_rect(b, &half, &bounds);
  // Same bitmap and bounds as b, so both clips use one quad when b is resized. b then has
  // positions of its own at half size and no link to the shared record.
  ixa_play_work_set_bitmap_rect(Child(Root(), "a"), &half, &bounds);
  EXPECT_EQ(ixa_shape_resize(b, 0.5f), IXA_OK);
  EXPECT_EQ(Positions(b->graphics), (std::vector<float>{0, 0, 50, 0, 0, 25, 50, 0, 50, 25, 0, 25}));
  EXPECT_EQ(b->graphics->geometry.shared_bitmap_shape, nullptr);
  EXPECT_EQ(ixa_shape_resize(Root(), 2), IXA_E_REFUSED) << "no bitmap shape";
}

TEST_F(ShapeBitmapTest, MovedCornerMovesTheQuad) {
  // Four corner points, one corner bitmap: points 0..3 of the clip at depth 1, 10 x 20.
  const uint16_t table[] = {4, 0, 1, 2, 3, 1, 10, 20};
  ixa_shape *s = ixa_play_work_graphics(Root(), true);
  ixa_shape_set_corner_table(s, reinterpret_cast<const uint8_t *>(table), sizeof table);
  const ixa_image_record pic = Bitmap(7, 16, 16, {0, 32, 0, 32});
  // The table's one entry is for depth 1, so it can be filled once and by depth 1 alone.
  EXPECT_EQ(ixa_play_work_add_bitmap_corner(Root(), a, 2, &pic), IXA_E_REFUSED) << "depth differs";
  ASSERT_EQ(ixa_play_work_add_bitmap_corner(Root(), a, 1, &pic), IXA_OK);
  EXPECT_EQ(ixa_play_work_add_bitmap_corner(Root(), b, 1, &pic), IXA_E_REFUSED) << "no second entry";
  ixa_shape_reapply_corners(s);
  EXPECT_EQ(Positions(s), (std::vector<float>{0, 0, 0, 20, 10, 0, 0, 20, 10, 20, 10, 0}));
  const float *keep = s->geometry.meshes.meshes->vertices;
  ixa_play_work_set_position(a, 0, 30);
  ixa_play_work_set_position(a, 1, 5);
  ixa_play_work_update_bitmap_corner(Root(), a);
  // The update just marks the shape; the new positions are worked out by the draw that follows.
  EXPECT_TRUE(s->flags & IXA_SHAPE_CORNERS_STALE);
  Draws();
  EXPECT_EQ(s->geometry.meshes.meshes->vertices, keep) << "the mesh is not rebuilt";
  // Every point has moved by 30 and 5, written into the existing vertices.
  EXPECT_EQ(Positions(s), (std::vector<float>{30, 5, 30, 25, 40, 5, 30, 25, 40, 25, 40, 5}));
  EXPECT_EQ(s->bounds.xmin, 30);
  EXPECT_EQ(s->bounds.ymax, 25);
}

TEST_F(ShapeBitmapTest, VectorCornerMovesItsOutlineAndPaint) {
  ixa_sys.flags |= IXA_SYSTEM_VECTOR_MODE;
  // The point numbers run in reverse here, and the outline below visits the clip's corners
  // accordingly.
  const uint16_t table[] = {4, 3, 2, 1, 0, 1, 10, 20};
  ixa_shape *s = ixa_play_work_graphics(Root(), true);
  ixa_shape_set_corner_table(s, reinterpret_cast<const uint8_t *>(table), sizeof table);
  const ixa_image_record pic = Bitmap(7, 16, 16, {0, 32, 0, 32});
  ASSERT_EQ(ixa_play_work_add_bitmap_corner(Root(), a, 1, &pic), IXA_OK);
  ixa_play_work_set_position(a, 0, 30);
  ixa_play_work_update_bitmap_corner(Root(), a);
  ixa_shape_reapply_corners(s);
  auto *r = reinterpret_cast<const ixa_vg_data *>(s->geometry.meshes.meshes->vertices);
  EXPECT_EQ((std::vector<float>(r->points, r->points + 10)), (std::vector<float>{30, 0, 30, 20, 40, 20, 40, 0, 30, 0}));
  float paint[4];
  memcpy(paint, &r->style_words[1], sizeof paint);
  // The whole image is visible, so the paint is the clip's own rectangle: origin 30, 0 and size 10
  // x 20.
  EXPECT_EQ((std::vector<float>(paint, paint + 4)), (std::vector<float>{30, 0, 10, 20}));
}

TEST_F(ShapeBitmapTest, BitmapsSetOnClipsShowInTheDraws) {
  ixa_mc_id clip = ixa_mc_get_id(layer, "a");
  // Image 9 is 100 x 50 and the left half is visible, so the quad is 100 * 0.5 = 50 wide and 50
  // high, which the local bounds confirm.
  ixa_mc_bitmap_info info = {9, 100, 50, 0.0f, 0.5f, 0.0f, 1.0f};
  ASSERT_EQ(ixa_mc_set_bitmap_info(clip, &info, 0), IXA_OK);
  // Makes the draw lines carry the vertices that are searched for below.
  rec.trace_triangles = true;
  Trace t = Draws();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NE(t[0].find("vertices=0,0,0,0,0.5,0,50,0,0,1,0,50,0.5,0,50,0,0.5,1,50,50,0,1,0,50"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("alpha=9,0 "), std::string::npos) << "drawn with the bitmap's texture: " << t[0];
  ixa_rect local;
  ASSERT_TRUE(ixa_play_work_local_bounds(&local, a, false));
  EXPECT_EQ((std::vector<float>{local.xmin, local.xmax, local.ymin, local.ymax}), (std::vector<float>{0, 50, 0, 50}));
  // The right half on the same clip replaces the first bitmap: still one draw, the same size, with
  // texture coordinates starting at 0.5.
  info = {9, 100, 50, 0.5f, 1.0f, 0.0f, 1.0f};
  ASSERT_EQ(ixa_mc_set_bitmap_info(clip, &info, 0), IXA_OK);
  t = Draws();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NE(t[0].find("vertices=0.5,0,0,0,1,0,50,0"), std::string::npos) << t[0];
}

}  // namespace
