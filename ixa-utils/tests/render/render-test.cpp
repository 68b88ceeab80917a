// The renderer's installation, its own block's forwards and the primitive
// buffer with its flush to the game's block.
#include <string.h>

#include "ixa-recording-host.h"
#include "ixau-fixture.h"
#include "render/ixau-render-state.h"

namespace {

// Most tests fill the renderer's buffer directly, flush it and compare what the recording host
// saw. The state lies in the global ixau_render, so its fields can be set and read between the
// steps.
class RenderTest : public IxauTest {
 protected:
  void install(const std::vector<int> &leave_out = {}) { ixau_render_install(recorder.block(leave_out)); }
  // Everything not set here is zero. Two calls with equal arguments give equal parameters, which
  // is what lets their draws merge.
  ixau_prim_params params(int32_t kind, uint32_t texture = 3) {
    ixau_prim_params p = {};
    p.kind = kind;
    p.texture[0] = texture;
    for (float &m : p.multiply) m = 1.0f;
    return p;
  }
  // Puts `count` vertices of 4 floats into the buffer.
  void put(const ixau_prim_params &p, int32_t count, uint64_t user = 7) {
    // The returned pointer is where this call's vertices belong, 16 bytes each. The 9 shows up as
    // flags=9 in the trace; `user` is part of what keeps draws apart.
    float *v = ixau_render_get_buf(count, 4, &p, 9, user);
    for (int32_t i = 0; i < count * 4; i++) v[i] = (float)i;
  }
  // Matches from the start of the line only, and keeps the order of the calls.
  std::vector<std::string> lines(const std::string &prefix) const {
    std::vector<std::string> out;
    for (const auto &line : recorder.trace)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  IxaRecordingHost recorder{host};
};

// The player gets the renderer's block instead of the game's, but with the game's data versions
// and memory settings taken over.
TEST_F(RenderTest, InstallPutsTheOwnBlockIntoThePlayer) {
  install();
  const ixa_render_params *own = ixa_render_get_params();
  ASSERT_EQ(own, ixau_render_own_block());
  EXPECT_EQ(own->data_versions, recorder.block()->data_versions);
  EXPECT_EQ(own->malloc_cb, recorder.block()->malloc_cb);
  EXPECT_EQ(own->heap_user, recorder.block()->heap_user);
  // The default of 1024 nodes, at 24 bytes each.
  EXPECT_EQ(ixau_render.capacity, 1024u * 24);
}

TEST_F(RenderTest, EqualPrimitivesShareOneDraw) {
  install({IXA_RENDER_SET_DRAW_RECT});
  // 3 and 6 vertices of the same kind and texture become one draw of 9. Five calls thus end as
  // four draws: 9, 3, 4 and 4.
  put(params(4), 3);
  put(params(4), 6);
  put(params(4, 4), 3);  // another texture
  put(params(5), 4);
  // Joining two strips would add triangles between the last vertices of one and the first of the
  // next.
  put(params(5), 4);  // strips never merge
  ixau_render_flush();
  auto draws = lines("draw_primitive");
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_NE(draws[0].find("data 9 kind=4 flags=9 alpha=3"), std::string::npos) << draws[0];
  EXPECT_NE(draws[1].find("data 3 kind=4 flags=9 alpha=4"), std::string::npos) << draws[1];
  EXPECT_NE(draws[2].find("data 4 kind=5"), std::string::npos) << draws[2];
  EXPECT_TRUE(lines("set_draw_rect").empty());
  // Counts the draws sent, not the five requests.
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_HOST, 2 * IXA_RENDER_DRAW_PRIMITIVE), 4);
  EXPECT_EQ(ixau_render.used, 0u);
}

TEST_F(RenderTest, DrawRectanglePlaceholderTakesTheBounds) {
  install();
  put(params(4), 3);  // no bounds yet: the placeholder sends nothing
  // A command in between closes the first draw. Without it the next vertices would join that draw
  // instead of opening one with a placeholder of its own.
  ixau_render_add_command(IXA_RENDER_SET_BLEND_FUNC, 8);
  ixau_render.draw_rect_flags = IXAU_DRAW_RECT_BOUNDS;
  // Order: left, right, top, bottom. The merged draw takes the union of both bounds: 1,5,2,6 and
  // 0,4,3,9 give 0,5,2,9.
  float bounds[4] = {1, 5, 2, 6};
  memcpy(ixau_render.bounds, bounds, sizeof bounds);
  put(params(4), 3);
  float wider[4] = {0, 4, 3, 9};
  memcpy(ixau_render.bounds, wider, sizeof wider);
  put(params(4), 3);
  ixau_render_flush();
  auto rects = lines("set_draw_rect");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], "set_draw_rect 0,5,2,9");
  EXPECT_EQ(lines("draw_primitive").size(), 2u);
  EXPECT_EQ(lines("set_blend_func").size(), 1u);
}

TEST_F(RenderTest, MatrixModeSendsTheWorldMatrixWithEveryDraw) {
  install();
  // In this mode even equal primitives stay apart, so that each has its matrix in front: two draws
  // here where EqualPrimitivesShareOneDraw would get one.
  ixau_set_flags(IXAU_FLAG_MATRIX_EVERY_PRIMITIVE, IXAU_FLAG_MATRIX_EVERY_PRIMITIVE);
  put(params(4), 3);
  put(params(4), 3);
  ixau_render_flush();
  EXPECT_EQ(lines("load_matrix44 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1").size(), 2u);
  EXPECT_EQ(lines("draw_primitive").size(), 2u);
}

TEST_F(RenderTest, NoRecordPassesItsSixteenBitSize) {
  // 4096 * 24 = 98304 bytes, more than a 16-bit size can hold, so the record's size can be the
  // limit before the buffer's end is.
  ixau_set_value(IXAU_VALUE_MAX_NR_NODES, 4096);
  install({IXA_RENDER_SET_DRAW_RECT});
  int32_t total = 0;
  for (int i = 0; i < 4; i++) {
    ixau_prim_params p = params(4);
    uint64_t user = 100 + i;  // every round opens a draw of its own
    // Opens a draw without vertices, so that the room can be asked for before any are written. The
    // put below has the same parameters and user and so extends this draw.
    float *v = ixau_render_get_buf(0, 4, &p, 9, user);
    int32_t room = ixau_render_get_one_nr_nodes_max(4, 4);
    // Whole triangles only. A record is 72 bytes plus 16 for each vertex, so at most 4091 would
    // fit, and 4089 is the largest multiple of 3: 72 + 4089 * 16 = 65496.
    EXPECT_EQ(room % 3, 0);
    EXPECT_LE(72 + room * 16, 65535);
    ixau_render_change_nr_nodes(v, 0, 4);
    put(p, room, user);
    total += room;
    uint16_t size;
    // The size is kept in the record itself, two bytes from its start; memcpy reads it without
    // relying on alignment.
    memcpy(&size, ixau_render.last_draw + 2, sizeof size);
    EXPECT_EQ(size, 72 + room * 16);
  }
  ixau_render_flush();
  int32_t sent = 0;
  // "draw_primitive data " is 20 characters long, so stoi starts at the vertex count and stops at
  // the space after it. The sum shows that no vertex was lost between the draws.
  for (const auto &line : lines("draw_primitive")) sent += std::stoi(line.substr(20));
  EXPECT_EQ(sent, total);
}

TEST_F(RenderTest, ShrinkingTheOpenDraw) {
  install();
  ixau_prim_params p = params(4);
  float *v = ixau_render_get_buf(6, 4, &p, 9, 7);
  uint32_t used = ixau_render.used;
  // Going from 6 to 3 vertices gives back 3 * 16 = 48 bytes of the buffer.
  ixau_render_change_nr_nodes(v, 3, 4);
  EXPECT_EQ(ixau_render.used, used - 3 * 16);
  // The pointer must be the one the open draw was given, and the arguments must fit that draw,
  // which was opened with 4 for both kind and floats per vertex. Otherwise the process ends.
  EXPECT_DEATH(ixau_render_change_nr_nodes(v + 1, 3, 4), "");
  EXPECT_DEATH(ixau_render_get_one_nr_nodes_max(6, 4), "");
}

TEST_F(RenderTest, FlushCallsByKind) {
  install();
  // A record is a 4-byte head followed by its arguments: six 32-bit values make 28.
  uint8_t *mask = ixau_render_add_command(IXA_RENDER_SET_MASK, 28);
  int32_t args[6] = {1, 2, 3, 4, 5, 6};
  memcpy(mask + 4, args, sizeof args);
  ixau_render_add_command(IXA_RENDER_PROJECTION_NONE, 4);
  // Here the arguments are a value at byte 4 and a single byte at 8, hence the size of 9.
  uint8_t *filter = ixau_render_add_command(IXA_RENDER_FILTER_NO_DATA, 9);
  filter[4] = 2, filter[8] = 1;
  // A removed record is stepped over by its size and causes no call.
  ixau_render_add_command(IXAU_KIND_REMOVED, 16);
  ixau_render_flush();
  EXPECT_EQ(recorder.trace, (std::vector<std::string>{"set_mask 1 2 3,4,5,6", "load_projection_matrix44 null",
                                                      "set_filter 2 1 null"}));
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_HOST, 2 * IXA_RENDER_SET_MASK), 1);
}

TEST_F(RenderTest, UnknownRecordKindDropsTheRest) {
  install();
  ixau_render_add_command(IXA_RENDER_SET_BLEND_FUNC, 8);
  uint8_t *bad = ixau_render_add_command(IXA_RENDER_SET_BLEND_FUNC, 8);
  // The first byte of a record is its kind. The record before this one is still sent, the one
  // after it is not.
  bad[0] = 40;
  ixau_render_add_command(IXA_RENDER_SET_BLEND_FUNC, 8);
  ixau_render_flush();
  EXPECT_EQ(lines("set_blend_func").size(), 1u);
  EXPECT_TRUE(host.logged(2, "ixau_render_flush_buf_local type error(40)"));
  EXPECT_TRUE(host.logged(4, "   40 16"));
}

TEST_F(RenderTest, Statistics) {
  install();
  // With nothing counted yet the share is printed as 0.0% instead of dividing by zero.
  EXPECT_EQ(ixau_render_print_info(), 0);
  EXPECT_TRUE(host.logged(3, "MASK 0 -> 0   0.0%"));
  EXPECT_TRUE(host.logged(3, "PRIMITIVE (0+0) -> 0   0.0%"));
  ixau_render_count_player(IXA_RENDER_DRAW_PRIMITIVE);
  ixau_render_count_player(IXA_RENDER_DRAW_SHAPE);
  ixau_command(IXAU_CMD_RENDER_DEBUG, IXAU_RENDER_DEBUG_NO_STATS, IXAU_RENDER_DEBUG_NO_STATS);
  // Not counted while statistics are off, so the player's count stays at 1.
  ixau_render_count_player(IXA_RENDER_DRAW_PRIMITIVE);
  ixau_command(IXAU_CMD_RENDER_DEBUG, IXAU_RENDER_DEBUG_NO_STATS, 0);
  put(params(4), 3);
  ixau_render_flush();
  // The index is twice the callback's position: 14 is position 7.
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PLAYER, 14), 1);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_HOST, 14), 1);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PROJECTIONS, 22), 0);
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_DEPTH, 78), 0);
  host.clear();
  ixau_render_print_info();
  // One primitive and one shape asked for, one draw sent: 1 of 2 is 50%.
  EXPECT_TRUE(host.logged(3, "PRIMITIVE (1+1) -> 1  50.0%"));
  ixau_render_reset_info();
  EXPECT_EQ(ixau_render_get_info(IXAU_INFO_PLAYER, 14), 0);
  // The valid range depends on the first argument: 78 is accepted for the depth counts above but
  // not for the player's, and 22 for the projections but not 20.
  EXPECT_DEATH(ixau_render_get_info(IXAU_INFO_PLAYER, 78), "");
  EXPECT_DEATH(ixau_render_get_info(IXAU_INFO_PROJECTIONS, 20), "");
  EXPECT_DEATH(ixau_render_get_info(4, 0), "");
}

TEST_F(RenderTest, NodeLimitReplacesTheBufferOnlyWhenItChanges) {
  ixau_set_value(IXAU_VALUE_MAX_NR_NODES, 2048);
  EXPECT_EQ(ixau_render.buffer, nullptr);  // before installation only the value
  install();
  uint8_t *buffer = ixau_render.buffer;
  EXPECT_EQ(ixau_render.capacity, 2048u * 24);
  ixau_set_value(IXAU_VALUE_MAX_NR_NODES, 2048);
  // Setting the same value again must not replace the buffer, so pointers into it stay good.
  EXPECT_EQ(ixau_render.buffer, buffer);
  ixau_set_value(IXAU_VALUE_MAX_NR_NODES, 4096);
  EXPECT_EQ(ixau_render.capacity, 4096u * 24);
}

TEST_F(RenderTest, TermReportsTheLimits) {
  install({IXA_RENDER_SET_DRAW_RECT});
  // 120 bytes at 24 a node.
  put(params(4), 3);  // 72 + 48 bytes: 5 nodes
  ixau_render_flush();
  term();
  EXPECT_TRUE(host.logged(3, "ixa utils max_nr_nodes 5/1024"));
  EXPECT_TRUE(host.logged(3, "          max_nr_masks 0/9"));
}

// The game's block with only the positions the game fills.
const std::vector<int> kGameLeavesOut = {9,  10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                         25, 26, 27, 28, 29, 30, 31, 32, 33, 34};

// First with a game that fills few positions, then with all of them: the own block can be called
// at the empty ones too, and then answers by itself with 0 or null.
TEST_F(RenderTest, ForwardsOfTheOwnBlock) {
  install(kGameLeavesOut);
  const ixa_render_params *own = ixau_render_own_block();
  // Positions count from 1, the array from 0.
  auto call = [&](int position) { return own->callbacks[position - 1]; };
  reinterpret_cast<ixa_render_sound_fn>(call(IXA_RENDER_SOUND_CALL))("se");
  EXPECT_EQ(reinterpret_cast<ixa_render_text_query_fn>(call(IXA_RENDER_SOUND_CHECK_CALLING))("se"), 0);
  EXPECT_EQ(reinterpret_cast<ixa_render_get_ixa_source_fn>(call(IXA_RENDER_GET_IXA_SOURCE))("x"), nullptr);
  EXPECT_EQ(reinterpret_cast<ixa_render_call_function_fn>(call(IXA_RENDER_CALL_FUNCTION))("f", nullptr), 0);
  // None of the four calls above may reach the host.
  EXPECT_TRUE(recorder.trace.empty());
  int32_t screen[4];
  reinterpret_cast<ixa_render_get_screen_size_fn>(call(IXA_RENDER_GET_SCREEN_SIZE))(
      &screen[0], &screen[1], &screen[2], &screen[3]);
  EXPECT_EQ(screen[2], 1280);
  EXPECT_EQ(lines("get_screen_size").size(), 1u);

  install();
  // `own` and `call` are used again after the second install, so the own block must keep its
  // address.
  reinterpret_cast<ixa_render_sound_fn>(call(IXA_RENDER_SOUND_CALL))("se");
  EXPECT_EQ(lines("sound_call se").size(), 1u);
  auto font_id = reinterpret_cast<ixa_render_text_query_fn>(call(IXA_RENDER_GET_FONT_ID));
  EXPECT_EQ(font_id(nullptr), IXAU_E_ARG);
  EXPECT_GT(font_id("gothic"), 0);
  recorder.trace.clear();
  ixa_font_info info;
  // The renderer answers for this id itself; the empty trace shows that the host was not asked.
  EXPECT_EQ(reinterpret_cast<ixa_render_get_font_info_fn>(call(IXA_RENDER_GET_FONT_INFO))(0x78000001, &info), 0);
  EXPECT_TRUE(recorder.trace.empty());
  EXPECT_EQ(reinterpret_cast<ixa_render_get_bitmap_info_fn>(call(IXA_RENDER_GET_BITMAP_INFO))(&info, "none"), 0);
  EXPECT_TRUE(host.logged(2, "get_bitmap_info[none] can not find."));
}

TEST_F(RenderTest, IdsNamingNoPackageShapeGoToTheHost) {
  install();
  const ixa_render_params *own = ixau_render_own_block();
  const float mul[4] = {1, 1, 1, 1}, add[4] = {};
  reinterpret_cast<ixa_render_init_frame_fn>(own->callbacks[0])();
  // callbacks[7] is position 8, the shape draw. It comes between the start and the end of a frame,
  // and the trace is read only after the end.
  reinterpret_cast<ixa_render_draw_shape_fn>(own->callbacks[7])(0x18000001u, mul, add, 0);
  reinterpret_cast<ixa_render_finish_frame_fn>(own->callbacks[1])();
  EXPECT_EQ(lines("draw_shape").size(), 1u);
  // 402653185 is 0x18000001 in decimal: the id arrives unchanged.
  EXPECT_EQ(lines("draw_shape")[0], "draw_shape 402653185 mul=1,1,1,1 add=0,0,0,0 user=0");
}

}  // namespace
