// Text tests: a movie with font 3 "Sans" (served by the recording host's
// bitmap font: 12 px text gives ASCII glyphs 6 px = 120 twips wide and an
// ascent of 192 twips) and one edit text placed as "t".
#ifndef IXA_TEXT_FIXTURE_H
#define IXA_TEXT_FIXTURE_H

#include <string>
#include <vector>

#include "ixa-play-fixture.h"
#include "ixa-text.h"

class IxaTextFixture : public IxaPlayFixture {
 protected:
  ixa_play_work *Field(const ixaw::EditText &text, uint16_t font_flags = 0) {
    ixaw::Movie m;
    m.xmax = 200, m.ymax = 100;
    ixaw::EditText field = text;
    if (!field.id) field.id = 5;
    ixaw::add_frame(m.root, {ixaw::font_tag(3, "Sans", "", {'a', 'b'}, strings, font_flags), ixaw::edit_text_tag(field, strings),
                             Put(strings, 1, field.id, "t")});
    Load(m);
    ixa_layer_select(Layer());
    rec.trace.clear();
    ixa_play_work *w = Child(Root(), "t");
    if (!w) {
      for (auto &r : host.reports) ADD_FAILURE() << r.level << " " << r.module << ": " << r.text;
      ADD_FAILURE() << "children: " << List(Root());
    }
    host.clear();
    return w;
  }
  static ixaw::EditText Sans(float xmax_px = 100, uint32_t flags = 0) {
    ixaw::EditText t;
    t.font_id = 3;
    t.flags = flags | 0x1;
    t.bounds[1] = (int32_t)(xmax_px * 20);
    return t;
  }
  // Sets the displayed text and lays it out again.
  static int32_t Show(ixa_play_work *w, const char *text, int32_t auto_size = 0) {
    ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, text);
    return ixa_text_layout_build(w, true, auto_size);
  }
  // "[first+count x,y s]" per run, "|" after a line end.
  static std::string Runs(ixa_play_work *w) {
    const ixa_text_layout *l = ixa_text_layout_of(w);
    std::string out;
    for (int32_t i = 0; l && i < l->run_count; i++) {
      const ixa_text_line_run &r = l->runs[i];
      out += "[" + std::to_string(r.first) + "+" + std::to_string(r.count) + " " + std::to_string(r.x) + "," +
             std::to_string(r.y) + (r.scale != 256 ? " s" + std::to_string(r.scale) : "") + "]";
      if (r.flags & IXA_RUN_LINE_END) out += "|";
    }
    return out;
  }
};

#endif
