// The render entry in direct and buffered mode, the records of the command
// buffer as a host flush function sees them, and their replay.
#include <string.h>

#include <string>
#include <vector>

#include "ixa-recording-host.h"
#include "ixa-log.h"
#include "ixa-render-buf.h"
#include "ixa-render-entry.h"
#include "ixa-sys-state.h"

using Trace = std::vector<std::string>;

// The fixture pairs the player host of the base class with a recorder whose callbacks each leave
// one line in rec.trace. Tests install the recorder's block, make calls through ixa_render_live
// and compare the trace. In direct mode a line appears with the call; in buffered mode it appears
// once a flush replays the records. After rec.take_flush() a flush is not replayed but traced as
// one line: the used count, then kind/size@offset for each record.
class RenderTest : public IxaPlayerTest {
 protected:
  // The buffered flag (0x800) is set before the block is installed, because installing is what
  // creates or drops the buffer. Clearing comes last, as installing can itself flush old records
  // into the trace. The ids in leave_out name callbacks that the block will lack.
  void Install(bool buffered, const std::vector<int> &leave_out = {}) {
    ixa_system_set_flags(0x800, buffered ? 0x800 : 0);
    ixa_render_set_params(rec.block(leave_out));
    rec.trace.clear();
    host.clear();
  }

  // One call of each recorded kind, with arguments that show their order.
  static void EveryRecordedCall() {
    const float mul[4] = {0.5f, 1, 1, 0.25f}, add[4] = {1, 2, 3, 4};
    const float rect[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    float m44[16];
    for (int i = 0; i < 16; i++) m44[i] = (float)i;
    uint8_t block[48] = {};
    // The 48-byte block is four integers, four multipliers and four offsets. The first integer,
    // 11, is the kind that the record test looks up again inside the recorded bytes.
    int32_t head[4] = {11, 1, 3, -4};
    memcpy(block, head, sizeof head);
    memcpy(block + 16, mul, 16);
    memcpy(block + 32, add, 16);
    const uint8_t hsv[16] = {100, 1, 0, 0};
    ixa_render_table &t = ixa_render_live;
    t.init_frame();
    t.set_mask(1, 2, -3, 4, 50, 60);
    t.set_blend_func(53);
    t.set_priority(7);
    t.set_filter(100, 1, hsv);
    t.set_filter(6, 0, nullptr);
    t.draw_primitive(rect, 4, block, 99);
    // The user value needs more than 32 bits, so a record that kept just the lower half would show
    // up in the replay.
    t.draw_shape(42, mul, add, 0x1234567890ull);
    t.load_matrix(m44);
    t.load_matrix44(m44);
    t.load_projection_matrix44(m44);
    // Null is a case of its own: it is recorded as kind 35 with 16 bytes, while a matrix gives
    // kind 11 with 80.
    t.load_projection_matrix44(nullptr);
    t.set_draw_rect(rect);
    t.sound_call("intro");
    t.sound_stop("intro");
    t.sound_stop_all();
    t.sound_volume("loop", 0.75f);
    t.sound_pan("loop", -0.5f);
    t.sound_fade("loop", 1.0f, 0.0f, 2.5f);
    t.mouse_disp(1);
    t.send_message("hello");
    t.finish_frame();
  }

  IxaRecordingHost rec{host};
};

TEST_F(RenderTest, ExportsKeepTheInstalledBlock) {
  Install(false);
  const ixa_render_params *block = rec.block();
  // The getter must return the very pointer that was installed, not the address of a copy.
  ixa_render_set_params(block);
  EXPECT_EQ(ixa_render_get_params(), block);
  ixa_render_set_params(nullptr);
  EXPECT_EQ(ixa_render_get_params(), nullptr);
  ixa_render_set_params(&host.block);
}

// The used count is the sum of the record sizes, 16+48+48+16 = 128. A record starts at 16 times
// the sum before it, so the second shape lies at 16*(16+48) = 1024.
TEST_F(RenderTest, BufferedFrameFlushesOnceAtFinishFrame) {
  Install(true);
  rec.take_flush();
  const float mul[4] = {1, 1, 1, 1}, add[4] = {0, 0, 0, 0};
  ixa_render_live.init_frame();
  ixa_render_live.draw_shape(3, mul, add, 0);
  ixa_render_live.draw_shape(4, mul, add, 0);
  EXPECT_TRUE(rec.trace.empty());
  ixa_render_live.finish_frame();
  EXPECT_EQ(rec.trace, Trace({"flush used=128 1/16@0 8/48@256 8/48@1024 2/16@1792"}));
}

// Records of 16 bytes start 256 bytes apart, so the 32nd lies at 31*256 = 7936 and used reaches
// 32*16 = 512. The next call flushes these before it records itself.
TEST_F(RenderTest, ThirtyThirdRecordFlushesTheFirstThirtyTwo) {
  Install(true);
  rec.take_flush();
  for (int i = 0; i < 32; i++) ixa_render_live.sound_stop_all();
  EXPECT_TRUE(rec.trace.empty());
  ixa_render_live.mouse_disp(0);
  ASSERT_EQ(rec.trace.size(), 1u);
  // With position 0, rfind tests for a prefix, so only the start of the long line has to be
  // spelled out.
  EXPECT_EQ(rec.trace[0].rfind("flush used=512 21/16@0 21/16@256 ", 0), 0u) << rec.trace[0];
  EXPECT_NE(rec.trace[0].find(" 21/16@7936"), std::string::npos);
  // The mouse record that forced the flush (kind 26) must not be part of it. It becomes the first
  // record of the emptied buffer, at offset 0.
  EXPECT_EQ(rec.trace[0].find("26/"), std::string::npos);
  ixa_system_command(IXA_CMD_FLUSH);
  EXPECT_EQ(rec.trace.back(), "flush used=16 26/16@0");
}

// A query needs its answer at once, so it cannot be recorded. The pending records are replayed
// first, which keeps the host's view in call order. Here take_flush is left out so that the replay
// reaches the callbacks.
TEST_F(RenderTest, QueryInTheMiddleOfAFrameFlushesFirst) {
  Install(true);
  rec.shapes["hero"] = {5, {0, 10, 0, 20}};
  const float mul[4] = {1, 1, 1, 1}, add[4] = {0, 0, 0, 0};
  ixa_render_live.init_frame();
  ixa_render_live.draw_shape(5, mul, add, 0);
  float rect[4] = {};
  // The table returns the host's own 1 for a known shape; the query wrappers turn that into 0.
  EXPECT_EQ(ixa_render_live.get_shape_rect(5, rect), 1);
  EXPECT_EQ(rect[3], 20.0f);
  EXPECT_EQ(rec.trace, Trace({"init_frame", "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0",
                              "get_shape_rect 5"}));
}

// Every recorded call comes back out of the replay with the arguments the
// direct call would have had, in the same order.
TEST_F(RenderTest, ReplayGivesTheHostWhatDirectCallsGive) {
  Install(false);
  EveryRecordedCall();
  // The direct trace is copied because the next Install clears rec.trace.
  Trace direct = rec.trace;
  ASSERT_EQ(direct.size(), 22u);
  Install(true);
  EveryRecordedCall();
  // No flush command is needed here: finish_frame, the last recorded call, flushes.
  EXPECT_EQ(rec.trace, direct);
  EXPECT_EQ(direct[11], "load_projection_matrix44 null");
  EXPECT_EQ(direct[5], "set_filter 6 0 null");
}

TEST_F(RenderTest, RecordsCarryTheirArgumentsAtTheirOffsets) {
  Install(true);
  std::vector<std::vector<uint8_t>> seen;
  // A lambda that converts to a plain function pointer cannot capture, so it reaches the local
  // vector through this static pointer.
  static std::vector<std::vector<uint8_t>> *records;
  records = &seen;
  ixa_system_command(IXA_CMD_SET_FLUSH, +[](ixa_render_buffer *b) {
    // The walk moves on by the record's size but addresses data in steps of 16, so a 48-byte
    // record is followed by the next one 768 bytes later.
    for (int32_t at = 0; at < b->used;) {
      const uint8_t *r = b->data + 16 * at;
      uint16_t size;
      // The size is a 16-bit value at byte 2, after the kind in byte 0. It is copied out with
      // memcpy, which asks nothing of the alignment.
      memcpy(&size, r + 2, 2);
      // Each record is copied, since the buffer is filled again after the flush.
      records->emplace_back(r, r + size);
      at += size;
    }
    // The flush function itself marks the records as consumed by setting used to 0.
    b->used = 0;
  });
  // The layer must be set before the calls, because set_priority stores the one current at
  // recording time.
  ixa_sys.current_layer = 0x1234;
  EveryRecordedCall();
  ASSERT_EQ(seen.size(), 22u);
  auto i32 = [](const std::vector<uint8_t> &r, int at) {
    int32_t v;
    memcpy(&v, r.data() + at, 4);
    return v;
  };
  struct Expect {
    size_t index;
    int kind, size;
  };
  // Rows follow the call order of EveryRecordedCall. A 4x4 matrix of 64 bytes makes a record of
  // 80, and the two set_filter calls differ in kind: 6 with data, 36 with null.
  for (const Expect &e : std::vector<Expect>{{0, 1, 16},  {1, 3, 32},  {2, 4, 16},  {3, 5, 16},
                                             {4, 6, 48},  {5, 36, 16}, {6, 7, 80},  {7, 8, 48},
                                             {8, 9, 32},  {9, 10, 80}, {10, 11, 80}, {11, 35, 16},
                                             {12, 14, 32}, {13, 19, 16}, {14, 20, 16}, {15, 21, 16},
                                             {16, 22, 16}, {17, 23, 16}, {18, 24, 32}, {19, 26, 16},
                                             {20, 27, 16}, {21, 2, 16}}) {
    EXPECT_EQ(seen[e.index][0], e.kind) << e.index;
    EXPECT_EQ(seen[e.index].size(), (size_t)e.size) << e.index;
  }
  EXPECT_EQ(i32(seen[1], 8), 2);      // set_mask level
  EXPECT_EQ(i32(seen[1], 12), -3);    // set_mask x
  EXPECT_EQ(i32(seen[3], 4), 7);      // priority
  EXPECT_EQ(i32(seen[3], 8), 0x1234); // layer current when recorded
  EXPECT_EQ(seen[4][16], 100);        // hsv filter data
  EXPECT_EQ(i32(seen[6], 4), 4);      // primitive count
  // The primitive's block begins at byte 24, so its 48 bytes end at 72, inside the 80-byte record.
  EXPECT_EQ(i32(seen[6], 24), 11);    // primitive block kind
  EXPECT_EQ(i32(seen[7], 4), 42);     // shape id
  EXPECT_STREQ(reinterpret_cast<const char *>(seen[18].data() + 16), "loop");
  ixa_sys.current_layer = 0;
}

TEST_F(RenderTest, ReplaySetsTheLayerThatDrewUntilFinishFrame) {
  Install(true);
  ixa_sys.current_layer = 77;
  ixa_render_live.set_priority(3);
  // The layer is back at 0 before anything is flushed, so the 77 in the trace can only come from
  // the record. After the replay the current layer must be 0 again.
  ixa_sys.current_layer = 0;
  ixa_render_live.finish_frame();
  EXPECT_EQ(rec.trace, Trace({"set_priority 3 layer=77", "finish_frame"}));
  EXPECT_EQ(ixa_get_current_layer(), 0);
}

// Bytes of filter data recorded per filter type; -1: nothing recorded.
TEST_F(RenderTest, FilterRecordsByType) {
  // byte2 is stored in data[2], from which types 4 and 103 take part of their size.
  struct Case {
    int32_t type;
    uint8_t byte2;
    int32_t size;
  };
  // For type 103 the size grows in steps of 256 from 304: 0x06 adds two (304+512 = 560), and 0x3F
  // adds four (304+1024 = 1328), although six bits are set.
  const Case cases[] = {{0, 0, 64},    {1, 0, 48},   {102, 0, 48},  {2, 0, 64},
                        {3, 0, 64},    {8, 0, 64},   {4, 3, 80},    {7, 0, 64},
                        {6, 0, 128},   {100, 0, 48}, {101, 0, 48},  {103, 0, 304},
                        {103, 0x06, 560}, {103, 0x3F, 1328}, {5, 0, -1}, {9, 0, -1},
                        {99, 0, -1},   {104, 0, -1}};
  Install(true);
  rec.take_flush();
  uint8_t data[1400] = {};
  for (const Case &c : cases) {
    data[2] = c.byte2;
    rec.trace.clear();
    ixa_render_live.set_filter(c.type, 1, data);
    ixa_system_command(IXA_CMD_FLUSH);
    // A flush is traced even when nothing was recorded, so a size of -1 expects "flush used=0". A
    // size of 64 expects "flush used=64 6/64@0".
    std::string want = c.size < 0 ? "flush used=0" : "flush used=" + std::to_string(c.size) +
                                                         " 6/" + std::to_string(c.size) + "@0";
    EXPECT_EQ(rec.trace, Trace({want})) << c.type;
  }
  rec.trace.clear();
  // Type 5 with data records nothing, but null data gives the 16-byte record of kind 36 whatever
  // the type.
  ixa_render_live.set_filter(5, 1, nullptr);
  ixa_system_command(IXA_CMD_FLUSH);
  EXPECT_EQ(rec.trace, Trace({"flush used=16 36/16@0"}));
}

TEST_F(RenderTest, DirectModeCallsAtOnceWithoutABuffer) {
  Install(true);
  size_t buffered_blocks = host.live_blocks();
  Install(false);
  // Leaving buffered mode must release exactly one host allocation, the buffer.
  EXPECT_EQ(host.live_blocks(), buffered_blocks - 1);
  ixa_render_live.sound_call("bell");
  EXPECT_EQ(rec.trace, Trace({"sound_call bell"}));
  ixa_system_command(IXA_CMD_FLUSH);
  // In direct mode the flush command has nothing to hand over and adds no line.
  EXPECT_EQ(rec.trace.size(), 1u);
}

TEST_F(RenderTest, InstallFlushesTheOldBufferFirst) {
  Install(true);
  ixa_render_live.sound_stop_all();
  // The block is installed without Install, which would clear the very line that the flush
  // produces.
  ixa_render_set_params(rec.block());
  EXPECT_EQ(rec.trace, Trace({"sound_stop_all"}));
}

TEST_F(RenderTest, MissingCallbacksReportOnEveryCall) {
  Install(false, {IXA_RENDER_DRAW_SHAPE, IXA_RENDER_GET_SCREEN_SIZE, IXA_RENDER_GET_NEAR_FAR,
                  IXA_RENDER_GET_SHAPE_ID});
  const float mul[4] = {1, 1, 1, 1}, add[4] = {};
  ixa_render_live.draw_shape(1, mul, add, 0);
  ixa_render_live.draw_shape(1, mul, add, 0);
  int32_t shape = -1;
  EXPECT_EQ(ixa_render_live.get_shape_id(&shape, "a_shape1"), 0);
  int32_t s[4] = {-1, -1, -1, -1};
  ixa_render_live.get_screen_size(&s[0], &s[1], &s[2], &s[3]);
  float near_plane = 0, far_plane = 0;
  ixa_render_live.get_near_far(&near_plane, &far_plane);
  // Without their callbacks the screen size and the planes fall back to 0, 0, 100, 100 and 1,
  // 1000. These defaults raise no error, so the three errors below are two from draw_shape and one
  // from get_shape_id.
  EXPECT_EQ(std::vector<int32_t>(s, s + 4), std::vector<int32_t>({0, 0, 100, 100}));
  EXPECT_EQ(near_plane, 1.0f);
  EXPECT_EQ(far_plane, 1000.0f);
  auto errors = host.at(1);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].module, "render-cb");
  EXPECT_NE(errors[0].text.find("draw_shape in ixa_render_params is not defined"), std::string::npos);
  EXPECT_NE(errors[2].text.find("get_shape_id in ixa_render_params is not defined"), std::string::npos);
  EXPECT_TRUE(rec.trace.empty());
}

// A sound name from content too long for the record area is not recorded:
// what came before is flushed and the call is made at once.
TEST_F(RenderTest, TextTooLongForTheBufferGoesDirectly) {
  Install(true);
  std::string name(9000, 'x');
  ixa_render_live.sound_stop_all();
  ixa_render_live.sound_call(name.c_str());
  ixa_render_live.sound_volume(name.c_str(), 0.5f);
  ASSERT_EQ(rec.trace.size(), 3u);
  EXPECT_EQ(rec.trace[0], "sound_stop_all");
  EXPECT_EQ(rec.trace[1].rfind("sound_call xxx", 0), 0u);
  EXPECT_EQ(rec.trace[2].rfind("sound_volume xxx", 0), 0u);
  // A long text that still fits goes in alone and is flushed by the next.
  std::string fits(2000, 'y');
  rec.trace.clear();
  rec.take_flush();
  ixa_render_live.send_message(fits.c_str());
  ixa_render_live.sound_stop_all();
  // The 2000 characters and their terminator give a record of 2016, a multiple of 16. The stop
  // call that forced this flush stays behind in the buffer.
  EXPECT_EQ(rec.trace, Trace({"flush used=2016 27/2016@0"}));
}

TEST_F(RenderTest, DataVersionsTheHostAccepts) {
  struct Case {
    uint32_t spec;
    uint32_t version;
    int32_t result;
  };
  // A plain specification accepts just its own version. With the top bit set it names two, one in
  // bits 16 to 30 and one in the low 16 bits: 0x80010100 takes 1 and 0x100 but refuses 0x200 with
  // -8.
  const Case cases[] = {{1, 1, 0},           {1, 0x100, -8},          {0x100, 0x100, 0},
                        {0x200, 0x200, 0},   {0x200, 0x100, -8},      {0x80010100, 1, 0},
                        {0x80010100, 0x100, 0}, {0x80010100, 0x200, -8}, {0x81000200, 0x100, 0},
                        {0x81000200, 0x200, 0}, {0x81000200, 1, -8},  {0xFFFFFFFF, 0x300, 0}};
  ixa_render_params block = host.params();
  for (const Case &c : cases) {
    block.data_versions = c.spec;
    ixa_render_set_params(&block);
    host.clear();
    // Several rows expect the same warning, so the log's repeat state is reset before each check.
    ixa_log_repeat_reset();
    EXPECT_EQ(ixa_render_check_data_version(c.version), c.result) << c.spec << " " << c.version;
    // The warning depends on the version alone: 0x100 is reported as old both where it is accepted
    // and where it is refused.
    EXPECT_EQ(host.logged(2, "This is old data!!!"), c.version == 1 || c.version == 0x100);
  }
  // With no block installed there is no declaration to match, and the version is refused. This
  // also drops the pointer to the local block.
  ixa_render_set_params(nullptr);
  EXPECT_EQ(ixa_render_check_data_version(0x200), -8);
  ixa_render_set_params(&host.block);
}

using RenderDeathTest = IxaPlayerTest;

// The host declares which versions it reads; a declaration outside the
// known ones is a broken host contract.
TEST_F(RenderDeathTest, UnknownDataVersionSpecificationIsFatal) {
  ixa_render_params block = host.params();
  block.data_versions = 0x300;
  ixa_render_set_params(&block);
  // The statement runs in a child process, so the hook set there does not reach other tests. It
  // copies the log text to stderr, where the pattern is matched, and the predicate accepts a
  // signal or a non-zero exit code.
  EXPECT_EXIT(
      {
        ixa_log_set_hook(1, [](const char *, const char *text) { fprintf(stderr, "hook:%s\n", text); });
        ixa_render_check_data_version(0x200);
      },
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; },
      "hook:unknown data_version specify 0x000300");
  ixa_render_set_params(&host.block);
}
