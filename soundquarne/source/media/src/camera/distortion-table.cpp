// The warp table: a 33 x 17 grid over the camera picture in the portrait
// frame (720 wide, 1280 high). This table is the identity warp (x = 720 x
// (1 - v), y = 1280 x u), which reproduces the picture uncorrected; a
// cabinet's lens table takes its place in the same layout. Each cell is
// two triangles of one winding, the rows' strips joined in grid order.
#include "media-camera.h"

namespace PlayVideo {

namespace {

constexpr float kPortraitWidth = 720;
constexpr float kPortraitHeight = 1280;

struct Tables {
  DistortionVertex vertices[kMeshVertices];
  uint16_t indices[kMeshTriangles * 3];

  Tables() {
    // Grid point (i, j) is entry j * 33 + i: u = i / 32, v = j / 16.
    for (int32_t j = 0; j < kMeshRows; j++) {
      for (int32_t i = 0; i < kMeshColumns; i++) {
        const float u = static_cast<float>(i) / (kMeshColumns - 1);
        const float v = static_cast<float>(j) / (kMeshRows - 1);
        vertices[j * kMeshColumns + i] = {kPortraitWidth * (1 - v), kPortraitHeight * u, 0, 1, 0xFFFFFFFFu, u, v, 0};
      }
    }
    uint32_t n = 0;
    for (int32_t j = 0; j + 1 < kMeshRows; j++) {
      for (int32_t i = 0; i + 1 < kMeshColumns; i++) {
        const auto a = static_cast<uint16_t>(j * kMeshColumns + i);
        const auto b = static_cast<uint16_t>(a + 1);
        const auto c = static_cast<uint16_t>(a + kMeshColumns);
        const auto d = static_cast<uint16_t>(c + 1);
        const uint16_t cell[6] = {a, b, c, c, b, d};
        for (uint16_t index : cell) indices[n++] = index;
      }
    }
  }
};

const Tables &TheTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

const DistortionVertex *DistortionTable() { return TheTables().vertices; }
const uint16_t *DistortionIndices() { return TheTables().indices; }

DistortionVertex ToLandscape(const DistortionVertex &entry) {
  DistortionVertex out = entry;
  out.x = entry.y;
  out.y = kPortraitWidth - entry.x;
  out.pad = 0;
  return out;
}

}  // namespace PlayVideo
