// Drives the renderer the two ways the player does: records in the
// player's command buffer layout handed to the flush function, or the
// renderer's own block called one function at a time. A scene written
// against `Frame` runs either way, so the two traces can be compared.
#ifndef IXAU_REPLAY_SUPPORT_H
#define IXAU_REPLAY_SUPPORT_H

#include <string.h>

#include <string>
#include <vector>

#include "ixa-recording-host.h"
#include "ixau-fixture.h"
#include "render/ixau-render-state.h"

// A draw-primitive parameter block.
inline ixau_prim_params prim_block(int32_t kind, uint32_t format, uint32_t texture = 0) {
  // Zeroing first leaves the added colour and the second texture slot at 0. The multiply factors
  // then have to be raised to 1, since 0 would multiply the colours away. prim_block(4, 9, 3)
  // traces as kind=4 flags=9 alpha=3,0.
  ixau_prim_params p = {};
  p.kind = kind;
  p.format = format;
  p.texture[0] = texture;
  for (float &m : p.multiply) m = 1.0f;
  return p;
}

// The calls of a frame, made on either path.
class Frame {
 public:
  virtual ~Frame() = default;
  virtual void init_frame() = 0;
  virtual void finish_frame() = 0;
  virtual void set_mask(int32_t mode, int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual void set_blend_func(uint32_t code) = 0;
  virtual void set_priority(int32_t priority, int32_t layer) = 0;
  // `bytes` is the length of `data` and matters to the packed path alone. Null data is allowed.
  virtual void set_filter(int32_t type, uint8_t flag, const uint8_t *data, int32_t bytes) = 0;
  // The packed path stores the `vertices` pointer and not the floats, so the array has to stay
  // alive and unchanged until the frame is flushed.
  virtual void draw_primitive(const float *vertices, int32_t count, const ixau_prim_params &p, uint64_t user) = 0;
  virtual void draw_shape(uint32_t shape, const float *mul, const float *add, uint64_t user) = 0;
  virtual void load_matrix(const float *six) = 0;
  virtual void load_matrix44(const float *sixteen) = 0;
  virtual void load_projection(const float *sixteen) = 0;
  virtual void set_draw_rect(float x0, float x1, float y0, float y1) = 0;
  virtual void sound_call(const char *name) = 0;
  // Hands what was recorded to the renderer (nothing on the direct path).
  virtual void flush() = 0;
};

// The player's buffer: records 16 x size bytes apart, size the record's
// bytes rounded up to 16.
class PackedFrame : public Frame {
 public:
  PackedFrame() : area_(64 * 1024) {}
  void init_frame() override { add(IXA_RENDER_INIT_FRAME, 16); }
  void finish_frame() override {
    add(IXA_RENDER_FINISH_FRAME, 16);
    flush();
  }
  void set_mask(int32_t mode, int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) override {
    int32_t args[6] = {mode, level, x, y, w, h};
    memcpy(add(IXA_RENDER_SET_MASK, 32) + 4, args, sizeof args);
  }
  void set_blend_func(uint32_t code) override { memcpy(add(IXA_RENDER_SET_BLEND_FUNC, 16) + 4, &code, 4); }
  void set_priority(int32_t priority, int32_t layer) override {
    uint8_t *r = add(IXA_RENDER_SET_PRIORITY, 16);
    memcpy(r + 4, &priority, 4);
    memcpy(r + 8, &layer, 4);
  }
  // Without data the record gets a kind of its own and 16 bytes. With data the payload starts at
  // offset 16, so 16 bytes of it make a 48-byte record.
  void set_filter(int32_t type, uint8_t flag, const uint8_t *data, int32_t bytes) override {
    uint8_t *r = add(data ? IXA_RENDER_SET_FILTER : IXA_RENDER_FILTER_NO_DATA, data ? bytes + 32 : 16);
    memcpy(r + 4, &type, 4);
    r[8] = flag;
    if (data) memcpy(r + 16, data, (size_t)bytes);
  }
  void draw_primitive(const float *vertices, int32_t count, const ixau_prim_params &p, uint64_t user) override {
    uint8_t *r = add(IXA_RENDER_DRAW_PRIMITIVE, 80);
    memcpy(r + 4, &count, 4);
    memcpy(r + 8, &vertices, sizeof vertices);
    memcpy(r + 16, &user, 8);
    memcpy(r + 24, &p, 48);
  }
  void draw_shape(uint32_t shape, const float *mul, const float *add_colour, uint64_t user) override {
    uint8_t *r = add(IXA_RENDER_DRAW_SHAPE, 48);
    memcpy(r + 4, &shape, 4);
    memcpy(r + 8, mul, 16);
    memcpy(r + 24, add_colour, 16);
    memcpy(r + 40, &user, 8);
  }
  void load_matrix(const float *six) override { memcpy(add(IXA_RENDER_LOAD_MATRIX, 32) + 8, six, 24); }
  void load_matrix44(const float *m) override { memcpy(add(IXA_RENDER_LOAD_MATRIX44, 80) + 16, m, 64); }
  // A null matrix can't be copied from, so it becomes a record kind without payload; the direct
  // path passes the null on instead.
  void load_projection(const float *m) override {
    if (m) memcpy(add(IXA_RENDER_LOAD_PROJECTION_MATRIX44, 80) + 16, m, 64);
    else add(IXA_RENDER_PROJECTION_NONE, 16);
  }
  void set_draw_rect(float x0, float x1, float y0, float y1) override {
    float r[4] = {x0, x1, y0, y1};
    memcpy(add(IXA_RENDER_SET_DRAW_RECT, 32) + 4, r, 16);
  }
  // n + 6 covers the 4-byte header, the name and its terminating zero, with a byte over: "hit"
  // asks for 9 bytes and gets 16.
  void sound_call(const char *name) override {
    int32_t n = (int32_t)strlen(name);
    memcpy(add(IXA_RENDER_SOUND_CALL, n + 6) + 4, name, (size_t)n + 1);
  }
  // The renderer is expected to set `used` to 0 in the block it was given. That block is a local
  // copy, so `used_` has to be reset here as well, or the next flush would replay the same
  // records.
  void flush() override {
    ixa_render_buffer buffer = {};
    buffer.capacity = 0xFFFF;
    buffer.used = used_;
    buffer.data = area_.data();
    bytecode_buffer_flush(&buffer);
    EXPECT_EQ(buffer.used, 0);
    used_ = 0;
  }

 private:
  // Reserves a record, writes its kind and size into the first four bytes and returns its start
  // for the caller to fill. The pointer is good until the next `add`, which may flush and reuse
  // the area.
  uint8_t *add(uint16_t kind, int32_t bytes) {
    uint16_t size = (uint16_t)((bytes + 15) & ~15);
    // Full: handed over as the player does.
    if (16 * (size_t)(used_ + size) > area_.size()) flush();
    uint8_t *r = area_.data() + 16 * (size_t)used_;
    // Clears the record's own bytes, not the whole step of 16 x size. The area is reused after a
    // flush, so fields a caller leaves unset would otherwise hold old data.
    memset(r, 0, size);
    memcpy(r, &kind, 2);
    memcpy(r + 2, &size, 2);
    used_ = (uint16_t)(used_ + size);
    return r;
  }
  std::vector<uint8_t> area_;
  // Sum of the record sizes, in steps of 16 bytes: after a 16-byte and a 32-byte record it is 48,
  // and the next record starts at byte 768. The area is full at 4,096, well within 16 bits.
  uint16_t used_ = 0;
};

// The renderer's own block, called directly.
class DirectFrame : public Frame {
 public:
  void init_frame() override { fn<ixa_render_init_frame_fn>(IXA_RENDER_INIT_FRAME)(); }
  void finish_frame() override { fn<ixa_render_finish_frame_fn>(IXA_RENDER_FINISH_FRAME)(); }
  void set_mask(int32_t mode, int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) override {
    fn<ixa_render_set_mask_fn>(IXA_RENDER_SET_MASK)(mode, level, x, y, w, h);
  }
  void set_blend_func(uint32_t code) override { fn<ixa_render_set_blend_func_fn>(IXA_RENDER_SET_BLEND_FUNC)(code); }
  // The callback has no argument for the layer, so it is dropped here and travels only in the
  // packed record.
  void set_priority(int32_t priority, int32_t) override {
    fn<ixa_render_set_priority_fn>(IXA_RENDER_SET_PRIORITY)(priority);
  }
  void set_filter(int32_t type, uint8_t flag, const uint8_t *data, int32_t) override {
    fn<ixa_render_set_filter_fn>(IXA_RENDER_SET_FILTER)(type, flag, data);
  }
  void draw_primitive(const float *vertices, int32_t count, const ixau_prim_params &p, uint64_t user) override {
    fn<ixa_render_draw_primitive_fn>(IXA_RENDER_DRAW_PRIMITIVE)(vertices, count, &p, user);
  }
  void draw_shape(uint32_t shape, const float *mul, const float *add, uint64_t user) override {
    fn<ixa_render_draw_shape_fn>(IXA_RENDER_DRAW_SHAPE)(shape, mul, add, user);
  }
  void load_matrix(const float *six) override { fn<ixa_render_load_matrix_fn>(IXA_RENDER_LOAD_MATRIX)(six); }
  void load_matrix44(const float *m) override { fn<ixa_render_load_matrix_fn>(IXA_RENDER_LOAD_MATRIX44)(m); }
  void load_projection(const float *m) override {
    fn<ixa_render_load_matrix_fn>(IXA_RENDER_LOAD_PROJECTION_MATRIX44)(m);
  }
  void set_draw_rect(float x0, float x1, float y0, float y1) override {
    float r[4] = {x0, x1, y0, y1};
    fn<ixa_render_set_draw_rect_fn>(IXA_RENDER_SET_DRAW_RECT)(r);
  }
  void sound_call(const char *name) override { fn<ixa_render_sound_fn>(IXA_RENDER_SOUND_CALL)(name); }
  void flush() override {}

 private:
  // Positions count from 1 and the callback array from 0, hence the - 1. `Fn` has to be the
  // signature that belongs to the position; the cast checks nothing.
  template <typename Fn>
  static Fn fn(int32_t position) {
    return reinterpret_cast<Fn>(ixau_render_own_block()->callbacks[position - 1]);
  }
};

// The game's block fills positions 1 to 8 and 11 to 13 only.
inline std::vector<int> game_leaves_out() {
  // Names the positions to leave empty, not the filled ones: the two matrix loads and the run from
  // the draw rectangle through IXA_RENDER_CALL_FUNCTION, both ends included.
  std::vector<int> out = {IXA_RENDER_LOAD_MATRIX, IXA_RENDER_LOAD_MATRIX44};
  for (int p = IXA_RENDER_SET_DRAW_RECT; p <= IXA_RENDER_CALL_FUNCTION; p++) out.push_back(p);
  return out;
}

// The parameter picks the path: true makes `frame()` return `packed`, false `direct`. Both frames
// are members, so a test can also name one outright.
class ReplayTest : public IxauTest, public ::testing::WithParamInterface<bool> {
 protected:
  void install(const std::vector<int> &leave_out = {}) {
    ixau_render_install(recorder.block(leave_out));
    recorder.trace_triangles = true;
  }
  Frame &frame() { return GetParam() ? static_cast<Frame &>(packed) : static_cast<Frame &>(direct); }
  // rfind from position 0 is a starts-with test, so the prefix "draw_primitive data 6" would take
  // in a count of 60 too.
  std::vector<std::string> lines(const std::string &prefix) const {
    std::vector<std::string> out;
    for (const auto &line : recorder.trace)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  IxaRecordingHost recorder{host};
  PackedFrame packed;
  DirectFrame direct;
};

#endif
