// The running engine with filled boxes at a few priorities, one box at the
// first, two at the second and so on, so that every draw of a frame says
// which priority it belongs to and the trace tells the target it went to.
#ifndef TL2D_TESTS_FRAME_FIXTURE_H
#define TL2D_TESTS_FRAME_FIXTURE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tl2d-running-engine-fixture.h"
#include "tl2d-primitive.h"

namespace tl2d_test {

class PriorityBoxesTest : public RunningEngineTest {
 protected:
  void PlaceBoxes(const std::vector<int32_t> &priorities) {
    // Binding the screen once tells the name the trace gives it.
    IDirect3DSurface9 *screen = nullptr;
    device->GetRenderTarget(0, &screen);
    lines.clear();
    device->SetRenderTarget(0, screen);
    screen->Release();
    ASSERT_EQ(lines.size(), 1u);
    screenName = lines[0].substr(18);
    for (size_t i = 0; i < priorities.size(); i++) {
      boxes.push_back(std::make_unique<TL2D::CBoxFillPrim>());
      boxes.back()->Create(priorities[i], static_cast<int32_t>(i) + 1);
      for (size_t n = 0; n <= i; n++)
        boxes.back()->AddBox(10 * static_cast<int32_t>(n), 0, 5, 5, {1, 1, 1, 1});
      boxes.back()->Update();
    }
  }
  void TearDown() override {
    // Their records go back to the engine's allocator, which ends with the engine.
    boxes.clear();
    RunningEngineTest::TearDown();
  }

  // One frame: by box index, the target its draw went to ("screen" for
  // the screen); the frame's lines stay in `frame`.
  std::map<size_t, std::string> DrawFrame() {
    lines.clear();
    TL2D::RenderAll();
    std::map<size_t, std::string> targets;
    std::string current = "screen";
    for (const std::string &line : lines) {
      if (line.rfind("SetRenderTarget 0 ", 0) == 0)
        current = line.substr(18) == screenName ? "screen" : line.substr(18);
      for (size_t i = 0; i < boxes.size(); i++)
        if (line.rfind("DrawPrimitiveUP TRIANGLELIST " + std::to_string(2 * (i + 1)) + " ", 0) == 0)
          targets[i] = current;
    }
    frame.swap(lines);
    lines.clear();
    return targets;
  }
  // The last frame line that starts with prefix, or "".
  std::string LastFrameLine(const std::string &prefix) const {
    std::string last;
    for (const std::string &line : frame)
      if (line.rfind(prefix, 0) == 0) last = line;
    return last;
  }
  int FrameCount(const std::string &prefix) const {
    int n = 0;
    for (const std::string &line : frame) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  std::vector<std::unique_ptr<TL2D::CBoxFillPrim>> boxes;
  std::vector<std::string> frame;
  std::string screenName;
};

}  // namespace tl2d_test

#endif
