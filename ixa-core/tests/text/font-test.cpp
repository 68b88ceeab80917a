/*
 * Asks the font code for key bases, host ids, metrics and glyph hits, and compares the answers
 * with the calls and reports the host side recorded. LoadFonts loads a small movie and then clears
 * the call trace, so a test sees only the calls it caused. Refused keys and missing codes are set
 * up in rec before the request, and the tests then check that a failure is remembered and not
 * reported again.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ixa-font.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-play-fixture.h"
#include "ixa-shape-build.h"

namespace {

// The level under which host.at and host.logged look up error reports.
const int kError = 1;

class FontTest : public IxaPlayFixture {
 protected:
  // A movie with font 3 "Sans" (glyphs A, B, hiragana a) and shape 4.
  ixa_data *LoadFonts(uint16_t first = 0) {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    // `first` goes into the font tag and ends up in the key: IXA_FONT_BOLD gives FB-Sans-, 0 gives
    // F-Sans-.
    m.root.tags.push_back(ixaw::font_tag(3, "Sans", "", {'A', 'B', 0x3042}, strings, first));
    const float bounds[4] = {0, 10, 0, 10};
    m.root.tags.push_back(ixaw::shape_tag(4, bounds));
    ixaw::add_frame(m.root, {});
    Load(m);
    ixa_layer_select(Layer());
    rec.trace.clear();
    return Root()->data;
  }
  std::vector<std::string> FontCalls() const {
    std::vector<std::string> out;
    for (const std::string &line : rec.trace)
      if (line.rfind("get_font", 0) == 0) out.push_back(line);
    return out;
  }
};

// Spaces and tabs vanish, an underscore becomes a dash, and other characters turn into four hex
// digits: "a.b" becomes a002eb. The runtime flag adds no letter, and a null name counts as empty.
TEST_F(FontTest, KeyBases) {
  struct Case {
    const char *name;
    uint32_t flags;
    const char *key;
  } cases[] = {
      {"My Font_1", 0, "F-MyFont-1-"},
      {"Sans", IXA_FONT_BOLD | IXA_FONT_ITALIC, "FIB-Sans-"},
      {"Sans", IXA_FONT_BOLD, "FB-Sans-"},
      {"\xE3\x81\x82z", 0, "F-3042z-"},
      {"a.b\tc", IXA_FONT_RUNTIME, "F-a002ebc-"},
      {nullptr, 0, "F--"},
  };
  for (const Case &c : cases) {
    char key[64];
    EXPECT_EQ(ixa_font_make_key_base(key, sizeof key, c.name, c.flags), (int32_t)strlen(c.key)) << c.key;
    EXPECT_STREQ(key, c.key);
  }
  // The room asked for does not depend on the character. "F-ab-" needs 6 bytes with its
  // terminator, yet 7 are refused: after "F-a" only 4 are left, while a size of 8 leaves 5.
  char key[8];
  EXPECT_EQ(ixa_font_make_key_base(key, 0, "a", 0), IXA_E_REFUSED);
  EXPECT_EQ(ixa_font_make_key_base(key, 7, "ab", 0), IXA_E_REFUSED);  // 4 bytes left for "b"
  EXPECT_EQ(ixa_font_make_key_base(key, 8, "ab", 0), 5);
}

TEST_F(FontTest, HostIdOncePerHeightAndRefusalsReportedOnce) {
  ixa_data *d = LoadFonts(IXA_FONT_BOLD);
  ixa_font *font = ixa_text_get_src_font(d, 3);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->name, "Sans");
  int32_t first = ixa_font_get_host_id(font, 240);
  EXPECT_GT(first, 0);
  EXPECT_GT(ixa_font_get_host_id(font, 480), first);
  EXPECT_EQ(ixa_font_get_host_id(font, 240), first);
  // Three requests, two calls: the second request for 240 is answered from the stored id.
  EXPECT_EQ(FontCalls(), (std::vector<std::string>{"get_font_id FB-Sans-240", "get_font_id FB-Sans-480"}));

  // The entry is a prefix of the full key F-Missing-200. The failure is remembered like an id, so
  // the second request gives 0 again without another report.
  rec.refused_font_keys = {"F-Missing"};
  ixa_font *missing = ixa_font_find_by_name(d, "Missing");
  EXPECT_EQ(ixa_font_get_host_id(missing, 200), 0);
  EXPECT_EQ(ixa_font_get_host_id(missing, 200), 0);
  EXPECT_EQ(host.at(kError).size(), 1u);
  EXPECT_TRUE(host.logged(kError, "font[Missing:F-Missing-200] height[200] is not set id"));
  ixa_font_info info = {};
  EXPECT_EQ(ixa_font_get_info(missing, 200, &info), IXA_E_ID);
  EXPECT_EQ(ixa_font_get_info(font, 240, &info), IXA_OK);
  EXPECT_EQ(info.size, 20.0f);
  EXPECT_EQ(info.line_gap, 2.0f);
}

TEST_F(FontTest, FontsByIdAndName) {
  ixa_data *d = LoadFonts();
  ixa_font *sans = ixa_font_find_by_name(d, "Sans");
  EXPECT_EQ(sans, ixa_text_get_src_font(d, 3));
  EXPECT_EQ(sans->id, 3);
  // An unknown name creates a font on the spot, which later lookups by name and by id both find.
  ixa_font *made = ixa_font_find_by_name(d, "Serif");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->flags, IXA_FONT_RUNTIME);
  EXPECT_STREQ(made->key_base, "F-Serif-");
  EXPECT_GT(made->id, 4);  // after every character id
  EXPECT_EQ(ixa_font_find_by_name(d, "Serif"), made);
  EXPECT_EQ(ixa_text_get_src_font(d, made->id), made);
  EXPECT_NE(ixa_font_find_by_name(d, ""), made);
  // Id 0 quietly gives no font, while the unknown id 99 and the shape with id 4 are reported
  // below.
  EXPECT_EQ(ixa_text_get_src_font(d, 0), nullptr);
  EXPECT_TRUE(host.at(kError).empty());

  // Data naming what is no font is reported at error level; text goes on.
  EXPECT_EQ(ixa_text_get_src_font(d, 99), nullptr);
  EXPECT_EQ(ixa_text_get_src_font(d, 4), nullptr);
  EXPECT_TRUE(host.logged(kError, "src font can not find (id=99)"));
  EXPECT_TRUE(host.logged(kError, "ixa_text_get_src_font src font is not font (id=4, group=132:"));
}

TEST_F(FontTest, GlyphCodesAndMissingCodeMemory) {
  ixa_data *d = LoadFonts();
  ixa_font *font = ixa_text_get_src_font(d, 3);
  ixa_glyph_code_info info = {};
  EXPECT_EQ(ixa_font_get_glyph_info(font, 240, 2, &info), IXA_OK);
  EXPECT_EQ(info.advance, 20.0f);
  // The font has three glyphs, so 2 is the last valid index.
  EXPECT_EQ(ixa_font_get_glyph_info(font, 240, 3, &info), IXA_E_ID);
  EXPECT_TRUE(host.logged(kError, "text index 3 is out of range"));
  host.clear();

  for (uint32_t code = 0x100; code < 0x100 + 14; code++) rec.missing_codes.insert(code);
  // The second round asks at height 260 and still adds no report, so the memory does not depend on
  // the height: 28 failed requests, 13 reports.
  for (int round = 0; round < 2; round++)
    for (uint32_t code = 0x100; code < 0x100 + 14; code++)
      EXPECT_EQ(ixa_font_get_code_info(font, 240 + round * 20, code, &info), IXA_E_ID);
  std::vector<IxaReport> reports = host.at(kError);
  ASSERT_EQ(reports.size(), 13u);  // the 14th code is not reported, nor any again
  EXPECT_NE(reports[0].text.find("unicode 100[\xC4\x80] is not entried in font[Sans:F-Sans-240] height[240]"),
            std::string::npos);
}

TEST_F(FontTest, GlyphHitTable) {
  LoadFonts();
  static const uint8_t kMask[] = {0x01, 0x80};  // 4 x 4 box: pixel (0,0) and (3,3)
  // An outline glyph's triangle over the box's upper left half, in glyph space.
  uint8_t commands[] = {IXA_VG_MOVE, IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_CLOSE};
  float points[] = {10, -4, 14, -4, 10, 0, 10, -4};
  ixa_vg_data outline = {};
  outline.flags = IXA_VG_FILL;
  outline.command_count = 5, outline.coordinate_count = 8;
  outline.commands = commands, outline.points = points;
  ixa_glyph_code_info glyph = {};
  glyph.texture = 1;
  glyph.box_x = 10, glyph.box_y = -4, glyph.box_width = 4, glyph.box_height = 4;
  // Points are taken relative to the box corner (10, -4): (13.5, -0.5) falls in pixel (3, 3). At x
  // = 14 the offset equals the width and misses. Without hit data a textured glyph is hit anywhere
  // in its box, an outline glyph nowhere.
  struct Case {
    float x, y;
    uint32_t texture;
    const void *hit;
    bool expect;
  } cases[] = {
      {10.5f, -3.5f, 1, kMask, true},  {11.5f, -3.5f, 1, kMask, false}, {13.5f, -0.5f, 1, kMask, true},
      {14.0f, -3.5f, 1, kMask, false}, {8.9f, -3.5f, 1, nullptr, false}, {11.5f, -3.5f, 1, nullptr, true},
      {10.5f, -3.5f, 0, &outline, true},  {13.5f, -0.5f, 0, &outline, false}, {10.5f, -3.5f, 0, nullptr, false},
  };
  // Pushed so that the changes to the top matrix below are undone by the pop at the end.
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_m44_identity(ixa_render_matrix_top());
  for (const Case &c : cases) {
    glyph.texture = c.texture, glyph.hit = c.hit;
    const float point[2] = {c.x, c.y};
    EXPECT_EQ(ixa_font_glyph_hit(&glyph, point), c.expect) << c.x << "," << c.y;
  }
  // Under a translation by 100 the same glyph is hit 100 further right;
  // a matrix that cannot be inverted maps every point to the origin.
  ixa_render_matrix_top()[12] = 100;
  glyph.texture = 1, glyph.hit = nullptr;
  const float moved[2] = {111.0f, -3.0f};
  EXPECT_TRUE(ixa_font_glyph_hit(&glyph, moved));
  memset(ixa_render_matrix_top(), 0, 16 * sizeof(float));
  // The box now runs from (-1, -1) to (3, 3) and so contains the origin, where the zero matrix
  // sends the point.
  glyph.box_x = -1, glyph.box_y = -1;
  EXPECT_TRUE(ixa_font_glyph_hit(&glyph, moved));
  ixa_render_stack_pop(&ixa_render.matrix);
}

}  // namespace
