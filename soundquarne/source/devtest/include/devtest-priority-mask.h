// The priority mask test of the developer table: two background layers and
// a spray of particles seen through a mask whose stroke follows the mouse
// while its left button is held.
#ifndef DEVTEST_PRIORITY_MASK_H
#define DEVTEST_PRIORITY_MASK_H

#include <cstdint>
#include <memory>

#include "devtest-mouse.h"
#include "devtest-registry.h"
#include "tl2d-band-target.h"
#include "tl2d-layer.h"
#include "tl2d-particle.h"
#include "ui-kazari-font.h"

namespace TeldaneTest {

// A fresh particle's channels from a cursor point; random(n) draws 0..n-1.
void FillMaskParticle(ParticleEmitter::CParticle *particle, int32_t x, int32_t y,
                      int32_t (*random)(int32_t n));

// One frame of the spray: the mask's stroke and 30 particles at the
// cursor while the button is held; the emitter steps every frame.
void SprayMaskFrame(TL2D::CPriorityRangeMask *mask, ParticleEmitter::CParticleEmitter *emitter,
                    const TestMouse &mouse, int32_t (*random)(int32_t n));

class PriorityRangeMaskTest : public ITest {
 public:
  // Without a reader the mouse reads released.
  explicit PriorityRangeMaskTest(TestMouse (*readMouse)() = nullptr);
  ~PriorityRangeMaskTest() override;
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;

 private:
  void CreateBackgrounds();
  void ReleaseBackgrounds();

  TestMouse (*readMouse_)();
  CULKazariFont text_;
  TL2D::CLayer *layers_[2] = {nullptr, nullptr};
  // Made by Init, since both hook into the engine's drawing.
  std::unique_ptr<TL2D::CPriorityRangeMask> mask_;
  std::unique_ptr<ParticleEmitter::CParticleEmitter> emitter_;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreatePriorityRangeMaskTest();

#endif
