// What the GL picture tests of the entry and the my room share: one frame
// of the engine rendered on the black screen, drawn when it is read, the
// screen read back, and the regions of a layout checked at a movie's
// place.
#ifndef ENTRY_TESTS_SCREEN_PICTURE_H
#define ENTRY_TESTS_SCREEN_PICTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "gl/frame-reads.h"
#include "picture-check.h"
#include "tl2d-engine.h"
#include "tl2d-render.h"

namespace entry_test {

constexpr uint32_t kScreenBlack = 0xFF000000u;
constexpr int kScreenWidth = 1080, kScreenHeight = 1920;

// The render of every layer on the black screen. The Present ends the
// frame (the headless device shows it nowhere), which a device drawing
// only the frames asked for (gl/frame-reads.h) counts by.
inline void DrawScreen(IDirect3DDevice9 *device) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kScreenBlack, 1, 0);
  device->BeginScene();
  TL2D::RenderAll();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

// The engine's period and the render of every layer.
inline void RenderScreenFrame(IDirect3DDevice9 *device) {
  TL2D::Period(1.0f / 60.0f);
  DrawScreen(device);
}

inline picture_check::Picture ReadScreen(IDirect3DDevice9 *device) {
  picture_check::Picture picture;
  EXPECT_EQ(d3d9lite::ReadBackBuffer(device, &picture.pixels), D3D_OK);
  picture.width = kScreenWidth, picture.height = kScreenHeight;
  return picture;
}

// The checks with the movie's top left corner at (x, y).
inline void ExpectRegions(const picture_check::Picture &picture, const picture_check::Layout &layout,
                          const std::vector<picture_check::Check> &checks, int x, int y) {
  picture_check::Options at;
  at.origin_x = x, at.origin_y = y;
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, checks, at)) ADD_FAILURE() << failure;
}

}  // namespace entry_test

#endif
