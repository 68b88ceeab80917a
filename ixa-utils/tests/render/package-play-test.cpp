// Writer-built packages played by the player: their animation data placed
// as layers, drawn through the renderer into the recording host with the
// game's positions only.
#include "ixa-layer.h"
#include "ixa-movie-clip.h"
#include "ixa-system.h"
#include "ixa-writer-place.h"
#include "ixau-ngp-fixture.h"
#include "replay-support.h"

namespace {

// A package "p" whose animation data "title" has the given shape numbers.
ngppack::Package package_with(const ixaw::Movie &movie, const ixaw::Strings &strings, std::vector<uint16_t> geo) {
  ngppack::Package p;
  p.name = "p";
  ngppack::Animation a;
  a.name = movie.name;
  a.geo = std::move(geo);
  a.movie = movie;
  a.strings = strings;
  p.animations = {a};
  return p;
}

// Image "img": 16 x 8 pixels at the top left of a 32 x 32 texture.
ngppack::TextureList image_list() {
  ngppack::Texture t;
  t.name = "tex";
  t.format = "rgba8888";
  t.width = t.height = 32;
  ngppack::Image img;
  img.name = "img";
  const uint16_t rect[4] = {0, 32, 0, 16};
  std::copy(rect, rect + 4, img.uvrect);
  std::copy(rect, rect + 4, img.imgrect);
  t.images = {img};
  return ngppack::TextureList{"none", {t}};
}

ixaw::Movie title_movie() {
  ixaw::Movie m;
  m.name = "title";
  m.xmax = 640, m.ymax = 480;
  m.frame_rate = 60;
  return m;
}

class PackagePlayTest : public IxauNgpTest {
 protected:
  void SetUp() override {
    IxauNgpTest::SetUp();
    install(game_leaves_out());
    recorder.trace_triangles = true;
  }
  // The recording host's block without the positions left out.
  void install(const std::vector<int> &leave_out) {
    block_ = *recorder.block(leave_out);
    block_.data_versions = 0xFFFFFFFF;
    ixau_render_install(&block_);
  }
  void TearDown() override {
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    IxauNgpTest::TearDown();
  }
  // Reads the package, enters its streams and shows "title" as a layer.
  int32_t play(const ngppack::Package &p) {
    int32_t id = ixau_ngp_read(p.name.c_str(), write(p).c_str(), 0);
    EXPECT_GT(id, 0);
    EXPECT_EQ(ixau_package_entry_streams(id, 0), 0);
    ixau_ixa_info info = {};
    EXPECT_EQ(ixau_ixa_get_in_package(&info, id, "title"), 0);
    int32_t layer = ixa_layer_create((int32_t)info.stream, "title", 0, nullptr);
    EXPECT_GT(layer, 0);
    return layer;
  }
  // The draw_primitive lines of one frame.
  std::vector<std::string> primitives() {
    std::vector<std::string> out;
    for (const auto &line : frame())
      if (line.rfind("draw_primitive", 0) == 0) out.push_back(line.substr(0, line.find(" layer=")));
    return out;
  }
  // One frame as the game runs it: every layer advanced between frame
  // begin and end, then drawn; the draw's trace.
  std::vector<std::string> frame() {
    ixa_frame_begin();
    ixa_system_advance(1.0f / 60, IXA_ADVANCE_ALL, 0);
    ixa_frame_end();
    recorder.trace.clear();
    ixa_system_draw(1, 0);
    return recorder.trace;
  }

  IxaRecordingHost recorder{host};
  ixa_render_params block_ = {};
  ixaw::Strings strings;
};

// A sprite placed on the root holds the package's textured quad: the
// player resolves "title_shape1" to the package shape, whose mesh reaches
// the host as one draw in screen space with the image's texture.
TEST_F(PackagePlayTest, MovieSpriteGoldenTrace) {
  ixaw::Movie m = title_movie();
  const float bounds[4] = {0, 16, 0, 8};
  ixaw::Timeline inner;
  ixaw::add_frame(inner, {ixaw::place_tag(ixaw::place_at(1, 1, 4, 2), strings)});
  ixaw::add_frame(m.root, {ixaw::shape_tag(1, bounds), ixaw::sprite_tag(2, inner, strings, false),
                           ixaw::place_tag(ixaw::place_at(1, 2, 100, 50), strings)});
  ngppack::Package p = package_with(m, strings, {1});
  p.textures = image_list();
  ngppack::Geometry g;
  g.name = "title_shape1";
  g.vertices = {0, 0, 16, 0, 0, 8, 16, 8};
  g.uvs = {0, 0, 1, 0, 0, 1, 1, 1};
  g.bitmaps = {"img"};
  ngppack::Primitive quad;
  quad.flags = 0x43;
  quad.indices = {0, 1, 2, 2, 1, 3};
  g.primitives = {quad};
  p.geometries = {g};
  play(p);
  std::vector<std::string> expected = {
      "get_screen_size", "get_near_far", "init_frame", "set_priority 0",
      "draw_primitive data 6 kind=4 flags=9 alpha=1,0 mul=1,1,1,1 add=0,0,0,0 user=0 "
      "vertices=0,0,104,52,0.5,0,120,52,0,0.25,104,60,0,0.25,104,60,0.5,0,120,52,0.5,0.25,120,60",
      "finish_frame"};
  std::vector<std::string> got;
  for (const auto &line : frame()) got.push_back(line.substr(0, line.find(" layer=")));
  EXPECT_EQ(got, expected);
  // The next frame draws the same, and so does a host with all positions.
  got.clear();
  for (const auto &line : frame()) got.push_back(line.substr(0, line.find(" layer=")));
  EXPECT_EQ(got, expected);
  install({});
  EXPECT_EQ(primitives(), std::vector<std::string>{expected[4]});
}

// A text field of the animation data shows "AB" in the package's font
// "F-gothic": the player finds the font through the renderer, and the
// glyphs reach the host as one textured draw on the font's texture, with
// texture coordinates from the codes' rectangles.
TEST_F(PackagePlayTest, TextFieldDrawsThePackageFontsGlyphs) {
  ngppack::Font font;
  font.name = "F-gothic";
  font.ascent = 800, font.descent = 224, font.leading = 0;
  for (uint16_t c : {65, 66}) {
    ngppack::FontCode code;
    code.code = c;
    code.offset = std::vector<int16_t>{0, -320};
    code.size = std::vector<int16_t>{12, 16};
    code.advance = 512;
    font.codes.push_back(code);
  }
  ngppack::FontTexture texture;
  texture.texture.name = "ftex";
  texture.texture.format = "rgba8888";
  texture.texture.width = texture.texture.height = 64;
  ngppack::Image block;
  block.name = "fblock";
  const uint16_t whole[4] = {0, 128, 0, 128};
  std::copy(whole, whole + 4, block.uvrect);
  std::copy(whole, whole + 4, block.imgrect);
  texture.texture.images = {block};
  ngppack::FontTextureFont placed;
  placed.name = font.name;
  for (uint16_t c : {65, 66}) {
    ngppack::FontTextureCode at;
    at.code = c;
    uint16_t left = (uint16_t)((c - 65) * 32);
    at.uvrect = std::vector<uint16_t>{left, (uint16_t)(left + 24), 0, 32};
    placed.codes.push_back(at);
  }
  texture.fonts = {placed};
  ngppack::FontList list;
  list.fonts = {font};
  list.textures = {texture};

  ixaw::Movie m = title_movie();
  ixaw::EditText field;
  field.id = 5;
  field.font_id = 3;
  field.flags = 0x1;
  field.text = "AB";
  ixaw::Place at = ixaw::place_at(1, 5, 10, 20);
  at.flags |= 0x20;
  at.name = "t";
  ixaw::add_frame(m.root, {ixaw::font_tag(3, "gothic", "", {'A', 'B'}, strings), ixaw::edit_text_tag(field, strings),
                           ixaw::place_tag(at, strings)});
  ngppack::Package p = package_with(m, strings, {});
  p.fonts = list;
  play(p);
  ixau_texture_record font_texture = {};
  ASSERT_EQ(ixau_ftexture_get_by_index(&font_texture, ixau_package_get_id("p"), 0), 0);
  // The glyphs are 12 x 16 at height 24, drawn at 12: 6 x 8 pixels each,
  // placed side by side at the field's origin (10, 20) plus its margin.
  EXPECT_EQ(primitives(), (std::vector<std::string>{
                              "draw_primitive data 12 kind=4 flags=9 alpha=" + std::to_string(font_texture.id) +
                              ",0 mul=0,0,0,1 add=0,0,0,0 user=0 vertices="
                              "0,0,13,22.35,0.1875,0,19,22.35,0,0.25,13,30.35,"
                              "0.1875,0,19,22.35,0,0.25,13,30.35,0.1875,0.25,19,30.35,"
                              "0.25,0,19,22.35,0.4375,0,25,22.35,0.25,0.25,19,30.35,"
                              "0.4375,0,25,22.35,0.25,0.25,19,30.35,0.4375,0.25,25,30.35"}));
  // The game draws with the host texture the font texture stands for.
  EXPECT_EQ(textures.live.count(ixau_ftexture_get_handle((int32_t)font_texture.id)), 1u);
}

// A sprite layer made from a package image, as the game makes its
// sprites: the image's rectangle as fractions of its texture, shown at the
// layer's origin as one textured quad; without a bitmap it shows nothing.
TEST_F(PackagePlayTest, SpriteLayerGoldenTrace) {
  ngppack::Package p;
  p.name = "p";
  p.textures = image_list();
  int32_t package = ixau_ngp_read(p.name.c_str(), write(p).c_str(), 0);
  ixau_image_info image = {};
  ASSERT_EQ(ixau_image_get_in_package(&image, package, "img"), 0);
  ixau_image_info_converted converted = {};
  ASSERT_EQ(ixau_image_info_convert(&converted, &image), 0);
  ixa_layer_desc desc = {converted.texture_id, converted.texture_width, converted.texture_height, converted.u_left,
                         converted.u_right, converted.v_top, converted.v_bottom, nullptr};
  int32_t layer = ixa_layer_create_from_desc(&desc, nullptr);
  ASSERT_GT(layer, 0);
  const std::vector<std::string> shown = {
      "get_screen_size", "get_near_far", "init_frame", "set_priority 0",
      "draw_primitive data 6 kind=4 flags=9 alpha=" + std::to_string(converted.texture_id) +
          ",0 mul=1,1,1,1 add=0,0,0,0 user=0 "
          "vertices=0,0,0,0,0.5,0,16,0,0,0.25,0,8,0.5,0,16,0,0.5,0.25,16,8,0,0.25,0,8",
      "finish_frame"};
  auto drawn = [&] {
    std::vector<std::string> got;
    for (const auto &line : frame()) got.push_back(line.substr(0, line.find(" layer=")));
    return got;
  };
  EXPECT_EQ(drawn(), shown);
  EXPECT_EQ(ixa_layer_set_sprite_bitmap(layer, nullptr), 0);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"get_screen_size", "get_near_far", "init_frame", "set_priority 0",
                                               "finish_frame"}));
  EXPECT_EQ(ixa_layer_set_sprite_bitmap(layer, &desc), 0);
  EXPECT_EQ(drawn(), shown);
  // A host with all positions gets the same quad.
  install({});
  EXPECT_EQ(primitives(), std::vector<std::string>{shown[4]});
}

}  // namespace
