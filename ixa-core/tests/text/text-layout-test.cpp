#include <gtest/gtest.h>

#include <string.h>

#include "text-fixture.h"

namespace {

using TextLayoutTest = IxaTextFixture;

TEST_F(TextLayoutTest, LayoutTable) {
  struct Case {
    const char *what;
    ixaw::EditText field;
    const char *text;
    int32_t auto_size;
    int32_t lines;
    const char *runs;
  } cases[] = {
      // Left: x = indent + (lm + xmin) x 20 + 40; y = top + ascent 192;
      // the next line 2 px of line gap and 240 twips lower.
      {"CR LF gives one line break", Sans(), "a\r\nb", 0, 2, "[0+1 40,192]|[2+1 40,472]|"},
      {"a lone CR too", Sans(), "a\rb", 0, 2, "[0+1 40,192]|[2+1 40,472]|"},
      {"a trailing LF adds no line", Sans(), "a\n", 0, 1, "[0+1 40,192]|"},
      {"a long word breaks between letters", Sans(40, 0x40), "ab cdefghij", 0, 2, "[0+6 40,192]|[6+5 40,472]|"},
      {"a wide first glyph stays on its line", Sans(4, 0x40), "ab", 0, 2, "[0+1 40,192]|[1+1 40,472]|"},
      // Right: ends 2 px (40 twips) plus the margin before xmax.
      {"right", Sans(100, 1u << 28), "abc", 0, 1, "[0+3 1600,192]|"},
      {"shrink to twice the fit width", Sans(40, 0x200000), "abcdefghijkl", 0, 1, "[0+12 40,192 s128]|"},
      {"an empty text", Sans(), "", 0, 1, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ixa_play_work *w = Field(c.field);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Show(w, c.text, c.auto_size), c.lines);
    EXPECT_EQ(Runs(w), c.runs);
    ixa_name_key lines = ixa_text_name_key(376);
    int32_t status = 0;
    EXPECT_EQ(ixa_object_get_integer(&w->header, &lines, &status), c.lines);
    if (!*c.text) {
      EXPECT_EQ(ixa_text_layout_of(w)->mesh.mesh_count, 0);
    }
    EXPECT_TRUE(host.at(1).empty());
  }
}

TEST_F(TextLayoutTest, RightMarginAndAutoSize) {
  ixaw::EditText right = Sans(100, 1u << 28);
  right.right_margin = 100;
  ixa_play_work *w = Field(right);
  Show(w, "abc");
  const ixa_text_line_run &run = ixa_text_layout_of(w)->runs[0];
  EXPECT_EQ(run.x + 3 * 120, 2000 - 100 - 40);

  // Auto size "left" without word wrap: widest line + margins + 4 px.
  ixaw::EditText sized = Sans(100);
  sized.left_margin = 40, sized.right_margin = 60;
  w = Field(sized);
  Show(w, "ab\nabc", 1);
  ixa_edit_text scratch;
  EXPECT_FLOAT_EQ(ixa_edit_text_get(w, &scratch)->bounds[1], 2 + 3 + 18 + 4);
  // With word wrap the width is kept.
  w = Field(Sans(100, 0x40));
  Show(w, "abc", 1);
  EXPECT_FLOAT_EQ(ixa_edit_text_get(w, &scratch)->bounds[1], 100);
  // Auto height: the text height + 5.
  EXPECT_GT(ixa_edit_text_get(w, &scratch)->bounds[3], 0);
  float width = 0, height = 0;
  ixa_text_measure(w, &width, &height);
  EXPECT_FLOAT_EQ(width, 18);
  EXPECT_FLOAT_EQ(ixa_edit_text_get(w, &scratch)->bounds[3], height + 5);
}

TEST_F(TextLayoutTest, CentreFromTheFirstFormatRunAndLineOffsets) {
  ixa_play_work *w = Field(Sans(100));
  ixa_text_format *centre = ixa_text_format_new();
  centre->mask = IXA_FORMAT_ALIGN;
  centre->align = 2;
  ixa_text_format *list = nullptr;
  ixa_text_format_apply(&list, centre, 0, 0xFFFF);
  ixa_text_format_free(centre);
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, "ab\nabcd");
  ixa_text_set_formats(w, list);
  ixa_text_layout_build(w, true, 0);
  // fit = 100 - 4 = 96 px; x = 40 + (96 - S) / 2 x 20.
  EXPECT_EQ(Runs(w), "[0+2 880,192]|[3+4 760,472]|");
  const ixa_text_layout *layout = ixa_text_layout_of(w);
  EXPECT_EQ(ixa_text_line_offset(layout, 0), 0);
  EXPECT_EQ(ixa_text_line_offset(layout, 1), 2);  // glyphs before the line; the LF has none
  EXPECT_EQ(ixa_text_line_offset(layout, 2), -1);
  EXPECT_EQ(ixa_text_line_offset(nullptr, 0), -1);
}

TEST_F(TextLayoutTest, FontKeysOncePerHeightAndMissingCodes) {
  ixa_play_work *w = Field(Sans(100));
  rec.missing_codes = {'z'};
  Show(w, "azz");
  Show(w, "az");
  int32_t keys = 0;
  for (const std::string &line : rec.trace) keys += line.rfind("get_font_id", 0) == 0;
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(host.at(1).size(), 1u);  // the missing code, once
  const ixa_text_layout *layout = ixa_text_layout_of(w);
  EXPECT_EQ(layout->glyphs[1].advance, 0);
  EXPECT_EQ(layout->mesh.mesh_count, 1);
  EXPECT_EQ(layout->mesh.meshes[0].vertex_count, 6);  // no quad for the missing glyph
}

TEST_F(TextLayoutTest, UnknownAlignAndFontAreErrorsAndTextGoesOn) {
  ixaw::EditText odd = Sans(100, 3u << 28);
  odd.font_id = 77;
  ixa_play_work *w = Field(odd);
  EXPECT_EQ(Show(w, "ab"), 1);
  EXPECT_TRUE(host.logged(1, "src font can not find (id=77)"));
  EXPECT_TRUE(host.logged(1, "ixa_layout_align_text unknown align mode 3"));
  EXPECT_EQ(ixa_text_layout_of(w)->runs[0].x, 40);  // laid out left
}

}  // namespace

namespace {

using VerticalTextTest = IxaTextFixture;

TEST_F(VerticalTextTest, ColumnOfOneGlyphRuns) {
  // A vertical font turning Latin sideways: every glyph is a run of its own.
  ixa_play_work *w = Field(Sans(100), IXA_FONT_VERTICAL | IXA_FONT_LATIN_SIDEWAYS);
  EXPECT_EQ(Show(w, "ab\xE3\x81\x82"), 3);
  const ixa_text_layout *layout = ixa_text_layout_of(w);
  ASSERT_EQ(layout->run_count, 3);
  for (int32_t i = 0; i < 3; i++) {
    EXPECT_TRUE(layout->runs[i].flags & IXA_RUN_VERTICAL);
    EXPECT_EQ(layout->runs[i].count, 1);
  }
  // Sideways Latin glyphs advance by their advance; the wide glyph
  // (240 twips) sets the column; the vertical offset (box x 1) moves it by -12 twips.
  EXPECT_EQ(layout->runs[0].y, 192);
  EXPECT_EQ(layout->runs[1].y, 192 + 120);
  EXPECT_EQ(layout->runs[2].y, 192 + 240);
  EXPECT_EQ(layout->runs[0].x, 40 - 12);
  EXPECT_EQ(layout->runs[2].x, 40 - 12);  // the widest glyph is not moved to the centre
  EXPECT_GT(layout->mesh.mesh_count, 0);

  // Shrunk to the field's height.
  ixaw::EditText low = Sans(100, 0x200000);
  low.bounds[3] = 100;  // 5 px high
  w = Field(low, IXA_FONT_VERTICAL);
  Show(w, "abab");
  layout = ixa_text_layout_of(w);
  ASSERT_EQ(layout->run_count, 4);
  EXPECT_LT(layout->runs[0].scale, 256);
  EXPECT_EQ(layout->runs[0].scale, layout->runs[3].scale);
}

}  // namespace
