// Placing line runs: breaking at the field's width, automatic sizes,
// alignment, vertical columns, and the metrics and line offsets read back.
#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-text.h"

// Breaks line runs at the field's width, places them, fits the field to its text and reads the
// results back. Runs select glyphs by first and count, so breaking a line rebuilds the runs and
// leaves the glyphs alone. The line-end flags must be right before widths are measured or lines
// aligned, and heights and line offsets rely on the y that alignment stores. Run positions,
// heights and advances are in twentieths of a unit, while bounds, margins and letter spacing are
// in whole units.
static const char kModule[] = "ixa-text";
enum { kLeft = 0, kRight = 1, kCentre = 2 };

// Advances are summed as integers and scaled once: three glyphs of 200 with a spacing of 1 make 30
// + 3 = 33 units. The spacing after the last glyph counts too.
float ixa_text_run_width(const ixa_text_layout *layout, const ixa_text_line_run *run) {
  int32_t advances = 0;
  for (int32_t i = run->first; i < run->first + run->count && i < layout->glyph_count; i++)
    advances += layout->glyphs[i].advance;
  return (float)advances * 0.05f + (float)run->count * run->letter_spacing;
}

// Runs [*start, end of its line]: the index after the line's last run.
static int32_t line_end(const ixa_text_layout *layout, int32_t start) {
  int32_t i = start;
  while (i < layout->run_count && !(layout->runs[i].flags & IXA_RUN_LINE_END)) i++;
  // The last line may lack the flag and then ends at run_count. The result is greater than start
  // for a valid start, which keeps the loops over lines moving.
  return i < layout->run_count ? i + 1 : i;
}

static float widest_line(const ixa_text_layout *layout) {
  float widest = 0;
  for (int32_t s = 0, e; s < layout->run_count; s = e) {
    e = line_end(layout, s);
    float width = 0;
    for (int32_t i = s; i < e; i++) width += ixa_text_run_width(layout, &layout->runs[i]);
    if (width > widest) widest = width;
  }
  return widest;
}

static int32_t count_line_ends(const ixa_text_layout *layout) {
  int32_t n = 0;
  for (int32_t i = 0; i < layout->run_count; i++) n += (layout->runs[i].flags & IXA_RUN_LINE_END) != 0;
  return n;
}

// Rebuilds the runs with a break before every glyph `breaks_before` asks
// for; the part before a break ends a line. False when nothing broke.
typedef bool (*break_test)(void *state, const ixa_text_layout *layout, const ixa_text_line_run *run, int32_t glyph,
                           bool first_of_line);

static bool split_runs(ixa_text_layout *layout, break_test breaks_before, void *state) {
  // A glyph can cause at most one break and a break adds one run, so this capacity covers the
  // worst case.
  int32_t capacity = layout->run_count + layout->glyph_count + 1, count = 0;
  auto *runs = static_cast<ixa_text_line_run *>(ixa_alloc(capacity * (int32_t)sizeof(ixa_text_line_run)));
  if (!runs) return false;
  bool broke = false, first_of_line = true;
  for (int32_t r = 0; r < layout->run_count && count < capacity; r++) {
    const ixa_text_line_run *run = &layout->runs[r];
    int32_t start = run->first;
    for (int32_t g = run->first; g < run->first + run->count; g++) {
      // The test must come first in this condition: wraps_before adds up the line's width and has
      // to see each glyph. The other limits keep room for the rest of the run and keep the count
      // within uint16_t.
      if (breaks_before(state, layout, run, g, first_of_line) && count + 1 < capacity && count < 0xFFFE) {
        // The piece before the break copies the run's style and ends its line. A run of glyphs 0
        // to 9 broken before 4 and 8 becomes 0-3, 4-7 and 8-9. A break before a run's first glyph
        // leaves an empty piece that just ends the line.
        runs[count] = *run;
        runs[count].first = (uint16_t)start;
        runs[count].count = (uint16_t)(g - start);
        runs[count++].flags |= IXA_RUN_LINE_END;
        start = g;
        broke = true;
      }
      first_of_line = false;
    }
    // The rest of the run keeps the original flags, so a line end that was there before stays on
    // the last piece.
    runs[count] = *run;
    runs[count].first = (uint16_t)start;
    runs[count++].count = (uint16_t)(run->first + run->count - start);
    if (run->flags & IXA_RUN_LINE_END) first_of_line = true;
  }
  // Without a break the old array stays in use. After one it is freed, and pointers into it are
  // stale.
  if (!broke) {
    ixa_free(runs);
    return false;
  }
  ixa_free(layout->runs);
  layout->runs = runs;
  layout->run_count = (uint16_t)count;
  return true;
}

typedef struct wrap_state {
  float width;  // the line so far
  float limit;
} wrap_state;

static bool wraps_before(void *state, const ixa_text_layout *layout, const ixa_text_line_run *run, int32_t glyph,
                         bool first_of_line) {
  auto *s = static_cast<wrap_state *>(state);
  if (first_of_line) s->width = 0;
  float glyph_width = layout->glyphs[glyph].advance * 0.05f + run->letter_spacing;
  s->width += glyph_width;
  // The first glyph of a line can't break, so a glyph wider than the limit still gets placed. With
  // a limit of 25 and glyphs of 10, the sum reaches 30 at the third, which starts the next line.
  if (first_of_line || s->width <= s->limit) return false;
  // The glyph that didn't fit is already part of the new line, so the sum restarts at its width,
  // not at 0.
  s->width = glyph_width;
  return true;
}

// Breaks come at any glyph, not at word ends. A field 100 wide without margins or indent has a
// limit of 100 - 4 + 0.1 = 96.1, the 4 being two units on either side. The result is at least 1,
// even without a flagged line end.
int32_t ixa_text_wrap(ixa_text_layout *layout, const ixa_text_frame *frame) {
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(frame->clip, &scratch);
  // The indent widens the width here; the alignment's fit width narrows by it.
  wrap_state state = {0, (record->bounds[1] - record->bounds[0]) - (frame->left_margin + frame->right_margin) -
                             (80 - record->indent) * 0.05f + 0.1f};
  split_runs(layout, wraps_before, &state);
  return count_line_ends(layout) ? count_line_ends(layout) : 1;
}

void ixa_text_auto_width(ixa_text_layout *layout, ixa_text_frame *frame, int32_t mode) {
  ixa_edit_text *record = frame->record;
  if (!record) return;
  // The extra 4 is the two units on either side that ixa_layout_align_text also leaves free.
  float w = frame->left_margin + frame->right_margin + widest_line(layout) + 4;
  float *b = record->bounds;
  // Mode 1 keeps the left edge, 2 the right edge and 3 the centre: 0 to 100 with a new width of 40
  // becomes 30 to 70.
  if (mode == 1) b[1] = b[0] + w;
  else if (mode == 2) b[0] = b[1] - w;
  else if (mode == 3) b[0] = (b[0] + b[1] - w) * 0.5f, b[1] = b[0] + w;
  record->flags |= IXA_EDIT_BOUNDS_CHANGED;
}

static float text_height(const ixa_text_layout *layout, const ixa_edit_text *record) {
  float height = 0;
  for (int32_t i = 0; i < layout->run_count; i++) {
    const ixa_text_line_run *run = &layout->runs[i];
    if (!run->count) continue;
    // Relies on the y from alignment, so runs must be placed first. The larger of the two
    // estimates counts: y 200 with half_descent 20 gives 10, a height of 240 without leading gives
    // 11, so the result is 11.
    float by_position = (float)(run->y + run->half_descent - 20) * 0.05f;
    float by_leading = (float)(record->leading + run->height - 20) * 0.05f;
    float h = by_position > by_leading ? by_position : by_leading;
    if (h > height) height = h;
  }
  return height;
}

void ixa_text_auto_height(ixa_play_work *w, ixa_text_frame *frame) {
  ixa_text_layout *layout = ixa_text_layout_of(w);
  if (!frame->record || !layout) return;
  // The top edge stays and the bottom edge moves to the text height plus 5 units.
  frame->record->bounds[3] = frame->record->bounds[2] + text_height(layout, frame->record) + 5.0f;
  frame->record->flags |= IXA_EDIT_BOUNDS_CHANGED;
}

// Measures the text, not the field: both results are 0 without a layout. ixa_text_fit_size gives
// the scaled size of the field instead.
void ixa_text_measure(ixa_play_work *w, float *width, float *height) {
  ixa_text_layout *layout = ixa_text_layout_of(w);
  *width = *height = 0;
  if (!layout) return;
  ixa_edit_text scratch;
  *width = widest_line(layout);
  *height = text_height(layout, ixa_edit_text_get(w, &scratch));
}

void ixa_text_fit_size(ixa_play_work *clip, float *width, float *height) {
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(clip, &scratch);
  *width = (record->bounds[1] - record->bounds[0]) * clip->xscale;
  *height = (record->bounds[3] - record->bounds[2]) * clip->yscale;
}

int32_t ixa_text_get_align(ixa_play_work *w, const ixa_edit_text *record) {
  const ixa_text_format *first = ixa_text_formats_of(w);
  // A format that starts at character 0 and sets an alignment overrides the record for the whole
  // field; one that starts later has no say.
  if (first && first->begin == 0 && (first->mask & IXA_FORMAT_ALIGN)) return first->align;
  return (int32_t)((record->flags & IXA_EDIT_ALIGN_MASK) >> IXA_EDIT_ALIGN_SHIFT);
}

// The first run's ascent is taken off here and the tallest run's is added back during alignment,
// so the line lands on fixed_y when both are equal. On false, x and y are untouched.
bool ixa_text_get_fixed_position(const ixa_edit_text *record, const ixa_text_line_run *first, int32_t *x,
                                 int32_t *y) {
  if (!(record->flags & IXA_EDIT_FIXED_POSITION)) return false;
  *x = record->fixed_x;
  *y = record->fixed_y - (first ? first->ascent : 0);
  return true;
}

// The alignment of a field; modes without a layout (justify) are reported
// and laid out left.
static int32_t known_align(const ixa_text_frame *frame, const ixa_edit_text *record, const char *format,
                           const char *operation) {
  int32_t mode = ixa_text_get_align(frame->clip, record);
  if (mode == kLeft || mode == kRight || mode == kCentre) return mode;
  // The format must match the choice made here: a string and a number with an operation, a number
  // alone without one.
  if (operation) ixa_log_error(kModule, format, operation, (int)mode);
  else ixa_log_error(kModule, format, (int)mode);
  return kLeft;
}

typedef struct line_fit {
  float width, scale;
  const ixa_text_line_run *tallest;
} line_fit;

// Needs s below e, since the first run is taken as tallest before the loop. The tallest pointer
// leads into the layout's runs and goes stale if they are rebuilt.
static line_fit fit_line(const ixa_text_layout *layout, int32_t s, int32_t e, float fit, bool shrink) {
  line_fit f = {0, 1.0f, &layout->runs[s]};
  for (int32_t i = s; i < e; i++) {
    f.width += ixa_text_run_width(layout, &layout->runs[i]);
    if (layout->runs[i].height > f.tallest->height) f.tallest = &layout->runs[i];
  }
  // Shrinking applies just to a line that is too wide: 200 units in a fit of 150 give a scale of
  // 0.75.
  if (shrink && f.width > fit && f.width != 0) f.scale = fit / f.width;
  return f;
}

void ixa_layout_align_text(ixa_text_layout *layout, const ixa_text_frame *frame) {
  if (!layout->run_count) return;
  ixa_edit_text scratch;
  const ixa_edit_text *record = frame->record ? frame->record : ixa_edit_text_get(frame->clip, &scratch);
  int32_t mode = known_align(frame, record, "%s unknown align mode %d", "ixa_layout_align_text");
  float lm = frame->left_margin, rm = frame->right_margin, xmin = record->bounds[0], xmax = record->bounds[1];
  float indent = record->indent * 0.05f;
  int32_t x0 = 0, y0 = 0;
  bool fixed = ixa_text_get_fixed_position(record, &layout->runs[0], &x0, &y0);
  // Two units stay free on either side: 0 to 100 without margins or indent leaves 96.
  float X = (float)x0 * 0.05f, fit = xmax - rm - 2 - (indent + lm + xmin + 2);
  if (fixed && mode == kLeft) fit = xmax - rm - 2 - (X + xmin + 2);
  if (fixed && mode == kRight) fit = X + xmin - 2 - (indent + lm + xmin + 2);
  // A centred line grows equally both ways, so the nearer edge sets the limit: X at 30 in a field
  // from 0 to 100 gives 2 * 30 = 60.
  if (fixed && mode == kCentre) fit = 2 * fminf(X + xmin - (indent + lm + xmin), xmax - rm - (X + xmin));
  int32_t top = y0;
  for (int32_t s = 0, e; s < layout->run_count; s = e) {
    e = line_end(layout, s);
    line_fit f = fit_line(layout, s, e, fit, (frame->flags & IXA_EDIT_SHRINK) != 0);
    float drawn = f.scale * f.width;
    int32_t x;
    // Positions are in twentieths, so 40 is the two free units. A fixed x is where a left-aligned
    // line starts, a right-aligned one ends and a centred one has its middle.
    if (mode == kLeft) x = fixed ? x0 : record->indent + (int32_t)((lm + xmin) * 20) + 40;
    else if (mode == kRight) x = fixed ? x0 - (int32_t)(drawn * 20) : (int32_t)((float)(int32_t)((xmax - drawn) * 20) - rm * 20 - 40);
    else x = fixed ? x0 - (int32_t)(drawn * 0.5f * 20)
                   : record->indent + (int32_t)((lm + xmin) * 20) + (int32_t)((fit - drawn) * 0.5f * 20) + 40;
    for (int32_t i = s; i < e; i++) {
      ixa_text_line_run *run = &layout->runs[i];
      run->x = (int16_t)x;
      // The tallest run's ascent is used for the whole line, so runs of different sizes share one
      // baseline. The equal y also matters to ixa_text_line_offset, which finds lines by its
      // changes.
      run->y = (int16_t)(top + f.tallest->ascent);
      run->half_descent = (int16_t)((f.tallest->height - f.tallest->ascent) / 2);
      // Stored as a fraction of 256, which run_meshes divides out again: 0.75 becomes 192.
      run->scale = (int16_t)(f.scale * 256);
      x += (int32_t)(ixa_text_run_width(layout, run) * 20);
    }
    top += frame->line_gap + f.tallest->height;
  }
}

static bool every_glyph(void *, const ixa_text_layout *, const ixa_text_line_run *, int32_t, bool first_of_line) {
  return !first_of_line;
}

int32_t ixa_text_layout_vertical(ixa_text_layout *layout, const ixa_text_frame *frame, const ixa_glyph_info *infos,
                                 float vertical_offset, float first_font_size) {
  // After the split a run holds one glyph at most and the number of runs serves as the number of
  // lines. If nothing was split, the flagged line ends are counted.
  int32_t lines = split_runs(layout, every_glyph, nullptr) ? layout->run_count : count_line_ends(layout);
  if (!layout->run_count) return lines ? lines : 1;
  ixa_edit_text scratch;
  const ixa_edit_text *record = frame->record ? frame->record : ixa_edit_text_get(frame->clip, &scratch);
  int32_t widest = 0;
  // The widest advance sets the column's width, within which narrower glyphs are centred.
  for (int32_t i = 0; i < layout->glyph_count; i++)
    if (layout->glyphs[i].advance > widest) widest = layout->glyphs[i].advance;
  float D = (float)widest * 0.05f, L = layout->runs[0].letter_spacing;
  float lm = frame->left_margin, rm = frame->right_margin, xmin = record->bounds[0], xmax = record->bounds[1];
  int32_t mode = known_align(frame, record, "edit text unknown align mode %d", nullptr), column;
  // The column's left edge in twentieths. Aligned right with xmax 100, a glyph width of 12 and no
  // spacing or margin, it is 88 * 20 - 40 = 1720, or 86 units.
  if (mode == kLeft) column = record->indent + (int32_t)((lm + xmin) * 20) + 40;
  else if (mode == kRight) column = (int32_t)((float)(int32_t)((xmax - (D + L)) * 20) - rm * 20 - 40);
  else column = record->indent + (int32_t)((lm + xmin + ((xmax - xmin) - (lm + rm) - record->indent * 0.05f - (D + L)) * 0.5f - 1) * 20);
  float m = fabsf(first_font_size) < 1e-7f ? 1.0f : layout->runs[0].height * 0.05f / first_font_size;
  // The offset is scaled to the drawn size and negated, so a positive one moves the column left: 2
  // at a factor of 1 gives -40.
  int32_t offset = (int32_t)(m * vertical_offset * -20), Y = 0;
  for (int32_t i = 0; i < layout->run_count; i++) {
    ixa_text_line_run *run = &layout->runs[i];
    run->flags |= IXA_RUN_VERTICAL;
    run->x = (int16_t)(column + offset);
    run->scale = 256;
    // Y is the height used by the glyphs above, in twentieths.
    run->y = (int16_t)(run->ascent + Y);
    run->half_descent = (int16_t)((run->height - run->ascent) / 2);
    // An empty run gets a position but takes no height, and it has no glyph whose info could be
    // read.
    if (!run->count) continue;
    const ixa_glyph_info *info = &infos[run->first];
    int32_t advance = layout->glyphs[run->first].advance;
    // A sideways glyph takes its advance as height. An upright one takes the run height plus a
    // font metric and is centred: an advance of 200 in a column of 240 moves it 20 to the right.
    if (info->sideways) {
      Y += advance;
    } else {
      run->x = (int16_t)(run->x + (widest - advance) / 2);
      Y += run->height + (int32_t)(info->code.metrics[2] * 20);
    }
  }
  float H = record->bounds[3] - record->bounds[2];
  if (!(frame->flags & IXA_EDIT_SHRINK) || Y * 0.05f <= H) return lines;
  // The ratio of field height to text height: a Y of 4000 is 200 units, which in a height of 100
  // gives 0.5. Unlike Y, total is in whole units.
  float f = H / (Y * 0.05f), total = 0;
  for (int32_t i = 0; i < layout->run_count; i++) {
    ixa_text_line_run *run = &layout->runs[i];
    run->scale = (int16_t)(f * 256);
    // Just y and the scale are set anew; x and half_descent stay as the first pass left them.
    run->y = (int16_t)(run->ascent + (int32_t)(total * 20));
    if (!run->count) continue;
    const ixa_glyph_info *info = &infos[run->first];
    total += info->sideways ? layout->glyphs[run->first].advance * 0.05f
                            : f * (run->height * 0.05f + info->code.metrics[2]);
  }
  return lines;
}

int32_t ixa_text_line_offset(const ixa_text_layout *layout, int32_t line) {
  if (!layout || !layout->run_count) return -1;
  if (line == 0) return 0;
  int32_t places = 0, before = 0;
  for (int32_t i = 0; i < layout->run_count; i++) {
    if (i > 0 && layout->runs[i].y != layout->runs[i - 1].y && ++places == line) return before;
    before += layout->runs[i].count;
  }
  return -1;
}
