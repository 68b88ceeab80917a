/*
 * Drives the engine's render callbacks as a host would and checks the device calls they cause. The
 * fixture's helpers fetch a callback by its slot and call it; the recording device writes each
 * call as a line of text, and Take hands over the lines gathered so far and empties the trace.
 * Tests therefore call Take before a step to drop set-up noise and after it to read the result.
 * State that never reaches the trace, such as converted vertices, mask and filter flags and
 * statistics, is read from the engine directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tl2d-render-fixture.h"
#include "tl2d-fixture.h"
#include "render/render-stats.h"
#include "tl2d-shape-draw.h"
#include "tl2d-texture.h"

namespace {

// Passed to the draw callback by address, so the order and sizes of the fields are part of the
// interface. The colour arrays are red, green, blue, alpha: a vertex colour is scaled by
// `multiply` and then offset by `add`.
struct DrawRecord {
  int32_t type, flags, textureId, reserved;
  float multiply[4], add[4];
};

class RenderCallbacksTest : public tl2d_test::RenderTest {
 protected:
  void InitFrame() { Callback<ixa_render_init_frame_fn>(IXA_RENDER_INIT_FRAME)(); }
  void Blend(uint32_t kind) { Callback<ixa_render_set_blend_func_fn>(IXA_RENDER_SET_BLEND_FUNC)(kind); }
  // Operation 0 starts defining the mask of a level and 2 ends that level; 1 comes between them.
  // The rectangle is the same for every call, as the tests look only at state changes.
  void Mask(int32_t operation, int32_t level) {
    Callback<ixa_render_set_mask_fn>(IXA_RENDER_SET_MASK)(operation, level, 10, 20, 30, 40);
  }
  // `count` is in vertices, and `values` must hold as many floats per vertex as `flags` ask for.
  // The uneven multiply colour lets a test recognise it among the shader constants. The shader
  // record travels as an integer and must outlive the call.
  void Draw(const std::vector<float> &values, int32_t count, int32_t type, int32_t flags,
            const TL2D::ShaderRecord *shader = nullptr, int32_t textureId = 0) {
    DrawRecord record = {type, flags, textureId, 0, {1.0f, 0.5f, 0.0f, 1.0f}, {}};
    Callback<ixa_render_draw_primitive_fn>(IXA_RENDER_DRAW_PRIMITIVE)(
        values.data(), count, &record, reinterpret_cast<uint64_t>(shader));
  }
  // The device draws in the trace, as "<type> <primitive count>".
  std::vector<std::string> TakeDraws() {
    // Take empties the whole trace, so state changes recorded beside the draws are lost to later
    // checks. The prefix "DrawPrimitiveUP " is 16 characters long, so "DrawPrimitiveUP LINELIST 3
    // vertices 6" becomes "LINELIST 3".
    std::vector<std::string> draws;
    for (const std::string &line : Take()) {
      if (line.rfind("DrawPrimitiveUP ", 0) != 0) continue;
      size_t end = line.find(" vertices");
      draws.push_back(line.substr(16, end - 16));
    }
    return draws;
  }
};

struct BlendCase {
  uint32_t kind;
  const char *operation, *source, *destination, *stage1;
};

TEST_F(RenderCallbacksTest, BlendKinds) {
  // Kinds 9 and 70 give the same states. Kind 3 is the one here that also needs a texture on stage
  // 1; "#" matches the start of any recorded object number, so the test doesn't depend on which
  // one it is.
  const BlendCase cases[] = {
      {0, "ADD", "SRCALPHA", "INVSRCALPHA", "null"},
      {3, "ADD", "ZERO", "SRCCOLOR", "#"},
      {5, "MAX", "SRCALPHA", "ONE", "null"},
      {6, "MIN", "SRCALPHA", "ONE", "null"},
      {8, "ADD", "SRCALPHA", "ONE", "null"},
      {9, "REVSUBTRACT", "SRCALPHA", "ONE", "null"},
      {70, "REVSUBTRACT", "SRCALPHA", "ONE", "null"},
      {13, "ADD", "DESTCOLOR", "SRCCOLOR", "null"},
      {75, "ADD", "INVDESTCOLOR", "INVSRCCOLOR", "null"},
  };
  for (const BlendCase &c : cases) {
    Blend(c.kind);
    std::vector<std::string> got = Take();
    // Six render states and the stage 1 texture are indexed below, so a shorter trace has to stop
    // the test here.
    ASSERT_GE(got.size(), 7u) << c.kind;
    // The order is checked as well as the values. The alpha channel has its own equation, the same
    // for every kind: MAX keeps the larger of the source and target alpha.
    std::vector<std::string> expected = {
        "SetRenderState BLENDOPALPHA MAX",
        "SetRenderState SRCBLENDALPHA ONE",
        "SetRenderState DESTBLENDALPHA ONE",
        std::string("SetRenderState BLENDOP ") + c.operation,
        std::string("SetRenderState SRCBLEND ") + c.source,
        std::string("SetRenderState DESTBLEND ") + c.destination,
    };
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 6), expected) << c.kind;
    EXPECT_EQ(got[6].rfind(std::string("SetTexture 1 ") + c.stage1, 0), 0u) << c.kind;
    EXPECT_EQ(TL2D::GetDirectX()->blendKind, static_cast<int32_t>(c.kind));
  }
  // Shows that the trace is empty, so the three lines counted below come from kind 4 alone.
  EXPECT_EQ(Take().size(), 0u);
  tl2d_test::LogCapture log;
  // An unsupported kind is logged and its colour factors are not set, but the alpha states have
  // already gone out by then.
  Blend(4);
  EXPECT_EQ(log.Count("W:ixautils: CDirectX::SetRenderState サポートされていないレンダーステートです blned = 4"), 1);
  EXPECT_EQ(Take().size(), 3u);  // the alpha factors only
}

TEST_F(RenderCallbacksTest, VertexLayoutsAreReadInTheirOrder) {
  InitFrame();
  float colorSlot;
  const uint8_t rgba[4] = {0x10, 0x20, 0xFF, 0x80};
  // Copied as bytes because the colour shares the float array; converting the number to a float
  // would change its bits.
  std::memcpy(&colorSlot, rgba, 4);
  // The flags say which parts a vertex has, not their order: texture coordinates (0x8) come first,
  // then colour (0x4), then x and y (0x1).
  Draw({0.25f, 0.75f, colorSlot, 10.0f, 20.0f}, 1, 7, 0x1 | 0x4 | 0x8);
  // A reference into the engine's vertex buffer, so the checks after the second draw read the new
  // vertex through it.
  const TL2D::DeviceVertex &v = TL2D::GetDirectX()->vertices[0];
  EXPECT_FLOAT_EQ(v.u, 0.25f);
  EXPECT_FLOAT_EQ(v.v, 0.75f);
  // The bytes arrive as red, green, blue, alpha and are repacked as ARGB: 10 20 FF 80 becomes
  // 0x801020FF.
  EXPECT_EQ(v.color, 0x801020FFu);
  // Half a pixel is taken from x and y, because Direct3D 9 puts pixel centres at whole
  // coordinates: 10 becomes 9.5. Depth is not shifted, and is 0 when the layout has none.
  EXPECT_FLOAT_EQ(v.x, 9.5f);
  EXPECT_FLOAT_EQ(v.y, 19.5f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);

  // Flag 0x2 gives a position with depth, here the last three floats: 3 becomes 2.5 and z stays 5.
  // With no colour flag the vertex is opaque white.
  Draw({9.0f, 9.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 1, 7, 0x10 | 0x2 | 0x8);
  EXPECT_FLOAT_EQ(v.x, 2.5f);
  EXPECT_FLOAT_EQ(v.z, 5.0f);
  EXPECT_EQ(v.color, 0xFFFFFFFFu);
  std::vector<std::string> got = Take();
  bool colour = false;
  for (const std::string &line : got) colour |= line == "SetVertexShaderConstantF 4 1 0.5 0 1";
  EXPECT_TRUE(colour);
}

struct SplitCase {
  int32_t type, count;
  std::vector<std::string> draws;
};

TEST_F(RenderCallbacksTest, TypesAndSplitsOfLargeDraws) {
  // A batch holds at most 4096 vertices. Lists split on whole primitives: 6138 vertices are 1365
  // triangles (4095 vertices) and then 681. Strips and fans repeat two vertices in the next batch,
  // so 5000 vertices give 4094 + 904 = 4998 triangles, as one draw would. A line strip repeats
  // one. Vertices left over at the end of a list are dropped, and a strip too short for one
  // triangle draws nothing.
  const SplitCase cases[] = {
      {3, 6, {"LINELIST 3"}},
      {1, 5, {"LINELIST 2"}},
      {2, 4, {"LINESTRIP 3"}},
      {4, 7, {"TRIANGLELIST 2"}},
      {5, 4, {"TRIANGLESTRIP 2"}},
      {6, 5, {"TRIANGLEFAN 3"}},
      {9, 3, {"POINTLIST 3"}},
      {5, 2, {}},
      {4, 6138, {"TRIANGLELIST 1365", "TRIANGLELIST 681"}},
      {1, 9000, {"LINELIST 2048", "LINELIST 2048", "LINELIST 404"}},
      {5, 5000, {"TRIANGLESTRIP 4094", "TRIANGLESTRIP 904"}},
      {6, 5000, {"TRIANGLEFAN 4094", "TRIANGLEFAN 904"}},
      {2, 4097, {"LINESTRIP 4095", "LINESTRIP 1"}},
  };
  InitFrame();
  for (const SplitCase &c : cases) {
    std::vector<float> values(static_cast<size_t>(c.count) * 2);
    for (size_t i = 0; i < values.size(); i++) values[i] = static_cast<float>(i % 97);
    Take();
    Draw(values, c.count, c.type, 0x1);
    EXPECT_EQ(TakeDraws(), c.draws) << c.type << " x " << c.count;
  }
}

// An untextured quad of alpha 0 (a layout's empty placeholder) is left
// undrawn only where drawing it would change no pixel.
struct ClearQuadCase {
  const char *what;
  uint32_t blend;
  float multiplyAlpha, addAlpha;
  int32_t textureId;
  bool masked, filtered, drawn;
};

TEST_F(RenderCallbacksTest, AQuadOfNoAlphaIsDrawnOnlyWhereItWouldShow) {
  uint32_t texture = TL2D::GetTextureCallbacks()->create_texture(32, 4, 4, 0, 0, 0, 0);
  const int32_t textured = static_cast<int32_t>(texture);
  // With SRCALPHA as source factor and the target kept whole, alpha 0 leaves every pixel as it
  // was. MIN and MAX ignore the factors, and kinds 3, 13 and 75 weigh by colour instead of alpha,
  // so there the quad still counts. Alpha below zero is treated like zero.
  const ClearQuadCase cases[] = {
      {"over", 0, 0.0f, 0.0f, 0, false, false, false},
      {"added", 8, 0.0f, 0.0f, 0, false, false, false},
      {"subtracted", 9, 0.0f, 0.0f, 0, false, false, false},
      {"subtracted too", 70, 0.0f, 0.0f, 0, false, false, false},
      {"below zero", 0, -0.5f, -0.25f, 0, false, false, false},
      {"multiplied", 3, 0.0f, 0.0f, 0, false, false, true},
      {"maximum", 5, 0.0f, 0.0f, 0, false, false, true},
      {"minimum", 6, 0.0f, 0.0f, 0, false, false, true},
      {"screen", 13, 0.0f, 0.0f, 0, false, false, true},
      {"inverted", 75, 0.0f, 0.0f, 0, false, false, true},
      {"with alpha", 0, 0.5f, 0.0f, 0, false, false, true},
      {"with added alpha", 0, 0.0f, 0.5f, 0, false, false, true},
      {"textured", 0, 0.0f, 0.0f, textured, false, false, true},
      {"defining a mask", 0, 0.0f, 0.0f, 0, true, false, true},
      {"through a colour filter", 0, 0.0f, 0.0f, 0, false, true, true},
  };
  const std::vector<float> quad = {0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 10.0f, 10.0f, 10.0f};
  for (const ClearQuadCase &c : cases) {
    InitFrame();
    Blend(c.blend);
    // While a mask is being defined the quad shapes the mask, so its alpha is no reason to skip
    // it.
    if (c.masked) Mask(0, 1);
    TL2D::GetDirectX()->filterEnabled = c.filtered ? 1 : 0;
    Take();
    DrawRecord record = {5, 0x1, c.textureId, 0, {1.0f, 1.0f, 1.0f, c.multiplyAlpha}, {0.0f, 0.0f, 0.0f, c.addAlpha}};
    Callback<ixa_render_draw_primitive_fn>(IXA_RENDER_DRAW_PRIMITIVE)(quad.data(), 4, &record, 0);
    EXPECT_EQ(TakeDraws().size(), c.drawn ? 1u : 0u) << c.what;
    TL2D::GetDirectX()->filterEnabled = 0;
    // Closes the mask level again, so that the next case doesn't start inside it.
    if (c.masked) Mask(2, 1);
  }
  Blend(0);
  TL2D::GetTextureCallbacks()->destroy_texture(texture);
}

TEST_F(RenderCallbacksTest, NestedMasksEndWithStencilOffAndAllColours) {
  InitFrame();
  Take();
  Mask(0, 1);
  Mask(1, 1);
  Mask(0, 2);
  Mask(1, 2);
  Mask(2, 2);
  std::vector<std::string> inner = Take();
  EXPECT_EQ(inner.back(), "SetScissorRect 0 0 1080 1920");
  // Ending level 2 must leave the stencil test on, because level 1 is still in force.
  for (const std::string &line : inner) EXPECT_NE(line, "SetRenderState STENCILENABLE 0");
  EXPECT_TRUE(TL2D::GetDirectX()->maskActive);
  Mask(2, 1);
  std::vector<std::string> outer = Take();
  // Only the end of the outermost level gives back all four colour channels (0xf) and turns the
  // stencil off, with the scissor widened to the full screen last.
  const std::vector<std::string> tail = {
      "SetFVF 0x142",
      "SetRenderState COLORWRITEENABLE 0xf",
      "SetRenderState STENCILENABLE 0",
      "SetScissorRect 0 0 1080 1920",
  };
  ASSERT_GE(outer.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(outer.end() - 4, outer.end()), tail);
  EXPECT_FALSE(TL2D::GetDirectX()->maskActive);
}

TEST_F(RenderCallbacksTest, RedOnlyCurveKeepsTheOtherChannels) {
  InitFrame();
  // Four header bytes and then one output value for each of 256 input levels. The vector starts
  // zeroed, so the bit in byte 2 is the only one set.
  std::vector<uint8_t> filter(4 + 256);
  filter[2] = 0x04;  // red
  for (int i = 0; i < 256; i++) filter[4 + i] = static_cast<uint8_t>(255 - i);
  Callback<ixa_render_set_filter_fn>(IXA_RENDER_SET_FILTER)(103, 1, filter.data());
  // Setting the filter isn't enough: the curve texture is inspected after a draw, when filterDirty
  // must be 0.
  Draw({0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f}, 3, 4, 0x1);
  EXPECT_EQ(TL2D::GetDirectX()->filterDirty, 0);
  IDirect3DTexture9 *curve = TL2D::GetDirectX()->pixelShaders.curve;
  D3DLOCKED_RECT locked;
  ASSERT_EQ(curve->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const uint32_t *entries = static_cast<const uint32_t *>(locked.pBits);
  // Red takes the inverted curve while alpha, green and blue keep their input. For i = 51, red is
  // 204, so the entry is 0x33CC3333.
  for (uint32_t i = 0; i < 256; i += 51)
    EXPECT_EQ(entries[i], i << 24 | (255 - i) << 16 | i << 8 | i) << i;
  curve->UnlockRect(0);
  bool colorAdjust = false;
  for (const std::string &line : Take()) colorAdjust |= line.find("color_adjust") != std::string::npos;
  EXPECT_TRUE(colorAdjust);
}

TEST_F(RenderCallbacksTest, ShaderRecordIndexes) {
  InitFrame();
  TL2D::ShaderRecord record = {0, 7, {}, nullptr, nullptr};
  tl2d_test::LogCapture log;
  Draw({0.0f, 0.0f}, 1, 7, 0x1, &record, 1);
  EXPECT_EQ(log.Count("W:ixa_pixel_shader: 不正なシェーダーIDが発行されました。"), 1);
  EXPECT_EQ(log.Count("no such texture"), 1);  // id 1 is no texture at all

  // The parameters are scaled to fractions: 180 of 360 degrees is 0.5, and 50 and 25 percent are
  // 0.5 and 0.25.
  record = {0, 5, {180.0f, 50.0f, 25.0f}, nullptr, nullptr};
  Take();
  Draw({0.0f, 0.0f}, 1, 7, 0x1, &record, 1);
  bool hsv = false;
  for (const std::string &line : Take()) hsv |= line == "SetPixelShaderConstantF 1 0.5 0.5 0.25 0";
  EXPECT_TRUE(hsv);

  // Static, so the lambda can use it without a capture; a capturing lambda would not convert to
  // the record's function pointer.
  static int calls = 0;
  record = {0, TL2D::kShaderIndexNone, {}, [](IDirect3DDevice9 *, void *user) {
              calls += *static_cast<int *>(user);
            }, &calls};
  int one = 1;
  // The callback must receive the record's present user pointer. Through `one` it adds 1; through
  // the first pointer, `calls` itself, it would add 0.
  record.user = &one;
  Draw({0.0f, 0.0f}, 1, 7, 0x1, &record, 1);
  EXPECT_EQ(calls, 1);
}

// The utility library's mesh shapes name the host handle of their
// package texture, not its record.
TEST_F(RenderCallbacksTest, AMeshNamingAPackageTexturesHandleDrawsWithIt) {
  InitFrame();
  uint32_t handle = TL2D::GetTextureCallbacks()->create_texture(32, 4, 4, 0, 0, 0, 0);
  ASSERT_GE(handle, static_cast<uint32_t>(TL2D::kPackageTextureIdBase));
  Take();
  Draw({0.0f, 0.0f, 1.0f, 1.0f}, 1, 7, 0x1 | 0x8, nullptr, static_cast<int32_t>(handle));
  std::vector<std::string> bound;
  for (const std::string &line : Take())
    if (line.rfind("SetTexture 0 ", 0) == 0) bound.push_back(line);
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_NE(bound[0], "SetTexture 0 null");
  TL2D::GetTextureCallbacks()->destroy_texture(handle);
}

TEST_F(RenderCallbacksTest, CustomLinesDrawPretransformed) {
  InitFrame();
  struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
  };
  const ScreenVertex records[4] = {{0, 0, 0, 1, 0xFFFF0000u}, {10, 0, 0, 1, 0xFFFF0000u},
                                   {0, 5, 0, 1, 0xFF00FF00u}, {10, 5, 0, 1, 0xFF00FF00u}};
  // `count` is in lines, so 2 covers all four vertices. The padding puts the pointer at offset 8,
  // where a 64-bit reader expects it.
  struct {
    int32_t count, padding;
    const void *records;
  } block = {2, 0, records};
  Take();
  Callback<ixa_render_draw_shape_fn>(IXA_RENDER_DRAW_SHAPE)(
      TL2D::MakeCustomShapeId(TL2D::kShapeLines), nullptr, nullptr, reinterpret_cast<uint64_t>(&block));
  std::vector<std::string> got = Take();
  bool drawn = false;
  // FVF 0x44 is a pretransformed position with a diffuse colour: 16 + 4 bytes make the stride of
  // 20.
  for (const std::string &line : got)
    drawn |= line.rfind("DrawPrimitiveUP LINELIST 2 vertices 4 stride 20 fvf 0x44", 0) == 0;
  EXPECT_TRUE(drawn);
  EXPECT_EQ(got.back(), "SetPixelShader #4 basic");
  // Shape ids without bit 0 are the utility library's, not custom layers.
  Callback<ixa_render_draw_shape_fn>(IXA_RENDER_DRAW_SHAPE)(2, nullptr, nullptr,
                                                            reinterpret_cast<uint64_t>(&block));
  EXPECT_TRUE(Take().empty());
}

}  // namespace

namespace {

TEST_F(RenderCallbacksTest, StatisticsCountTrianglesAndSaturateTheirArea) {
  InitFrame();
  TL2D::RenderStatsRecord *stats = TL2D::GetCurrentRenderStats();
  *stats = {};
  // Half of 10 x 10 is the area of 50 expected below.
  Draw({0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 10.0f}, 3, 4, 0x1);
  EXPECT_EQ(stats->triangleCalls, 1);
  EXPECT_EQ(stats->triangles, 1);
  EXPECT_EQ(stats->triangleArea, 50);
  // 3e38 squared is beyond the range of a float. Drawing it twice also tests the running sum,
  // which must stay positive and not wrap.
  Draw({0.0f, 0.0f, 3e38f, 0.0f, 0.0f, 3e38f}, 3, 4, 0x1);
  Draw({0.0f, 0.0f, 3e38f, 0.0f, 0.0f, 3e38f}, 3, 4, 0x1);
  EXPECT_GT(stats->triangleArea, 0);
  Draw({0.0f, 0.0f, 5.0f, 5.0f}, 2, 3, 0x1);
  EXPECT_EQ(stats->lineCalls, 1);
  EXPECT_EQ(stats->lines, 1);
}

}  // namespace
