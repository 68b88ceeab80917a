// Render state: begin checks, stacks, and what the draw wrappers send
// before each draw.
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "ixa-log.h"
#include "ixa-recording-host.h"
#include "ixa-render-entry.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"

using Trace = std::vector<std::string>;

// The fixture starts a render state on the recorder's block and ends it after each test. Tests
// change the state through its setters and stacks, then draw. The trace shows which matrix, blend,
// filter and colour calls the wrappers put before the draw.
class RenderStateTest : public IxaPlayerTest {
 protected:
  void Begin(uint32_t flags) {
    // The mask 0x828 covers each flag these tests use, so a flag left from an earlier Begin is
    // switched off when it is not passed again.
    ixa_system_set_flags(0x828, flags);
    ixa_render_set_params(rec.block());
    ixa_render_begin();
    ixa_render_draw_reset();
    // In buffered mode the calls made by begin and reset may still be pending. They are flushed
    // before the trace is cleared, or they would turn up in the test's first flush.
    ixa_system_command(IXA_CMD_FLUSH);
    rec.trace.clear();
    host.clear();
  }
  void TearDown() override {
    // The state is ended while the recorder's block is still installed; the host's own block
    // follows.
    ixa_render_end();
    ixa_render_set_params(&host.block);
    IxaPlayerTest::TearDown();
  }

  IxaRecordingHost rec{host};
};

TEST_F(RenderStateTest, BeginTakesScreenAndPlanes) {
  rec.screen[0] = 10;
  rec.screen[1] = 20;
  Begin(0);
  // The host reports left, top, width and height, while the state keeps left, right, top and
  // bottom: 10 + 1280 = 1290 and 20 + 720 = 740.
  EXPECT_EQ(std::vector<float>(ixa_render.screen, ixa_render.screen + 4),
            std::vector<float>({10, 1290, 20, 740}));
  EXPECT_EQ(ixa_render.near_plane, 1.0f);
  EXPECT_EQ(ixa_render.far_plane, 1000.0f);
  EXPECT_EQ(ixa_render.blend, 0u);  // the draw reset
}

TEST_F(RenderStateTest, DefaultPlanesPassTheChecks) {
  ixa_system_set_flags(0x800, 0);
  ixa_render_params block = host.params();
  // This block has no recorder behind it. The default answers must satisfy the checks in
  // ixa_render_begin, which end the process when the width or the near plane is 0 or both planes
  // are equal.
  ixa_render_set_params(&block);
  ixa_render_begin();
  EXPECT_EQ(ixa_render.screen_size[0], 100.0f);
  EXPECT_EQ(ixa_render.near_plane, 1.0f);
  EXPECT_EQ(ixa_render.far_plane, 1000.0f);
  EXPECT_TRUE(host.at(1).empty());
}

TEST_F(RenderStateTest, DrawSendsMatrixColourAndBlendOnlyWhenNeeded) {
  Begin(0);
  ixa_render_set_blend(3);
  ixa_render_draw_shape(1);
  ixa_render_draw_shape(2);
  // Setting the blend sends nothing by itself. The first draw sends it, and the second leaves it
  // out as unchanged, while the matrix goes out for both draws.
  EXPECT_EQ(rec.trace, Trace({"load_matrix 1,0,0,1,0,0", "set_blend_func 3",
                              "draw_shape 1 mul=1,1,1,1 add=0,0,0,0 user=0",
                              "load_matrix 1,0,0,1,0,0",
                              "draw_shape 2 mul=1,1,1,1 add=0,0,0,0 user=0"}));
}

TEST_F(RenderStateTest, PerspectiveProjectionSendsFourByFour) {
  Begin(0);
  // The push keeps the old projection below, so the pop further down brings it back.
  ixa_render_stack_push(&ixa_render.projection);
  float p[16] = {};
  p[0] = p[5] = p[10] = 1;
  // This element, with a 0 left in p[15], gives the projection perspective. The draw then loads
  // full 4x4 matrices in place of the six-number one.
  p[11] = 1;
  ixa_render_projection_set(p);
  ixa_render_draw_shape(9);
  ASSERT_EQ(rec.trace.size(), 3u);
  EXPECT_EQ(rec.trace[0], "load_projection_matrix44 1,0,0,0,0,1,0,0,0,0,1,1,0,0,0,0");
  EXPECT_EQ(rec.trace[1].rfind("load_matrix44 ", 0), 0u);
  rec.trace.clear();
  ixa_render_stack_pop(&ixa_render.projection);
  ixa_render_draw_shape(9);
  // The host still holds the perspective matrix, so the first draw after the pop must cancel it
  // with null.
  EXPECT_EQ(rec.trace[0], "load_projection_matrix44 null");
  EXPECT_EQ(rec.trace[1], "load_matrix 1,0,0,1,0,0");
}

TEST_F(RenderStateTest, ColourTransformsAsMultipliersOrColourMatrixFilter) {
  struct Case {
    uint32_t flags;
    bool cross_channel;
    Trace want;
  };
  // A plain transform travels as multipliers and offsets of the draw. With cross-channel mixing
  // all of it moves into filter 6, the draw itself is neutral and the filter is switched off
  // afterwards. Without flag 0x8 the mixed case is drawn neutral with no filter, so the 0.5 and
  // 0.25 are not sent either.
  const Case cases[] = {
      {0x8, false, {"load_matrix 1,0,0,1,0,0", "draw_shape 4 mul=0.5,1,1,1 add=0.25,0,0,0 user=0"}},
      {0x8, true,
       {"load_matrix 1,0,0,1,0,0", "set_filter 6 1 data=0000003f",
        "draw_shape 4 mul=1,1,1,1 add=0,0,0,0 user=0", "set_filter 6 0 null"}},
      {0x0, true, {"load_matrix 1,0,0,1,0,0", "draw_shape 4 mul=1,1,1,1 add=0,0,0,0 user=0"}},
  };
  for (const Case &c : cases) {
    Begin(c.flags);
    ixaColorTransform t = {{0.5f, 1, 1, 1}, {0.25f, 0, 0, 0}};
    ixa_render_colour_transform(&t);
    if (c.cross_channel) {
      ixaColorMatrix mix;
      ixa_color_matrix_identity(&mix);
      // An element off the diagonal makes one channel depend on another, which per-channel
      // multipliers cannot express.
      mix.m[0][1] = 0.5f;
      ixa_render_colour_filter(&mix);
    }
    ixa_render_draw_shape(4);
    EXPECT_EQ(rec.trace, c.want) << c.flags << c.cross_channel;
    // TearDown ends the state once more after the last row, so ixa_render_end has to bear two
    // calls in a row.
    ixa_render_end();
  }
}

TEST_F(RenderStateTest, MaskWriteDrawsPlain) {
  Begin(0x8);
  int32_t rect[4] = {1, 2, 3, 4};
  ixa_render_set_mask(0, 1, rect);
  ixaColorTransform t = {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}};
  ixa_render_colour_transform(&t);
  ixa_render_set_blend(5);
  ixa_render_draw_shape(8);
  // While the mask is written, neither the 0.5 multipliers nor blend 5 reaches the host. The mask
  // call itself goes out at once, not with the draw.
  EXPECT_EQ(rec.trace, Trace({"set_mask 0 1 1,2,3,4", "load_matrix 1,0,0,1,0,0",
                              "draw_shape 8 mul=1,1,1,1 add=0,0,0,0 user=0"}));
  ixa_render_set_mask(2, 1, rect);
  EXPECT_EQ(ixa_render.mask_depth, 0);
}

TEST_F(RenderStateTest, PrimitiveColourBlock) {
  struct Case {
    uint8_t override_on;
    int32_t override_value;
    uint8_t override_add;
    int32_t kind;
    int32_t flags;
    int32_t mask_kind;
    std::string want;
    uint32_t texture = 0, second = 0;  // texturing on when not 0
  };
  // Kind 5 has its offset folded into the multiplier, 0.5 + 0.25 = 0.75, while kind 11 keeps the
  // two apart. An override puts its value into alpha and stops the folding unless override_add is
  // set. With mask_kind 0 the colour is neutral, and the top bit of the flags is removed:
  // 0x80000003 arrives as 3.
  const Case cases[] = {
      {0, 0, 0, 5, 1, 1, "kind=5 flags=1 alpha=0,0 mul=0.75,1,1,1 add=0,0,0,0"},
      {0, 0, 0, 11, 1, 1, "kind=11 flags=1 alpha=0,0 mul=0.5,1,1,1 add=0.25,0,0,0"},
      {1, 7, 0, 5, 1, 1, "kind=5 flags=1 alpha=7,0 mul=0.5,1,1,1 add=0.25,0,0,0"},
      {1, 7, 1, 5, 1, 1, "kind=5 flags=1 alpha=7,0 mul=0.75,1,1,1 add=0,0,0,0"},
      {1, 9, 0, 5, (int32_t)0x80000003, 0, "kind=5 flags=3 alpha=9,9 mul=1,1,1,1 add=0,0,0,0"},
      // A selected texture takes the place of the alpha parameters, also
      // while a mask is written.
      {1, 7, 0, 4, 9, 1, "kind=4 flags=9 alpha=3,4 mul=0.5,1,1,1 add=0.25,0,0,0", 3, 4},
      {0, 0, 0, 4, 9, 1, "kind=4 flags=9 alpha=12,0 mul=0.75,1,1,1 add=0,0,0,0", 12},
      {1, 9, 0, 4, (int32_t)0x80000009, 0, "kind=4 flags=9 alpha=12,0 mul=1,1,1,1 add=0,0,0,0", 12},
  };
  for (const Case &c : cases) {
    Begin(0);
    ixa_render.alpha_override = c.override_on;
    ixa_render.alpha_override_value = c.override_value;
    ixa_render.alpha_override_add = c.override_add;
    ixa_render.mask_kind = c.mask_kind;
    ixa_render_set_texture(c.texture != 0, c.texture, c.second);
    ixaColorTransform t = {{0.5f, 1, 1, 1}, {0.25f, 0, 0, 0}};
    ixa_render_colour_transform(&t);
    ixa_render_draw_primitive(nullptr, 4, c.kind, c.flags);
    // The matrix comes first in the trace, so the primitive is the second entry.
    ASSERT_EQ(rec.trace.size(), 2u);
    EXPECT_EQ(rec.trace[1], "draw_primitive null 4 " + c.want + " user=0") << c.kind << " " << c.texture;
    ixa_render_set_texture(0, 0, 0);
    ixa_render_end();
  }
}

TEST_F(RenderStateTest, HsvFiltersAddWrapAndClamp) {
  Begin(0x8);
  ixa_render_hsv a = {100, 0, 0, 20, 80, -90};
  ixa_render_hsv b = {100, 0, 0, 350, 50, -50};
  ixa_render_hsv_apply(&a);
  ixa_render_hsv_apply(&b);
  auto *top = static_cast<ixa_render_hsv *>(ixa_render_stack_top(&ixa_render.hsv));
  // Hue wraps at 360: 20 + 350 = 370 becomes 10. Saturation and value stop at the limits: 80 + 50
  // gives 100, and -90 - 50 gives -100.
  EXPECT_FLOAT_EQ(top->hue, 10);
  EXPECT_EQ(top->saturation, 100);
  EXPECT_EQ(top->value, -100);
  EXPECT_EQ(top->identity, 0);
  ixa_render_hsv mono = {101, 0, 0, -30, 0, 0};
  ixa_render_hsv_apply(&mono);
  EXPECT_TRUE(host.logged(2, "hsv and hsv mono are mixed."));
  EXPECT_EQ(top->kind, 101);
  // Mixing the kinds replaces the entry instead of adding to it: -30 alone wraps to 330, whereas
  // added to the old hue of 10 it would give 340.
  EXPECT_FLOAT_EQ(top->hue, 330);
  ixa_render_draw_shape(1);
  // The first data byte, 0x65, is kind 101. The filter is set between the matrix and the draw and
  // taken off again after the draw.
  EXPECT_EQ(rec.trace[1], "set_filter 101 1 data=65000100");
  EXPECT_EQ(rec.trace.back(), "set_filter 101 0 null");
}

TEST_F(RenderStateTest, StacksGrowAndKeepTheirHighWaterMark) {
  Begin(0);
  float *first = ixa_render_matrix_top();
  first[12] = 5;
  for (int i = 0; i < 9; i++) ixa_render_stack_push(&ixa_render.matrix);
  // Each push copies the top, so the 5 is still there nine levels up. The top is fetched again
  // because growing may move the entries, and the pointer in first could then be stale.
  EXPECT_EQ(ixa_render_matrix_top()[12], 5);
  EXPECT_EQ(ixa_render.matrix.capacity, 12);
  // Twelve pops meet only nine pushes; the depth stops at 0 and the base entry stays.
  for (int i = 0; i < 12; i++) ixa_render_stack_pop(&ixa_render.matrix);
  EXPECT_EQ(ixa_render.matrix.depth, 0);
  ixa_render_end();
  ixa_render_begin();
  // The capacity reached before the end is taken over by the next begin, so the stack need not
  // grow again.
  EXPECT_EQ(ixa_render.matrix.capacity, 12);
  EXPECT_EQ(ixa_render.colour.entry_size, 224);
  EXPECT_EQ(ixa_render.hsv.entry_size, 32);
}

TEST_F(RenderStateTest, DrawInsideABufferedFrameCallsTheHostDirectly) {
  Begin(0x800);
  rec.take_flush();
  ixa_render_live.init_frame();
  // Direct drawing goes around the buffer without flushing it. The pending init_frame record stays
  // where it is and reaches the host together with finish_frame, after the draw.
  ixa_render_direct_begin();
  ixa_render_draw_shape(6);
  ixa_render_direct_end();
  ixa_render_live.finish_frame();
  // The pushed projection top is sent once: null, as it has no perspective.
  EXPECT_EQ(rec.trace, Trace({"load_projection_matrix44 null", "load_matrix 1,0,0,1,0,0",
                              "draw_shape 6 mul=1,1,1,1 add=0,0,0,0 user=0",
                              "flush used=32 1/16@0 2/16@256"}));
}

// The background: its rectangle, blend 0, the fill colour from the ARGB
// word (rebuilt only when the colour changes), the corners as a strip or a
// closed outline path, then a flush so the records never outlive them.
TEST_F(RenderStateTest, BackgroundQuadInStripAndOutlineOrder) {
  Begin(0x800);
  rec.take_flush();
  ixa_render_set_blend(3);
  ixa_render_live.init_frame();
  // A strip runs top left, top right, bottom left, bottom right; the outline below goes round the
  // rectangle and repeats its first corner to close.
  const float strip[8] = {0, 0, 640, 0, 0, 480, 640, 480};
  ixa_render_background_quad(0x80FF3300, strip, false);
  // The sizes add up to 16+32+32+80 = 160. There is no blend record (kind 4), since blend 3 was
  // set but not drawn with before the background went back to 0.
  EXPECT_EQ(rec.trace, Trace({"flush used=160 1/16@0 14/32@256 9/32@768 7/80@1280"}));
  EXPECT_EQ(ixa_render.blend, 0u);
  EXPECT_EQ(ixa_render.fill_key, 0x80FF3300u);
  // The colour word holds alpha, red, green and blue from the top byte down, while the fill is
  // stored as red, green, blue and alpha. So 0x80 ends up last, as 128/255.
  const float fill[4] = {1, 0x33 / 255.0f, 0, 0x80 / 255.0f};
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(ixa_render.fill[i], fill[i]) << i;

  rec.trace.clear();
  rec.trace_paths = true;
  ixa_render_direct_begin();
  const float outline[10] = {0, 0, 640, 0, 640, 480, 0, 480, 0, 0};
  ixa_render_background_quad(0x80FF3300, outline, true);
  // The fill is altered by hand under an unchanged key. The 0.5 in the second draw proves that it
  // was not rebuilt from the colour word.
  ixa_render.fill[0] = 0.5f;  // the key is unchanged: the fill stays
  ixa_render_background_quad(0x80FF3300, outline, true);
  ixa_render_direct_end();
  const std::string path =
      " user=0 path=1 1,1,6,10 style=0x80 colour=0xffffffff commands=2,4,4,4/4 points=0,0,640,0,640,480,0,480,0,0";
  EXPECT_EQ(rec.trace, Trace({"set_draw_rect 0,640,0,480", "load_projection_matrix44 null", "load_matrix 1,0,0,1,0,0",
                              "draw_primitive data 6 kind=11 flags=1 alpha=0,0 mul=1,0.2,0,0.501961 add=0,0,0,0" + path,
                              "set_draw_rect 0,640,0,480", "load_matrix 1,0,0,1,0,0",
                              "draw_primitive data 6 kind=11 flags=1 alpha=0,0 mul=0.5,0.2,0,0.501961 add=0,0,0,0" + path}));
}

using RenderStateDeathTest = RenderStateTest;

TEST_F(RenderStateDeathTest, BrokenHostAnswersAndUnknownBlendAreFatal) {
  struct Case {
    int32_t width;
    float near_plane, far_plane;
    const char *message;
  };
  // Each row breaks one rule and keeps the others, so the message shows which check fired: a width
  // of 0, equal planes, or a near plane of 0.
  const Case cases[] = {{0, 1, 1000, "hook:get_screen_size width is 0."},
                        {640, 5, 5, "hook:ixa_render_get_near_far near\\(5\\) is far\\(5\\)."},
                        {640, 0, 10, "hook:get_near_far near is 0."}};
  for (const Case &c : cases) {
    rec.screen[2] = c.width;
    rec.near_far[0] = c.near_plane;
    rec.near_far[1] = c.far_plane;
    // The block is installed in the parent process, and only ixa_render_begin runs in the child.
    // The state in the parent is therefore not begun by these rows.
    ixa_render_set_params(rec.block());
    EXPECT_EXIT(
        {
          ixa_log_set_hook(1, [](const char *, const char *t) { fprintf(stderr, "hook:%s\n", t); });
          ixa_render_begin();
        },
        [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }, c.message);
  }
  EXPECT_EXIT(
      {
        ixa_log_set_hook(1, [](const char *, const char *t) { fprintf(stderr, "hook:%s\n", t); });
        ixa_render_set_blend(15);
      },
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; },
      "hook:unknown blend func\\(0xf\\)");
}
