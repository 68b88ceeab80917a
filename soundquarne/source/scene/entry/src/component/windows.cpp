// The attention window in its two uses: an error picture the caller names,
// gone at once when the window starts closing, and the fixed warning
// picture, shown only once the window has opened.
#include "app-debug-trace.h"
#include "entry-components.h"
#include "ui-print.h"

namespace CardEntryComponent {

namespace {

// Runs two windows built on the same attention layer. In both, Create sets the text up on the
// attention clip, Update steps the state and the text, and Draw prints while the window is
// visible. The error window prints the name held in spriteName_, and the warning prints a fixed
// text that Open sets and FinishOpening reveals.
const GraphicUtility::LayerDefinition kAttentionLayer = {kEntryPackage, "entry_attention", 1, 0, false};
const char kAttentionClip[] = "attention_usr";
constexpr PrintColor kWhite = {1, 1, 1, 1};
constexpr int32_t kSpriteFont = -1;

}  // namespace

bool CCardEntryError::Create(int32_t priority) {
  bool created = CreateLayers(priority, &kAttentionLayer, 1);
  // The text starts empty and so prints nothing; the picture comes from the sprite name in Draw.
  text_.Setup(GetMainLayer(), kAttentionClip, 4, 1, priority, "", kWhite);
  SetVisible(false);
  return created;
}

bool CCardEntryError::Update() {
  state_.Step();
  text_.Update();
  return IsActive();
}

void CCardEntryError::Draw() {
  SetLastMessageF("CCardEntryError::Draw%c", IsVisible() ? '*' : ' ');
  if (!IsVisible()) return;
  text_.Draw();
  TL2D::CLayer *layer = GetMainLayer();
  TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, kAttentionClip) : nullptr;
  // StartClosing sets the name to null, which ends the drawing here.
  if (spriteName_ == nullptr || clip == nullptr) return;
  float x = 0, y = 0;
  clip->GetPosition(&x, &y);
  PrintTextEx(static_cast<int32_t>(x + 0.5f), static_cast<int32_t>(y + 0.5f), kWhite, spriteFont_, 1, "%s",
              spriteName_);
  clip->SetVisible(false);
}

void CCardEntryError::SetSprite(const char *name) {
  spriteFont_ = kSpriteFont;
  // Only the pointer is kept, so the caller's string has to live as long as the window may draw
  // it.
  spriteName_ = name;
}

void CCardEntryError::ShowSprite(const char *name) {
  // The name is set before the window opens, so it is there from the first draw.
  SetSprite(name);
  Open();
}

void CCardEntryError::StartClosing() {
  CEntryComponent::StartClosing();
  spriteFont_ = kSpriteFont;
  spriteName_ = nullptr;
}

bool CCardEntryWarning::Create(int32_t priority) {
  bool created = CreateLayers(priority, &kAttentionLayer, 1);
  text_.Setup(GetMainLayer(), kAttentionClip, kSpriteFont, 5, priority, "", kWhite);
  SetVisible(false);
  return created;
}

bool CCardEntryWarning::Update() {
  state_.Step();
  text_.Update();
  return IsActive();
}

void CCardEntryWarning::Draw() {
  SetLastMessage("CCardEntryWarning::Draw");
  if (IsVisible()) text_.Draw();
}

void CCardEntryWarning::Open() {
  text_.SetText("entry_02check06");
  text_.SetShown(false);
  CEntryComponent::Open();
}

void CCardEntryWarning::FinishOpening() {
  text_.SetShown(true);
  CEntryComponent::FinishOpening();
}

}  // namespace CardEntryComponent
