// Stage members: the stage's display properties (most of them the layer's
// own fields), the ones a display object would have with their fixed
// answers, and the methods it shares with display objects, containers and
// event dispatchers.
#include <ctype.h>
#include <math.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-bounds-methods.h"
#include "ixa-display.h"
#include "ixa-event-listener.h"
#include "ixa-geom.h"
#include "ixa-loader.h"
#include "ixa-movie-work.h"
#include "ixa-point-methods.h"
#include "ixa-script.h"
#include "ixa-sprite.h"
#include "ixa-stage.h"
#include "ixa-str32.h"

// Answers script reads, writes and method calls on the Stage by name. Reads go through the
// `kReads` table, whose readers cope with a missing layer or Stage by giving defaults. Writes are
// tried in order against the read-only names, the layer's fields and the two flags the Stage
// object keeps itself. Methods go to the event dispatcher, then to the container code, and last to
// the layer's root play works. A name nobody takes ends in -4.
static const char kClassText[] = "Stage";
static const float kDegreesPerRadian = 57.29578f;
enum { kHigh = 1807, kStage3DClass = 225 };

// Both `m` and `s` may be null, so a reader has to test the one it uses and still fill `out`.
typedef void (*stage_read)(ixa_movie_work *m, ixa_stage *s, int32_t arg, ixa_variant *out);
// `arg` lets one reader serve several names: it is an axis for positions and sizes, and the answer
// itself for fixed booleans and integers.
typedef struct read_row {
  const char *name;
  stage_read read;
  int32_t arg;
} read_row;

static void set_name(ixa_variant *out, const char *name) {
  ixa_variant_set_const_string(out, ixa_script_name_id(name));
}

static void read_null(ixa_movie_work *, ixa_stage *, int32_t, ixa_variant *out) { ixa_variant_set_null(out); }
static void read_boolean(ixa_movie_work *, ixa_stage *, int32_t flag, ixa_variant *out) {
  ixa_variant_set_boolean(out, flag);
}
static void read_integer(ixa_movie_work *, ixa_stage *, int32_t value, ixa_variant *out) {
  ixa_variant_set_integer(out, value);
}
static void read_blend_mode(ixa_movie_work *, ixa_stage *, int32_t, ixa_variant *out) { set_name(out, "normal"); }
static void read_num_children(ixa_movie_work *, ixa_stage *, int32_t, ixa_variant *out) {
  ixa_variant_set_integer(out, ixa_container_num_children(nullptr));
}
// Each read makes a new Transform that belongs to no display object, so two reads give two
// objects.
static void read_transform(ixa_movie_work *, ixa_stage *, int32_t, ixa_variant *out) {
  ixa_geom_set_result(out, ixa_geom_new_transform(nullptr));
}
static void read_loader_info(ixa_movie_work *, ixa_stage *, int32_t, ixa_variant *out) {
  ixa_loader_info_value(out, ixa_layer_own_loader_info());
}
static void read_double_click(ixa_movie_work *, ixa_stage *s, int32_t, ixa_variant *out) {
  ixa_variant_set_boolean(out, s && (s->flags_a & IXA_STAGE_DOUBLE_CLICK));
}

// Ordinary members of the Stage object, true while it has none.
static void read_stored_flag(ixa_stage *s, const char *name, ixa_variant *out) {
  ixa_variant fallback = {};
  ixa_variant_set_boolean(&fallback, 1);
  ixa_name_key key = ixa_builtin_name_key(name);
  if (!s) ixa_variant_copy(out, &fallback, IXA_COPY_RAW);
  else ixa_object_read_value(&s->header, &key, out, &fallback);
}
static void read_tab_children(ixa_movie_work *, ixa_stage *s, int32_t, ixa_variant *out) {
  read_stored_flag(s, "tabChildren", out);
}
static void read_mouse_children(ixa_movie_work *, ixa_stage *s, int32_t, ixa_variant *out) {
  read_stored_flag(s, "mouseChildren", out);
}
// A script may have stored a value of another type under this name, so it is read into a local
// variant, turned into a boolean and freed here.
static void read_focus_rect(ixa_movie_work *, ixa_stage *s, int32_t, ixa_variant *out) {
  ixa_variant stored = {};
  read_stored_flag(s, "stageFocusRect", &stored);
  ixa_variant_set_boolean(out, ixa_variant_get_boolean(&stored));
  variant_object_free(&stored);
}

// Stored 0xFFBBGGRR, read as 0xAARRGGBB.
static void read_color(ixa_movie_work *m, ixa_stage *, int32_t, ixa_variant *out) {
  uint32_t c = m ? m->background : 0;
  // Alpha and green stay in place while red and blue change sides: stored 0xFF332211 gives
  // 0xFF112233.
  uint32_t argb = (c & 0xFF00FF00u) | (c & 0xFF) << 16 | (c >> 16 & 0xFF);
  // With the alpha byte at 0xFF the number is too large for a signed 32-bit integer, so it goes
  // out as a double, 4279312947 for 0xFF112233.
  ixa_variant_set_double(out, (double)argb);
}

static void read_align(ixa_movie_work *m, ixa_stage *, int32_t, ixa_variant *out) {
  // Ids below IXA_NAME_FIRST stand for no alignment and read as empty text; the test must come
  // before the id is used as a string name.
  if (!m || m->align < IXA_NAME_FIRST) ixa_variant_set_text(out, "");
  else ixa_variant_set_const_string(out, m->align);
}

// Null covers both a missing Stage and a matrix that was cleared but is still allocated, so the
// readers below fall back to 0, 1 and 0 in those cases.
static const ixa_transform *set_matrix(const ixa_stage *s) {
  return s && ixa_stage_matrix_is_set(s) ? s->matrix : nullptr;
}
static void read_position(ixa_movie_work *, ixa_stage *s, int32_t axis, ixa_variant *out) {
  const ixa_transform *t = set_matrix(s);
  // The translation sits in elements 12 to 14, so "z" with axis 2 reads matrix[14].
  ixa_variant_set_double(out, t ? t->matrix[12 + axis] : 0.0);
}
static void read_scale(ixa_movie_work *, ixa_stage *s, int32_t axis, ixa_variant *out) {
  const ixa_transform *t = set_matrix(s);
  float lengths[3] = {1, 1, 1};
  if (t) ixa_matrix44_row_lengths(t->matrix, lengths);
  // The absolute value means a mirrored axis still reads as a positive scale.
  ixa_variant_set_double(out, fabsf(lengths[axis]));
}
static void read_rotation(ixa_movie_work *, ixa_stage *s, int32_t axis, ixa_variant *out) {
  const ixa_transform *t = set_matrix(s);
  float angles[3] = {0, 0, 0};
  if (t) {
    ixaMatrix44 copy;
    // The rotation call gets a copy, so the Stage's own matrix cannot be changed by a read.
    memcpy(copy.m, t->matrix, sizeof copy.m);
    ixa_matrix44_get_rotation(&copy, angles);
  }
  // Angles come in radians: 1.5708 reads as about 90. "rotation" and "rotationZ" share axis 2.
  ixa_variant_set_double(out, angles[axis] * kDegreesPerRadian);
}

// Measures the content from the root play works, unlike "stageWidth" and "stageHeight", which read
// the layer's own fields. Bounds from x 10 to 110 give a width of 100.
static void read_size(ixa_movie_work *m, ixa_stage *, int32_t axis, ixa_variant *out) {
  ixa_rect r;
  ixa_rect_empty(&r);
  if (m && m->roots) ixa_play_work_world_bounds(&r, m->roots);
  // An empty rectangle has no usable edges, so its size is given as 0 instead of being subtracted.
  float size = ixa_rect_is_empty(&r) ? 0.0f : axis == 0 ? r.xmax - r.xmin : r.ymax - r.ymin;
  ixa_variant_set_double(out, size);
}

static void read_mouse(ixa_movie_work *, ixa_stage *, int32_t axis, ixa_variant *out) {
  float position[2];
  ixa_stage_mouse_position(position);
  ixa_variant_set_double(out, position[axis]);
}
static void read_self(ixa_movie_work *, ixa_stage *, int32_t, ixa_variant *out) { ixa_stage_set_value(out); }
// The array is new on each read, so changing it in a script leaves the Stage as it was.
static void read_filters(ixa_movie_work *, ixa_stage *, int32_t, ixa_variant *out) {
  ixa_array_set_value(out, ixa_array_new(0));
}
static void read_quality(ixa_movie_work *m, ixa_stage *, int32_t, ixa_variant *out) {
  // A missing layer and a layer with no quality name both read as the `kHigh` name.
  ixa_variant_set_const_string(out, m && m->quality >= IXA_NAME_FIRST ? (int32_t)m->quality : (int32_t)kHigh);
}
static void read_stage_size(ixa_movie_work *m, ixa_stage *, int32_t axis, ixa_variant *out) {
  ixa_variant_set_integer(out, !m ? 0 : axis == 0 ? m->width : m->height);
}
static void read_frame_rate(ixa_movie_work *m, ixa_stage *, int32_t, ixa_variant *out) {
  ixa_variant_set_double(out, m ? m->frame_rate : 0.0);
}
static void read_scale_mode(ixa_movie_work *m, ixa_stage *, int32_t, ixa_variant *out) {
  if (!m || m->scale_mode < IXA_NAME_FIRST) ixa_variant_set_text(out, "");
  else ixa_variant_set_const_string(out, m->scale_mode);
}

// The one Stage3D in a new fixed Vector (the layer owns it).
static void read_stage3ds(ixa_movie_work *, ixa_stage *, int32_t, ixa_variant *out) {
  ixa_object *list = ixa_vector_new(kStage3DClass, 1, true);
  ixa_variant element = {};
  // The getter makes the Stage3D on first use, so the element is null only without a current
  // layer. The list still has length 1 then.
  if (ixa_stage3d *s3 = ixa_stage3d_get()) ixa_variant_set_pointer(&element, s3, IXA_TYPE_STAGE3D);
  else ixa_variant_set_null(&element);
  ixa_array_store_slot(list, 0, &element, IXA_COPY_RAW);
  ixa_array_set_value(out, list);
}

// Names are compared in turn and the first match answers. The third column has to suit the reader:
// the axis readers index arrays with it, so only 0 to 2 fit there.
static const read_row kReads[] = {
    {"blendMode", read_blend_mode, 0},   {"numChildren", read_num_children, 0},
    {"transform", read_transform, 0},    {"loaderInfo", read_loader_info, 0},
    {"mask", read_null, 0},              {"scrollRect", read_null, 0},
    {"opaqueBackground", read_null, 0},  {"focusRect", read_null, 0},
    {"parent", read_null, 0},            {"doubleClickEnabled", read_double_click, 0},
    {"cacheAsBitmap", read_boolean, 0},  {"tabEnabled", read_boolean, 0},
    {"tabChildren", read_tab_children, 0}, {"mouseChildren", read_mouse_children, 0},
    {"tabIndex", read_integer, -1},      {"mouseEnabled", read_boolean, 1},
    {"visible", read_boolean, 1},        {"color", read_color, 0},
    {"align", read_align, 0},            {"x", read_position, 0},
    {"y", read_position, 1},             {"z", read_position, 2},
    {"width", read_size, 0},             {"height", read_size, 1},
    {"alpha", read_integer, 1},          {"filters", read_filters, 0},
    {"scaleX", read_scale, 0},           {"scaleY", read_scale, 1},
    {"scaleZ", read_scale, 2},           {"rotation", read_rotation, 2},
    {"rotationZ", read_rotation, 2},     {"rotationX", read_rotation, 0},
    {"rotationY", read_rotation, 1},     {"mouseX", read_mouse, 0},
    {"mouseY", read_mouse, 1},           {"root", read_self, 0},
    {"stage", read_self, 0},             {"quality", read_quality, 0},
    {"name", read_null, 0},              {"stageWidth", read_stage_size, 0},
    {"stageHeight", read_stage_size, 1}, {"frameRate", read_frame_rate, 0},
    {"scaleMode", read_scale_mode, 0},   {"stageFocusRect", read_focus_rect, 0},
    {"stage3Ds", read_stage3ds, 0},
};

// A known name returns 0 even without a Stage or layer, since the reader then gives its default;
// -4 means only that the name is not in the table.
int32_t ixa_stage_get_member(ixa_stage *s, ixa_native_call *call) {
  for (const read_row &row : kReads) {
    if (!ixa_native_call_named(call, row.name)) continue;
    row.read(ixa_layer_current(), s, row.arg, call->result);
    return 0;
  }
  return -4;
}

// Names whose writes are reported as errors. This is not every name without a writer: "visible" is
// readable but not listed, so writing it ends in -4 without a report.
static bool read_only(const ixa_native_call *call) {
  static const char *const kNames[] = {"blendMode",        "transform", "mask",         "scrollRect",
                                       "opaqueBackground", "tabChildren", "mouseEnabled", "x",
                                       "y",                "z",         "filters",      "focusRect"};
  for (const char *name : kNames)
    if (ixa_native_call_named(call, name)) return true;
  return false;
}

// The value as a word-padded text of at most `size` - 1 bytes.
static void text_of(const ixa_variant *v, char *out, int32_t size) {
  // Clearing the whole range first gives the zero padding behind a short text.
  memset(out, 0, (size_t)size);
  ixa_variant_get_string_core(v, out, size, 0);
}

static const char *const kAligns[] = {"B", "BL", "BR", "L", "R", "T", "TL", "TR"};
// Corner names given the other way round.
static const char *const kTurnedAligns[][2] = {{"LB", "BL"}, {"RB", "BR"}, {"LT", "TL"}, {"RT", "TR"}};

// Compares with exact case and returns the table's own spelling, so "LT" and "TL" both give "TL".
// Null means neither table has the text.
static const char *align_name(const char *text) {
  for (const char *name : kAligns)
    if (strcmp(text, name) == 0) return name;
  for (const auto &turned : kTurnedAligns)
    if (strcmp(text, turned[0]) == 0) return turned[1];
  return nullptr;
}

static void write_align(ixa_movie_work *m, ixa_native_call *call) {
  // The text is cut to 32 bytes and a terminator; 36 is that size of 33 rounded up to whole words.
  alignas(4) char text[36];
  text_of(call->result, text, 33);
  const char *name = align_name(text);
  // The text is tried as written and then in upper case: "lt" misses, becomes "LT" and is found as
  // "TL".
  if (!name) {
    // The cast is needed because toupper is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char *c = text; *c; c++) *c = (char)toupper((unsigned char)*c);
    name = align_name(text);
  }
  if (!name) ixa_report_value_error_of(kClassText, call);
  // An unknown name still changes the layer: after the report the alignment becomes 0.
  m->align = (uint16_t)(name ? ixa_script_name_id(name) : 0);
}

static void write_scale_mode(ixa_movie_work *m, ixa_native_call *call) {
  alignas(4) char text[36];
  text_of(call->result, text, 33);
  // On success the called function has done the work. Otherwise the error is reported and the mode
  // falls back to "noScale", so the old mode does not survive a bad value.
  if (ixa_layer_set_scale_mode(text) == 0) return;
  ixa_report_value_error_of(kClassText, call);
  m->scale_mode = (uint16_t)ixa_script_name_id("noScale");
}

// 0xRRGGBB is kept as 0xFFBBGGRR.
static uint32_t stored_colour(uint32_t rgb) {
  // 0x112233 becomes 0xFF332211. Bits above the low 24 are dropped, so an alpha given by the
  // script has no effect.
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// Unlike a reader, a writer may use `m` without a test, because `ixa_stage_set_member` calls it
// only when there is a current layer.
typedef void (*layer_write)(ixa_movie_work *m, ixa_native_call *call);

static void write_color(ixa_movie_work *m, ixa_native_call *call) {
  m->background = stored_colour((uint32_t)ixa_variant_get_integer(call->result));
}
static void write_width(ixa_movie_work *m, ixa_native_call *call) {
  // The field takes 16 bits, so values from -32768 to 32767 are kept as written.
  m->width = (int16_t)ixa_variant_get_integer(call->result);
}
static void write_height(ixa_movie_work *m, ixa_native_call *call) {
  m->height = (int16_t)ixa_variant_get_integer(call->result);
}
static void write_frame_rate(ixa_movie_work *m, ixa_native_call *call) {
  m->frame_rate = ixa_variant_get_fv(call->result);
}
// The layer function takes the text itself; no value error is reported from here, whatever it
// answers.
static void write_quality(ixa_movie_work *, ixa_native_call *call) {
  alignas(4) char text[36];
  text_of(call->result, text, 33);
  ixa_layer_set_quality(text);
}

// Members kept by the layer; without one they change nothing.
static const struct {
  const char *name;
  layer_write write;
} kLayerWrites[] = {{"color", write_color},          {"align", write_align},
                    {"scaleMode", write_scale_mode}, {"stageWidth", write_width},
                    {"stageHeight", write_height},   {"frameRate", write_frame_rate},
                    {"quality", write_quality}};

int32_t ixa_stage_set_member(ixa_stage *s, ixa_native_call *call) {
  // This test comes first, and it returns 0 because the name was recognised, even though the write
  // is refused.
  if (read_only(call)) {
    ixa_report_read_only_of(kClassText, call);
    return 0;
  }
  for (const auto &row : kLayerWrites) {
    if (!ixa_native_call_named(call, row.name)) continue;
    if (ixa_movie_work *m = ixa_layer_current()) row.write(m, call);
    return 0;
  }
  bool flag = ixa_variant_get_boolean(call->result);
  if (ixa_native_call_named(call, "doubleClickEnabled")) {
    // Only the double-click bit may change, since the matrix flag shares this word.
    if (s) s->flags_a = (uint16_t)(flag ? s->flags_a | IXA_STAGE_DOUBLE_CLICK : s->flags_a & ~IXA_STAGE_DOUBLE_CLICK);
    return 0;
  }
  if (ixa_native_call_named(call, "mouseChildren")) {
    ixa_name_key key = ixa_builtin_name_key("mouseChildren");
    // Stored as an ordinary member of the Stage object, where `read_mouse_children` looks it up.
    if (s) ixa_object_set_boolean(&s->header, &key, flag);
    return 0;
  }
  return -4;
}

// `count` has to match the array's length; callers pass it as a plain number.
static bool named_any(const ixa_native_call *call, const char *const *names, size_t count) {
  for (size_t i = 0; i < count; i++)
    if (ixa_native_call_named(call, names[i])) return true;
  return false;
}

// Listener queries answer from the Stage object's own listeners.
static int32_t listener_query(ixa_stage *s, ixa_native_call *call) {
  if (s) return ixa_event_dispatcher_method(&s->header, call);
  ixa_variant_set_boolean(call->result, 0);
  return 0;
}

int32_t ixa_stage_method(ixa_stage *s, ixa_native_call *call) {
  static const char *const kDispatcher[] = {"addEventListener", "removeEventListener", "dispatchEvent"};
  static const char *const kQueries[] = {"hasEventListener", "willTrigger"};
  ixa_movie_work *m = ixa_layer_current();
  if (ixa_native_call_named(call, "invalidate")) {
    // Only the request bit is set; nothing is drawn during the call.
    if (m) m->state |= IXA_LAYER_RENDER_REQUESTED;
    return 0;
  }
  if (named_any(call, kQueries, 2)) return listener_query(s, call);
  // Without a Stage the call counts as handled and the result is left untouched.
  if (named_any(call, kDispatcher, 3)) return s ? ixa_event_dispatcher_method(&s->header, call) : 0;
  int32_t status = ixa_container_method(nullptr, call);
  // The play work methods are tried only when the container code does not know the name and there
  // are roots to work on. Any other status, errors included, is final.
  if (status != -4 || !m || !m->roots) return status;
  status = ixa_play_work_point_method(m->roots, call);
  if (status != -4) return status;
  return ixa_play_work_bounds_method(m->roots, call);
}
