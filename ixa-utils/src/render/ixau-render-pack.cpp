// Replay of the player's render command buffer: every record is read where
// the player wrote it and handed to the handler of its kind. Only what the
// host will receive is copied into the primitive buffer; sounds, mouse and
// messages reach the host at once, ahead of draws still buffered.
#include <string.h>

#include "boot/ixau-settings.h"
#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

namespace {


// bytecode_buffer_flush walks the player's buffer once, in order, and picks a handler from
// pack_table by record kind. A handler changes renderer state, appends to the primitive buffer or
// calls the host directly, and some do more than one of these. Matrices, masks and draw rectangles
// take effect as they are replayed, so a draw depends on the records before it. Fields are fetched
// with memcpy because an offset need not suit the alignment of the type read there.
template <typename T>
T field(const uint8_t *record, int32_t offset) {
  T value;
  memcpy(&value, record + offset, sizeof value);
  return value;
}

const char *text_at(const uint8_t *record, int32_t offset) { return reinterpret_cast<const char *>(record + offset); }

bool pack_host_has(int32_t position) { return ixau_render.host->callbacks[position - 1] != nullptr; }

// Copies a player record unchanged into the primitive buffer.
void copy_record(const uint8_t *record, int32_t kind) {
  uint16_t size = field<uint16_t>(record, 2);
  uint8_t *copy = ixau_render_add_command(kind, size);
  memcpy(copy + sizeof(ixau_record_header), record + sizeof(ixau_record_header),
         size - sizeof(ixau_record_header));
}

void pack_init_frame(const uint8_t *) {
  // A frame must begin with an empty primitive buffer; leftover records would otherwise land in
  // the new frame.
  if (ixau_render.used != 0) ixau_assert_fail(__FILE__, __LINE__, "call_init_frame");
  ixau_render_masks_begin_frame();
  auto fn = ixau_host_fn<ixa_render_init_frame_fn>(IXA_RENDER_INIT_FRAME);
  if (fn) fn();
}

void pack_finish_frame(const uint8_t *) {
  // Buffered draws have to reach the host before it is told that the frame is over.
  ixau_render_flush_buf_local();
  auto fn = ixau_host_fn<ixa_render_finish_frame_fn>(IXA_RENDER_FINISH_FRAME);
  if (fn) fn();
  ixau_render.priority_layer = 0;
}

void pack_set_mask(const uint8_t *record) {
  int32_t args[6];
  memcpy(args, record + 4, sizeof args);
  ixau_render_set_mask_inline(args, ixau_module_render_pack);
}

void pack_set_blend_func(const uint8_t *record) {
  // Without a callback the record is dropped here, so it takes no room in the primitive buffer.
  if (!pack_host_has(IXA_RENDER_SET_BLEND_FUNC)) return;
  uint8_t *copy = ixau_render_add_command(IXA_RENDER_SET_BLEND_FUNC, 8);
  memcpy(copy + 4, record + 4, 4);
}

void pack_set_priority(const uint8_t *record) {
  // The priority goes to the host at once, so draws still buffered are sent first or they would be
  // drawn under the new priority. The simple-priority flag gives up that order and saves the
  // flush.
  if (!(ixau_flags() & IXAU_FLAG_SIMPLE_SET_PRIORITY)) ixau_render_flush_buf_local();
  // The layer at offset 8 is kept for the renderer; the host receives the value at offset 4.
  ixau_render.priority_layer = field<int32_t>(record, 8);
  auto fn = ixau_host_fn<ixa_render_set_priority_fn>(IXA_RENDER_SET_PRIORITY);
  if (fn) fn(field<int32_t>(record, 4));
}

void pack_set_filter(const uint8_t *record) {
  if (pack_host_has(IXA_RENDER_SET_FILTER)) copy_record(record, IXA_RENDER_SET_FILTER);
}

void pack_draw_primitive(const uint8_t *record) {
  ixau_primitive p;
  p.count = field<int32_t>(record, 4);
  // The record holds the address of the vertices, not the vertices, so that memory must stay valid
  // until the replay.
  p.vertices = field<const void *>(record, 8);
  p.user = field<uint64_t>(record, 16);
  memcpy(&p.params, record + 24, sizeof p.params);
  ixau_render_draw_primitive_inline(&p, ixau_module_render_pack);
}

void pack_draw_shape(const uint8_t *record) {
  // Both float arrays are passed as pointers into the player's record, at offsets 8 and 24, and
  // are not copied here.
  ixau_render_draw_shape(field<uint32_t>(record, 4), reinterpret_cast<const float *>(record + 8),
                         reinterpret_cast<const float *>(record + 24), field<uint64_t>(record, 40), true);
}

void pack_load_matrix(const uint8_t *record) {
  float six[6];
  // The six values start at offset 8, the sixteen of the 4x4 form at 16. Neither form is forwarded
  // here; they set the world matrix for the draws that follow.
  memcpy(six, record + 8, sizeof six);
  ixau_render_load_matrix(six);
}

void pack_load_matrix44(const uint8_t *record) {
  float m[16];
  memcpy(m, record + 16, sizeof m);
  ixau_render_load_matrix44(m);
}

void pack_load_projection(const uint8_t *record) {
  ixau_render_count_player(IXA_RENDER_LOAD_PROJECTION_MATRIX44);
  ixau_render_count_projection();
  // The last matrix element, at byte 76 of the record, is kept even if the host takes no
  // projection, because transform_3d adds it when counting depths.
  ixau_render.depth_offset = field<float>(record, 16 + 15 * 4);
  if (pack_host_has(IXA_RENDER_LOAD_PROJECTION_MATRIX44)) copy_record(record, IXA_RENDER_LOAD_PROJECTION_MATRIX44);
}

void pack_set_draw_rect(const uint8_t *record) {
  memcpy(ixau_render.draw_rect, record + 4, sizeof ixau_render.draw_rect);
  // The rectangle is only noted as pending and not sent from here. The stored mask result is
  // cleared with it, as it belonged to the previous rectangle.
  ixau_render.draw_rect_flags |= IXAU_DRAW_RECT_PENDING;
  ixau_render.mask_result = 0;
}

template <int Position, typename Fn, typename... Args>
void pack_to_host(Args... args) {
  // A missing callback drops the call silently. Text arguments point into the player's record, so
  // they last no longer than its contents do.
  auto fn = ixau_host_fn<Fn>(Position);
  if (fn) fn(args...);
}

void pack_sound_call(const uint8_t *r) { pack_to_host<IXA_RENDER_SOUND_CALL, ixa_render_sound_fn>(text_at(r, 4)); }
void pack_sound_stop(const uint8_t *r) { pack_to_host<IXA_RENDER_SOUND_STOP, ixa_render_sound_fn>(text_at(r, 4)); }
void pack_sound_stop_all(const uint8_t *) { pack_to_host<IXA_RENDER_SOUND_STOP_ALL, ixa_render_sound_stop_all_fn>(); }
void pack_sound_volume(const uint8_t *r) {
  // The record has the level first and the name after it, the reverse of the callback's order.
  pack_to_host<IXA_RENDER_SOUND_VOLUME, ixa_render_sound_level_fn>(text_at(r, 8), field<float>(r, 4));
}
void pack_sound_pan(const uint8_t *r) {
  pack_to_host<IXA_RENDER_SOUND_PAN, ixa_render_sound_level_fn>(text_at(r, 8), field<float>(r, 4));
}
void pack_sound_fade(const uint8_t *r) {
  pack_to_host<IXA_RENDER_SOUND_FADE, ixa_render_sound_fade_fn>(text_at(r, 16), field<float>(r, 4), field<float>(r, 8),
                                                          field<float>(r, 12));
}
void pack_mouse_disp(const uint8_t *r) { pack_to_host<IXA_RENDER_MOUSE_DISP, ixa_render_mouse_disp_fn>(r[4]); }
void pack_send_message(const uint8_t *r) {
  pack_to_host<IXA_RENDER_SEND_MESSAGE, ixa_render_send_message_fn>(text_at(r, 4));
}

void pack_projection_none(const uint8_t *) {
  // Counted under the same position as a loaded projection and sent only if the host has that
  // callback.
  ixau_render_count_player(IXA_RENDER_LOAD_PROJECTION_MATRIX44);
  if (pack_host_has(IXA_RENDER_LOAD_PROJECTION_MATRIX44)) ixau_render_add_command(IXA_RENDER_PROJECTION_NONE, 16);
}

void pack_filter_no_data(const uint8_t *record) {
  if (!pack_host_has(IXA_RENDER_SET_FILTER)) return;
  uint8_t *copy = ixau_render_add_command(IXA_RENDER_FILTER_NO_DATA, 16);
  memcpy(copy + 4, record + 4, 5);
}

// A handler gets the start of the record, header included. It reports no length back; the walk
// steps on by the size in the header.
typedef void (*pack_handler)(const uint8_t *record);

// Kinds 0, 12, 13, 15 to 18, 25 and 28 to 34 are queries or nothing: they
// are never recorded.
const pack_handler pack_table[37] = {
    nullptr,           pack_init_frame,     pack_finish_frame,   pack_set_mask,
    pack_set_blend_func, pack_set_priority, pack_set_filter,     pack_draw_primitive,
    pack_draw_shape,   pack_load_matrix,    pack_load_matrix44,  pack_load_projection,
    nullptr,           nullptr,             pack_set_draw_rect,  nullptr,
    nullptr,           nullptr,             nullptr,             pack_sound_call,
    pack_sound_stop,   pack_sound_stop_all, pack_sound_volume,   pack_sound_pan,
    pack_sound_fade,   nullptr,             pack_mouse_disp,     pack_send_message,
    nullptr,           nullptr,             nullptr,             nullptr,
    nullptr,           nullptr,             nullptr,             pack_projection_none,
    pack_filter_no_data};

}  // namespace

void bytecode_buffer_flush(ixa_render_buffer *buffer) {
  uint32_t walked = 0;
  while (walked < buffer->used) {
    // Offsets, sizes and the used count are in units of 16 bytes: after a record of size 2 the
    // next one begins at byte 32.
    const uint8_t *record = buffer->data + (size_t)walked * 16;
    uint16_t kind = field<uint16_t>(record, 0), size = field<uint16_t>(record, 2);
    // The kind is checked before it indexes pack_table, and a size of 0 would keep the walk on the
    // same record forever.
    if (kind > IXA_RENDER_FILTER_NO_DATA || size == 0)
      ixau_log_fatal(ixau_module_render_pack, "%s type error(%d)", "bytecode_buffer_flush", kind);
    // Kinds with an empty slot are stepped over without a message.
    if (pack_table[kind]) pack_table[kind](record);
    walked += size;
  }
  // The buffer is marked empty only after the last record, as handlers read from it until then.
  buffer->used = 0;
}
