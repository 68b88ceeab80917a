// CUniversalWindow: one markup text with inline images in the "connect"
// window artwork. It opens with an animation, holds, and closes when its
// owner asks or, when closable, at START or after 180 frames. Main thread
// only.
#ifndef UI_UNIVERSAL_WINDOW_H
#define UI_UNIVERSAL_WINDOW_H

#include <cstdint>

#include "app-menu-component.h"
#include "tl2d-layer-set.h"
#include "ui-fontset.h"
#include "ui-image-tags.h"

enum {
  kUniversalOpeningSetup = 0,
  kUniversalOpening = 1,
  kUniversalHolding = 2,
  kUniversalClosing = 3,
  kUniversalFinishing = 4
};
constexpr int32_t kUniversalTextBytes = 1024;
constexpr int32_t kUniversalHoldFrames = 180;
constexpr int32_t kUniversalPackage = 75;

class CUniversalWindow : public CMenuComponentBase {
 public:
  CUniversalWindow();
  ~CUniversalWindow() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  void SetText(const char *text);
  // A new opening: the hold counts again from 0 and an old close request
  // is forgotten.
  void Open(bool closable);
  void RequestClose() { closeRequest_ = true; }
  bool IsIdle() const { return state_ == kUniversalOpeningSetup; }

  int32_t GetState() const { return state_; }
  const char *GetText() const { return text_; }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  const InlineImageList &GetInlineItems() const { return items_; }
  // The alpha of the last draw.
  float GetTextAlpha() const { return textAlpha_; }

 private:
  void Prepare();
  void DrawItems(const TL2D::CMovieClip *clip, float alpha) const;

  int32_t state_ = kUniversalOpeningSetup;
  int32_t frames_ = 0;
  FontSetHandle fontSet_;
  bool hasFontSet_ = false;
  int32_t textX_ = 0, textY_ = 0;
  int32_t alignment_ = 0;
  char text_[kUniversalTextBytes] = {};
  GraphicUtility::CLayerSet layers_;
  InlineImageList items_;
  bool closeRequest_ = false;
  bool closable_ = true;
  float textAlpha_ = 0;
};

#endif
