// One Pango layout of a face on the FreeType font map, as the text
// benchmarks lay their rival texts out: the logical extents of a markup
// or plain text.
#ifndef BENCH_PANGO_LAYOUT_H
#define BENCH_PANGO_LAYOUT_H

#include <pango/pangoft2.h>

class BenchPangoLayout {
 public:
  explicit BenchPangoLayout(const char *face)
      : map_(pango_ft2_font_map_new()),
        context_(pango_font_map_create_context(map_)),
        layout_(pango_layout_new(context_)),
        face_(pango_font_description_from_string(face)) {
    pango_layout_set_font_description(layout_, face_);
  }
  ~BenchPangoLayout() {
    pango_font_description_free(face_);
    g_object_unref(layout_);
    g_object_unref(context_);
    g_object_unref(map_);
  }
  BenchPangoLayout(const BenchPangoLayout &) = delete;
  BenchPangoLayout &operator=(const BenchPangoLayout &) = delete;

  PangoRectangle Markup(const char *markup) {
    pango_layout_set_markup(layout_, markup, -1);
    return Extents();
  }
  PangoRectangle Text(const char *text) {
    pango_layout_set_text(layout_, text, -1);
    return Extents();
  }

 private:
  PangoRectangle Extents() {
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout_, &ink, &logical);
    return logical;
  }

  PangoFontMap *map_;
  PangoContext *context_;
  PangoLayout *layout_;
  PangoFontDescription *face_;
};

#endif
