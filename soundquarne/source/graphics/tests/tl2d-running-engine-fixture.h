// The engine started on a recording device over the real player and
// utility library; a test may stop it early to see what outlives it.
#ifndef TL2D_TESTS_RUNNING_ENGINE_FIXTURE_H
#define TL2D_TESTS_RUNNING_ENGINE_FIXTURE_H

#include <string>
#include <vector>

#include "tl2d-device.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"

namespace tl2d_test {

class RunningEngineTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device), 1);
    running_ = true;
    lines.clear();
  }
  void TearDown() override {
    StopEngine();
    TL2D::TerminateAllocator();
    DeviceTest::TearDown();
  }
  void StopEngine() {
    if (running_) TL2D::SystemTerminate();
    running_ = false;
  }

  // The device's draw lines since the last call, without what follows
  // the vertex count; other lines are forgotten.
  std::vector<std::string> TakeDrawLines() {
    std::vector<std::string> draws;
    for (const std::string &line : lines)
      if (line.rfind("DrawPrimitiveUP ", 0) == 0) draws.push_back(line);
    lines.clear();
    return draws;
  }

 private:
  bool running_ = false;
};

}  // namespace tl2d_test

#endif
