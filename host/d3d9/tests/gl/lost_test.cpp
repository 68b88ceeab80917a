// A context the driver reset ends the process at the next present.
#include <gtest/gtest.h>

#include "gl/context.h"
#include "gl/gl_executor.h"

namespace {

// A real headless context that says it was reset.
class ResetContext final : public d3d9lite::GlContext {
 public:
  // Takes sole ownership of the real context, so it lives exactly as long as the wrapper, and Swap
  // and DrawableSize still act on it.
  explicit ResetContext(std::unique_ptr<d3d9lite::GlContext> real) : real_(std::move(real)) {}
  void Swap() override { real_->Swap(); }
  void DrawableSize(int *width, int *height) override { real_->DrawableSize(width, height); }
  bool Lost() override { return true; }

 private:
  std::unique_ptr<d3d9lite::GlContext> real_;
};

void PresentOnResetContext() {
  std::string error;
  std::unique_ptr<d3d9lite::GlContext> real = d3d9lite::MakeSurfacelessContext(&error);
  // With no surfaceless context it returns normally, and EXPECT_DEATH then fails because the
  // statement did not die.
  if (!real) return;
  auto executor = d3d9lite::MakeGlExecutor(std::make_unique<ResetContext>(std::move(real)), {}, nullptr);
  executor->Present();
}

TEST(LostContextDeathTest, PresentEndsTheProcessSayingWhy) {
  // This style runs the test binary again for the child instead of relying on fork alone, which
  // matters when a driver may have started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(PresentOnResetContext(), "GL context lost: the device cannot go on");
}

TEST(LostContext, AFreshContextIsNotLost) {
  std::string error;
  std::unique_ptr<d3d9lite::GlContext> context = d3d9lite::MakeSurfacelessContext(&error);
  ASSERT_TRUE(context) << error;
  EXPECT_FALSE(context->Lost());
}

}  // namespace
