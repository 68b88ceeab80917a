// Boot, settings, flags and commands.
#include <vector>

#include "boot/ixau-settings.h"
#include "boot/ixau-texture-calls.h"
#include "ixau-fixture.h"
#include "kzm-property.h"
#include "package/ixau-package.h"
#include "render/ixau-render-state.h"

namespace {

using BootTest = IxauTest;

TEST_F(BootTest, NullNodeGivesAllDefaults) {
  EXPECT_EQ(ixau_check_flags(0xFFFFFFFF), 1);
  EXPECT_EQ(ixau_check_flags(~0x20u), 0);
  EXPECT_EQ(ixau_package_table_size(), 256);
  EXPECT_EQ(ixau_render.max_nr_nodes, 1024);
  EXPECT_EQ(ixau_render.mask_limit, 8 + 1);
  EXPECT_TRUE(ixau_render.clean_mask);
  EXPECT_TRUE(ixau_render.divide_polygon);
  EXPECT_EQ(ixau_get_callbacks(), &callbacks);
}

// A configuration document under "/config".
class ConfiguredBootTest : public IxauTest {
 protected:
  void *config() override {
    memory_.resize(8192);
    prop_ = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory_.data(),
                            (uint32_t)memory_.size());
    property_node_create(prop_, nullptr, PROP_TYPE_S16, "/config/render/max_nr_masks", 16);
    property_node_create(prop_, nullptr, PROP_TYPE_BOOL, "/config/render/color_bgra", 1);
    // Wrong types and bad values keep their defaults, the keys around
    // them are still read.
    property_node_create(prop_, nullptr, PROP_TYPE_STR, "/config/package/max_nr_images", "many");
    property_node_create(prop_, nullptr, PROP_TYPE_S16, "/config/package/max_nr_packages", 0);
    property_node_create(prop_, nullptr, PROP_TYPE_BOOL, "/config/package/same_name/ixa", 1);
    property_node_create(prop_, nullptr, PROP_TYPE_S16, "/config/render/max_nr_nodes", 4096);
    return property_search(prop_, nullptr, "/config");
  }
  void TearDown() override {
    IxauTest::TearDown();
    property_destroy(prop_);
  }

 private:
  std::vector<uint8_t> memory_;
  property prop_ = nullptr;
};

TEST_F(ConfiguredBootTest, KeysAfterABadOneAreStillRead) {
  EXPECT_EQ(ixau_render.mask_limit, 16 + 1);
  EXPECT_EQ(ixau_render.max_nr_nodes, 4096);
  EXPECT_TRUE(ixau_check_flags(IXAU_FLAG_COLOR_BGRA));
  EXPECT_TRUE(ixau_check_flags(IXAU_FLAG_SAME_NAME_IXA));
  EXPECT_EQ(ixau_package_default_capacity(1), 32);
  EXPECT_EQ(ixau_package_table_size(), 256);
}

TEST_F(BootTest, FlagsChangeOnlyTheirBits) {
  ixau_set_flags(0x0C, 0x0C);
  ixau_set_flags(4, 0);
  EXPECT_FALSE(ixau_check_flags(0x04));
  EXPECT_TRUE(ixau_check_flags(0x08));
  ixau_set_flags(0x20, 0);
  EXPECT_TRUE(ixau_check_flags(0x22 | 0x08));
  EXPECT_FALSE(ixau_check_flags(0x22));
  ixau_set_flags(IXAU_FLAG_MATRIX_EVERY_PRIMITIVE, IXAU_FLAG_MATRIX_EVERY_PRIMITIVE);
  EXPECT_TRUE(ixau_render.matrix_every_primitive);
  ixau_set_flags(IXAU_FLAG_MATRIX_EVERY_PRIMITIVE, 0);
  EXPECT_FALSE(ixau_render.matrix_every_primitive);
}

TEST_F(BootTest, SetValueByType) {
  struct Case {
    int32_t type, value, result;
  } cases[] = {
      {IXAU_VALUE_MAX_NR_NODES, 4096, 0}, {IXAU_VALUE_MAX_NR_NODES, 0, -5},
      {IXAU_VALUE_MAX_NR_MASKS, 16, 0},   {IXAU_VALUE_CLEAN_POSITION, 2, 0},
      {IXAU_VALUE_MAX_NR_PACKAGES, 0, -5}, {IXAU_VALUE_MAX_NR_PACKAGES, 257, -5},
      {IXAU_VALUE_MAX_NR_PACKAGES, 8, 0}, {IXAU_VALUE_MAX_NR_TEXTURES, 17, 0},
      {IXAU_VALUE_MAX_NR_IMAGES, 0, -5},  {IXAU_VALUE_CLEAN_MASK, 0, 0},
      {IXAU_VALUE_DIVIDE_POLYGON, 0, 0},  {11, 1, -5},
  };
  for (const Case &c : cases) EXPECT_EQ(ixau_set_value(c.type, c.value), c.result) << c.type << " " << c.value;
  EXPECT_EQ(ixau_render.max_nr_nodes, 4096);
  EXPECT_EQ(ixau_render.mask_limit, 17);
  EXPECT_EQ(ixau_package_table_size(), 8);
  EXPECT_EQ(ixau_package_default_capacity(0), 17);
  EXPECT_EQ(ixau_package_default_capacity(1), 32);
  EXPECT_FALSE(ixau_render.clean_mask);
  EXPECT_FALSE(ixau_render.divide_polygon);
  EXPECT_TRUE(host.logged(2, "ixau_set_value unknown type(11)"));
}

TEST_F(BootTest, Commands) {
  const char *version = nullptr;
  EXPECT_EQ(ixau_command(IXAU_CMD_GET_VERSION_TEXT, &version), 0);
  EXPECT_STREQ(version, "1.2.19");
  int32_t bound = 0;
  ixau_command(IXAU_CMD_GET_DATA_VERSION, 0x1200, 0x1300, &bound);
  EXPECT_EQ(bound, 0x10000);
  ixau_command(IXAU_CMD_SET_DATA_VERSION, 0x1200, 0x1301, 0x10200);
  ixau_command(IXAU_CMD_GET_DATA_VERSION, 0x1200, 0x1301, &bound);
  EXPECT_EQ(bound, 0x10200);
  ixau_command(IXAU_CMD_RENDER_DEBUG, 0x30, 0x10);
  EXPECT_EQ(ixau_render_debug(), 0x10u);
  int32_t layer = -1;
  ixau_command(IXAU_CMD_GET_DRAWN_LAYER, &layer);
  EXPECT_EQ(layer, 0);
  const char *config_text = "kept";
  EXPECT_EQ(ixau_command(IXAU_CMD_GET_TEXTURE_CONFIG, IXAU_CURRENT_TEXTURE_ID, &config_text), 0);
  EXPECT_STREQ(config_text, "kept");
  EXPECT_EQ(ixau_command(7), -5);
  EXPECT_TRUE(host.logged(2, "ixau_command(7) unknown command"));
}

TEST_F(BootTest, BrokenContractsStop) {
  int32_t bound;
  EXPECT_DEATH(ixau_command(IXAU_CMD_GET_DATA_VERSION, 0x1200, 0x1302, &bound), "");
  EXPECT_DEATH(ixau_command(IXAU_CMD_SET_LOG_HOOK, 5, nullptr), "");
  EXPECT_DEATH(ixau_init(nullptr, &callbacks), "");  // the font library runs already
  ixau_set_callbacks(nullptr);
  EXPECT_DEATH(ixau_render_create_texture(16, 4, 4, 1, 1, 1, 1), "");
  ixau_set_callbacks(&callbacks);
}

TEST_F(BootTest, TextureCallsReachTheTable) {
  uint32_t handle = ixau_render_create_texture(IXAU_FORMAT_RGBA8888, 8, 4, 1, 1, 2, 2);
  ASSERT_EQ(textures.live.count(handle), 1u);
  EXPECT_EQ(textures.live[handle].width, 8);
  ixau_render_set_texture_image(handle, IXAU_FORMAT_RGBA8888, 8, 4, 0, 0, 8, 4, nullptr);
  EXPECT_EQ(textures.images, 1);
  ixau_render_destroy_texture(handle);
  EXPECT_TRUE(textures.live.empty());
}

TEST_F(BootTest, TermReportsRemainingPackages) {
  EXPECT_GT(ixau_package_new("left"), 0);
  EXPECT_EQ(term(), IXAU_E_REMAIN);
  EXPECT_TRUE(host.logged(2, "package remain."));
  EXPECT_TRUE(host.logged(2, "package [left] remain."));
  // Init after term works again, and a clean term is 0.
  ixau_init(nullptr, &callbacks);
  EXPECT_EQ(ixau_term(), 0);
}

}  // namespace
