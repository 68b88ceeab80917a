// The font library through packages' font lists: lookups by name, links
// and patterns, the fallback, vertical variants, code answers, releases,
// and font source data that lacks a value or disagrees.
#include <string.h>

#include <array>
#include <functional>

#include "fontlib/ixau-fontlib.h"
#include "ixa-recording-host.h"
#include "ixau-ngp-fixture.h"
#include "ngp/ixau-ngp-nodes.h"
#include "render/ixau-render-state.h"

namespace {

ngppack::FontCode code(uint16_t value, int16_t x = 0, int16_t y = 0, int16_t width = 10, int16_t height = 12) {
  ngppack::FontCode c;
  c.code = value;
  c.offset = std::vector<int16_t>{x, y};
  c.size = std::vector<int16_t>{width, height};
  return c;
}

ngppack::Font font(const std::string &name, std::vector<ngppack::FontCode> codes) {
  ngppack::Font f;
  f.name = name;
  f.ascent = 800;
  f.descent = 224;
  f.leading = 0;
  f.codes = std::move(codes);
  return f;
}

// A font texture of 64 x 64 holding the codes of each font, 8 half pixels
// apart.
ngppack::FontTexture font_texture(const std::string &name, const std::vector<ngppack::Font> &fonts) {
  ngppack::FontTexture t;
  t.texture.name = name;
  t.texture.format = "rgba8888";
  t.texture.width = t.texture.height = 64;
  ngppack::Image block;
  block.name = name + "-block";
  uint16_t rect[4] = {0, 128, 0, 128};
  std::copy(rect, rect + 4, block.imgrect);
  block.pixels.seed = 3;
  t.texture.images = {block};
  for (const ngppack::Font &f : fonts) {
    ngppack::FontTextureFont entry;
    entry.name = f.name;
    uint16_t at = 0;
    for (const ngppack::FontCode &c : f.codes) {
      ngppack::FontTextureCode placed;
      placed.code = c.code;
      placed.uvrect = std::vector<uint16_t>{at, (uint16_t)(at + 8), 0, 8};
      entry.codes.push_back(placed);
      at += 8;
    }
    t.fonts.push_back(entry);
  }
  return t;
}

ngppack::Package font_package(const std::string &name, std::vector<ngppack::Font> fonts) {
  ngppack::Package p;
  p.name = name;
  ngppack::FontList list;
  list.textures = {font_texture(name + "-ftex", fonts)};
  list.fonts = std::move(fonts);
  p.fonts = list;
  return p;
}

class FontlibTest : public IxauNgpTest {
 protected:
  int32_t read(const ngppack::Package &p) { return ixau_ngp_read(p.name.c_str(), write(p).c_str(), 0); }
  ixau_font_code_info answer(int32_t font, uint32_t value) {
    ixau_font_code_info info = {};
    EXPECT_TRUE(ixau_fontlib_get_code_info(font, value, &info)) << std::hex << value;
    return info;
  }
};

TEST_F(FontlibTest, NamesFindFontsByPrefixAndPattern) {
  struct Case {
    ngppack::Font font;
    const char *asked;
    bool found;
  };
  ngppack::Font patterned = font("mincho", {code(65)});
  patterned.linked = {std::string("goth*"), std::string("serif")};
  const Case cases[] = {
      {font("gothic", {code(65)}), "gothic-24", true},
      {font("gothic", {code(65)}), "gothic", true},
      {font("gothic", {code(65)}), "gothicx", false},
      {patterned, "gothic-24", true},
      {patterned, "serif", true},
      {patterned, "serif-24", false},
  };
  int n = 0;
  for (const Case &c : cases) {
    int32_t package = read(font_package("p" + std::to_string(n++), {c.font}));
    ASSERT_GT(package, 0);
    int32_t id = ixau_fontlib_get_font_id(c.asked);
    EXPECT_EQ(id > 0, c.found) << c.asked;
    if (c.found) {
      EXPECT_EQ(((uint32_t)id >> 27) & 0xF, 7u);
    }
    ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr);
    EXPECT_EQ(ixau_fontlib_get_font_id(c.asked), IXAU_E_NOT_FOUND);
  }
  EXPECT_EQ(ixau_fontlib_get_font_id(nullptr), IXAU_E_ARG);
}

TEST_F(FontlibTest, FallbackTakesTheSimilarFontWithMostCodes) {
  ASSERT_GT(read(font_package("p", {font("gothic-16", {code(65), code(66)}),
                                    font("gothic-32", {code(65), code(66), code(67)}),
                                    font("mincho-24", {code(1), code(2), code(3), code(4)})})),
            0);
  EXPECT_EQ(ixau_fontlib_get_font_id("gothic-99"), IXAU_E_NOT_FOUND);
  ASSERT_EQ(ixau_fontlib_set_fallback(1), 0);
  int32_t id = ixau_fontlib_get_font_id("gothic-99");
  EXPECT_EQ(id, ixau_fontlib_get_font_id("gothic-32"));
  EXPECT_TRUE(host.logged(2, "no font [gothic-99]. use [gothic-32]"));
  EXPECT_EQ(ixau_fontlib_get_font_id("serif"), ixau_fontlib_get_font_id("mincho-24"));
  EXPECT_TRUE(host.logged(2, "no font [serif]. use [mincho-24]"));
}

TEST_F(FontlibTest, CodeAnswersAndMetrics) {
  ngppack::FontCode a = code(65, 20, -40, 10, 12);
  a.advance = 512;
  a.vadvance = 1536;
  ngppack::Font f = font("gothic-24", {a, code(66)});
  int32_t package = read(font_package("p", {f}));
  ASSERT_GT(package, 0);
  int32_t id = ixau_fontlib_get_font_id("gothic-24");
  ixau_font_info metrics;
  ASSERT_TRUE(ixau_fontlib_get_font_info(id, &metrics));
  EXPECT_FLOAT_EQ(metrics.height, 24.0f);
  EXPECT_FLOAT_EQ(metrics.ascent, 800 * 24 / 1024.0f);
  ixau_font_code_info info = answer(id, 65);
  ixau_texture_record texture;
  ASSERT_EQ(ixau_ftexture_get_by_index(&texture, package, 0), 0);
  EXPECT_EQ(info.texture, (uint32_t)texture.id);
  EXPECT_FLOAT_EQ(info.u_right, 8 / 128.0f);
  EXPECT_FLOAT_EQ(info.box_x, 1.0f);
  EXPECT_FLOAT_EQ(info.box_y, -2.0f);
  EXPECT_FLOAT_EQ(info.box_width, 10.0f);
  EXPECT_FLOAT_EQ(info.advance, 12.0f);
  EXPECT_FLOAT_EQ(info.metrics[2], 1536 * 24 / 1024.0f - 24);
  // Without an advance of its own: (offset x 2 + width) in 1/1024.
  EXPECT_FLOAT_EQ(answer(id, 66).advance, (int)(10 * 1024 / 24.0f) * 24 / 1024.0f);
  ixau_font_code_info none;
  EXPECT_FALSE(ixau_fontlib_get_code_info(id, 67, &none));
  EXPECT_TRUE(ixau_fontlib_get_code_info_by_index(id, 1, &none));
  EXPECT_FALSE(ixau_fontlib_get_code_info_by_index(id, 2, &none));
  EXPECT_FALSE(ixau_fontlib_get_font_info(id + 1, &metrics));
  EXPECT_FALSE(ixau_fontlib_get_font_info(package, &metrics));
  EXPECT_TRUE(host.logged(2, "ixau_fontlib_get_font_info package id invalid"));
}

TEST_F(FontlibTest, VerticalVariantsTakeTheBaseGlyphsMoved) {
  // Glyph 0x91D1 sits 1, 2 pixels further in the variant than in the base.
  ngppack::Font base = font("x-24", {code(0x91D1, 20, 40), code(65, 0, 0), code(0x3042, 0, 0)});
  ngppack::Font vi = font("x-vi-24", {code(0x91D1, 40, 80)});
  ngppack::Font vri = font("x-vri-24", {code(0x91D1, 40, 80)});
  // The variants come before their base: a later entry binds them.
  ASSERT_GT(read(font_package("p", {vi, vri, base})), 0);
  int32_t vertical = ixau_fontlib_get_font_id("x-vi-24");
  int32_t rotated = ixau_fontlib_get_font_id("x-vri-24");
  ixau_font_code_info info = answer(vertical, IXA_FONT_VERTICAL_QUERY);
  EXPECT_FLOAT_EQ(info.box_x, 1.0f);
  EXPECT_FLOAT_EQ(info.box_y, 2.0f);
  EXPECT_FLOAT_EQ(answer(vertical, 65).box_x, 1.0f);
  EXPECT_FLOAT_EQ(answer(vertical, 0x3042).box_y, 2.0f);
  EXPECT_FLOAT_EQ(answer(rotated, 65).box_x, 0.0f);
  EXPECT_FLOAT_EQ(answer(rotated, 0x3042).box_x, 1.0f);
  ixau_font_code_info none;
  EXPECT_FALSE(ixau_fontlib_get_code_info(ixau_fontlib_get_font_id("x-24"), IXA_FONT_VERTICAL_QUERY, &none));
}

TEST_F(FontlibTest, ReleasingOnePackageKeepsCodesTheOtherHolds) {
  ngppack::Font shared = font("shared", {code(65), code(66)});
  int32_t first = read(font_package("first", {shared}));
  ngppack::Font fewer = font("shared", {code(65)});
  int32_t second = read(font_package("second", {fewer}));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  int32_t id = ixau_fontlib_get_font_id("shared");
  ixau_texture_record first_texture, second_texture;
  ASSERT_EQ(ixau_ftexture_get_by_index(&first_texture, first, 0), 0);
  ASSERT_EQ(ixau_ftexture_get_by_index(&second_texture, second, 0), 0);
  EXPECT_EQ(answer(id, 65).texture, (uint32_t)first_texture.id);
  EXPECT_EQ(ixau_package_query(first, IXAU_QUERY_FONTS), 1);
  EXPECT_EQ(ixau_package_query(second, IXAU_QUERY_FONTS), 1);
  ixau_package_control(IXAU_PACKAGE_RELEASE, first, nullptr);
  EXPECT_EQ(ixau_fontlib_get_font_id("shared"), id);
  EXPECT_EQ(answer(id, 65).texture, (uint32_t)second_texture.id);
  ixau_font_code_info none;
  EXPECT_FALSE(ixau_fontlib_get_code_info(id, 66, &none));
  ixau_package_control(IXAU_PACKAGE_RELEASE, second, nullptr);
  EXPECT_EQ(ixau_fontlib_get_font_id("shared"), IXAU_E_NOT_FOUND);
  EXPECT_EQ(ixau_package_query(IXAU_ALL_ID, IXAU_QUERY_FONTS), 0);
}

TEST_F(FontlibTest, LinksResolveToTheLinkedFont) {
  ngppack::Font link;
  link.name = "alias";
  link.info = false;
  link.fdata = false;
  link.link = "gothic";
  ASSERT_GT(read(font_package("p", {font("gothic", {code(65)}), link})), 0);
  EXPECT_EQ(ixau_fontlib_get_font_id("alias"), ixau_fontlib_get_font_id("gothic"));
}

TEST_F(FontlibTest, PackageFontsCarryTheirNameFlags) {
  int32_t package = read(font_package("p", {font("FBI-gothic", {code(65)}), font("plain", {code(65), code(66)})}));
  ASSERT_GT(package, 0);
  ixau_package_font out;
  ASSERT_EQ(ixau_fontlib_get_package_font(&out, package, 0), 0);
  EXPECT_STREQ(out.name, "FBI-gothic");
  EXPECT_TRUE(out.bold);
  EXPECT_TRUE(out.italic);
  EXPECT_EQ(out.height, 24);
  EXPECT_STREQ(out.face_name, "face");
  ASSERT_EQ(ixau_fontlib_get_package_font(&out, package, 1), 0);
  EXPECT_FALSE(out.bold);
  EXPECT_FALSE(out.italic);
  EXPECT_EQ(out.nr_codes, 2);
  EXPECT_EQ(ixau_fontlib_get_package_font(&out, package, 2), IXAU_E_NOT_FOUND);
  EXPECT_TRUE(host.logged(2, "ixau_fontlib_get_package_font font index error(2)"));
}

// A font missing a required value, or disagreeing with the font entered
// under its name, is refused whole; the fonts after it are entered.
TEST_F(FontlibTest, IncompleteOrInconsistentFontsAreRefused) {
  struct Case {
    const char *what;
    std::function<void(ngppack::Font &)> damage;
  };
  const Case cases[] = {
      {"no info", [](ngppack::Font &f) { f.info = false; }},
      {"no height", [](ngppack::Font &f) { f.height.reset(); }},
      {"no face name", [](ngppack::Font &f) { f.face.reset(); }},
      {"a code without code", [](ngppack::Font &f) { f.codes[1].code.reset(); }},
      {"a code without bitmap", [](ngppack::Font &f) { f.codes[1].bitmap = false; }},
      {"a bitmap without offset", [](ngppack::Font &f) { f.codes[1].offset.reset(); }},
      {"a bitmap without size", [](ngppack::Font &f) { f.codes[1].size.reset(); }},
      {"a linked without name", [](ngppack::Font &f) { f.linked = {std::nullopt}; }},
      {"another height", [](ngppack::Font &f) { f.height = 240; }},
      {"another face name", [](ngppack::Font &f) { f.face = std::string("other"); }},
  };
  int n = 0;
  for (const Case &c : cases) {
    // "known" is entered whole first, then damaged as the second entry.
    ngppack::Font first = font("known", {code(65)});
    ngppack::Font damaged = font("known", {code(66), code(67)});
    ngppack::Font fresh = font("fresh" + std::to_string(n), {code(66), code(67)});
    c.damage(damaged);
    c.damage(fresh);
    ngppack::Font after = font("after", {code(65)});
    int32_t package = read(font_package("p" + std::to_string(n++), {first, damaged, fresh, after}));
    ASSERT_GT(package, 0) << c.what;
    ixau_font_code_info none;
    EXPECT_FALSE(ixau_fontlib_get_code_info(ixau_fontlib_get_font_id("known"), 66, &none)) << c.what;
    EXPECT_GT(ixau_fontlib_get_font_id("after"), 0) << c.what;
    if (strncmp(c.what, "another", 7) != 0) {
      EXPECT_EQ(ixau_fontlib_get_font_id(("fresh" + std::to_string(n - 1)).c_str()), IXAU_E_NOT_FOUND) << c.what;
    }
    ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr);
  }
  ngppack::Font nameless = font("x", {code(65)});
  nameless.name.reset();
  ASSERT_GT(read(font_package("nameless", {nameless, font("after", {code(65)})})), 0);
  EXPECT_GT(ixau_fontlib_get_font_id("after"), 0);
}

TEST_F(FontlibTest, DifferentLinksAreRefused) {
  auto link = [](const std::string &name, const std::string &target) {
    ngppack::Font f;
    f.name = name;
    f.info = false;
    f.fdata = false;
    f.link = target;
    return f;
  };
  ngppack::Package p = font_package("p", {font("a", {code(65)}), font("b", {code(65)}), link("alias", "a"),
                                          link("alias", "b")});
  p.fonts->textures = {font_texture("t", {font("a", {code(65)}), font("b", {code(65)})})};
  ASSERT_GT(read(p), 0);
  EXPECT_TRUE(host.logged(2, "??? fontlib different link settings for alias (a and b)"));
  EXPECT_EQ(ixau_fontlib_get_font_id("alias"), ixau_fontlib_get_font_id("a"));
}

TEST_F(FontlibTest, ATextureNamingAFontTwiceIsRefused) {
  ngppack::Font twice = font("twice", {code(65)});
  ngppack::Package p = font_package("p", {twice});
  p.fonts->textures = {font_texture("t", {twice, twice})};
  ASSERT_GT(read(p), 0);
  EXPECT_EQ(ixau_fontlib_get_font_id("twice"), IXAU_E_NOT_FOUND);
  EXPECT_TRUE(host.logged(2, "font twice is bound twice in a texture list"));
}

TEST_F(FontlibTest, WithoutLookup) {
  // Codes entered without a texture set ask the bitmap lookup, reported
  // once when there is none.
  ngppack::Package p = font_package("p", {font("loose", {code(65)})});
  p.fonts->textures.clear();
  ASSERT_GT(read(p), 0);
  EXPECT_TRUE(host.logged(2, "get_bitmap_info is not specified."));
  EXPECT_EQ(answer(ixau_fontlib_get_font_id("loose"), 65).texture, 0u);
}

// The player's font queries reach the library through the renderer's
// block; the library's ids never go to the host.
TEST_F(FontlibTest, ThePlayersQueriesAreAnsweredHere) {
  IxaRecordingHost recorder{host};
  ixa_render_params block = *recorder.block();
  for (int position : {IXA_RENDER_GET_FONT_ID, IXA_RENDER_GET_FONT_INFO, IXA_RENDER_GET_FONT_CODE_INFO})
    block.callbacks[position - 1] = nullptr;
  ixau_render_install(&block);
  ASSERT_GT(read(font_package("p", {font("gothic", {code(65, 20, 0)})})), 0);
  const ixa_render_params *own = ixau_render_own_block();
  auto call = [&](int position) { return own->callbacks[position - 1]; };
  int32_t id = reinterpret_cast<ixa_render_text_query_fn>(call(IXA_RENDER_GET_FONT_ID))("gothic-24");
  EXPECT_EQ(id, ixau_fontlib_get_font_id("gothic"));
  recorder.trace.clear();
  ixa_font_info info = {};
  EXPECT_TRUE(reinterpret_cast<ixa_render_get_font_info_fn>(call(IXA_RENDER_GET_FONT_INFO))(id, &info));
  EXPECT_FLOAT_EQ(info.size, 24.0f);
  ixa_glyph_code_info glyph = {};
  EXPECT_TRUE(reinterpret_cast<ixa_render_get_font_code_info_fn>(call(IXA_RENDER_GET_FONT_CODE_INFO))(id, 65, &glyph));
  EXPECT_FLOAT_EQ(glyph.box_x, 1.0f);
  EXPECT_TRUE(recorder.trace.empty());
  EXPECT_EQ(reinterpret_cast<ixa_render_text_query_fn>(call(IXA_RENDER_GET_FONT_ID))("mincho"), IXAU_E_NOT_FOUND);
}

TEST_F(FontlibTest, ReleaseByLevelKeepsOlderCodes) {
  ASSERT_GT(read(font_package("p", {font("levels", {code(65)})})), 0);
  ixau_fontlib_set_level(2);
  ASSERT_GT(read(font_package("q", {font("levels", {code(66)})})), 0);
  int32_t id = ixau_fontlib_get_font_id("levels");
  EXPECT_EQ(ixau_fontlib_release_level(2), 0);
  ixau_font_code_info none;
  EXPECT_TRUE(ixau_fontlib_get_code_info(id, 65, &none));
  EXPECT_FALSE(ixau_fontlib_get_code_info(id, 66, &none));
  ixau_fontlib_set_level(0);
}

}  // namespace

namespace {

// A vector font: one path per glyph, the glyph entries (code, advance,
// 4 bytes, x0, x1, y0, y1) in the bitmap block.
ngppack::Vector glyphs(std::vector<std::array<int32_t, 6>> entries) {
  ngppack::Vector v;
  v.flags = 0x4;
  for (const auto &e : entries) {
    ngppack::VectorItem item;
    item.styles = {{1, {9}}};
    item.record[0] = (uint32_t)e[0];
    item.record[1] = (uint32_t)e[1];
    for (int i = 0; i < 4; i++) item.record[3 + i] = (uint32_t)(uint16_t)e[2 + i];
    v.items.push_back(item);
  }
  return v;
}

ngppack::Package vector_package(const std::string &name, std::vector<ngppack::Font> fonts) {
  ngppack::Package p;
  p.name = name;
  p.version = {{"converter", "1.2.3"}, {"package", "1.0.0"}, {"ixa", "1.0.0"}, {"ixastr", "1.0.0"},
               {"cplatform", "win64"}, {"shapetype", "vg"}};
  ngppack::FontList list;
  list.fonts = std::move(fonts);
  list.has_texture_list = false;
  p.fonts = list;
  return p;
}

class VectorFontTest : public FontlibTest {};

TEST_F(VectorFontTest, GlyphsComeFromTheVectorData) {
  for (ngppack::Order order : {ngppack::Order::Native, ngppack::Order::Other}) {
    ngppack::Font f = font("outline", {code(0), code(0)});
    f.vector = glyphs({{65, 700, -1, 9, -12, 2}, {66, 800, 0, 10, -12, 0}});
    ngppack::Package p = vector_package(order == ngppack::Order::Native ? "v" : "o", {f});
    p.order = order;
    int32_t package = read(p);
    ASSERT_GT(package, 0);
    int32_t id = ixau_fontlib_get_font_id("outline");
    ASSERT_GT(id, 0);
    ixau_font_code_info info = answer(id, 65);
    EXPECT_EQ(info.texture, 0u);
    EXPECT_NE(info.hit, nullptr);
    EXPECT_FLOAT_EQ(info.box_x, -1.0f);
    EXPECT_FLOAT_EQ(info.box_y, -12.0f);
    EXPECT_FLOAT_EQ(info.box_width, 10.0f);
    EXPECT_FLOAT_EQ(info.box_height, 14.0f);
    EXPECT_FLOAT_EQ(info.advance, 700 * 24 / 1024.0f);
    EXPECT_FLOAT_EQ(answer(id, 66).advance, 800 * 24 / 1024.0f);
    ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr);
    EXPECT_EQ(ixau_fontlib_get_font_id("outline"), IXAU_E_NOT_FOUND);
  }
}

TEST_F(VectorFontTest, MismatchedOrCutVectorDataIsRefused) {
  ngppack::Font more = font("more", {code(0), code(0), code(0)});
  more.vector = glyphs({{65, 700, 0, 9, 0, 9}});
  ngppack::Font after = font("after", {code(0)});
  after.vector = glyphs({{65, 700, 0, 9, 0, 9}});
  ASSERT_GT(read(vector_package("p", {more, after})), 0);
  EXPECT_EQ(ixau_fontlib_get_font_id("more"), IXAU_E_NOT_FOUND);
  EXPECT_GT(ixau_fontlib_get_font_id("after"), 0);

  ngppack::Files files;
  std::string error;
  ngppack::Font cut = font("cut", {code(0), code(0)});
  cut.vector = glyphs({{65, 700, 0, 9, 0, 9}, {66, 700, 0, 9, 0, 9}});
  ASSERT_TRUE(ngppack::BuildPackage(vector_package("cut", {cut}), "", &files, &error)) << error;
  std::string path = ngppack::ItemPath("font", "cut");
  for (size_t size = 0; size < files[path].size(); size++) {
    ngppack::Files damaged = files;
    damaged[path].resize(size);
    ASSERT_TRUE(ngppack::WriteFiles(damaged, host_path("cut"), &error)) << error;
    int32_t package = ixau_ngp_read("cut", "/ngp/cut", 0);
    ASSERT_GT(package, 0) << size;
    EXPECT_EQ(ixau_fontlib_get_font_id("cut"), IXAU_E_NOT_FOUND) << size;
    ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr);
  }
}

}  // namespace

namespace {

// Hit data is kept only with font/use_hit.
class HitDataTest : public FontlibTest {
 protected:
  void *config() override {
    memory_.resize(4096);
    prop_ = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory_.data(),
                            (uint32_t)memory_.size());
    property_node_create(prop_, nullptr, PROP_TYPE_BOOL, "/config/font/use_hit", 1);
    return property_search(prop_, nullptr, "/config");
  }
  void TearDown() override {
    FontlibTest::TearDown();
    property_destroy(prop_);
  }

 private:
  std::vector<uint8_t> memory_;
  property prop_ = nullptr;
};

TEST_F(HitDataTest, CodesKeepTheirHitData) {
  ngppack::FontCode hit = code(65);
  hit.hdata = {0x0F, 0xF0};
  ngppack::Font f = font("hits", {hit, code(66)});
  int32_t first = read(font_package("p", {f}));
  ASSERT_GT(read(font_package("q", {font("hits", {code(67)})})), 0);
  int32_t id = ixau_fontlib_get_font_id("hits");
  ixau_font_code_info info = answer(id, 65);
  ASSERT_NE(info.hit, nullptr);
  EXPECT_EQ(memcmp(info.hit, "\x0f\xf0", 2), 0);
  EXPECT_EQ(answer(id, 66).hit, nullptr);
  // The codes left after a package goes keep theirs.
  ixau_package_control(IXAU_PACKAGE_RELEASE, first, nullptr);
  ixau_font_code_info none;
  EXPECT_FALSE(ixau_fontlib_get_code_info(id, 65, &none));
  EXPECT_EQ(answer(id, 67).hit, nullptr);
}

// Every cut of the list documents is survived: the package reads, with
// what the cut document still gives.
TEST_F(FontlibTest, EveryCutOfTheListDocumentsIsSurvived) {
  ngppack::Package p = font_package("cut", {font("f-24", {code(65), code(66)}), font("f-vi-24", {code(0x91D1)})});
  p.fonts->own_texture_list = true;
  ngppack::Animation a;
  a.name = "title";
  a.geo = std::vector<uint16_t>{1};
  p.animations = {a};
  ngppack::Files files;
  std::string error;
  ASSERT_TRUE(ngppack::BuildPackage(p, "", &files, &error)) << error;
  for (const char *path : {"font/flist.xml", "font/texturelist.xml", "ixa/ixalist.xml"}) {
    size_t size = files[path].size();
    for (size_t cut = 0; cut < size; cut += 5) {
      ngppack::Files damaged = files;
      damaged[path].resize(cut);
      ASSERT_TRUE(ngppack::WriteFiles(damaged, host_path("cut"), &error)) << error;
      int32_t id = ixau_ngp_read("cut", "/ngp/cut", 0);
      ASSERT_GT(id, 0) << path << " " << cut;
      ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
      EXPECT_EQ(ixau_package_query(IXAU_ALL_ID, IXAU_QUERY_FONTS), 0) << path << " " << cut;
    }
  }
}

}  // namespace

namespace {

// A texture list entry missing a value places no glyph; the font and its
// codes are still entered.
TEST_F(FontlibTest, IncompleteTextureEntriesPlaceNoGlyph) {
  struct Case {
    const char *what;
    std::function<void(ngppack::FontTextureFont &)> damage;
    const char *warning;
  };
  const Case cases[] = {
      {"font name", [](ngppack::FontTextureFont &f) { f.name.reset(); }, "a font without name skipped"},
      {"code", [](ngppack::FontTextureFont &f) { f.codes[0].code.reset(); }, "a code without code or uvrect skipped"},
      {"uvrect", [](ngppack::FontTextureFont &f) { f.codes[0].uvrect.reset(); },
       "a code without code or uvrect skipped"},
  };
  int n = 0;
  for (const Case &c : cases) {
    ngppack::Font f = font("placed", {code(65)});
    ngppack::Package p = font_package("p" + std::to_string(n++), {f});
    c.damage(p.fonts->textures[0].fonts[0]);
    int32_t package = read(p);
    ASSERT_GT(package, 0) << c.what;
    EXPECT_TRUE(host.logged(2, c.warning)) << c.what;
    EXPECT_TRUE(host.logged(2, "no placed 0x41")) << c.what;
    EXPECT_EQ(answer(ixau_fontlib_get_font_id("placed"), 65).texture, 0u) << c.what;
    ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr);
    host.clear();
  }
}

}  // namespace

namespace {

std::vector<std::string> looked_up;

int32_t lookup(ixau_bitmap_info *info, const char *name) {
  looked_up.push_back(name);
  *info = {77, 64, 32, 2, 10, 4, 12};
  return 1;
}

// The game enters fonts from its own nodes; their glyphs come from its
// bitmap lookup, under "font-code" names unless a bitmap is named.
TEST_F(FontlibTest, TheGameEntersFontsWithItsBitmapLookup) {
  std::vector<uint64_t> memory(2048);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND, memory.data(),
                                  (uint32_t)(memory.size() * 8));
  property_node fonts = property_node_create(prop, nullptr, PROP_TYPE_VOID, "/fonts");
  property_node node = property_node_create(prop, fonts, PROP_TYPE_VOID, "font");
  property_node_create(prop, node, PROP_TYPE_ATTR, "name@", "game-24");
  property_node info = property_node_create(prop, node, PROP_TYPE_VOID, "info");
  property_node_create(prop, info, PROP_TYPE_ATTR, "name@", "face");
  property_node_create(prop, info, PROP_TYPE_U16, "height", 480);
  property_node fdata = property_node_create(prop, node, PROP_TYPE_VOID, "fdata");
  for (int c : {0x41, 0x42}) {
    property_node entry = property_node_create(prop, fdata, PROP_TYPE_VOID, "c");
    property_node_create(prop, entry, PROP_TYPE_U16, "code", c);
    property_node bitmap = property_node_create(prop, entry, PROP_TYPE_VOID, "bitmap");
    if (c == 0x42) property_node_create(prop, bitmap, PROP_TYPE_ATTR, "name@", "named");
    int16_t pair[2] = {0, 0};
    property_node_create(prop, bitmap, IXAU_PROP_2S16, "offset", pair);
    property_node_create(prop, bitmap, IXAU_PROP_2S16, "size", pair);
  }
  looked_up.clear();
  ASSERT_EQ(ixau_fontlib_set_bitmap_lookup(lookup), 0);
  EXPECT_EQ(ixau_fontlib_entry_fonts(0, fonts), 0);
  EXPECT_EQ(looked_up, (std::vector<std::string>{"game-24-0041", "named"}));
  int32_t id = ixau_fontlib_get_font_id("game-24");
  ixau_font_code_info glyph = answer(id, 0x41);
  EXPECT_EQ(glyph.texture, 77u);
  EXPECT_FLOAT_EQ(glyph.u_right, 10 / 128.0f);
  // Entered again, the font keeps its one entry and its codes.
  EXPECT_EQ(ixau_fontlib_entry(0, node), id);
  EXPECT_EQ(looked_up.size(), 2u);
  EXPECT_EQ(ixau_fontlib_release_level(0), 0);
  EXPECT_EQ(ixau_fontlib_get_font_id("game-24"), IXAU_E_NOT_FOUND);
  property_destroy(prop);
}

// A font's code count is 16-bit: of all 65,536 codes the last is skipped
// with a warning, and every code entered keeps its glyph.
TEST_F(FontlibTest, AFontHoldsAtMost65535Codes) {
  std::string xml =
      "<fonts><font name=\"all-24\"><info name=\"face\"><height __type=\"u16\">480</height></info><fdata>";
  for (int c = 0; c <= 0xFFFF; c++)
    xml += "<c><code __type=\"u16\">" + std::to_string(c) +
           "</code><bitmap><offset __type=\"2s16\">0 0</offset><size __type=\"2s16\">4 4</size></bitmap></c>";
  xml += "</fdata></font></fonts>";
  std::vector<uint64_t> memory(3 << 20);
  property prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                    PROP_FLAG_READ | PROP_FLAG_APPEND | PROP_FLAG_MODE_EXTEND, memory.data(),
                                    (uint32_t)(memory.size() * 8));
  ASSERT_NE(prop, nullptr);
  property_node fonts = property_search(prop, nullptr, "/fonts");
  ASSERT_EQ(ixau_fontlib_set_bitmap_lookup(lookup), 0);
  looked_up.clear();
  EXPECT_EQ(ixau_fontlib_entry_fonts(0, fonts), 0);
  EXPECT_EQ(looked_up.size(), 65535u);
  EXPECT_TRUE(host.logged(2, "font all-24 holds 65535 codes: code 0xffff skipped"));
  int32_t id = ixau_fontlib_get_font_id("all-24");
  ixau_font_code_info glyph = {};
  EXPECT_EQ(answer(id, 0xFFFE).texture, 77u);
  EXPECT_FALSE(ixau_fontlib_get_code_info(id, 0xFFFF, &glyph));
  EXPECT_TRUE(ixau_fontlib_get_code_info_by_index(id, 65534, &glyph));
  EXPECT_FALSE(ixau_fontlib_get_code_info_by_index(id, 65535, &glyph));
  // Entered again, nothing more fits and nothing is lost.
  EXPECT_EQ(ixau_fontlib_entry(0, property_search(prop, fonts, "font")), id);
  EXPECT_EQ(answer(id, 0).texture, 77u);
  EXPECT_EQ(ixau_fontlib_release_level(0), 0);
  property_destroy(prop);
}

}  // namespace
