// The primitive buffer. Consecutive primitives of equal state share one
// draw record, so the host receives one draw_primitive per run; strips
// never share, and no record grows past its 16-bit size.
#include <string.h>

#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

namespace {

// Sizes of the fixed parts around vertex data. open_draw adds up the ones a new record needs, and
// ixau_render_reserve counts all three as the worst case before it decides to flush.
constexpr uint32_t draw_header_bytes = sizeof(ixau_draw_record);
constexpr uint32_t matrix_bytes = sizeof(ixau_matrix_record);
constexpr uint32_t rect_bytes = sizeof(ixau_rect_record);

// Records are copied out and back with memcpy because the buffer is plain bytes. A change to the
// copy has no effect until it is written back to the buffer.
ixau_draw_record read_draw(const uint8_t *record) {
  ixau_draw_record draw;
  memcpy(&draw, record, sizeof draw);
  return draw;
}

uint32_t space_left(void) { return ixau_render.capacity - ixau_render.used; }

uint8_t *buffer_end(void) { return ixau_render.buffer + ixau_render.used; }

// Does not check for space: callers make sure that size bytes are left and that size fits the
// 16-bit header field. The bytes after the header still hold whatever was there before.
uint8_t *append_record(uint16_t kind, uint32_t size) {
  uint8_t *record = buffer_end();
  ixau_record_header header = {kind, (uint16_t)size};
  memcpy(record, &header, sizeof header);
  ixau_render.used += size;
  if (ixau_render.used > ixau_render.peak_used) ixau_render.peak_used = ixau_render.used;
  return record;
}

// Positions count from 1 while the callback array counts from 0.
bool host_has(int32_t position) { return ixau_render.host->callbacks[position - 1] != nullptr; }

// Colours are compared as bytes, so 0.0 and -0.0 count as different; that costs an extra record
// but never merges unequal state. The format comes as its own argument because open_draw stores
// that one in the record in place of the one in params.
bool same_state(const ixau_draw_record &open, const ixau_prim_params &params, uint32_t format,
                uint64_t user) {
  return open.params.kind == params.kind && format == open.params.format &&
         open.params.texture[0] == params.texture[0] && open.params.texture[1] == params.texture[1] &&
         memcmp(open.params.multiply, params.multiply, sizeof params.multiply) == 0 &&
         memcmp(open.params.add, params.add, sizeof params.add) == 0 && open.user == user;
}

// need is the size in bytes of the new vertices. When every primitive carries its own matrix
// nothing merges, since a matrix record has to stand before each draw record.
bool can_merge(const ixau_prim_params &params, uint32_t format, uint64_t user, uint32_t need) {
  if (!ixau_render.last_draw || ixau_render.matrix_every_primitive) return false;
  if (params.kind == 5) return false;
  ixau_draw_record open = read_draw(ixau_render.last_draw);
  if (open.header.size + need > IXAU_RENDER_RECORD_MAX) return false;
  // Appending needs the open record to end the buffer.
  if (ixau_render.last_draw + open.header.size != buffer_end()) return false;
  return same_state(open, params, format, user);
}

void write_matrix_record(void) {
  // The 4-byte header and 12 zero bytes put the matrix at byte 16 of the record.
  uint8_t *record = append_record(IXA_RENDER_LOAD_MATRIX44, matrix_bytes);
  memset(record + sizeof(ixau_record_header), 0, 12);
  memcpy(record + 16, ixau_render.world, sizeof ixau_render.world);
}

// Turns the placeholder into a draw rectangle, or widens one, to hold the
// accumulated bounds.
void widen_rect(void) {
  ixau_rect_record rect;
  memcpy(&rect, ixau_render.last_rect, sizeof rect);
  const float *b = ixau_render.bounds;
  // A placeholder takes the bounds as they are; widening its zeros would always pull the origin
  // into the rectangle.
  if (rect.header.kind == IXAU_KIND_PLACEHOLDER) {
    rect.header.kind = IXA_RENDER_SET_DRAW_RECT;
    memcpy(rect.rect, b, sizeof rect.rect);
  } else {
    // The order is minimum x, maximum x, minimum y, maximum y. A rectangle of (0, 10, 0, 10)
    // widened by bounds of (-2, 5, 3, 12) becomes (-2, 10, 0, 12).
    if (b[0] < rect.rect[0]) rect.rect[0] = b[0];
    if (b[1] > rect.rect[1]) rect.rect[1] = b[1];
    if (b[2] < rect.rect[2]) rect.rect[2] = b[2];
    if (b[3] > rect.rect[3]) rect.rect[3] = b[3];
  }
  memcpy(ixau_render.last_rect, &rect, sizeof rect);
}

// Guarantees room for need bytes of vertices but does not take them; append_vertices does that.
// The draw record is written last, after the matrix and rectangle, so that it ends the buffer and
// can grow.
void open_draw(const ixau_prim_params &params, uint32_t format, uint64_t user, uint32_t need) {
  bool matrix_due = ixau_render.matrix_every_primitive && host_has(IXA_RENDER_LOAD_MATRIX44);
  bool rect_due = host_has(IXA_RENDER_SET_DRAW_RECT);
  uint32_t total = need + draw_header_bytes + (matrix_due ? matrix_bytes : 0) + (rect_due ? rect_bytes : 0);
  // Closing drops the old rectangle pointer too. Otherwise, with no rectangle due now,
  // append_vertices would widen the one of an earlier draw.
  ixau_render_close_open();
  if (total > space_left()) ixau_render_flush_buf_local();
  IXAU_ASSERT(total <= space_left());
  if (matrix_due) write_matrix_record();
  if (rect_due) {
    ixau_render.last_rect = append_record(IXAU_KIND_PLACEHOLDER, rect_bytes);
    memset(ixau_render.last_rect + sizeof(ixau_record_header), 0, rect_bytes - sizeof(ixau_record_header));
  }
  uint8_t *record = append_record(IXA_RENDER_DRAW_PRIMITIVE, draw_header_bytes);
  ixau_draw_record draw;
  // Picks up the kind and size that append_record has just written, so that copying the whole
  // struct back keeps them.
  memcpy(&draw, record, sizeof draw.header);
  draw.count = 0;
  draw.vertices = reinterpret_cast<float *>(record + draw_header_bytes);
  draw.user = user;
  draw.params = params;
  draw.params.format = format;
  memcpy(record, &draw, sizeof draw);
  ixau_render.last_draw = record;
}

float *append_vertices(int32_t count, uint32_t need) {
  // Without the bounds flag the record stays a placeholder and sets no rectangle.
  if (ixau_render.last_rect && (ixau_render.draw_rect_flags & IXAU_DRAW_RECT_BOUNDS)) widen_rect();
  ixau_draw_record draw = read_draw(ixau_render.last_draw);
  // New vertices start where the open record ends, which is also the end of the buffer. Their
  // memory is not cleared, so the caller has to fill all of it.
  float *vertices = reinterpret_cast<float *>(ixau_render.last_draw + draw.header.size);
  draw.header.size = (uint16_t)(draw.header.size + need);
  draw.count += count;
  memcpy(ixau_render.last_draw, &draw, sizeof draw);
  ixau_render.used += need;
  if (ixau_render.used > ixau_render.peak_used) ixau_render.peak_used = ixau_render.used;
  return vertices;
}

}  // namespace

// Ends merging without removing anything: the bytes stay buffered, and the next primitive has to
// open a new record.
void ixau_render_close_open(void) {
  ixau_render.last_draw = nullptr;
  ixau_render.last_rect = nullptr;
}

// Grants all of count or fails an assertion, so one request has to fit a single record;
// ixau_render_reserve is the variant that may grant less. 3 vertices of 6 floats need 72 bytes.
float *ixau_render_get_buf(int32_t count, int32_t floats, const ixau_prim_params *params,
                           uint32_t format, uint64_t user) {
  IXAU_ASSERT(count >= 0 && floats > 0 && params);
  uint32_t need = (uint32_t)count * (uint32_t)floats * 4;
  IXAU_ASSERT(need + draw_header_bytes <= IXAU_RENDER_RECORD_MAX);
  if (ixau_render.used > 0 && need > space_left()) ixau_render_flush_buf_local();
  if (!can_merge(*params, format, user, need)) open_draw(*params, format, user, need);
  return append_vertices(count, need);
}

float *ixau_render_reserve(int32_t wanted, int32_t floats, const ixau_prim_params *params,
                           uint32_t format, uint64_t user, int32_t *granted) {
  IXAU_ASSERT(wanted > 0 && floats > 0 && params);
  uint32_t vertex_bytes = (uint32_t)floats * 4;
  uint32_t need = (uint32_t)wanted * vertex_bytes;
  if (need > space_left() || !can_merge(*params, format, user, need)) {
    // A new record takes at least one whole triangle (or strip step) when
    // one fits after a flush.
    uint32_t least = vertex_bytes * 6;
    if (least > need) least = need;
    if (ixau_render.used > 0 && least + draw_header_bytes + matrix_bytes + rect_bytes > space_left())
      ixau_render_flush_buf_local();
    open_draw(*params, format, user, 0);
  }
  ixau_draw_record open = read_draw(ixau_render.last_draw);
  // The maximum counts from the start of the record, so vertices merged earlier are taken off.
  // With a maximum of 99 and 60 present, a request for 300 is granted 39, and the caller must ask
  // again for the rest.
  int32_t room = ixau_render_get_one_nr_nodes_max(params->kind, floats) - open.count;
  *granted = room < wanted ? (room > 0 ? room : 0) : wanted;
  return append_vertices(*granted, (uint32_t)*granted * vertex_bytes);
}

uint8_t *ixau_render_add_command(int32_t kind, int32_t size) {
  IXAU_ASSERT(kind >= 0 && kind <= IXAU_KIND_LAST && size >= (int32_t)sizeof(ixau_record_header));
  // Rounds up to a multiple of 16: 16 stays 16, while 17 and 20 become 32. The header stores the
  // rounded size.
  uint32_t rounded = ((uint32_t)size + 15) & ~15u;
  IXAU_ASSERT(rounded <= IXAU_RENDER_RECORD_MAX && rounded <= ixau_render.capacity);
  if (ixau_render.used > 0 && rounded > space_left()) ixau_render_flush_buf_local();
  // A primitive after the command must not join a record before it, or it would be drawn ahead of
  // the command.
  ixau_render_close_open();
  uint8_t *record = append_record((uint16_t)kind, rounded);
  memset(record + sizeof(ixau_record_header), 0, rounded - sizeof(ixau_record_header));
  return record;
}

// Cuts the open record down to its first count vertices. The pointer must be the start of the
// record's vertices, so this does not suit a request that was merged behind others. Of 10 vertices
// of 6 floats cut to 4, 96 bytes stay and 144 go back to the buffer.
void ixau_render_change_nr_nodes(const float *vertices, int32_t count, int32_t floats) {
  IXAU_ASSERT(ixau_render.last_draw);
  ixau_draw_record draw = read_draw(ixau_render.last_draw);
  IXAU_ASSERT(vertices == draw.vertices && count >= 0 && floats > 0);
  uint32_t kept = (uint32_t)count * (uint32_t)floats * 4;
  uint32_t written = draw.header.size - draw_header_bytes;
  IXAU_ASSERT(kept <= written && ixau_render.used > written - kept);
  ixau_render.used -= written - kept;
  draw.header.size = (uint16_t)(draw_header_bytes + kept);
  draw.count = count;
  memcpy(ixau_render.last_draw, &draw, sizeof draw);
}

// Here count is the number to give back from the end, not the number to keep, so it also works on
// a merged record: after a grant of 12 with 9 written, pass 3.
void ixau_render_change_nr_nodes_tail(int32_t count, int32_t floats) {
  IXAU_ASSERT(ixau_render.last_draw && count >= 0);
  ixau_draw_record draw = read_draw(ixau_render.last_draw);
  uint32_t bytes = (uint32_t)count * (uint32_t)floats * 4;
  IXAU_ASSERT(draw.count >= count && draw.header.size >= draw_header_bytes + bytes);
  draw.count -= count;
  draw.header.size = (uint16_t)(draw.header.size - bytes);
  ixau_render.used -= bytes;
  memcpy(ixau_render.last_draw, &draw, sizeof draw);
}

// Gives the most vertices the open record can hold in all, including those already in it, limited
// by both the buffer's end and the record size. Kind 4 is cut to whole triples and kind 5 to
// pairs: 1000 bytes at 6 floats hold 41 vertices, giving 39 and 40.
int32_t ixau_render_get_one_nr_nodes_max(int32_t kind, int32_t floats) {
  IXAU_ASSERT(floats > 0 && ixau_render.last_draw);
  ixau_draw_record draw = read_draw(ixau_render.last_draw);
  const uint8_t *start = reinterpret_cast<const uint8_t *>(draw.vertices);
  uint32_t room = (uint32_t)(ixau_render.buffer + ixau_render.capacity - start);
  uint32_t record_room = IXAU_RENDER_RECORD_MAX - draw_header_bytes;
  if (record_room < room) room = record_room;
  int32_t count = (int32_t)(room / ((uint32_t)floats * 4));
  switch (kind) {
    case 4:
      return count - count % 3;
    case 5:
      return count - count % 2;
    default:
      ixau_log_fatal(ixau_module_render, "%s unknown primitive kind(%d)", "ixau_render_get_one_nr_nodes_max",
                     kind);
  }
}
