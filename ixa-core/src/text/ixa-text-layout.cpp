// Text layout: the displayed text decoded into glyphs, the glyphs grouped
// into line runs of one font, size, colour and spacing, then broken,
// sized and placed, and turned into meshes.
#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-mbstr.h"
#include "ixa-native-call.h"
#include "ixa-text.h"

// Builds the layout of a text clip, with ixa_text_layout_build driving every step. The displayed
// text is decoded into glyphs, make_runs groups them by format run and line, place_runs wraps,
// sizes and aligns them, and the meshes are built from the result. Glyphs survive between layouts
// unless a rebuild is asked for, while runs and meshes are made anew each time. The layout record
// is stored as an item of the clip, and ixa_text_init registers how such records are copied and
// released.
enum { kNameAutoSize = 355, kNameNumLines = 376, kMaxGlyphs = 0xFFFF, kReplacement = 0xFFFD };

// The mode is the position in kModes: 0 none, 1 left, 2 right, 3 center. A clip without the member
// counts as none, and so does an unknown value, after a report.
int32_t ixa_text_read_auto_size(ixa_play_work *w) {
  static const char *const kModes[] = {"none", "left", "right", "center"};
  ixa_member *m = ixa_text_member(w, kNameAutoSize);
  if (!m) return 0;
  const char *text = ixa_variant_get_text(&m->value);
  for (int32_t i = 0; text && i < 4; i++)
    if (strcmp(text, kModes[i]) == 0) return i;
  ixa_report_value_error(IXA_ACCESS_GET, "TextField", "autoSize", &m->value);
  return 0;
}

// The glyphs are left alone, because a layout without rebuild uses them again. Scale goes back to
// 1 so that an earlier sizing does not carry over.
static void free_runs_and_meshes(ixa_text_layout *layout) {
  ixa_free(layout->runs);
  layout->runs = nullptr;
  layout->run_count = 0;
  ixa_text_mesh_set_free(&layout->mesh);
  layout->scale[0] = layout->scale[1] = 1.0f;
  layout->words[0] = layout->words[1] = 0;
}

void ixa_text_layout_free(ixa_text_layout *layout) {
  free_runs_and_meshes(layout);
  ixa_free(layout->glyphs);
  layout->glyphs = nullptr;
  layout->glyph_count = 0;
}

// Empties the record but does not free the record itself; the 0 matches what
// ixa_text_format_release returns for an emptied record.
static int32_t release_layout(void *record) {
  ixa_text_layout_free(static_cast<ixa_text_layout *>(record));
  return 0;
}

static void *duplicate(const void *p, size_t bytes) {
  if (!p || !bytes) return nullptr;
  void *copy = ixa_alloc((int32_t)bytes);
  if (copy) memcpy(copy, p, bytes);
  return copy;
}

void *ixa_text_layout_copy(const void *record) {
  const auto *from = static_cast<const ixa_text_layout *>(record);
  auto *to = static_cast<ixa_text_layout *>(ixa_alloc(sizeof(ixa_text_layout)));
  if (!to) return nullptr;
  *to = *from;
  // The meshes stay the source's: the copy gets its own at its next layout.
  to->mesh = {};
  // The struct copy shares the source's arrays; without arrays of its own the copy would free them
  // a second time.
  to->glyphs = static_cast<ixa_text_glyph *>(duplicate(from->glyphs, from->glyph_count * sizeof(ixa_text_glyph)));
  to->runs = static_cast<ixa_text_line_run *>(duplicate(from->runs, from->run_count * sizeof(ixa_text_line_run)));
  // If an array could not be copied its count must drop to 0 too, or later loops would run over a
  // null pointer.
  if (!to->glyphs) to->glyph_count = 0;
  if (!to->runs) to->run_count = 0;
  return to;
}

// The types named here are those the records are stored under, as layout_record does with
// IXA_TYPE_LAYOUT_RECORD, so this has to run before such records are copied or released.
void ixa_text_init(void) {
  ixa_variant_set_record_release(IXA_TYPE_LAYOUT_RECORD, release_layout);
  ixa_variant_set_record_release(IXA_TYPE_EDIT_TEXT_RECORD, ixa_edit_text_release);
  ixa_variant_set_class_copy(IXA_TYPE_LAYOUT_RECORD, ixa_text_layout_copy);
  ixa_variant_set_class_release(IXA_TYPE_TEXT_FORMAT, ixa_text_format_release);
}

// Glyphs of a text (CR LF and a lone CR give one LF); `out` null counts.
static int32_t decode(const char *text, ixa_text_glyph *out) {
  int32_t count = 0;
  // The cap keeps the count within the 16-bit glyph_count and keeps each glyph index below
  // IXA_FORMAT_WHOLE_END.
  for (const char *p = text; p && *p && count < kMaxGlyphs; count++) {
    uint32_t code = 10;
    if (*p == '\r') {
      // "a", CR, LF, "b" gives three glyphs. Looking at p[1] is fine at the end of the text, where
      // it is the terminator.
      p += p[1] == '\n' ? 2 : 1;
    } else {
      int32_t n = 0;
      code = ixa_str_code_unicode(ixa_str_char_code(p, &n));
      p += n;
    }
    // Glyph codes are 16-bit: characters beyond show as the replacement.
    if (out) out[count] = {(uint16_t)(code > 0xFFFF ? (uint32_t)kReplacement : code), 0};
  }
  return count;
}

static void decode_text(ixa_play_work *w, ixa_text_layout *layout) {
  const char *text = ixa_text_item_text(w, IXA_ITEM_DISPLAYED_TEXT);
  // The first pass counts and the second fills. Both run the same loop over the same text, so the
  // array fits exactly.
  int32_t count = decode(text, nullptr);
  if (!count) return;
  layout->glyphs = static_cast<ixa_text_glyph *>(ixa_alloc(count * (int32_t)sizeof(ixa_text_glyph)));
  if (!layout->glyphs) return;
  decode(text, layout->glyphs);
  // The count is set only once the array exists, so a failed allocation leaves an empty layout.
  layout->glyph_count = (uint16_t)count;
}

// Finds the clip's layout or makes an empty one. The fresh flag tells the caller to decode the
// text even when no rebuild was asked for.
static ixa_text_layout *layout_record(ixa_play_work *w, bool *fresh) {
  ixa_text_layout *layout = ixa_text_layout_of(w);
  *fresh = !layout;
  if (layout) return layout;
  layout = static_cast<ixa_text_layout *>(ixa_alloc(sizeof(ixa_text_layout)));
  if (!layout) return nullptr;
  *layout = {};
  layout->kind = IXA_LAYOUT_KIND;
  ixa_text_item_set_record(w, IXA_ITEM_LAYOUT, layout, IXA_TYPE_LAYOUT_RECORD);
  return layout;
}

float ixa_text_extra_spacing(const ixa_edit_text *record, int32_t height) {
  if ((record->flags & IXA_EDIT_RUNTIME) || !(record->flags & IXA_EDIT_EXTRA_SPACING)) return 0;
  // The height is in twentieths and the spacing in thousandths of the font size: a spacing of 100
  // at height 240 gives 100 * 12 / 1000 = 1.2.
  return (float)record->extra_spacing * (float)height * 0.05f * 0.001f;
}

static bool append_run(ixa_text_layout *layout, int32_t *capacity, const ixa_text_line_run *run) {
  // run_count has 16 bits, and one more run would wrap it to 0.
  if (layout->run_count == 0xFFFF) return false;
  if (layout->run_count == *capacity) {
    int32_t grown = *capacity ? *capacity * 2 : 8;
    auto *runs = static_cast<ixa_text_line_run *>(ixa_alloc(grown * (int32_t)sizeof(ixa_text_line_run)));
    if (!runs) return false;
    if (layout->run_count) memcpy(runs, layout->runs, layout->run_count * sizeof(ixa_text_line_run));
    // The old array is freed after its runs were copied, so a failed growth leaves the runs so far
    // in place. Room goes from 8 to 16, 32 and on.
    ixa_free(layout->runs);
    layout->runs = runs;
    *capacity = grown;
  }
  layout->runs[layout->run_count++] = *run;
  return true;
}

// The font a run of glyphs is set in, with its metrics at a height.
typedef struct run_font {
  ixa_font *font;
  ixa_font_info info;
} run_font;

static void font_at(run_font *out, ixa_font *font, int32_t height) {
  out->font = font;
  out->info = {};
  if (font) ixa_font_get_info(font, height, &out->info);
}

static int32_t scaled_ascent(int32_t height, const ixa_font_info *info) {
  // Metrics come at the font's own size and are scaled to the run. Height 240 is 12, so with size
  // 24 and ascent 20 the ratio is 0.5 and the result 10 * 20 = 200. A size near 0 would divide by
  // zero, hence the 1.
  float ratio = fabsf(info->size) < 1e-7f ? 1.0f : (float)height * 0.05f / info->size;
  return (int32_t)(ratio * info->ascent * 20);
}

// The run glyph i opens under format run `format`.
static bool open_run(ixa_text_line_run *run, int32_t i, const run_font *f, const ixa_edit_text *record,
                     const ixa_text_format *format) {
  // Without a font no run opens, and the glyphs up to the next format change stay out of the
  // layout.
  if (!f->font) return false;
  *run = {};
  run->first = (uint16_t)i;
  run->font_id = f->font->id;
  run->flags = IXA_RUN_X | IXA_RUN_Y;
  // Height, colour and spacing start from the field's record, and the format then overrides what
  // its mask has set.
  run->height = record->font_height;
  memcpy(run->colour, record->colour, 4);
  run->letter_spacing = ixa_text_extra_spacing(record, record->font_height);
  if (format && (format->mask & IXA_FORMAT_COLOR)) {
    memcpy(run->colour, format->colour, 3);
    // Merged format colours carry 0 in the fourth byte, so it is set to 255 here instead of being
    // taken over.
    run->colour[3] = 255;
  }
  if (format && (format->mask & IXA_FORMAT_SIZE)) run->height = (uint16_t)(format->size * 20);
  if (format && (format->mask & IXA_FORMAT_UNDERLINE)) {
    if (format->underline) run->flags |= IXA_RUN_UNDERLINE;
    else run->flags &= ~(uint32_t)IXA_RUN_UNDERLINE;
  }
  if (format && (format->mask & IXA_FORMAT_LETTER_SPACING)) run->letter_spacing = format->letter_spacing;
  // This has to follow the size override, since the ascent depends on the final height of the run.
  run->ascent = (int16_t)scaled_ascent(run->height, &f->info);
  return true;
}

static void glyph_answer(ixa_text_layout *layout, int32_t i, const ixa_text_line_run *run, const run_font *f,
                         uint32_t flags, ixa_glyph_info *info) {
  uint16_t code = layout->glyphs[i].code;
  // A glyph the font cannot answer keeps this 0 and takes up no width; its texture and hit shape
  // are cleared below as well.
  layout->glyphs[i].advance = 0;
  info->code.metrics[2] = f->info.line_gap;
  info->code.font_size = f->info.size;
  if (ixa_font_get_code_info(f->font, run->height, code, &info->code) != IXA_OK) {
    info->code.texture = 0;
    info->code.hit = nullptr;
    return;
  }
  float size = fabsf(info->code.font_size) < 1e-7f ? 1.0f : info->code.font_size;
  // The result is in twentieths: height 240, advance 10 and font size 20 give 12 * 10 / 20 * 20 =
  // 120.
  float advance = (float)run->height * 0.05f * info->code.advance / size * 20;
  // The advance is stored in 16 bits, so very large glyphs are held at the limits instead of
  // wrapping round.
  layout->glyphs[i].advance = (int16_t)(advance > 32767 ? 32767 : advance < -32768 ? -32768 : advance);
  // Only codes below 128 are turned, and only in vertical text whose font asks for sideways Latin.
  info->sideways = (flags & IXA_EDIT_VERTICAL) && (flags & IXA_EDIT_SIDEWAYS_LATIN) && code < 128;
}

// The default font of the field and its metrics at the field's height.
static void default_font(ixa_play_work *w, const ixa_edit_text *record, run_font *out, uint32_t *flags) {
  // A font name set on the clip goes before the record's font, which is looked up by class name or
  // by id. If the name finds nothing, the record's font is not tried here.
  const char *name = ixa_text_item_text(w, IXA_ITEM_FONT_NAME);
  ixa_font *font = nullptr;
  if (name) font = ixa_font_find_by_name(w->data, name);
  else if (record->flags & IXA_EDIT_FONT_BY_CLASS) font = ixa_text_get_src_font_from_class_name(w->data, record->font_id);
  else font = ixa_text_get_src_font(w->data, record->font_id);
  font_at(out, font, record->font_height);
  // The vertical flags go to the caller's frame, not into the record, so they last for this layout
  // alone.
  if (font && (font->flags & IXA_FONT_VERTICAL)) {
    *flags |= IXA_EDIT_VERTICAL;
    if (font->flags & IXA_FONT_LATIN_SIDEWAYS) *flags |= IXA_EDIT_SIDEWAYS_LATIN;
  }
}

// Groups the glyphs into line runs; the line count.
static int32_t make_runs(ixa_play_work *w, ixa_text_layout *layout, const ixa_edit_text *record,
                         ixa_text_frame *frame, ixa_glyph_info *infos, float *vertical_offset,
                         float *first_font_size) {
  const ixa_text_format *formats = ixa_text_formats_of(w);
  run_font fallback = {}, current = {};
  default_font(w, record, &fallback, &frame->flags);
  frame->line_gap = (int32_t)(fallback.info.line_gap * 20);
  *vertical_offset = fallback.info.vertical_offset[0];
  int32_t capacity = 0, lines = 1;
  bool open = false;
  ixa_text_line_run run = {};
  const ixa_text_format *previous = nullptr;
  for (int32_t i = 0; i < layout->glyph_count; i++) {
    const ixa_text_format *format = ixa_text_get_format_run(formats, i);
    // Format runs are compared by address, so two neighbouring runs with equal properties still
    // split the line. Glyph 0 needs its own test, as previous starts as null and a gap is null
    // too.
    if (i == 0 || format != previous) {
      if (open) {
        run.count = (uint16_t)(i - run.first);
        // A run closed by a format change gets no line-end flag: the next run continues the same
        // line.
        append_run(layout, &capacity, &run);
      }
      if (format && (format->mask & IXA_FORMAT_FONT))
        font_at(&current, ixa_font_find_by_name(w->data, format->font),
                (format->mask & IXA_FORMAT_SIZE) ? format->size * 20 : record->font_height);
      else if (fallback.font) current = fallback;
      else font_at(&current, ixa_font_find_by_name(w->data, ""), record->font_height);
      open = open_run(&run, i, &current, record, format);
      if (i == 0) *first_font_size = current.info.size;
    }
    previous = format;
    if (!open) continue;
    if (layout->glyphs[i].code == 10) {
      // The line feed itself is not counted. "a", LF, "b" gives runs of first 0, count 1 and first
      // 2, count 1, both ending a line. An empty line still yields a run, with count 0.
      run.count = (uint16_t)(i - run.first);
      run.flags |= IXA_RUN_LINE_END;
      append_run(layout, &capacity, &run);
      // A line feed at the very end opens no further run and adds no line, so "ab" with a trailing
      // LF counts as one line.
      open = i + 1 < layout->glyph_count;
      if (open) {
        // The next line goes on with the same font, colour and height; only the flag and the first
        // glyph change.
        run.flags &= ~(uint32_t)IXA_RUN_LINE_END;
        run.first = (uint16_t)(i + 1);
        lines++;
      }
      continue;
    }
    glyph_answer(layout, i, &run, &current, frame->flags, &infos[i]);
  }
  if (open) {
    run.count = (uint16_t)(layout->glyph_count - run.first);
    // The last run ends its line even without a line feed.
    run.flags |= IXA_RUN_LINE_END;
    append_run(layout, &capacity, &run);
  }
  return lines;
}

static void margins(ixa_play_work *w, const ixa_edit_text *record, ixa_text_frame *frame) {
  frame->left_margin = record->left_margin / 20.0f;
  frame->right_margin = record->right_margin / 20.0f;
  const ixa_text_format *first = ixa_text_formats_of(w);
  // Margins hold for the whole field, so they are taken only from a run that starts at the first
  // character. The record's values are divided by 20 (40 gives 2), the format's are used as they
  // are.
  if (!first || first->begin != 0) return;
  if (first->mask & IXA_FORMAT_LEFT_MARGIN) frame->left_margin = first->left_margin;
  if (first->mask & IXA_FORMAT_RIGHT_MARGIN) frame->right_margin = first->right_margin;
}

// A drawn text outside the field's bounds widens them (flag 20).
static void grow_bounds(ixa_text_layout *layout, ixa_edit_text *record) {
  float drawn[4];
  if (!ixa_text_meshes_bounds(&layout->mesh, drawn)) return;
  float *b = record->bounds;
  // The four values are pairs of low and high per axis, at 0 and 1, then 2 and 3. A text lying
  // within both pairs changes nothing.
  if (drawn[0] >= b[0] && drawn[1] <= b[1] && drawn[2] >= b[2] && drawn[3] <= b[3]) return;
  memcpy(b, drawn, sizeof drawn);
}

// Wrapping comes first because it changes runs and line count, and alignment needs the final
// lines. A wrapped field keeps its width, so automatic width applies only without wrapping. The
// height follows last. Vertical text has its own placement and skips all of this.
static void place_runs(ixa_text_layout *layout, ixa_text_frame *frame, int32_t mode, int32_t *lines,
                       const ixa_glyph_info *infos, float vertical_offset, float first_font_size) {
  if (frame->flags & IXA_EDIT_VERTICAL) {
    if (infos) *lines = ixa_text_layout_vertical(layout, frame, infos, vertical_offset, first_font_size);
    return;
  }
  if (frame->flags & IXA_EDIT_WORD_WRAP) *lines = ixa_text_wrap(layout, frame);
  else if (mode) ixa_text_auto_width(layout, frame, mode);
  ixa_layout_align_text(layout, frame);
  if (mode) ixa_text_auto_height(frame->clip, frame);
}

int32_t ixa_text_layout_build(ixa_play_work *w, bool rebuild, int32_t auto_size) {
  // Passing -1 means the clip's own autoSize member decides; other values are used as the mode
  // directly.
  int32_t mode = auto_size == -1 ? ixa_text_read_auto_size(w) : auto_size;
  bool fresh = false;
  ixa_text_layout *layout = layout_record(w, &fresh);
  if (!layout) return 0;
  if (rebuild || fresh) ixa_text_layout_free(layout);
  free_runs_and_meshes(layout);
  // Without rebuild the glyphs of the last layout are used again, so a caller that changed the
  // displayed text must ask for a rebuild.
  if (rebuild || fresh) decode_text(w, layout);
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
  // Sizing writes the bounds back: it works on the clip's own record.
  if (mode || (record->flags & IXA_EDIT_GROW_BOUNDS)) {
    ixa_edit_text *own = ixa_edit_text_get_writable(w);
    if (own) record = own;
  }
  // The frame gets a record to write to only when that record is flagged as runtime; otherwise it
  // is null and the bounds and flags below are not written back.
  ixa_text_frame frame = {w, (record->flags & IXA_EDIT_RUNTIME) ? const_cast<ixa_edit_text *>(record) : nullptr,
                          record->flags, 0, 0, 0, 0};
  // An empty text makes no runs but still counts as one line.
  int32_t lines = 1;
  float vertical_offset = 0, first_font_size = 0;
  ixa_glyph_info *infos = nullptr;
  if (layout->glyph_count) {
    infos = static_cast<ixa_glyph_info *>(ixa_alloc(layout->glyph_count * (int32_t)sizeof(ixa_glyph_info)));
    if (infos) {
      // make_runs fills no entry for line feeds or glyphs without a font, and the mesh step is
      // handed the whole array, so those entries have to be zero.
      memset(infos, 0, layout->glyph_count * sizeof(ixa_glyph_info));
      lines = make_runs(w, layout, record, &frame, infos, &vertical_offset, &first_font_size);
    }
  }
  margins(w, record, &frame);
  place_runs(layout, &frame, mode, &lines, infos, vertical_offset, first_font_size);
  ixa_text_build_meshes(w, record, layout, infos);
  ixa_free(infos);
  // The drawn bounds are taken from the meshes, so this cannot come before they are built.
  if (frame.record && (record->flags & IXA_EDIT_GROW_BOUNDS)) grow_bounds(layout, frame.record);
  // Cleared last, after placement and growing are finished with the bounds.
  if (frame.record) frame.record->flags &= ~(uint32_t)IXA_EDIT_BOUNDS_CHANGED;
  layout->flags |= IXA_LAYOUT_DONE;
  layout->line_count = lines;
  ixa_name_key key = ixa_text_name_key(kNameNumLines);
  // The numLines member gets the count after wrapping, the same value that is stored in the layout
  // and returned.
  ixa_object_set_integer(&w->header, &key, lines);
  return lines;
}
