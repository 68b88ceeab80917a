// Bitmap characters placed by timelines: their image is shown as the play
// work's bitmap quad, or as a corner bitmap of the drawing that holds it.
#include "ixa-display.h"
#include "ixa-image-record.h"
#include "ixa-play-fixture.h"
#include "ixa-shape-bitmap.h"

namespace {

class BitmapHandoverTest : public IxaPlayFixture {
 protected:
  // Bitmap 3 ("skin", 16 x 12, tag flags `flags`, the size the tag stores)
  // placed as "pic" inside sprite 10, placed as "holder".
  void Place(uint16_t flags, uint16_t width = 16, uint16_t height = 12) {
    rec.bitmaps["skin"] = {7, 16, 12};
    ixaw::Movie m;
    m.name = "pics";
    m.xmax = 200, m.ymax = 100;
    ixaw::Timeline inner;
    ixaw::add_frame(inner, {Put(strings, 1, 3, "pic")});
    ixaw::add_frame(m.root, {ixaw::bitmap_tag(3, width, height, "skin", strings, flags),
                             ixaw::sprite_tag(10, inner, strings, false), Put(strings, 1, 10, "holder")});
    Load(m);
    ixa_layer_select(Layer());
    holder = Child(Root(), "holder");
    pic = holder ? Child(holder, "pic") : nullptr;
  }
  // Shows the picture again, as a new placement would.
  void ShowAgain() {
    ixa_play_work_free_graphics(pic);
    ixa_image_record_release(pic->image);
    pic->image = nullptr;
    ixa_bitmap_define_bits(pic);
  }
  ixa_play_work *holder = nullptr, *pic = nullptr;
};

TEST_F(BitmapHandoverTest, PlacedBitmapsAreDrawnWithTheirTexture) {
  for (uint16_t flags : {0x4, 0x0, 0x14}) {
    SCOPED_TRACE(flags);
    Place(flags);
    ASSERT_NE(pic, nullptr);
    ASSERT_NE(pic->graphics, nullptr) << "the image is handed to the play work's bitmap shape";
    rec.trace_triangles = true;
    std::vector<std::string> draws = DrawnLines("draw_primitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find("alpha=7,0 "), std::string::npos) << draws[0];
    EXPECT_NE(draws[0].find("vertices=0,0,0,0,1,0,16,0,0,1,0,12"), std::string::npos) << draws[0];
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

TEST_F(BitmapHandoverTest, CornerBitmapsGoToTheirHolderFirst) {
  Place(0x14);
  ASSERT_NE(pic, nullptr);
  // Four corner points, one corner bitmap at depth 3 (the tag's value at
  // byte 4), 10 x 20.
  const uint16_t table[] = {4, 0, 1, 2, 3, 3, 10, 20};
  ixa_shape_set_corner_table(ixa_play_work_graphics(holder, true), reinterpret_cast<const uint8_t *>(table),
                             sizeof table);
  ShowAgain();
  EXPECT_EQ(holder->graphics->geometry.meshes.count, 1) << "the holder's corner quad";
  EXPECT_EQ(pic->part_binding, 16);
  EXPECT_NE(pic->graphics, nullptr) << "and the picture's own quad";

  // A holder whose table has no entry for the depth refuses it: nothing
  // is shown.
  const uint16_t other[] = {4, 0, 1, 2, 3, 9, 10, 20};
  ixa_play_work_free_graphics(holder);
  ixa_shape_set_corner_table(ixa_play_work_graphics(holder, true), reinterpret_cast<const uint8_t *>(other),
                             sizeof other);
  ShowAgain();
  EXPECT_EQ(holder->graphics->geometry.meshes.count, 0);
  EXPECT_EQ(pic->graphics, nullptr);

  // The play works below the refusing holder hold no corners from then
  // on: a table of the picture's own is passed over.
  EXPECT_TRUE(pic->play_flags & IXA_PLAY_NO_CORNERS);
  EXPECT_FALSE(holder->play_flags & IXA_PLAY_NO_CORNERS);
  ixa_image_record_release(pic->image);
  pic->image = nullptr;
  ixa_shape_set_corner_table(ixa_play_work_graphics(pic, true), reinterpret_cast<const uint8_t *>(table),
                             sizeof table);
  ixa_bitmap_define_bits(pic);
  EXPECT_EQ(pic->graphics->geometry.meshes.count, 0);
  EXPECT_EQ(holder->graphics->geometry.meshes.count, 0);
}

TEST_F(BitmapHandoverTest, SizedTagsRescaleByTheDataScale) {
  // The image is 32 x 24 half pixels; a stored size one unit off in one
  // direction rescales the quad by the data's coordinate scale.
  const struct {
    uint16_t width, height;
    float xmax;
  } cases[] = {{33, 24, 32}, {32, 23, 32}, {32, 24, 16}, {35, 24, 16}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    Place(0x24, c.width, c.height);
    ASSERT_NE(pic, nullptr);
    pic->data->scale_factor = 2;
    ShowAgain();
    ASSERT_NE(pic->graphics, nullptr);
    EXPECT_EQ(pic->graphics->bounds.xmax, c.xmax);
    pic->data->scale_factor = 1;
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
}

}  // namespace
