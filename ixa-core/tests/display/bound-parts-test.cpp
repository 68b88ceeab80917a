// Corner bitmaps bound into a drawing follow the clips they hang on: a
// transform set on a clip between the drawing and a corner clip, or on the
// corner clip itself, places that corner again; other clips leave it.
#include <vector>

#include "ixa-mc-access.h"
#include "ixa-play-fixture.h"
#include "ixa-shape-bitmap.h"
#include "ixa-shape-build.h"

namespace {

class BoundPartsTest : public IxaPlayFixture {
 protected:
  // "owner" (sprite 10) holds "arm" (sprite 11), which holds "pic" (sprite
  // 12), and "other" beside the arm. The owner's drawing has one corner
  // entry for the clip at depth 1, 10 x 20, on corner points 0..3.
  void Place() {
    ixaw::Movie m;
    m.name = "bound";
    m.xmax = 200, m.ymax = 100;
    ixaw::Timeline pic_line, arm_line, owner_line;
    ixaw::add_frame(pic_line, {});
    ixaw::add_frame(arm_line, {Put(strings, 1, 12, "pic")});
    ixaw::add_frame(owner_line, {Put(strings, 1, 11, "arm"), Put(strings, 2, 12, "other")});
    ixaw::add_frame(m.root, {ixaw::sprite_tag(12, pic_line, strings, false), ixaw::sprite_tag(11, arm_line, strings, false),
                             ixaw::sprite_tag(10, owner_line, strings, false), Put(strings, 1, 10, "owner")});
    Load(m);
    ixa_layer_select(Layer());
    owner = Child(Root(), "owner");
    arm = owner ? Child(owner, "arm") : nullptr;
    pic = arm ? Child(arm, "pic") : nullptr;
    other = owner ? Child(owner, "other") : nullptr;
    ASSERT_TRUE(owner && arm && pic && other);
    drawing = ixa_play_work_graphics(owner, true);
    ixa_shape_set_corner_table(drawing, reinterpret_cast<const uint8_t *>(kTable), sizeof kTable);
    const ixa_image_record image = {};
    added = ixa_play_work_add_bitmap_corner(owner, pic, 1, &image);
    ixa_shape_reapply_corners(drawing);
  }
  void Release() {
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
  // The corner quad's positions once the drawing takes its corners again.
  std::vector<float> Quad() {
    ixa_shape_reapply_corners(drawing);
    const ixa_mesh *m = drawing->geometry.meshes.meshes;
    std::vector<float> out;
    for (int32_t i = 0; i < m->vertex_count; i++) out.push_back(m->vertices[4 * i + 2]), out.push_back(m->vertices[4 * i + 3]);
    return out;
  }

  static constexpr uint16_t kTable[] = {4, 0, 1, 2, 3, 1, 10, 20};
  ixa_shape *drawing = nullptr;
  int32_t added = IXA_E_REFUSED;
  ixa_play_work *owner = nullptr, *arm = nullptr, *pic = nullptr, *other = nullptr;
};

TEST_F(BoundPartsTest, AddingACornerMarksThePathFromTheOwner) {
  Place();
  ASSERT_EQ(added, IXA_OK);
  EXPECT_EQ(owner->part_binding, 1);
  EXPECT_EQ(arm->part_binding, 2);
  EXPECT_EQ(pic->part_binding, 16);
  EXPECT_EQ(other->part_binding, 0);
}

TEST_F(BoundPartsTest, TransformSettersPlaceTheCornersBelowTheChangedClip) {
  const std::vector<float> still = {0, 0, 0, 20, 10, 0, 0, 20, 10, 20, 10, 0};
  const float shift[2] = {30, 5}, twice[2] = {2, 2};
  const ixaMatrix moved = {1, 0, 0, 1, 7, 9};
  struct Case {
    const char *what;
    const char *path;
    uint32_t mode;
    const void *value;
    std::vector<float> quad;
  };
  const Case cases[] = {
      {"translate between", "owner/arm", 0x1000, shift, {30, 5, 30, 25, 40, 5, 30, 25, 40, 25, 40, 5}},
      {"scale between", "owner/arm", 0x1003, twice, {0, 0, 0, 40, 20, 0, 0, 40, 20, 40, 20, 0}},
      {"matrix between", "owner/arm", 0x100E, &moved, {7, 9, 7, 29, 17, 9, 7, 29, 17, 29, 17, 9}},
      {"layer position between", "owner/arm", 0x1008, shift, {30, 5, 30, 25, 40, 5, 30, 25, 40, 25, 40, 5}},
      {"translate the corner clip", "owner/arm/pic", 0x1000, shift, {30, 5, 30, 25, 40, 5, 30, 25, 40, 25, 40, 5}},
      // The corners hang in the owner's own space, and a sibling holds none.
      {"translate the owner", "owner", 0x1000, shift, still},
      {"translate a sibling", "owner/other", 0x1000, shift, still},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Place();
    ASSERT_EQ(added, IXA_OK);
    ASSERT_FALSE(drawing->flags & IXA_SHAPE_CORNERS_STALE);
    ASSERT_EQ(ixa_mc_set(ixa_mc_get_id(layer, c.path), c.mode, c.value), IXA_OK);
    EXPECT_EQ((drawing->flags & IXA_SHAPE_CORNERS_STALE) != 0, c.quad != still);
    EXPECT_EQ(Quad(), c.quad);
    Release();
  }
}

TEST_F(BoundPartsTest, TheOwnerWalkStopsAtAPlayWorkWithoutCharacter) {
  // Without the owner's character the corner clip has no owner to go to.
  Place();
  ASSERT_EQ(added, IXA_OK);
  ixa_tag *tag = owner->src_tag;
  owner->src_tag = nullptr;
  const float shift[2] = {30, 5};
  EXPECT_EQ(ixa_mc_set(ixa_mc_get_id(layer, "owner/arm"), 0x1000, shift), IXA_OK);
  owner->src_tag = tag;
  EXPECT_FALSE(drawing->flags & IXA_SHAPE_CORNERS_STALE);
}

}  // namespace
