// The engine started on a recording device over the real player and
// utility library, with a test movie placed as player layers:
//   root (60 frames at 60 fps): three clips named "box" (depths 1..3) and
//   one named "single" (depth 4);
//   "box": 60 frames, labels "in" 10, "loop" 20, "out" 30, a shape
//   (no geometry behind it) and a child clip "inner";
//   "single" and "inner": one empty frame.
#ifndef TL2D_TESTS_ENGINE_FIXTURE_H
#define TL2D_TESTS_ENGINE_FIXTURE_H

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "ixa-layer.h"
#include "ixa-stream.h"
#include "ixa-writer-place.h"
#include "ixa-writer.h"
#include "tl2d-device.h"
#include "tl2d-engine.h"
#include "tl2d-fixture.h"
#include "tl2d-layer.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"

namespace tl2d_test {

// A layer object over a player layer the test made; its size is fixed.
class TestLayer : public TL2D::CLayerBase {
 public:
  void Bind(int32_t layerId) { Adopt(layerId); }
  void GetSize(int32_t *width, int32_t *height) const override {
    *width = width_;
    *height = height_;
  }
  void SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }

 private:
  int32_t width_ = 0, height_ = 0;
};

inline ixaw::Tag PlaceNamed(ixaw::Strings &strings, uint16_t depth, uint16_t id, const std::string &name) {
  ixaw::Place p = ixaw::place_new(depth, id);
  p.flags |= 0x20;
  p.name = name;
  return ixaw::place_tag(p, strings);
}

// The test movie of the header comment; its strings fill `strings`.
inline ixaw::Movie TestMovie(ixaw::Strings &strings) {
  ixaw::Movie movie;
  movie.name = "test";
  movie.xmax = 300;
  movie.ymax = 100;
  movie.frame_rate = 60.0f;
  ixaw::Timeline box, empty;
  const float shapeBounds[4] = {0, 64, 0, 32};
  ixaw::add_frame(empty, {});
  ixaw::add_frame(box, {ixaw::place_tag(ixaw::place_new(1, 30), strings), PlaceNamed(strings, 2, 21, "inner")});
  for (int f = 1; f < 60; f++) ixaw::add_frame(box, {});
  box.labels = {{10, "in"}, {20, "loop"}, {30, "out"}};
  ixaw::add_frame(movie.root, {ixaw::shape_tag(30, shapeBounds), ixaw::sprite_tag(21, empty, strings, false),
                               ixaw::sprite_tag(10, box, strings, false), PlaceNamed(strings, 1, 10, "box"),
                               PlaceNamed(strings, 2, 10, "box"), PlaceNamed(strings, 3, 10, "box"),
                               PlaceNamed(strings, 4, 21, "single")});
  for (int f = 1; f < 60; f++) ixaw::add_frame(movie.root, {});
  return movie;
}

class EngineFixture : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device), 1);
    ixaw::Strings strings;
    ixaw::Movie movie = TestMovie(strings);
    data_ = ixaw::write(movie, strings).data;
    stream_ = ixa_stream_create(data_.data(), static_cast<uint32_t>(data_.size()), 0);
    ASSERT_GE(stream_, 0);
  }
  void TearDown() override {
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    DeviceTest::TearDown();
  }

  // A new player layer of the test movie, bound to a layer object.
  TestLayer *MovieLayer() {
    layers_.emplace_back();
    int32_t id = ixa_layer_create(stream_, "test", 0, nullptr);
    EXPECT_GT(id, 0);
    layers_.back().Bind(id);
    return &layers_.back();
  }

 private:
  std::vector<uint8_t> data_;
  int32_t stream_ = -1;
  std::list<TestLayer> layers_;
};

}  // namespace tl2d_test

#endif
