// The font-set fixture with player layers of the 2D engine's test movie,
// whose clip "single" serves as a placeholder.
#ifndef UI_TESTS_DECORATED_FIXTURE_H
#define UI_TESTS_DECORATED_FIXTURE_H

#include <list>
#include <optional>
#include <vector>

#include "fontset/fontset-fixture.h"
#include "ixa-layer.h"
#include "ixa-stream.h"
#include "tl2d-clip-raw.h"
#include "tl2d-engine-fixture.h"
#include "tl2d-movie-clip.h"
#include "ui-default-font-set.h"

namespace ui_test {

// The 2D engine's test movie, written once for the process; each stream
// takes a copy, since the player prepares its code in place.
inline const std::vector<uint8_t> &PlaceholderMovie() {
  static const std::vector<uint8_t> data = [] {
    ixaw::Strings strings;
    ixaw::Movie movie = tl2d_test::TestMovie(strings);
    return ixaw::write(movie, strings).data;
  }();
  return data;
}

// Layers of a placeholder stream, destroyed with the object.
class PlaceholderLayers {
 public:
  explicit PlaceholderLayers(int32_t stream) : stream_(stream) {}

  // A visible layer whose "single" clip sits at (x, y).
  tl2d_test::TestLayer *Make(float x, float y) {
    layers_.emplace_back();
    int32_t id = ixa_layer_create(stream_, "test", 0, nullptr);
    EXPECT_GT(id, 0);
    layers_.back().Bind(id);
    layers_.back().SetVisible(true);
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(&layers_.back(), "single");
    EXPECT_NE(clip, nullptr);
    if (clip != nullptr) TL2D::SetPivotPositionById(clip->GetId(), x, y);
    return &layers_.back();
  }

 private:
  int32_t stream_;
  std::list<tl2d_test::TestLayer> layers_;
};

// The font-set fixture with a stream of the placeholder movie.
class DecoratedSystem : public FontSetSystem {
 public:
  int32_t PlaceholderStream() const { return stream_; }

 protected:
  void SetUp() override {
    FontSetSystem::SetUp();
    data_ = PlaceholderMovie();
    stream_ = ixa_stream_create(data_.data(), static_cast<uint32_t>(data_.size()), 0);
    ASSERT_GE(stream_, 0);
  }
  // The default set outlives a test; its chips belong to this fixture's device.
  void TearDown() override {
    ReleaseDefaultFontSet();
    FontSetSystem::TearDown();
  }

 private:
  std::vector<uint8_t> data_;
  int32_t stream_ = -1;
};

// A system started once for the suite; each case's placeholder layers go
// with the case, and so does the default set a case makes.
template <class System>
class DecoratedSuite : public SharedFontSetCase<System> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SharedFontSetCase<System>::SetUp());
    layers_.emplace(this->Shared().PlaceholderStream());
  }
  void TearDown() override {
    layers_.reset();
    ReleaseDefaultFontSet();
  }

  tl2d_test::TestLayer *PlaceholderLayer(float x, float y) { return layers_->Make(x, y); }

 private:
  std::optional<PlaceholderLayers> layers_;
};

using DecoratedTest = DecoratedSuite<DecoratedSystem>;

}  // namespace ui_test

#endif
