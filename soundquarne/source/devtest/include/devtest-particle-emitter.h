// The particle emitter test of the developer table: twenty knob-effect
// layers rendered into a screen-sized buffer become the emitter's
// templates, and a spray of them rises where the mouse's left button is
// held, with a crosshair and the cursor's coordinates.
#ifndef DEVTEST_PARTICLE_EMITTER_H
#define DEVTEST_PARTICLE_EMITTER_H

#include <cstdint>
#include <memory>

#include "devtest-mouse.h"
#include "devtest-registry.h"
#include "tl2d-particle.h"
#include "tl2d-primitive.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-render-buffer.h"
#include "tl2d-sprite.h"
#include "ui-kazari-font.h"

namespace TeldaneTest {

// held(key) answers whether a developer key is down; random(n) draws
// 0..n-1.
typedef bool (*ParticleKeyHeld)(int32_t key);
typedef int32_t (*ParticleRandom)(int32_t n);

// A fresh particle's channels from a cursor point.
void FillEmitterParticle(ParticleEmitter::CParticle *particle, int32_t x, int32_t y, ParticleRandom random);
// 5 a frame, and 10 more for each of the keys A, S, D and F held.
int32_t CountParticlesToEmit(ParticleKeyHeld held);
// The template of a buffered layer: its cell's place on the screen-sized
// buffer, 200 x 200.
void AddBufferedLayerTemplate(ParticleEmitter::CParticleEmitter *emitter, const TL2D::CBufferedLayer &layer);

// One frame of the spray: the crosshair and the particles at the cursor
// while the button is held, each from a template drawn at random; the
// emitter steps unless L is held. True, with the cursor, while held.
bool EmitParticleFrame(ParticleEmitter::CParticleEmitter *emitter, TL2D::CBoxFillPrim *boxes,
                       const TestMouse &mouse, ParticleKeyHeld held, ParticleRandom random, int32_t *x, int32_t *y);

class ParticleEmitterTest : public ITest {
 public:
  // Without a reader the mouse reads released.
  explicit ParticleEmitterTest(TestMouse (*readMouse)() = nullptr);
  ~ParticleEmitterTest() override;
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;

  int32_t GetTemplateCount() const { return emitter_ ? emitter_->GetSourceRectCount() : 0; }

 private:
  void CreateTemplates();
  void CreateBufferView();
  void DrawCursorText() const;

  TestMouse (*readMouse_)();
  CULKazariFont text_;
  // Made by Init, since all three hook into the engine's drawing; the
  // emitter reads the buffer's texture, so it goes first.
  std::unique_ptr<TL2D::CIxaRenderBuffer> buffer_;
  std::unique_ptr<ParticleEmitter::CParticleEmitter> emitter_;
  std::unique_ptr<TL2D::CBoxFillPrim> boxes_;
  // The buffer itself on the screen while V is held.
  TL2D::IxaTextureExPtr bufferTexture_;
  TL2D::CSprite *bufferView_ = nullptr;
  bool templatesMade_ = false;
  bool cursorShown_ = false;
  int32_t cursorX_ = 0, cursorY_ = 0;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateParticleEmitterTest();

#endif
