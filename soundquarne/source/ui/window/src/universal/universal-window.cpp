// The universal window's states, one per update while it is active.
#include <cstdio>

#include "device-input.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "ui-universal-window.h"

// Shows a text window that fades with its layer's animation and can carry inline images. Open only
// arms the state machine; the next Update builds the font set, layer and images, and later ones go
// through opening, holding and closing until the finishing update releases everything. Draw takes
// the text's alpha from the "text_usr" clip except while holding. The text has to be set before
// the update that prepares the window, because its image tags are parsed there.
static const GraphicUtility::LayerDefinition kUniversalLayer = {kUniversalPackage, "connect", 1, 0, true};
static const char kUniversalFace[] = "DFPMaruGothic-SB";
static const int32_t kUniversalTextX = 360, kUniversalTextY = 540, kUniversalAlignment = 3;

CUniversalWindow::CUniversalWindow() {
  SetActive(false);
  SetVisible(false);
}

// The layer is not made here but in Prepare, anew for each opening.
bool CUniversalWindow::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  return true;
}

void CUniversalWindow::Release() {
  // The flag guards against releasing the font set twice, since both the finishing update and the
  // owner may call this.
  if (hasFontSet_) ReleaseFontSet(&fontSet_);
  hasFontSet_ = false;
  layers_.Release();
}

void CUniversalWindow::SetText(const char *text) {
  // Text longer than the buffer is cut to fit; null gives an empty text.
  snprintf(text_, sizeof text_, "%s", text != nullptr ? text : "");
  textX_ = kUniversalTextX;
  textY_ = kUniversalTextY;
  alignment_ = kUniversalAlignment;
}

void CUniversalWindow::Open(bool closable) {
  closable_ = closable;
  // Counts from here, so the opening is part of the hold time.
  frames_ = 0;
  closeRequest_ = false;
  SetActive(true);
  state_ = kUniversalOpeningSetup;
}

void CUniversalWindow::Prepare() {
  if (!hasFontSet_) {
    CreateFontSet(&fontSet_, 0x10000, 1024, 1024);
    SetFontFace(&fontSet_, 0, kUniversalFace, 128);
    hasFontSet_ = true;
  }
  layers_.Create(&kUniversalLayer, 1, GetPriority());
  ParseMarkupParams(&items_, text_);
  SetVisible(true);
}

// A window whose layer could not be made goes on rather than waiting for
// ever.
static bool IsUniversalLayerPast(const TL2D::CLayer *layer, const char *label) {
  return layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}

// Returns false only when the window is inactive; the finishing update still returns true.
bool CUniversalWindow::Update() {
  if (!IsActive()) return false;
  ++frames_;
  TL2D::CLayer *layer = GetLayer();
  switch (state_) {
    case kUniversalOpeningSetup:
      Prepare();
      state_ = kUniversalOpening;
      break;
    case kUniversalOpening:
      if (IsUniversalLayerPast(layer, "loop")) state_ = kUniversalHolding;
      break;
    case kUniversalHolding:
      // With a limit of 180 and holding from the 21st update, closing starts at the 181st. A
      // window that is not closable waits for closeRequest_, which may already have been set
      // during the opening.
      if (closable_ && (IsStartPressed() || frames_ > kUniversalHoldFrames)) closeRequest_ = true;
      if (closeRequest_) {
        if (layer != nullptr) layer->GetRootClip()->SetFrameLabel("out", false, true);
        state_ = kUniversalClosing;
      }
      break;
    case kUniversalClosing:
      if (IsUniversalLayerPast(layer, "out_end")) state_ = kUniversalFinishing;
      break;
    default:
      Release();
      // Leaves the window ready for another Open.
      state_ = kUniversalOpeningSetup;
      SetActive(false);
      SetVisible(false);
      break;
  }
  return true;
}

void CUniversalWindow::Draw() {
  if (!IsVisible()) return;
  layers_.UpdateObjects();
  TL2D::CMovieClip *clip = layers_.CreateMovieClip(0, "text_usr");
  float alpha = 0;
  if (state_ == kUniversalHolding) {
    alpha = 1.0f;
  } else if (clip != nullptr) {
    // 50 percent gives 0.5; without a clip the text stays at 0.
    alpha = static_cast<float>(clip->GetAlphaPercent()) / 100.0f;
  }
  textAlpha_ = alpha;
  if (text_[0] != '\0' && hasFontSet_) {
    const float colour[4] = {1, 1, 1, alpha};
    const float none[4] = {0, 0, 0, 0};
    DrawFontSetText(&fontSet_, static_cast<float>(textX_), static_cast<float>(textY_), 1, text_, nullptr, 1.0f, 1.0f,
                    colour, none, 0, alignment_, alignment_);
  }
  if (!items_.items.empty()) {
    DrawItems(clip, alpha);
  } else if (clip != nullptr) {
    // No images to place, so the placeholder clip itself is hidden.
    clip->SetVisible(false);
  }
}

// Placed by the clip's position, origin and scale; the window's alpha
// replaces the clip's.
void CUniversalWindow::DrawItems(const TL2D::CMovieClip *clip, float alpha) const {
  if (clip == nullptr) return;
  float clipAlpha = 1;
  clip->GetColor(&clipAlpha, nullptr, nullptr, nullptr);
  for (const InlineImageItem &item : items_.items) {
    InlineImageItem faded = item;
    // Drawing at the clip applies the clip's alpha again, so it is divided out first. While
    // holding with a clip alpha of 0.5, an item of 1 becomes 1 * 1 / 0.5 = 2 and is drawn at 1.
    // The test for 0 avoids a division by zero.
    faded.color[3] = clipAlpha > 0 ? item.color[3] * alpha / clipAlpha : 0;
    DrawImageItemAtClip(faded, clip, 0, 0);
  }
}
