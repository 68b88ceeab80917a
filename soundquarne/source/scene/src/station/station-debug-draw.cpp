// The developer's pool preview. The grid is made when it is first shown
// with a generator and rebound to the pool's next cards on every refresh;
// hiding it gives its sprites back. Each sprite is made from the picture
// of the card it shows, so that a card the game data lacks leaves only
// its own place empty.
#include "scene-station-debug-draw.h"

#include "device-input.h"
#include "gamehelper-appeal.h"

namespace {

constexpr int32_t kDebugDrawColumns = 10, kDebugDrawLeft = 100, kDebugDrawTop = 640;
constexpr int32_t kDebugDrawStepX = 53, kDebugDrawStepY = 63;
constexpr float kDebugDrawScale = 0.5f;
constexpr int32_t kDebugDrawToggleKey = 8, kDebugDrawCount = 10;

bool IsDebugGenerator(int32_t generator) { return generator >= 1 && generator <= kAppealGenerators; }

}  // namespace

CdbgStationAppealCardDraw::~CdbgStationAppealCardDraw() { Release(); }

bool CdbgStationAppealCardDraw::Create(int32_t priority) {
  priority_ = priority;
  return true;
}

void CdbgStationAppealCardDraw::Release() {
  for (TL2D::CSprite *&sprite : sprites_) {
    if (sprite != nullptr) sprite->Destroy();
    sprite = nullptr;
  }
  shown_.fill(0);
  made_ = false;
}

void CdbgStationAppealCardDraw::ShowGrid() {
  PeekAppealCards(generator_, shown_.data());
  for (int32_t i = 0; i < kPeekCount; ++i) {
    TL2D::CSprite *&sprite = sprites_[static_cast<size_t>(i)];
    const char *picture = GetAppealCardTextureName(shown_[static_cast<size_t>(i)]);
    if (made_) {
      if (sprite != nullptr) sprite->SetBitmap(picture);
      continue;
    }
    sprite = TL2D::CreateSprite(TL2D::GetSpritePools(), picture, priority_);
    if (sprite == nullptr) continue;
    sprite->SetPosition(kDebugDrawLeft + kDebugDrawStepX * (i % kDebugDrawColumns),
                        kDebugDrawTop + kDebugDrawStepY * (i / kDebugDrawColumns));
    sprite->SetScale(kDebugDrawScale);
  }
  made_ = true;
}

void CdbgStationAppealCardDraw::SetVisible(bool visible) {
  if (visible && IsDebugGenerator(generator_))
    ShowGrid();
  else
    Release();
  CMenuComponentBase::SetVisible(visible);
}

void CdbgStationAppealCardDraw::SelectGenerator(int32_t generator) {
  generator_ = generator;
  SetVisible(IsVisible());
}

bool CdbgStationAppealCardDraw::Update() {
  if (IsKeyHeld(kDebugDrawToggleKey)) SetVisible(!IsVisible());
  for (int32_t row = 0; row < kAppealGenerators; ++row) {
    if (!IsKeyHeld(row + 1)) continue;
    const int32_t generator = GetGeneratorOfRow(row);
    DrawAppealCardBatch(generator, kDebugDrawCount, false);
    SelectGenerator(generator);
  }
  return IsActive();
}
