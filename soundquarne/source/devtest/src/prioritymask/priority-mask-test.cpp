// The priority mask test. The mask's band goes to its texture and comes
// back on the screen only inside this frame's stroke; the emitter takes
// its particles' pictures from the same texture, so the spray shows what
// the band drew where the cursor passes.
#include "app-numbers.h"
#include "device-input.h"
#include "devtest-priority-mask.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-package-loader.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kMaskFirstPriority = 30, kMaskEndPriority = 31;
constexpr int32_t kMaskPackage = 194;
constexpr const char *kMaskBackgrounds[2] = {"bg_omega_bk", "bg_omega_wt"};
constexpr int32_t kMaskBackgroundPriorities[2] = {40, 30};
constexpr float kMaskBackgroundScale = 1.5f;
constexpr int32_t kMaskEmitterCapacity = 16384, kMaskEmitterPriority = 25;
constexpr int32_t kMaskTemplateSize = 64;
constexpr int32_t kMaskParticlesPerFrame = 30;
constexpr float kMaskStroke[4] = {0, 1440, 1080, 1440};
constexpr int32_t kMaskTextPriority = 20, kMaskTextX = 360, kMaskTextY = 640;
constexpr float kMaskTextColor[4] = {1, 1, 1, 1};

}  // namespace

void FillMaskParticle(ParticleEmitter::CParticle *particle, int32_t x, int32_t y, int32_t (*random)(int32_t n)) {
  using namespace ParticleEmitter;
  Channel *c = particle->channels;
  c[kChannelX] = {(float)x, (float)(random(150) - 70) * 0.1f, 0};
  c[kChannelY] = {(float)y, (float)(random(70) - 150) * 0.1f, 0.2f};
  c[kChannelScaleX] = {0.2f, 0.01f, -0.0001f};
  c[kChannelScaleY] = {0.2f, 0.01f, -0.0001f};
  c[kChannelAngleX] = {(float)random(32767), -4.0f, 0};
  c[kChannelAngleY] = {(float)random(32767), -4.0f, 0};
  c[kChannelAlpha] = {1.0f, -0.01f, 0};
}

void SprayMaskFrame(TL2D::CPriorityRangeMask *mask, ParticleEmitter::CParticleEmitter *emitter,
                    const TestMouse &mouse, int32_t (*random)(int32_t n)) {
  mask->ClearTriangles();
  int32_t x = 0, y = 0;
  if (TestCursorOnScreen(mouse, &x, &y)) {
    mask->AddTriangle(kMaskStroke[0], kMaskStroke[1], kMaskStroke[2], kMaskStroke[3], (float)x, (float)y);
    for (int32_t i = 0; i < kMaskParticlesPerFrame; ++i) FillMaskParticle(emitter->NewParticle(0), x, y, random);
  }
  emitter->Update();
}

PriorityRangeMaskTest::PriorityRangeMaskTest(TestMouse (*readMouse)())
    : readMouse_(readMouse ? readMouse : ReadTestMouse) {}

PriorityRangeMaskTest::~PriorityRangeMaskTest() { ReleaseBackgrounds(); }

void PriorityRangeMaskTest::Init(bool, intptr_t) {
  mask_ = std::make_unique<TL2D::CPriorityRangeMask>();
  mask_->CreateMask(kTestMouseScreenWidth, kTestMouseScreenHeight, kMaskFirstPriority, kMaskEndPriority);
  GraphicUtility::LoadPackages(&kMaskPackage, 1);
  CreateBackgrounds();
  static const std::string prompt =
      std::string("[ol:8][olc:FFFFFF][ds:6][dsc:C0000000][sz:48][c:DB0505]") +
      GraphicUtility::JapaneseText(u"マウスの左ボタンを押したまま\n画面をなぞると\nマスクの中に粒が舞います");
  text_.Setup(kMaskTextPriority, nullptr, kMaskTextX, kMaskTextY, kMaskTextColor, false, 0, 0, 0, 0);
  text_.SetText("%s", prompt.c_str());
  emitter_ = std::make_unique<ParticleEmitter::CParticleEmitter>(kMaskEmitterCapacity);
  emitter_->SetTexture(kMaskEmitterPriority, mask_->GetTexture());
  emitter_->AddSourceRect(0, 0, kMaskTemplateSize, kMaskTemplateSize, 0, 0);
}

// The package may still be on its way at Init: a missing layer is made
// once the package is there.
void PriorityRangeMaskTest::CreateBackgrounds() {
  if (!GraphicUtility::IsPackageLoaded(kMaskPackage)) return;
  for (int32_t i = 0; i < 2; ++i) {
    if (layers_[i]) continue;
    GraphicUtility::CreateLayerByPackageId(&layers_[i], kMaskPackage, kMaskBackgrounds[i],
                                           kMaskBackgroundPriorities[i], 0, true);
    if (!layers_[i]) continue;
    layers_[i]->SetPriority(kMaskBackgroundPriorities[i]);
    layers_[i]->SetScale(kMaskBackgroundScale);
  }
}

void PriorityRangeMaskTest::ReleaseBackgrounds() {
  for (TL2D::CLayer *&layer : layers_) {
    if (layer) layer->Destroy();
    layer = nullptr;
  }
}

bool PriorityRangeMaskTest::Update(bool, intptr_t) {
  if (!emitter_) return IsFxPairPressed();
  CreateBackgrounds();
  SprayMaskFrame(mask_.get(), emitter_.get(), readMouse_(), RandomInt);
  return IsFxPairPressed();
}

void PriorityRangeMaskTest::Draw() { text_.Draw(); }

void PriorityRangeMaskTest::Term() {
  ReleaseBackgrounds();
  emitter_.reset();
  mask_.reset();
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreatePriorityRangeMaskTest() { return new TeldaneTest::PriorityRangeMaskTest; }
