// Texture, image, layout and group records and their exports.
#include <string.h>

#include "ixa-recording-host.h"
#include "ixau-fixture.h"
#include "package/ixau-records.h"
#include "render/ixau-render-state.h"

namespace {

// Builds small packages by hand through the add calls, then reads the texture, image, layout and
// group records back through the public getters. Most tests start from picture(), which makes the
// one-texture, one-image package the lookups run against. The tests share the package table and
// the fake host, so TearDown releases whatever a test left before the base fixture takes its own
// state down.
class RecordsTest : public IxauTest {
 protected:
  void TearDown() override {
    ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
    IxauTest::TearDown();
  }
  // A package with one host texture of the size and one image on it.
  int32_t picture(const char *package, const char *image, int32_t w, int32_t h, int32_t area[4]) {
    // Package, texture and image have to be made in this order, since each add takes the id that
    // the step before returned. The area runs left, right, top, bottom in half pixels.
    int32_t id = ixau_package_new(package);
    int32_t texture = ixau_texture_add(id, callbacks.create_texture(16, w, h, 1, 1, 1, 1), w, h, 0, 0, "tex");
    return ixau_image_add(id, texture, area[0], area[1], area[2], area[3], image);
  }
};

TEST_F(RecordsTest, ImageInfoFromHalfPixels) {
  int32_t area[4] = {0, 64, 0, 32};
  int32_t image = picture("p", "btn", 256, 128, area);
  ixau_image_info info;
  ASSERT_EQ(ixau_image_get(&info, "btn"), 0);
  EXPECT_EQ(info.image_id, (uint32_t)image);
  // The right edge of 64 half pixels is pixel 32, and 32 / 256 = 0.125. The bottom edge of 32 is
  // pixel 16, and 16 / 128 gives 0.125 as well.
  EXPECT_FLOAT_EQ(info.u_right, 0.125f);
  EXPECT_FLOAT_EQ(info.v_bottom, 0.125f);
  EXPECT_EQ(info.width, 32);
  EXPECT_EQ(info.height, 16);
  // A null destination still returns 0 for a name that is there, so the call can be used as a
  // plain existence check.
  EXPECT_EQ(ixau_image_get(nullptr, "btn"), 0);
  EXPECT_EQ(ixau_image_get(&info, "none"), IXAU_E_NOT_FOUND);
  EXPECT_EQ(ixau_image_get_by_index(&info, ixau_package_get_id("p"), 1), IXAU_E_NOT_FOUND);
  EXPECT_TRUE(host.logged(2, "ixau_image_get_by_index image index error(1)"));
  ixau_image_info_converted converted;
  EXPECT_EQ(ixau_image_info_convert(&converted, &info), 0);
  EXPECT_FLOAT_EQ(converted.u_right, 0.125f);
  EXPECT_EQ(ixau_image_info_convert(nullptr, &info), IXAU_E_NOT_FOUND);
  EXPECT_EQ(ixau_package_query(ixau_package_get_id("p"), IXAU_QUERY_IMAGES), 1);
  EXPECT_EQ(ixau_package_query(IXAU_ALL_ID, IXAU_QUERY_TEXTURES), 1);
}

TEST_F(RecordsTest, StaleIdsAreNoticed) {
  int32_t area[4] = {0, 2, 0, 2};
  int32_t image = picture("p", "a", 4, 4, area);
  ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
  // Releasing the package must also hand the host texture back, so the fake host has none left
  // here.
  EXPECT_TRUE(textures.live.empty());
  picture("q", "b", 4, 4, area);  // the same slot and index
  // The slot and the index are in use again, so only the generation bits in the id tell the old
  // image from the new one. Without that check the caller would be given the name "b".
  EXPECT_EQ(ixau_image_get_name(image), nullptr);
  EXPECT_TRUE(host.logged(2, "ixau_image_get_name image id is old?"));
  // Clearing bits 27 to 30 removes the kind. That is reported with a different message from an id
  // that is merely old.
  EXPECT_EQ(ixau_image_get_name(image & ~(0xF << 27)), nullptr);
  EXPECT_TRUE(host.logged(2, "image id invalid"));
}

TEST_F(RecordsTest, TextureIdsReachIntoTheFontTextures) {
  int32_t package = ixau_package_new("p");
  int32_t texture = ixau_texture_add(package, 0, 8, 8, 1, 1, "t");
  ixau_texture_record record;
  ASSERT_EQ(ixau_ftexture_get(&record, texture), 0);
  EXPECT_EQ(record.wrap_s, 3);
  EXPECT_EQ(record.wrap_t, 3);
  // Keeps the kind, generation and slot of the texture id and swaps the low 15 index bits for the
  // start of the font texture range. The package has no font textures, hence 0/0 in the log.
  int32_t font_texture = (texture & ~0x7FFF) | IXAU_FTEXTURE_BASE;
  EXPECT_EQ(ixau_ftexture_get(&record, font_texture), IXAU_E_NOT_FOUND);
  EXPECT_TRUE(host.logged(2, "ftexture index in package error(0/0)"));
  EXPECT_EQ(ixau_ftexture_get_by_index(&record, package, 1), IXAU_E_NOT_FOUND);
  // An update replaces the handle, size and text in place and returns the same id, so ids held
  // elsewhere stay valid.
  EXPECT_EQ(ixau_texture_update(texture, 9, 16, 16, 1, 0, "u"), texture);
  EXPECT_EQ(ixau_ftexture_get_handle(texture), 9u);
  ixau_ftexture_get_by_index(&record, package, 0);
  EXPECT_EQ(record.wrap_s, 2);
  EXPECT_STREQ(record.text, "u");
  // The start value proves that the command writes the pointer even when the texture has no
  // config: it becomes an empty string and is not left alone.
  const char *cfg = "untouched";
  ixau_command(IXAU_CMD_GET_TEXTURE_CONFIG, texture, &cfg);
  EXPECT_STREQ(cfg, "");
}

TEST_F(RecordsTest, SingleAddsPastTheDefaultCapacityStop) {
  int32_t package = ixau_package_new("p");
  // Sixteen single adds fill the default capacity. The next one ends the process instead of
  // growing the table, and EXPECT_DEATH runs it in a child process so that this one carries on.
  for (int i = 0; i < 16; i++) ixau_texture_add_full(package, 0, 4, 4, 16, 1, 1, 1, 1, "t");
  EXPECT_DEATH(ixau_texture_add_full(package, 0, 4, 4, 16, 1, 1, 1, 1, "t"), "");
}

TEST_F(RecordsTest, LayoutsAndGroups) {
  int32_t area[4] = {0, 8, 0, 8};
  picture("p", "btn_a", 16, 16, area);
  int32_t package = ixau_package_get_id("p");
  // The name sits right behind the four 32-bit words of the packed record, so its offset from the
  // start of the record is 16. Each of the next two words holds two signed 12-bit fields:
  // 0x00FFF001 gives x = 0x001 = 1 and width = 0xFFF = -1. The top byte 0x0A of the last word is 2
  // + (2 << 2), which gives flip and rotation 2 each.
  struct {
    ixau_packed_layout packed;
    char name[8];
  } layout = {{16, 0x00FFF001, 0x00002003, 0x0A001002}, "btn_a"};
  int32_t first = ixau_layout_add(package, &layout.packed, "one");
  // A name offset of 0 means that the layout has no image, and its image id then reads as 0.
  layout.packed.name_offset = 0;
  int32_t second = ixau_layout_add(package, &layout.packed, "two");
  ixau_layout_info info;
  ASSERT_EQ(ixau_layout_get(&info, first), 0);
  EXPECT_EQ(info.x, 1);
  EXPECT_EQ(info.width, -1);
  EXPECT_EQ(info.y, 3);
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.flip, 2);
  EXPECT_EQ(info.rotation, 2);
  EXPECT_EQ(info.image_id, (uint32_t)ixau_image_get_id("btn_a"));
  ixau_layout_get_by_index(&info, package, 1);
  EXPECT_EQ(info.image_id, 0u);
  EXPECT_EQ(ixau_layout_get_id("two"), second);

  // A group is a first layout index and a count, here layouts 0 and 1.
  ixau_packed_group range = {0, 2};
  int32_t group = ixau_group_add(package, &range, "g");
  EXPECT_EQ(ixau_group_get_id_in_package(package, "g"), group);
  int32_t ids[4] = {0, 0, 0, 0};
  EXPECT_EQ(ixau_group_get_layouts(ids, 4, group, 1, 4), 0);
  EXPECT_EQ(ids[0], second);
  EXPECT_EQ(ids[1], 0);  // only ids inside the group are copied
  // A start beyond the end of the group is no error: nothing is copied and the result is still 0.
  EXPECT_EQ(ixau_group_get_layouts(ids, 2, group, 5, 2), 0);
  // Layouts 1 and 2 would be needed but the package has just 0 and 1, so the group is refused and
  // leaves no record; the group count below stays 1.
  range = {1, 2};
  EXPECT_EQ(ixau_group_add(package, &range, "outside"), IXAU_E_NOT_FOUND);
  ixau_group_info group_info;
  ASSERT_EQ(ixau_group_get_by_index(&group_info, package, 0), 0);
  EXPECT_EQ(group_info.count, 2u);
  EXPECT_EQ(ixau_package_query(package, IXAU_QUERY_LAYOUTS), 2);
  EXPECT_EQ(ixau_package_query(package, IXAU_QUERY_GROUPS), 1);
}

TEST_F(RecordsTest, SetTextureFindsOrAddsTheHandle) {
  int32_t area[4] = {0, 8, 0, 8};
  int32_t image = picture("p", "a", 16, 16, area);
  ixau_image_info info = {};
  info.handle = 77;
  info.texture_width = 32;
  info.texture_height = 32;
  info.u_right = 0.5f;
  info.v_bottom = 0.25f;
  // No texture in the package has handle 77, so one is added and the count goes to 2. The size
  // follows from the coordinates: 0.5 * 32 = 16 wide and 0.25 * 32 = 8 high.
  ASSERT_EQ(ixau_image_set_texture(image, &info), 0);
  ixau_image_info now;
  ixau_image_get_by_id(&now, image);
  EXPECT_EQ(now.handle, 77u);
  EXPECT_EQ(now.width, 16);
  EXPECT_EQ(now.height, 8);
  EXPECT_EQ(ixau_package_query(ixau_package_get_id("p"), IXAU_QUERY_TEXTURES), 2);
  int32_t copy = ixau_image_add(ixau_package_get_id("p"), (int32_t)now.texture_id, 0, 2, 0, 2, "b");
  // The copy takes over the picture but keeps its own name. Its width goes from 1 pixel (2 half
  // pixels) to 16.
  EXPECT_EQ(ixau_image_copy(copy, image), 0);
  EXPECT_STREQ(ixau_image_get_name(copy), "b");
  ixau_image_get_by_id(&now, copy);
  EXPECT_EQ(now.width, 16);
}

TEST_F(RecordsTest, AnImageOnAnotherPackagesTextureForgetsIt) {
  int32_t area[4] = {0, 8, 0, 8};
  picture("owner", "a", 16, 16, area);
  int32_t user = ixau_package_new("user");
  ixau_image_info info;
  ixau_image_get(&info, "a");
  int32_t image = ixau_image_add(user, (int32_t)info.texture_id, 0, 4, 0, 4, "borrowed");
  // The borrowed image belongs to a package that stays, but its texture goes with the owner.
  // Looking it up must then fail and not lead to a texture that is gone.
  ixau_package_control(IXAU_PACKAGE_RELEASE, ixau_package_get_id("owner"), nullptr);
  EXPECT_EQ(ixau_image_get_by_id(&info, image), IXAU_E_NOT_FOUND);
}

TEST_F(RecordsTest, BitmapQueryWithLooseNames) {
  IxaRecordingHost recorder(host);
  ixau_render_install(recorder.block());
  int32_t area[4] = {2, 10, 4, 12};
  picture("p", "btn_a", 16, 16, area);
  // Calls the query through the callback table, the way the renderer reaches it. It answers 1 for
  // found and 0 for not found, unlike the getters, where 0 is success.
  auto query = reinterpret_cast<ixa_render_get_bitmap_info_fn>(ixau_render_own_block()->callbacks[14]);
  ixau_bitmap_info bitmap;
  EXPECT_EQ(query(&bitmap, "btn-a"), 0);
  ixau_set_flags(IXAU_FLAG_DASH_IS_UNDERSCORE, IXAU_FLAG_DASH_IS_UNDERSCORE);
  ASSERT_EQ(query(&bitmap, "btn-a"), 1);
  EXPECT_EQ(bitmap.texture_width, 16);
  // The edges come back in the half pixels they were added with, 2 and 12, not halved like the
  // width and height in the image info.
  EXPECT_EQ(bitmap.left, 2);
  EXPECT_EQ(bitmap.bottom, 12);
}

}  // namespace
