// The particle emitter test. The engine renders the buffer's priority band
// every frame, so the layers' animations play inside the templates the
// emitter cuts from its texture; the emitter draws just in front of the
// band, from this frame's pictures.
#include <cstdio>
#include <string>

#include "app-numbers.h"
#include "app-debug-config.h"
#include "device-input.h"
#include "devtest-particle-emitter.h"
#include "ixa-layer.h"
#include "kzm-log.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-package-loader.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kParticleCapacity = 65536;
constexpr int32_t kParticleBandFirst = 21, kParticleBandEnd = 22, kParticleEmitterPriority = 20;
constexpr int32_t kParticlePackage = TL2D::kRenderBufferDefaultPackage;
constexpr int32_t kParticleLayerCount = 20;
constexpr const char *kParticleLayerNames[2] = {"xx_r_vol_dome", "xx_l_vol_dome"};
constexpr int32_t kParticleLayerPads[4] = {-50, 0, -50, -350};
constexpr uint32_t kParticleLayerFlag = 8192;
constexpr float kParticleLayerSpeed = 0.5f;
constexpr float kParticleAddColours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr int32_t kParticleTemplateSize = 200;
constexpr int32_t kParticleBaseCount = 5, kParticleKeyCount = 10;
constexpr int32_t kParticleMoreKeys[4] = {65, 83, 68, 70};  // A S D F
constexpr int32_t kParticleFreezeKey = 76, kParticleColourKey = 67;  // L, C
constexpr int32_t kParticleSeedRange = 32768;
constexpr int32_t kParticleBoxPriority = 10, kParticleBoxCapacity = 1024, kParticleCrossArm = 20;
constexpr TL2D::PrimitiveColor kParticleCrossColour = {1, 1, 1, 1};
constexpr int32_t kParticleTextPriority = 10, kParticleTextX = 360, kParticleTextY = 640;
constexpr float kParticleWhite[4] = {1, 1, 1, 1}, kParticleNoAdd[4] = {0, 0, 0, 0};
constexpr int32_t kParticleBlendAdd = 8;
constexpr int32_t kParticleViewKey = 86, kParticleViewPriority = 0;  // V

bool IsParticleKeyHeld(int32_t key) { return IsDebugKeyRepeat(key); }

}  // namespace

// The emitter is flat: the position and speed along z are dropped. The
// two rising and falling triplets tilt the particle about x and y, and
// its random seed with the two values after it sets the spin, the only
// channels left with room for three values each.
void FillEmitterParticle(ParticleEmitter::CParticle *particle, int32_t x, int32_t y, ParticleRandom random) {
  using namespace ParticleEmitter;
  Channel *c = particle->channels;
  c[kChannelX] = {(float)x, (float)(random(150) - 70) * 0.2f, 0};
  c[kChannelY] = {(float)y, (float)(random(70) - 150) * 0.2f, 0};
  c[kChannelScaleX] = {1.5f, -0.03f, 0};
  c[kChannelScaleY] = {1.5f, -0.03f, 0};
  c[kChannelAngleX] = {0.1f, 0.025f, -0.0002f};
  c[kChannelAngleY] = {0.1f, 0.025f, -0.0002f};
  c[kChannelAngleZ] = {(float)random(kParticleSeedRange), -2.0f, 0};
}

int32_t CountParticlesToEmit(ParticleKeyHeld held) {
  int32_t count = kParticleBaseCount;
  for (int32_t key : kParticleMoreKeys)
    if (held(key)) count += kParticleKeyCount;
  return count;
}

void AddBufferedLayerTemplate(ParticleEmitter::CParticleEmitter *emitter, const TL2D::CBufferedLayer &layer) {
  emitter->AddSourceRect((int32_t)(layer.cell[0] * kTestMouseScreenWidth),
                         (int32_t)(layer.cell[1] * kTestMouseScreenHeight), kParticleTemplateSize,
                         kParticleTemplateSize, 0, 0);
}

bool EmitParticleFrame(ParticleEmitter::CParticleEmitter *emitter, TL2D::CBoxFillPrim *boxes,
                       const TestMouse &mouse, ParticleKeyHeld held, ParticleRandom random, int32_t *x, int32_t *y) {
  boxes->Clear();
  const bool down = TestCursorOnScreen(mouse, x, y);
  if (down) {
    for (int32_t count = CountParticlesToEmit(held); count > 0; --count)
      FillEmitterParticle(emitter->NewParticle(random(emitter->GetSourceRectCount())), *x, *y, random);
    boxes->AddBox(*x - kParticleCrossArm, *y, 2 * kParticleCrossArm, 1, kParticleCrossColour);
    boxes->AddBox(*x, *y - kParticleCrossArm, 1, 2 * kParticleCrossArm, kParticleCrossColour);
  }
  boxes->Update();
  if (!held(kParticleFreezeKey)) emitter->Update();
  return down;
}

ParticleEmitterTest::ParticleEmitterTest(TestMouse (*readMouse)())
    : readMouse_(readMouse ? readMouse : ReadTestMouse) {}

ParticleEmitterTest::~ParticleEmitterTest() { Term(); }

void ParticleEmitterTest::Init(bool, intptr_t) {
  buffer_ = std::make_unique<TL2D::CIxaRenderBuffer>();
  buffer_->CreateBuffer(kTestMouseScreenWidth, kTestMouseScreenHeight, kParticleBandFirst, kParticleBandEnd);
  emitter_ = std::make_unique<ParticleEmitter::CParticleEmitter>(kParticleCapacity);
  emitter_->SetTexture(kParticleEmitterPriority, buffer_->GetTexture());
  CreateBufferView();
  GraphicUtility::LoadPackages(&kParticlePackage, 1);
  templatesMade_ = false;
  CreateTemplates();
  static const std::string prompt =
      std::string("[sz:40]") + GraphicUtility::JapaneseText(u"マウスの左ボタンを押したまま\n上へ引き上げると\n粒が舞い上がります");
  text_.Setup(kParticleTextPriority, nullptr, kParticleTextX, kParticleTextY, kParticleWhite, false, 0, 0, 0, 0);
  text_.SetText("%s", prompt.c_str());
  boxes_ = std::make_unique<TL2D::CBoxFillPrim>();
  boxes_->Create(kParticleBoxPriority, kParticleBoxCapacity);
}

void ParticleEmitterTest::CreateBufferView() {
  if (bufferView_ || !buffer_->GetTexture()) return;
  bufferTexture_ = TL2D::MakeSharedIxaTextureEx(buffer_->GetTexture());
  const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(bufferTexture_->GetInfo(), "particle_buffer");
  bufferView_ = TL2D::CreateSpriteFromBitmapInfo(TL2D::GetSpritePools(), &info, kParticleViewPriority);
  if (bufferView_) bufferView_->SetVisible(false);
}

// The package may still be on its way at Init: the layers and their
// templates are made once it is there. A layer the package lacks makes no
// template.
void ParticleEmitterTest::CreateTemplates() {
  if (templatesMade_ || !GraphicUtility::IsPackageLoaded(kParticlePackage)) return;
  templatesMade_ = true;
  for (int32_t i = 0; i < kParticleLayerCount; ++i) {
    TL2D::CBufferedLayer *layer = buffer_->CreateBufferedLayerSimple(
        kParticleLayerNames[i % 2], 1.0f, (float)i / kParticleLayerCount, kParticleLayerPads[0],
        kParticleLayerPads[1], kParticleLayerPads[2], kParticleLayerPads[3]);
    if (!layer || !layer->layer) continue;
    const int32_t id = layer->layer->GetLayerId();
    ixa_layer_set_flags(id, kParticleLayerFlag, kParticleLayerFlag);
    ixa_layer_set_speed(id, kParticleLayerSpeed);
    const float *colour = kParticleAddColours[RandomInt(3)];
    layer->layer->SetAddColor(0, colour[0], colour[1], colour[2]);
    AddBufferedLayerTemplate(emitter_.get(), *layer);
  }
  buffer_->SetFrames(0);
  log_info("TeldaneTest", "%d particle templates", (int)emitter_->GetSourceRectCount());
}

bool ParticleEmitterTest::Update(bool, intptr_t) {
  if (!emitter_) return IsFxPairPressed();
  CreateTemplates();
  const bool shown = cursorShown_;
  cursorShown_ = EmitParticleFrame(emitter_.get(), boxes_.get(), readMouse_(), IsParticleKeyHeld, RandomInt,
                                   &cursorX_, &cursorY_);
  if (cursorShown_ && !shown) log_info("TeldaneTest", "particles rise at %d,%d", (int)cursorX_, (int)cursorY_);
  return IsFxPairPressed();
}

// The coordinates at the cursor, once hanging from each corner.
void ParticleEmitterTest::DrawCursorText() const {
  char text[64];
  std::snprintf(text, sizeof text, "[sz:20]x:%d,y:%d (-%d,%d)", (int)cursorX_, (int)cursorY_,
                (int)(kTestMouseScreenWidth - cursorX_), (int)(kTestMouseScreenHeight - cursorY_));
  for (int32_t horizontal : {kAnchorStart, kAnchorEnd})
    for (int32_t vertical : {kAnchorStart, kAnchorEnd})
      DrawFontSetText(GetDefaultFontSet(), (float)cursorX_, (float)cursorY_, kParticleTextPriority, text, nullptr, 1,
                      1, kParticleWhite, kParticleNoAdd, 0, horizontal, vertical);
}

void ParticleEmitterTest::Draw() {
  text_.Draw();
  if (cursorShown_) DrawCursorText();
  if (!emitter_) return;
  if (bufferView_) bufferView_->SetVisible(IsParticleKeyHeld(kParticleViewKey));
  const float v = IsParticleKeyHeld(kParticleColourKey) ? 1.0f : 0.0f;
  const float add[4] = {0, 0, v, v};
  emitter_->SetColors(kParticleWhite, add);
  emitter_->SetBlendKind(kParticleBlendAdd);
}

void ParticleEmitterTest::Term() {
  if (bufferView_) bufferView_->Release();
  bufferView_ = nullptr;
  bufferTexture_.reset();
  boxes_.reset();
  emitter_.reset();
  buffer_.reset();
  templatesMade_ = false;
  cursorShown_ = false;
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateParticleEmitterTest() { return new TeldaneTest::ParticleEmitterTest; }
