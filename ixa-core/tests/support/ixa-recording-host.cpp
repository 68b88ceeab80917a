/*
 * Stands in for the application that embeds the player: each render callback writes one line to
 * trace, and those that answer do so mostly from values the test has set on the host object.
 * block() copies the parameters of the host it was built on and puts these functions into the
 * callback table. They receive no host pointer, so they reach their state through the static
 * current, which the constructor sets; a host must therefore exist whenever the player can call
 * back. take_flush() adds a flush handler that logs the command buffer.
 */
#include "ixa-recording-host.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

IxaRecordingHost *IxaRecordingHost::current;

IxaRecordingHost::IxaRecordingHost(IxaHost &heap) : heap_(heap) { current = this; }

IxaRecordingHost::~IxaRecordingHost() {
  // A host built later may have taken over current, and this one must not clear it then.
  if (current == this) current = nullptr;
}

// Lines are never cut: a drawn mesh's vertex list can be long.
void IxaRecordingHost::line(const char *format, ...) {
  va_list ap, again;
  va_start(ap, format);
  // The text is formatted twice, first to measure it and then to write it. The first pass uses up
  // ap, so the second needs its own copy. If measuring fails, an empty line is still added.
  va_copy(again, ap);
  int n = vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string text(n > 0 ? (size_t)n : 0, '\0');
  if (n > 0) vsnprintf(&text[0], (size_t)n + 1, format, again);
  va_end(again);
  trace.push_back(text);
}

#define LINE(...) IxaRecordingHost::current->line(__VA_ARGS__)

static std::string floats(const float *v, int n) {
  std::string out;
  char one[32];
  for (int i = 0; i < n; i++) {
    snprintf(one, sizeof one, "%s%g", i ? "," : "", v[i]);
    out += one;
  }
  return out;
}

static void init_frame() { LINE("init_frame"); }
static void finish_frame() { LINE("finish_frame"); }
static void set_mask(int32_t mode, int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) {
  LINE("set_mask %d %d %d,%d,%d,%d", mode, level, x, y, w, h);
}
static void set_blend_func(uint32_t code) { LINE("set_blend_func %u", code); }
static void set_priority(int32_t priority) {
  LINE("set_priority %d layer=%d", priority, ixa_get_current_layer());
}
static void set_filter(int32_t kind, uint8_t on, const void *data) {
  if (!data) {
    LINE("set_filter %d %u null", kind, on);
    return;
  }
  const auto *bytes = static_cast<const uint8_t *>(data);
  LINE("set_filter %d %u data=%02x%02x%02x%02x", kind, on, bytes[0], bytes[1], bytes[2], bytes[3]);
}
// A path record of kind 11: its counts, first style and colour, command
// bytes with their count, and the points the commands take.
struct PathRecord {
  int32_t paths;
  uint16_t counts[4];
  const uint8_t *style;
  const uint32_t *colour;
  const uint8_t *commands;
  const float *points;
};

static std::string path_text(const void *data) {
  PathRecord p;
  // The record is copied byte for byte, so the struct's member order and sizes must match what the
  // player passes.
  memcpy(&p, data, sizeof p);
  uint16_t n;
  // A 16-bit count sits at byte 4 of the commands, after the four bytes printed below. One more
  // point than that is read, so a count of 3 takes 4 points, or 8 floats.
  memcpy(&n, p.commands + 4, 2);
  char text[160];
  snprintf(text, sizeof text, " path=%d %u,%u,%u,%u style=%#x colour=%#x commands=%u,%u,%u,%u/%u points=", p.paths,
           p.counts[0], p.counts[1], p.counts[2], p.counts[3], *p.style, *p.colour, p.commands[0], p.commands[1],
           p.commands[2], p.commands[3], n);
  return text + floats(p.points, 2 * (n + 1));
}

// " vertices=" and the floats of a triangle list (4 per vertex for format 9).
static std::string triangle_text(const void *data, int32_t count, int32_t format) {
  return " vertices=" + floats(static_cast<const float *>(data), (format == 9 ? 4 : 2) * count);
}

static void draw_primitive(const void *data, int32_t count, const void *block, uint64_t user) {
  int32_t head[4];
  float colour[8];
  memcpy(head, block, sizeof head);
  memcpy(colour, static_cast<const uint8_t *>(block) + 16, sizeof colour);
  const IxaRecordingHost *h = IxaRecordingHost::current;
  // The kind decides how data is read: 11 as a path record, 4 as triangles, 5 as mask points. Each
  // form is added only when the test has switched it on, so other traces keep their short lines.
  std::string tail = head[0] == 11 && data && h->trace_paths ? path_text(data)
                     : head[0] == 4 && data && h->trace_triangles ? triangle_text(data, count, head[1])
                     : head[0] == 5 && data && h->trace_masks ? " points=" + floats(static_cast<const float *>(data), 2 * count)
                                                              : "";
  LINE("draw_primitive %s %d kind=%d flags=%d alpha=%d,%d mul=%s add=%s user=%llu%s",
       data ? "data" : "null", count, head[0], head[1], head[2], head[3],
       floats(colour, 4).c_str(), floats(colour + 4, 4).c_str(), (unsigned long long)user, tail.c_str());
}
static void draw_shape(uint32_t shape, const float *mul, const float *add, uint64_t user) {
  LINE("draw_shape %u mul=%s add=%s user=%llu", shape, floats(mul, 4).c_str(),
       floats(add, 4).c_str(), (unsigned long long)user);
}
static void load_matrix(const float *m) { LINE("load_matrix %s", floats(m, 6).c_str()); }
static void load_matrix44(const float *m) { LINE("load_matrix44 %s", floats(m, 16).c_str()); }
static void load_projection_matrix44(const float *m) {
  LINE("load_projection_matrix44 %s", m ? floats(m, 16).c_str() : "null");
}
static int32_t get_screen_size(int32_t *x, int32_t *y, int32_t *w, int32_t *h) {
  const int32_t *s = IxaRecordingHost::current->screen;
  LINE("get_screen_size");
  *x = s[0], *y = s[1], *w = s[2], *h = s[3];
  return 1;
}
static int32_t get_near_far(float *n, float *f) {
  LINE("get_near_far");
  *n = IxaRecordingHost::current->near_far[0];
  *f = IxaRecordingHost::current->near_far[1];
  return 1;
}
static void set_draw_rect(const float *r) { LINE("set_draw_rect %s", floats(r, 4).c_str()); }
static int32_t get_bitmap_info(void *info, const char *name) {
  LINE("get_bitmap_info %s", name);
  auto &bitmaps = IxaRecordingHost::current->bitmaps;
  // An unknown name answers 0 and leaves info alone. A known one fills 16 bytes: id at 0, width at
  // 4, height at 6, and zeros after that.
  auto it = bitmaps.find(name);
  if (it == bitmaps.end()) return 0;
  uint8_t record[16] = {};
  memcpy(record, &it->second.id, 4);
  memcpy(record + 4, &it->second.width, 2);
  memcpy(record + 6, &it->second.height, 2);
  memcpy(info, record, sizeof record);
  return 1;
}
static int32_t get_shape_id(int32_t *shape, const char *name) {
  LINE("get_shape_id %s", name);
  auto &shapes = IxaRecordingHost::current->shapes;
  auto it = shapes.find(name);
  if (it == shapes.end()) return 0;
  *shape = it->second.id;
  return 1;
}
static int32_t get_shape_rect(uint32_t shape, float *rect) {
  LINE("get_shape_rect %u", shape);
  for (auto &entry : IxaRecordingHost::current->shapes)
    if ((uint32_t)entry.second.id == shape) {
      memcpy(rect, entry.second.rect, sizeof entry.second.rect);
      return 1;
    }
  return 0;
}
static int32_t check_in_shape(uint32_t shape, const float *p) {
  LINE("check_in_shape %u %g,%g", shape, p[0], p[1]);
  return 1;
}
static void sound_call(const char *name) { LINE("sound_call %s", name); }
static void sound_stop(const char *name) { LINE("sound_stop %s", name); }
static void sound_stop_all() { LINE("sound_stop_all"); }
// A null name stands for every sound.
static const char *sound_name(const char *name) { return name ? name : "(all)"; }
static void sound_volume(const char *name, float v) { LINE("sound_volume %s %g", sound_name(name), v); }
static void sound_pan(const char *name, float v) { LINE("sound_pan %s %g", name, v); }
static void sound_fade(const char *name, float a, float b, float s) {
  LINE("sound_fade %s %g %g %g", sound_name(name), a, b, s);
}
static int32_t sound_check_calling(const char *name) {
  LINE("sound_check_calling %s", name);
  return IxaRecordingHost::current->sound_calling;
}
static void mouse_disp(uint8_t shown) { LINE("mouse_disp %u", shown); }
static void send_message(const char *text) { LINE("send_message %s", text); }
static int32_t get_property(const char *path) {
  LINE("get_property %s", path);
  // The line is recorded before the test's hook runs, so anything the hook causes follows it in
  // the trace.
  if (IxaRecordingHost::current->property_request) IxaRecordingHost::current->property_request(path);
  return 0;
}
static int32_t finish_property(const char *path) {
  LINE("finish_property %s", path ? path : "null");
  return 0;
}
static const void *get_ixa_source(const char *name) {
  LINE("get_ixa_source %s", name);
  auto &data = IxaRecordingHost::current->data;
  auto it = data.find(name);
  return it == data.end() ? nullptr : it->second.data();
}
static int32_t get_font_id(const char *key) {
  LINE("get_font_id %s", key);
  auto *host = IxaRecordingHost::current;
  // A refused entry is a prefix: it turns down every key that begins with it. 0 can mean refusal
  // because the ids given out below start at 1.
  for (const std::string &refused : host->refused_font_keys)
    if (strncmp(key, refused.c_str(), refused.size()) == 0) return 0;
  // emplace leaves an existing entry as it is, so a key asked for again keeps its id, while a new
  // one gets the next number: 1, 2, 3.
  auto known = host->font_ids.emplace(key, (int32_t)host->font_ids.size() + 1);
  return known.first->second;
}

// The built-in bitmap font: size 20 px, ascent 16, descent 4, line gap 2;
// ASCII glyphs 10 px wide, others 20; one texture per 256 codes, a 16 x 16
// grid of cells; the hit mask covers the left half of each glyph box.
static const float kFontSize = 20, kAscent = 16, kDescent = 4, kLineGap = 2;

static bool known_font(int32_t font) {
  return font > 0 && font <= (int32_t)IxaRecordingHost::current->font_ids.size();
}

static int32_t get_font_info(int32_t font, void *out) {
  LINE("get_font_info %d", font);
  if (!known_font(font)) return 0;
  ixa_font_info info = {kFontSize, kAscent, kDescent, kLineGap, {0, 0}};
  memcpy(out, &info, sizeof info);
  return 1;
}

static const uint8_t *left_half_mask(int32_t width) {
  // The pointer is handed out in the glyph record and outlives this call, so each of the two
  // widths has its own static buffer. Refilling one changes nothing, as the contents for a width
  // do not vary.
  static uint8_t masks[2][20 * 20 / 8];
  uint8_t *mask = masks[width == 10 ? 0 : 1];
  memset(mask, 0, sizeof masks[0]);
  // One bit per pixel, low bit first, with rows packed without padding: at width 10, the pixel at
  // x 0, y 1 is bit 10, which is bit 2 of byte 1. Width 20 needs the full 50 bytes.
  for (int32_t y = 0; y < 20; y++)
    for (int32_t x = 0; x < width / 2; x++) mask[(y * width + x) / 8] |= (uint8_t)(1u << ((y * width + x) % 8));
  return mask;
}

static int32_t get_font_code_info(int32_t font, uint32_t code, void *out) {
  LINE("get_font_code_info %d %u", font, code);
  if (!known_font(font)) return 0;
  ixa_glyph_code_info info = {};
  if (code == IXA_FONT_VERTICAL_QUERY) {
    info.box_x = 1, info.box_y = 2;
    memcpy(out, &info, sizeof info);
    return 1;
  }
  if (IxaRecordingHost::current->missing_codes.count(code)) return 0;
  float width = code < 0x80 ? 10 : 20;
  // The low four bits pick the column and the next four the row. Code 0x41 gives column 1, row 4,
  // so u is 0.0625 and v is 0.25, on texture 1 + 0 = 1.
  float u = (float)(code & 15) / 16, v = (float)((code >> 4) & 15) / 16;
  info.texture = 1 + (code >> 8);
  info.u_left = u, info.u_right = u + 1.0f / 16, info.v_top = v, info.v_bottom = v + 1.0f / 16;
  // The box begins 16 above the baseline and is 20 high, so it ends 4 below it, at the descent.
  info.box_x = 0, info.box_y = -kAscent, info.box_width = width, info.box_height = kFontSize;
  info.advance = width;
  info.font_size = kFontSize;
  info.hit = left_half_mask((int32_t)width);
  auto outline = IxaRecordingHost::current->outline_codes.find(code);
  // An outline code reports texture 0, and its hit pointer is replaced by the one the test
  // registered.
  if (outline != IxaRecordingHost::current->outline_codes.end()) info.texture = 0, info.hit = outline->second;
  info.metrics[0] = kAscent, info.metrics[1] = kDescent, info.metrics[2] = kLineGap;
  memcpy(out, &info, sizeof info);
  return 1;
}
static int32_t call_function(const char *name, void *call) {
  LINE("call_function %s", name);
  auto &functions = IxaRecordingHost::current->functions;
  auto f = functions.find(name);
  return f != functions.end() && f->second(call);
}

template <typename F>
static ixa_render_callback slot(F fn) {
  return reinterpret_cast<ixa_render_callback>(fn);
}

const ixa_render_params *IxaRecordingHost::block(const std::vector<int> &leave_out) {
  // Starting afresh on every call means entries left out earlier come back. The returned pointer
  // refers to a member, so the next call changes the same block.
  block_ = heap_.params();
  block_.data_versions = 0xFFFFFFFF;
  const ixa_render_callback all[34] = {
      slot(init_frame),       slot(finish_frame),    slot(set_mask),
      slot(set_blend_func),   slot(set_priority),    slot(set_filter),
      slot(draw_primitive),   slot(draw_shape),      slot(load_matrix),
      slot(load_matrix44),    slot(load_projection_matrix44), slot(get_screen_size),
      slot(get_near_far),     slot(set_draw_rect),   slot(get_bitmap_info),
      slot(get_shape_id),     slot(get_shape_rect),  slot(check_in_shape),
      slot(sound_call),       slot(sound_stop),      slot(sound_stop_all),
      slot(sound_volume),     slot(sound_pan),       slot(sound_fade),
      slot(sound_check_calling), slot(mouse_disp),   slot(send_message),
      slot(get_property),     slot(finish_property), slot(get_ixa_source),
      slot(get_font_id),      slot(get_font_info),   slot(get_font_code_info),
      slot(call_function)};
  memcpy(block_.callbacks, all, sizeof all);
  // Slot numbers start at 1 and follow the order of the list above, so leaving out 7 clears index
  // 6, draw_primitive.
  for (int s : leave_out) block_.callbacks[s - 1] = nullptr;
  return &block_;
}

// Lists the buffered records as kind/size@byte and empties the buffer without drawing them. Sizes
// and the used count are in units of 16 bytes, so records of size 2 and 3 are listed at @0 and
// @32, and used reads 5.
static void traced_flush(ixa_render_buffer *buffer) {
  std::string records;
  char one[48];
  int32_t stepped = 0;
  while (stepped < buffer->used) {
    ixa_render_command head;
    memcpy(&head, buffer->data + 16 * stepped, sizeof head);
    snprintf(one, sizeof one, " %u/%u@%d", head.kind, head.size, 16 * stepped);
    records += one;
    // A record of size 0 would keep the loop in place for ever, so the walk ends after listing it.
    if (head.size == 0) break;
    stepped += head.size;
  }
  LINE("flush used=%u%s", buffer->used, records.c_str());
  buffer->used = 0;
}

void IxaRecordingHost::take_flush() {
  // The handler writes through current as well, so this host has to be the current one for the
  // lines to reach its trace.
  ixa_system_command(IXA_CMD_SET_FLUSH, &traced_flush);
}
