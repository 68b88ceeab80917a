// Packages for the layer, clip and sprite tests, loaded into the engine's
// slots: "main" holds the test movie "test" (tl2d-engine-fixture.h) with
// the geometry of its 64 x 32 shape and the bitmaps "red" (64 x 32) and
// "blue" (32 x 16); "other" holds the bitmap "green".
#ifndef TL2D_TESTS_CONTENT_FIXTURE_H
#define TL2D_TESTS_CONTENT_FIXTURE_H

#include "tl2d-engine-fixture.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-fixture.h"
#include "tl2d-render.h"

namespace tl2d_test {

inline ngppack::Package MakeMainPackage() {
  ngppack::Package p;
  p.name = "main";
  ngppack::Texture texture;
  texture.name = "main-tex";
  texture.format = "argb8888";
  texture.mag_filter = texture.min_filter = "linear";
  texture.wrap_s = texture.wrap_t = "clamp";
  texture.width = 128;
  texture.height = 64;
  const struct {
    const char *name;
    uint16_t rect[4];  // half pixels: left, right, top, bottom
  } images[] = {{"red", {0, 128, 0, 64}}, {"blue", {128, 192, 0, 32}}};
  for (const auto &i : images) {
    ngppack::Image image;
    image.name = i.name;
    std::copy(i.rect, i.rect + 4, image.uvrect);
    std::copy(i.rect, i.rect + 4, image.imgrect);
    image.pixels.seed = 3;
    texture.images.push_back(image);
  }
  p.textures = ngppack::TextureList{"none", {texture}};
  ngppack::Animation animation;
  animation.name = "test";
  animation.geo = std::vector<uint16_t>{30};
  animation.movie = TestMovie(animation.strings);
  p.animations = {animation};
  ngppack::Geometry quad;
  quad.name = "test_shape30";
  quad.flags = 0x4;
  quad.vertices = {0, 0, 64, 0, 0, 32, 64, 32};
  quad.primitives.resize(1);
  quad.primitives[0].indices = {0, 1, 2, 1, 3, 2};
  const float rect[4] = {0, 64, 0, 32};
  std::copy(rect, rect + 4, quad.rect);
  p.geometries = {quad};
  return p;
}

class ContentTest : public PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    TL2D::SetNearFar(1.0f, 1000.0f);  // frames and draws need a depth range
    Write({MakeMainPackage(), MakeGraphicsPackage("other", "green")});
    main = Load("main.ifs");
    other = Load("other.ifs");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(other, nullptr);
  }

  TL2D::PackageSlot *main = nullptr;
  TL2D::PackageSlot *other = nullptr;
};

}  // namespace tl2d_test

#endif
