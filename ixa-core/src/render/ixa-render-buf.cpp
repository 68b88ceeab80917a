// Render command buffer: one block holding a header and a record area; the
// replay walks the records 16 x size bytes at a time.
#include "ixa-render-buf.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-sys-state.h"

// Records drawing, sound and message calls as compact records and later replays them in order
// through the working callback table. ixa_render_buf_install keeps a copy of that table in `saved`
// and fills the live table with the recording functions, so it has to run before anything is
// recorded. Calls that return an answer flush the buffer first and then go straight to `saved`,
// which keeps them in order with what was recorded before. A flush also happens at the end of a
// frame, when a record does not fit, and on release. The recording functions and the replay share
// the byte offsets of each record kind, so both sides must change together.
static const char kModule[] = "render-opcode";
// The 11 extra units are 176 bytes. Aligning the block takes up to 15, the header 32 and aligning
// the record area up to 48, 95 at worst, so the full capacity x 16 bytes still fit behind them.
enum { kBlockBytes = (IXA_RENDER_BUF_CAPACITY + 11) * 16 };

static ixa_render_buffer *buffer;
// The table that really does the work: replay, the queries and the direct text calls go through
// it, never through the live table, which would record again.
static ixa_render_table saved;
static ixa_render_flush_fn flush_fn = ixa_render_buf_flush;

static void flush(void) { flush_fn(buffer); }

// Rounds the byte count up to a multiple of 16 and uses that number both as the stored size and as
// the advance of `used`, whose unit is 16 bytes. A request for 20 bytes stores 32 and puts the
// next record 512 bytes further on. Bytes the caller does not write keep their earlier contents.
uint8_t *ixa_render_buf_append(ixa_render_buffer *buf, int32_t kind, int32_t bytes) {
  int32_t size = (bytes + 15) & ~15;
  // An empty buffer skips this test, so a single record must fit the capacity by itself. A
  // replacement flush function has to reset `used`, because the record is placed at whatever it
  // holds afterwards.
  if (buf->used && buf->used + size > buf->capacity) flush_fn(buf);
  uint8_t *record = buf->data + 16 * buf->used;
  // The kind is cut to 8 bits, so kinds must stay below 256. These two halves fill bytes 0 to 3,
  // which is why arguments start at offset 4.
  uint16_t head[2] = {(uint16_t)(kind & 0xFF), (uint16_t)size};
  memcpy(record, head, sizeof head);
  buf->used = (uint16_t)(buf->used + size);
  return record;
}

static uint8_t *append(int32_t kind, int32_t bytes) {
  return ixa_render_buf_append(buffer, kind, bytes);
}

// Copying bytes lets a value sit at any offset without regard to its alignment. The type of the
// argument decides how many bytes are written, so it must match the type replay reads.
template <typename T>
static void put(uint8_t *record, int32_t offset, T value) {
  memcpy(record + offset, &value, sizeof value);
}

template <typename T>
static T get(const uint8_t *record, int32_t offset) {
  T value;
  memcpy(&value, record + offset, sizeof value);
  return value;
}

// Text records: the text with its terminator at `offset`. A text too long
// for the record area, or none (a sound call meaning every sound), is not
// recorded: what was recorded goes first, then the call is made directly.
// Answers null in that case.
static uint8_t *append_text(int32_t kind, const char *text, int32_t offset, int32_t extra) {
  // A null text counts as the whole area, so any positive extra exceeds the limit below and strlen
  // and memcpy never see the null.
  int32_t n = text ? (int32_t)strlen(text) : IXA_RENDER_BUF_AREA;
  if (((n + extra + 15) & ~15) > IXA_RENDER_BUF_AREA) {
    flush();
    return nullptr;
  }
  uint8_t *record = append(kind, n + extra);
  // `extra` has to cover the offset and the terminator: callers pass 6 for offset 4, 12 for 8 and
  // 20 for 16.
  memcpy(record + offset, text, (size_t)n + 1);
  return record;
}

static void emit_init_frame(void) { append(IXA_RENDER_INIT_FRAME, 16); }

static void emit_finish_frame(void) {
  append(IXA_RENDER_FINISH_FRAME, 16);
  flush();
}

static void emit_set_mask(int32_t mode, int32_t level, int32_t x, int32_t y, int32_t width,
                          int32_t height) {
  uint8_t *record = append(IXA_RENDER_SET_MASK, 32);
  int32_t args[6] = {mode, level, x, y, width, height};
  memcpy(record + 4, args, sizeof args);
}

static void emit_set_priority(int32_t priority) {
  uint8_t *record = append(IXA_RENDER_SET_PRIORITY, 16);
  put(record, 4, priority);
  // The layer is stored with the record because current_layer may have moved on by the time of the
  // replay.
  put(record, 8, ixa_sys.current_layer);
}

static void emit_set_draw_rect(const float *rect) {
  memcpy(append(IXA_RENDER_SET_DRAW_RECT, 32) + 4, rect, 16);
}

static void emit_set_blend_func(uint32_t code) { put(append(IXA_RENDER_SET_BLEND_FUNC, 16), 4, code); }

// Bytes of a filter's data by its type; -1 for types that carry none.
static int32_t filter_data_size(int32_t type, const uint8_t *data) {
  switch (type) {
    case 0: return 28;
    case 1: case 102: return 12;
    case 2: return 20;
    case 3: case 8: return 32;
    // Byte 2 counts 5-byte entries, rounded up to 16: a count of 4 gives 20, rounded to 32, so 60
    // bytes in all.
    case 4: case 7: return 28 + ((data[2] * 5 + 15) & ~15);
    case 6: return 84;
    case 100: case 101: return 16;
    case 103: {
      // Bits 1 to 5 of byte 2 each add a 256-byte plane: 0x0E has three set, giving 772 bytes.
      // With none set, one plane is still counted, giving 260.
      int32_t planes = 0;
      for (int32_t bit = 1; bit <= 5; bit++) planes += (data[2] >> bit) & 1;
      return planes ? 256 * planes + 4 : 260;
    }
    default: return -1;
  }
}

static void emit_set_filter(int32_t type, uint8_t on, const void *data) {
  // A missing data block gets its own kind, since replay otherwise passes a pointer into the
  // record and could not hand on a null.
  if (!data) {
    uint8_t *record = append(IXA_RENDER_FILTER_NO_DATA, 16);
    put(record, 4, type);
    put(record, 8, on);
    return;
  }
  int32_t size = filter_data_size(type, static_cast<const uint8_t *>(data));
  // A type without a known size is dropped without a record.
  if (size < 0) return;
  uint8_t *record = append(IXA_RENDER_SET_FILTER, size + 32);
  put(record, 4, type);
  put(record, 8, on);
  memcpy(record + 16, data, (size_t)size);
}

static void emit_draw_shape(uint32_t shape, const float *multipliers, const float *addends,
                            uint64_t user) {
  uint8_t *record = append(IXA_RENDER_DRAW_SHAPE, 48);
  put(record, 4, shape);
  memcpy(record + 8, multipliers, 16);
  memcpy(record + 24, addends, 16);
  put(record, 40, user);
}

static void emit_draw_primitive(const void *data, int32_t count, const void *block, uint64_t user) {
  uint8_t *record = append(IXA_RENDER_DRAW_PRIMITIVE, 80);
  put(record, 4, count);
  // Just the pointer is recorded, so the data behind it must stay valid and unchanged until the
  // flush. The 48-byte block below is copied and may be reused at once.
  put(record, 8, data);
  put(record, 16, user);
  memcpy(record + 24, block, 48);
}

static void emit_load_matrix(const float *matrix) {
  memcpy(append(IXA_RENDER_LOAD_MATRIX, 32) + 8, matrix, 24);
}

static void emit_load_matrix44(const float *matrix) {
  memcpy(append(IXA_RENDER_LOAD_MATRIX44, 80) + 16, matrix, 64);
}

static void emit_load_projection_matrix44(const float *matrix) {
  // Null is a valid argument with a meaning of its own, so it gets a separate kind that replays as
  // a null matrix.
  if (!matrix) {
    append(IXA_RENDER_PROJECTION_NONE, 16);
    return;
  }
  memcpy(append(IXA_RENDER_LOAD_PROJECTION_MATRIX44, 80) + 16, matrix, 64);
}

static void emit_sound_call(const char *name) {
  if (!append_text(IXA_RENDER_SOUND_CALL, name, 4, 6)) saved.sound_call(name);
}

static void emit_sound_stop(const char *name) {
  if (!append_text(IXA_RENDER_SOUND_STOP, name, 4, 6)) saved.sound_stop(name);
}

static void emit_sound_stop_all(void) { append(IXA_RENDER_SOUND_STOP_ALL, 16); }

static void emit_sound_volume(const char *name, float volume) {
  uint8_t *record = append_text(IXA_RENDER_SOUND_VOLUME, name, 8, 12);
  if (record) put(record, 4, volume);
  else saved.sound_volume(name, volume);
}

static void emit_sound_pan(const char *name, float pan) {
  uint8_t *record = append_text(IXA_RENDER_SOUND_PAN, name, 8, 12);
  if (record) put(record, 4, pan);
  else saved.sound_pan(name, pan);
}

// The three floats take offsets 4, 8 and 12, so the name starts at 16.
static void emit_sound_fade(const char *name, float from, float to, float seconds) {
  uint8_t *record = append_text(IXA_RENDER_SOUND_FADE, name, 16, 20);
  if (!record) {
    saved.sound_fade(name, from, to, seconds);
    return;
  }
  put(record, 4, from);
  put(record, 8, to);
  put(record, 12, seconds);
}

static void emit_mouse_disp(uint8_t shown) { put(append(IXA_RENDER_MOUSE_DISP, 16), 4, shown); }

static void emit_send_message(const char *text) {
  if (!append_text(IXA_RENDER_SEND_MESSAGE, text, 4, 6)) saved.send_message(text);
}

// Queries need the host's answer now: everything recorded goes first.
static int32_t ask_screen_size(int32_t *x, int32_t *y, int32_t *width, int32_t *height) {
  flush();
  return saved.get_screen_size(x, y, width, height);
}
static int32_t ask_near_far(float *near_plane, float *far_plane) {
  flush();
  return saved.get_near_far(near_plane, far_plane);
}
static int32_t ask_bitmap_info(void *info, const char *name) {
  flush();
  return saved.get_bitmap_info(info, name);
}
static int32_t ask_shape_id(int32_t *shape, const char *name) {
  flush();
  return saved.get_shape_id(shape, name);
}
static int32_t ask_shape_rect(uint32_t shape, float *rect) {
  flush();
  return saved.get_shape_rect(shape, rect);
}
static int32_t ask_in_shape(uint32_t shape, const float *point) {
  flush();
  return saved.check_in_shape(shape, point);
}
static int32_t ask_sound_check_calling(const char *name) {
  flush();
  return saved.sound_check_calling(name);
}
static int32_t ask_property(const char *path) {
  flush();
  return saved.get_property(path);
}
static int32_t ask_finish_property(const char *path) {
  flush();
  return saved.finish_property(path);
}
static const void *ask_ixa_source(const char *name) {
  flush();
  return saved.get_ixa_source(name);
}
static int32_t ask_font_id(const char *key) {
  flush();
  return saved.get_font_id(key);
}
static int32_t ask_font_info(int32_t font, void *info) {
  flush();
  return saved.get_font_info(font, info);
}
static int32_t ask_font_code_info(int32_t font, uint32_t code, void *info) {
  flush();
  return saved.get_font_code_info(font, code, info);
}
static int32_t ask_call_function(const char *name, void *call) {
  flush();
  return saved.call_function(name, call);
}

// The entries are matched by position, so they must follow the field order of ixa_render_table
// exactly.
static const ixa_render_table kEmit = {
    emit_init_frame,     emit_finish_frame,       emit_set_mask,        emit_set_priority,
    emit_set_draw_rect,  emit_set_blend_func,     emit_set_filter,      emit_draw_shape,
    emit_draw_primitive, emit_load_matrix,        emit_load_matrix44,   emit_load_projection_matrix44,
    ask_screen_size,     ask_near_far,            ask_bitmap_info,      ask_shape_id,
    ask_shape_rect,      ask_in_shape,            emit_sound_call,      emit_sound_stop,
    emit_sound_stop_all, emit_sound_volume,       emit_sound_pan,       emit_sound_fade,
    ask_sound_check_calling, emit_mouse_disp,     emit_send_message,    ask_property,
    ask_finish_property, ask_ixa_source,          ask_font_id,          ask_font_info,
    ask_font_code_info,  ask_call_function,       flush};

void ixa_render_buf_install(ixa_render_table *live, const ixa_render_table *working) {
  // Copied before the live table is overwritten, so `live` and `working` may be the same table.
  saved = *working;
  auto *block = static_cast<uint8_t *>(ixa_alloc(kBlockBytes));
  if (!block) ixa_log_fatal(kModule, "cannot alloc bytecode buffer");
  uintptr_t at = ((uintptr_t)block + 15) & ~uintptr_t{15};
  buffer = reinterpret_cast<ixa_render_buffer *>(at);
  *buffer = {};
  buffer->capacity = IXA_RENDER_BUF_CAPACITY;
  // Remembers how far the header was moved from the allocated address: a block ending in 0x08
  // gives a header at 0x10 and an offset of 8. Freeing needs it to get back to the start.
  buffer->align_offset = (uint8_t)(at - (uintptr_t)block);
  buffer->callbacks = &saved;
  // Leaves 32 bytes for the header and rounds up to a 64-byte boundary: a header at 0x1010 puts
  // the records at 0x1040.
  buffer->data = reinterpret_cast<uint8_t *>((at + 32 + 63) & ~uintptr_t{63});
  *live = kEmit;
}

// Flushes before freeing so that recorded calls still run. A second call finds a null buffer and
// does nothing. The live table is left as it is, and its recording functions need an installed
// buffer.
void ixa_render_buf_release(void) {
  if (!buffer) return;
  flush();
  ixa_free(reinterpret_cast<uint8_t *>(buffer) - buffer->align_offset);
  buffer = nullptr;
}

void ixa_render_buf_debug(void) {
  if (buffer) ixa_log_info("ixa-mem-dbg", "render buffer %p", (void *)(reinterpret_cast<uint8_t *>(buffer) - buffer->align_offset));
}

// Null brings back the default replay.
void ixa_render_buf_set_flush(ixa_render_flush_fn fn) { flush_fn = fn ? fn : ixa_render_buf_flush; }

// Pointers handed to the callbacks for texts, matrices and filter data point into the record
// itself, so they hold just until the buffer is written again.
static void replay(const uint8_t *r) {
  const auto *text = reinterpret_cast<const char *>(r);
  switch (get<uint16_t>(r, 0)) {
    case IXA_RENDER_INIT_FRAME: saved.init_frame(); break;
    case IXA_RENDER_FINISH_FRAME:
      saved.finish_frame();
      ixa_sys.replay_layer = 0;
      break;
    case IXA_RENDER_SET_MASK:
      saved.set_mask(get<int32_t>(r, 4), get<int32_t>(r, 8), get<int32_t>(r, 12),
                     get<int32_t>(r, 16), get<int32_t>(r, 20), get<int32_t>(r, 24));
      break;
    case IXA_RENDER_SET_BLEND_FUNC: saved.set_blend_func(get<uint32_t>(r, 4)); break;
    case IXA_RENDER_SET_PRIORITY:
      // Set before the callback so that set_priority already sees the layer of this record.
      ixa_sys.replay_layer = get<int32_t>(r, 8);
      saved.set_priority(get<int32_t>(r, 4));
      break;
    case IXA_RENDER_SET_FILTER: saved.set_filter(get<int32_t>(r, 4), r[8], r + 16); break;
    case IXA_RENDER_FILTER_NO_DATA: saved.set_filter(get<int32_t>(r, 4), r[8], nullptr); break;
    case IXA_RENDER_DRAW_PRIMITIVE:
      saved.draw_primitive(get<const void *>(r, 8), get<int32_t>(r, 4), r + 24, get<uint64_t>(r, 16));
      break;
    case IXA_RENDER_DRAW_SHAPE:
      saved.draw_shape(get<uint32_t>(r, 4), reinterpret_cast<const float *>(r + 8),
                       reinterpret_cast<const float *>(r + 24), get<uint64_t>(r, 40));
      break;
    case IXA_RENDER_LOAD_MATRIX: saved.load_matrix(reinterpret_cast<const float *>(r + 8)); break;
    case IXA_RENDER_LOAD_MATRIX44: saved.load_matrix44(reinterpret_cast<const float *>(r + 16)); break;
    case IXA_RENDER_LOAD_PROJECTION_MATRIX44:
      saved.load_projection_matrix44(reinterpret_cast<const float *>(r + 16));
      break;
    case IXA_RENDER_PROJECTION_NONE: saved.load_projection_matrix44(nullptr); break;
    case IXA_RENDER_SET_DRAW_RECT: saved.set_draw_rect(reinterpret_cast<const float *>(r + 4)); break;
    case IXA_RENDER_SOUND_CALL: saved.sound_call(text + 4); break;
    case IXA_RENDER_SOUND_STOP: saved.sound_stop(text + 4); break;
    case IXA_RENDER_SOUND_STOP_ALL: saved.sound_stop_all(); break;
    case IXA_RENDER_SOUND_VOLUME: saved.sound_volume(text + 8, get<float>(r, 4)); break;
    case IXA_RENDER_SOUND_PAN: saved.sound_pan(text + 8, get<float>(r, 4)); break;
    case IXA_RENDER_SOUND_FADE:
      saved.sound_fade(text + 16, get<float>(r, 4), get<float>(r, 8), get<float>(r, 12));
      break;
    case IXA_RENDER_MOUSE_DISP: saved.mouse_disp(r[4]); break;
    case IXA_RENDER_SEND_MESSAGE: saved.send_message(text + 4); break;
    default: break;
  }
}

// `stepped` counts in the same 16-byte units as `used`: a frame start (16) followed by a mask (32)
// is read at bytes 0 and 256 and ends at 48. Resetting `used` afterwards lets the next record
// overwrite the area from its start.
void ixa_render_buf_flush(ixa_render_buffer *buf) {
  int32_t stepped = 0;
  while (stepped < buf->used) {
    const uint8_t *record = buf->data + 16 * stepped;
    uint16_t size = get<uint16_t>(record, 2);
    replay(record);
    if (size == 0) break;  // a record never has size 0; don't spin on a broken one
    stepped += size;
  }
  buf->used = 0;
}
