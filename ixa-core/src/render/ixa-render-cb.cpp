// Default render callbacks: stand-ins for the slots a host left empty. Each
// reports its missing callback on every call; the queries answer false.
#include <string.h>

#include "ixa-log.h"
#include "ixa-render-table.h"

static const char kModule[] = "render-cb";

static void ixa_render_cb_undefined(const char *name) {
  ixa_log_error(kModule, "%s in ixa_render_params is not defined", name);
}

static void def_init_frame(void) { ixa_render_cb_undefined("init_frame"); }
static void def_finish_frame(void) { ixa_render_cb_undefined("finish_frame"); }
static void def_set_mask(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  ixa_render_cb_undefined("set_mask");
}
static void def_set_priority(int32_t) { ixa_render_cb_undefined("set_priority"); }
static void def_set_draw_rect(const float *) { ixa_render_cb_undefined("set_draw_rect"); }
static void def_set_blend_func(uint32_t) { ixa_render_cb_undefined("set_blend_func"); }
static void def_set_filter(int32_t, uint8_t, const void *) { ixa_render_cb_undefined("set_filter"); }
static void def_draw_shape(uint32_t, const float *, const float *, uint64_t) {
  ixa_render_cb_undefined("draw_shape");
}
static void def_draw_primitive(const void *, int32_t, const void *, uint64_t) {
  ixa_render_cb_undefined("draw_primitive");
}
static void def_load_matrix(const float *) { ixa_render_cb_undefined("load_matrix"); }
static void def_load_matrix44(const float *) { ixa_render_cb_undefined("load_matrix44"); }
static void def_load_projection_matrix44(const float *) {
  ixa_render_cb_undefined("load_projection_matrix44");
}
static int32_t def_get_screen_size(int32_t *x, int32_t *y, int32_t *width, int32_t *height) {
  *x = 0;
  *y = 0;
  *width = 100;
  *height = 100;
  return 1;
}
static int32_t def_get_near_far(float *near_plane, float *far_plane) {
  *near_plane = 1.0f;
  *far_plane = 1000.0f;
  return 1;
}
static int32_t def_get_bitmap_info(void *, const char *) {
  ixa_render_cb_undefined("get_bitmap_info");
  return 0;
}
static int32_t def_get_shape_id(int32_t *, const char *) {
  ixa_render_cb_undefined("get_shape_id");
  return 0;
}
static int32_t def_get_shape_rect(uint32_t, float *) {
  ixa_render_cb_undefined("get_shape_rect");
  return 0;
}
static int32_t def_check_in_shape(uint32_t, const float *) {
  ixa_render_cb_undefined("check_in_shape");
  return 0;
}
static void def_sound_call(const char *) { ixa_render_cb_undefined("sound_call"); }
static void def_sound_stop(const char *) { ixa_render_cb_undefined("sound_stop"); }
static void def_sound_stop_all(void) { ixa_render_cb_undefined("sound_stop_all"); }
static void def_sound_volume(const char *, float) { ixa_render_cb_undefined("sound_volume"); }
static void def_sound_pan(const char *, float) { ixa_render_cb_undefined("sound_pan"); }
static void def_sound_fade(const char *, float, float, float) {
  ixa_render_cb_undefined("sound_fade");
}
static int32_t def_sound_check_calling(const char *) {
  ixa_render_cb_undefined("sound_check_calling");
  return 0;
}
static void def_mouse_disp(uint8_t) { ixa_render_cb_undefined("mouse_disp"); }
static void def_send_message(const char *) { ixa_render_cb_undefined("send_message"); }
static int32_t def_get_property(const char *) {
  ixa_render_cb_undefined("get_property");
  return 0;
}
static int32_t def_finish_property(const char *) {
  ixa_render_cb_undefined("finish_property");
  return 0;
}
static const void *def_get_ixa_source(const char *) {
  ixa_render_cb_undefined("get_ixa_source");
  return nullptr;
}
static int32_t def_get_font_id(const char *) {
  ixa_render_cb_undefined("get_font_id");
  return 0;
}
static int32_t def_get_font_info(int32_t, void *) {
  ixa_render_cb_undefined("get_font_info");
  return 0;
}
static int32_t def_get_font_code_info(int32_t, uint32_t, void *) {
  ixa_render_cb_undefined("get_font_code_info");
  return 0;
}
static int32_t def_call_function(const char *, void *) {
  ixa_render_cb_undefined("call_function");
  return 0;
}
static void def_flush_point(void) {}

static const ixa_render_table kDefaults = {
    def_init_frame,      def_finish_frame,        def_set_mask,         def_set_priority,
    def_set_draw_rect,   def_set_blend_func,      def_set_filter,       def_draw_shape,
    def_draw_primitive,  def_load_matrix,         def_load_matrix44,    def_load_projection_matrix44,
    def_get_screen_size, def_get_near_far,        def_get_bitmap_info,  def_get_shape_id,
    def_get_shape_rect,  def_check_in_shape,      def_sound_call,       def_sound_stop,
    def_sound_stop_all,  def_sound_volume,        def_sound_pan,        def_sound_fade,
    def_sound_check_calling, def_mouse_disp,      def_send_message,     def_get_property,
    def_finish_property, def_get_ixa_source,      def_get_font_id,      def_get_font_info,
    def_get_font_code_info, def_call_function,    def_flush_point};

// Host slot of each player entry (the flush point has none).
static const uint8_t kHostSlot[IXA_RENDER_TABLE_ENTRIES - 1] = {
    1, 2, 3, 5, 14, 4, 6, 8, 7, 9, 10, 11, 12, 13, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};

void ixa_render_params_fill_defaults(ixa_render_table *table, const ixa_render_params *params) {
  *table = kDefaults;
  if (!params) return;
  static_assert(sizeof(ixa_render_table) == IXA_RENDER_TABLE_ENTRIES * sizeof(ixa_render_callback));
  auto *entries = reinterpret_cast<unsigned char *>(table);
  for (int32_t entry = 0; entry < IXA_RENDER_TABLE_ENTRIES - 1; entry++) {
    ixa_render_callback host = params->callbacks[kHostSlot[entry] - 1];
    if (host) memcpy(entries + entry * sizeof host, &host, sizeof host);
  }
}
