// The flush walk: every record of the primitive buffer goes to the host
// function at its kind's position. Kinds that answer something never enter
// the buffer; meeting one is a broken invariant.
#include <string.h>

#include "boot/ixau-settings.h"
#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

namespace {


// Steps through the buffer from offset 0 to `used` by the size in each header, while call_record
// picks the host call for the kind and the helpers unpack its fields. The open record is closed
// before the walk; afterwards `used` returns to 0 and the mask code is told. Apart from the draw
// call, a missing host function fails an assertion. The dump takes the same steps but only logs,
// so it must run before `used` is cleared.
template <typename Fn>
Fn required_host_fn(int32_t position) {
  Fn fn = ixau_host_fn<Fn>(position);
  IXAU_ASSERT(fn);
  return fn;
}

int32_t read_i32(const uint8_t *record, int32_t offset) {
  int32_t value;
  memcpy(&value, record + offset, sizeof value);
  return value;
}

void call_set_mask(const uint8_t *record) {
  int32_t level = read_i32(record, 8);
  IXAU_ASSERT(level >= 0 && level < ixau_render.mask_capacity);
  required_host_fn<ixa_render_set_mask_fn>(IXA_RENDER_SET_MASK)(
      read_i32(record, 4), level, read_i32(record, 12), read_i32(record, 16), read_i32(record, 20),
      read_i32(record, 24));
  ixau_render_count_host(IXA_RENDER_SET_MASK);
}

void call_draw(const uint8_t *record) {
  ixau_draw_record draw;
  memcpy(&draw, record, sizeof draw);
  // An empty draw leaves before the counter too, so it is neither sent nor counted.
  if (draw.count == 0) return;
  auto fn = ixau_host_fn<ixa_render_draw_primitive_fn>(IXA_RENDER_DRAW_PRIMITIVE);
  // The vertices start right behind the fixed part of the record. Both pointers lead into the
  // buffer itself, not into the local copy, so the bytes must stay in place until the host
  // returns.
  if (fn) fn(record + sizeof draw, draw.count, record + offsetof(ixau_draw_record, params), draw.user);
  ixau_render_count_host(IXA_RENDER_DRAW_PRIMITIVE);
}

void call_filter(const uint8_t *record, bool with_data) {
  required_host_fn<ixa_render_set_filter_fn>(IXA_RENDER_SET_FILTER)(
      read_i32(record, 4), record[8], with_data ? record + 16 : nullptr);
}

void call_record(const uint8_t *record, uint16_t kind) {
  switch (kind) {
    case IXAU_KIND_REMOVED:
    case IXAU_KIND_PLACEHOLDER:
      return;
    case IXA_RENDER_SET_MASK:
      return call_set_mask(record);
    case IXA_RENDER_SET_BLEND_FUNC:
      return required_host_fn<ixa_render_set_blend_func_fn>(kind)((uint32_t)read_i32(record, 4));
    case IXA_RENDER_SET_FILTER:
      return call_filter(record, true);
    case IXA_RENDER_FILTER_NO_DATA:
      return call_filter(record, false);
    case IXA_RENDER_DRAW_PRIMITIVE:
      return call_draw(record);
    case IXA_RENDER_LOAD_MATRIX44:
    case IXA_RENDER_LOAD_PROJECTION_MATRIX44:
      return required_host_fn<ixa_render_load_matrix_fn>(kind)(
          reinterpret_cast<const float *>(record + 16));
    case IXA_RENDER_PROJECTION_NONE:
      // Borrows the host position of the projection loader and passes null in place of a matrix.
      return required_host_fn<ixa_render_load_matrix_fn>(IXA_RENDER_LOAD_PROJECTION_MATRIX44)(nullptr);
    case IXA_RENDER_SET_DRAW_RECT:
      return required_host_fn<ixa_render_set_draw_rect_fn>(kind)(
          reinterpret_cast<const float *>(record + 4));
    default:
      ixau_assert_fail(__FILE__, __LINE__, __func__);
  }
}

}  // namespace

void ixau_render_flush_buf_local(void) {
  if (ixau_render.used == 0) return;
  ixau_render_close_open();
  uint32_t offset = 0;
  while (offset + sizeof(ixau_record_header) <= ixau_render.used) {
    ixau_record_header header;
    memcpy(&header, ixau_render.buffer + offset, sizeof header);
    // A size below the header's cannot be stepped over: with size 0 the offset would stay put and
    // the loop would never end.
    if (header.kind > IXAU_KIND_LAST || header.size < sizeof header) {
      ixau_log_warning(ixau_module_render_packd, "%s type error(%d)", "ixau_render_flush_buf_local", header.kind);
      ixau_render_dump_buf_local();
      break;
    }
    call_record(ixau_render.buffer + offset, header.kind);
    offset += header.size;
  }
  // Reached after a bad header as well, so the records behind it are dropped and not tried again
  // at the next flush.
  ixau_render.used = 0;
  ixau_render_masks_flushed();
}

void ixau_render_dump_buf_local(void) {
  ixau_log_misc(ixau_module_render_packd, "%s", "ixau_render_dump_buf_local");
  uint32_t offset = 0;
  while (offset + sizeof(ixau_record_header) <= ixau_render.used) {
    ixau_record_header header;
    memcpy(&header, ixau_render.buffer + offset, sizeof header);
    // Logged before the test, so a bad header is the last line of the dump.
    ixau_log_misc(ixau_module_render_packd, "   %d %d", header.kind, header.size);
    if (header.kind > IXAU_KIND_LAST || header.size < sizeof header) break;
    offset += header.size;
  }
}

int32_t ixau_render_flush(void) {
  ixau_render_flush_buf_local();
  return IXAU_OK;
}
