/*
 * Checks pixel access on locked Direct3D surfaces: single points, blending, a long canvas folded
 * into bands, lines, fills and copies. Tests start from surfaces filled with one colour, draw
 * through an accessor object and then compare the set of points that changed with the expected
 * set. The accessor holds its surface only while it exists, so tests close its scope before Inked
 * opens another on the same surface. The fixture keeps the surfaces it made and releases them
 * before the device goes away.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "tl2d-device.h"
#include "tl2d-surface-pixel.h"

namespace {

constexpr D3DCOLOR kFill = 0xFF102030u;
constexpr D3DCOLOR kInk = 0xFFFFFFFFu;

class SurfacePixelTest : public tl2d_test::DeviceTest {
 protected:
  // Surfaces go first, because the base class takes the device down.
  void TearDown() override {
    for (IDirect3DSurface9 *surface : surfaces) surface->Release();
    DeviceTest::TearDown();
  }
  // A lockable surface of the fill colour.
  IDirect3DSurface9 *Surface(UINT width, UINT height) {
    IDirect3DSurface9 *surface = nullptr;
    EXPECT_EQ(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                  nullptr),
              D3D_OK);
    surfaces.push_back(surface);
    cSurfacePixcel pixels(surface);
    for (UINT y = 0; y < height; y++)
      for (UINT x = 0; x < width; x++) pixels.SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), kFill);
    return surface;
  }
  // The points of the surface that are no longer the fill colour.
  static std::set<std::pair<int32_t, int32_t>> Inked(IDirect3DSurface9 *surface) {
    cSurfacePixcel pixels(surface);
    std::set<std::pair<int32_t, int32_t>> inked;
    for (int32_t y = 0; y < static_cast<int32_t>(pixels.GetHeight()); y++)
      for (int32_t x = 0; x < static_cast<int32_t>(pixels.GetWidth()); x++)
        if (pixels.GetPixel(x, y) != kFill) inked.insert({x, y});
    return inked;
  }

  std::vector<IDirect3DSurface9 *> surfaces;
};

TEST_F(SurfacePixelTest, PointsOutsideReadZeroAndAreNotWritten) {
  IDirect3DSurface9 *surface = Surface(4, 3);
  {
    cSurfacePixcel pixels(surface);
    EXPECT_EQ(pixels.GetWidth(), 4u);
    // One step beyond each edge of the 4 x 3 surface; (3, 2), read below, is the last point
    // inside.
    const std::pair<int32_t, int32_t> outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}};
    for (const auto &point : outside) {
      EXPECT_EQ(pixels.GetPixel(point.first, point.second), 0u) << point.first << "," << point.second;
      pixels.SetPixel(point.first, point.second, kInk);
    }
    EXPECT_EQ(pixels.GetPixel(3, 2), kFill);
  }
  EXPECT_TRUE(Inked(surface).empty());

  // A surface that cannot be locked is 0 x 0.
  IDirect3DSurface9 *target = nullptr;
  // The FALSE argument asks for a target that is not lockable, which forces the failure.
  ASSERT_EQ(device->CreateRenderTarget(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target, nullptr),
            D3D_OK);
  {
    cSurfacePixcelEx pixels(target);
    EXPECT_FALSE(pixels.IsLocked());
    EXPECT_EQ(pixels.GetPixel(0, 0), 0u);
    EXPECT_FALSE(pixels.CopyRect(surface, 0, 0, 1, 1, 0, 0));
  }
  target->Release();
}

// Colours are weighted by source alpha. In the third case 0x80 gives red 255 * 128 / 255 = 0x80
// and leaves blue 255 * 127 / 255 = 0x7F. Alpha is not added up: 0x40 over 0xC0 stays 0xC0, the
// larger of the two.
TEST_F(SurfacePixelTest, BlendOverMixesByTheSourceAlpha) {
  const struct {
    D3DCOLOR source, destination, blended;
  } cases[] = {
      {0x00FF0000u, 0x80112233u, 0x80112233u},  // alpha 0 keeps the destination
      {0xFF445566u, 0x10FFFFFFu, 0xFF445566u},  // alpha 255 gives the source
      {0x80FF0000u, 0x000000FFu, 0x8080007Fu},
      {0x40FFFFFFu, 0xC0FFFFFFu, 0xC0FFFFFFu},  // never above 255
  };
  for (const auto &c : cases) EXPECT_EQ(BlendPixelOver(c.source, c.destination), c.blended) << std::hex << c.source;

  IDirect3DSurface9 *surface = Surface(2, 1);
  cSurfacePixcelEx pixels(surface);
  pixels.DrawPixel(0, 0, 0x00FFFFFFu, BlendPixelOver);
  // Without a blend function the colour is stored as it is, even with alpha 0.
  pixels.DrawPixel(1, 0, 0x00FFFFFFu, nullptr);
  EXPECT_EQ(pixels.GetPixel(0, 0), kFill);
  EXPECT_EQ(pixels.GetPixel(1, 0), 0x00FFFFFFu);
}

// The long axis is cut into pieces as long as the surface, laid side by side. For x 1500 on a
// surface 1024 wide: band 1, x = 1500 - 1024 = 476, y = 10 + 1 * 64 = 74. The second case is the
// same with the axes exchanged.
TEST_F(SurfacePixelTest, AFoldedCanvasMapsIntoBands) {
  struct FoldCase {
    UINT surfaceWidth, surfaceHeight;
    int32_t logicalWidth, logicalHeight, x, y, mappedX, mappedY;
  };
  const FoldCase cases[] = {{1024, 256, 4096, 64, 1500, 10, 476, 74}, {256, 1024, 64, 4096, 10, 1500, 74, 476}};
  for (const FoldCase &c : cases) {
    IDirect3DSurface9 *surface = Surface(c.surfaceWidth, c.surfaceHeight);
    cSurfacePixcelEx2 folded(surface, c.logicalWidth, c.logicalHeight, 0, 0);
    int32_t x = c.x, y = c.y;
    folded.MapPoint(&x, &y);
    EXPECT_EQ(x, c.mappedX);
    EXPECT_EQ(y, c.mappedY);
    folded.DrawPixel(c.x, c.y, kInk, nullptr);
    // Must be dropped before mapping: in the tall case (64, 0) would otherwise land in the second
    // band, inside the surface.
    folded.DrawPixel(c.logicalWidth, 0, kInk, nullptr);  // off the canvas
    folded.DrawPixel(-1, 0, kInk, nullptr);
    EXPECT_EQ(folded.GetPixel(c.x, c.y), kInk);
    // The qualified call goes around the folding and reads the real surface point.
    EXPECT_EQ(folded.cSurfacePixcelEx::GetPixel(c.mappedX, c.mappedY), kInk);
  }
  for (size_t i = 0; i < 2; i++) EXPECT_EQ(Inked(surfaces[i]).size(), 1u) << i;

  // The offsets move the canvas before it is folded.
  IDirect3DSurface9 *surface = Surface(16, 4);
  {
    cSurfacePixcelEx2 shifted(surface, 64, 2, 3, 1);
    // (14, 0) plus the offset (3, 1) is (17, 1). On a surface 16 wide that is band 1, so x = 1 and
    // y = 1 + 2 = 3.
    shifted.DrawPixel(14, 0, kInk, nullptr);
  }
  EXPECT_EQ(Inked(surface), (std::set<std::pair<int32_t, int32_t>>{{1, 3}}));
}

// The shorter axis is rounded down: from (0, 0) to (4, 2), x = 1 gives 0.5 and so y = 0, x = 3
// gives 1.5 and so y = 1. Drawn backwards, the line covers the same points. excludeEnd leaves out
// the second point given, so a line of one point then draws nothing.
TEST_F(SurfacePixelTest, LinesStepAlongTheLongerAxis) {
  using Points = std::set<std::pair<int32_t, int32_t>>;
  const struct {
    int32_t x0, y0, x1, y1;
    bool excludeEnd;
    Points drawn;
  } cases[] = {
      {0, 0, 4, 2, false, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 4, 2, true, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {4, 2, 0, 0, true, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 2, 4, false, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {3, 3, 3, 3, false, {{3, 3}}},
      {3, 3, 3, 3, true, {}},
  };
  for (const auto &c : cases) {
    IDirect3DSurface9 *surface = Surface(8, 8);
    {
      cSurfacePixcelEx pixels(surface);
      pixels.DrawLine(c.x0, c.y0, c.x1, c.y1, kInk, nullptr, c.excludeEnd);
    }
    EXPECT_EQ(Inked(surface), c.drawn) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " " << c.excludeEnd;
  }
}

TEST_F(SurfacePixelTest, RectanglesFillRowsAndCopiesClipAtTheEdges) {
  IDirect3DSurface9 *surface = Surface(8, 8);
  {
    cSurfacePixcelEx pixels(surface);
    // The flag leaves out the last column and row, so x 1 to 2 and y 1 remain. With false, as in
    // the next fill, the corners 0 and 3 both count and cover all 4 x 4 points.
    pixels.FillRect(1, 1, 3, 2, kInk, nullptr, true);
  }
  EXPECT_EQ(Inked(surface), (std::set<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}}));

  IDirect3DSurface9 *source = Surface(4, 4);
  {
    cSurfacePixcelEx ink(source);
    ink.FillRect(0, 0, 3, 3, kInk, nullptr, false);
  }
  IDirect3DSurface9 *target = Surface(4, 4);
  {
    cSurfacePixcelEx pixels(target);
    // Clipping is not a failure. Source point (2, 2) lands on (3, 3), while (3, 3) would land on
    // (4, 4), outside the target.
    EXPECT_TRUE(pixels.CopyRect(source, 2, 2, 4, 4, 3, 3));
    EXPECT_FALSE(pixels.CopyRect(nullptr, 0, 0, 1, 1, 0, 0));
  }
  // Only (2, 2) of the source lies inside both.
  EXPECT_EQ(Inked(target), (std::set<std::pair<int32_t, int32_t>>{{3, 3}}));
}

}  // namespace
