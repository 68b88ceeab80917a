// The grade composition restarts a second layer once it is placed; the
// mask composition cuts its layer to the placeholder's rectangle.
#include "ui-ul-composition.h"
#include "widget/widget-host.h"

void CULCompositionGrade::Draw() {
  CULComposition::Draw();
  if (second_ != nullptr && placed_ && !restarted_ && restartOnShow_) {
    RestartWidgetLayer(second_);
    restarted_ = true;
  }
}

void CULCompositionGrade::SetVisible(bool visible) {
  CULComposition::SetVisible(visible, true);
  if (second_ == nullptr) return;
  if (visible) {
    RestartWidgetLayer(second_);
  } else {
    second_->SetVisible(false);
  }
}

void CULCompositionMask::Draw() {
  CULComposition::Draw();
  TL2D::IntRect rect = {};
  if (!placed_ || layer_ == nullptr || !GetClipRect(&rect)) return;
  TL2D::IntRect cut = ClampWidgetRect(rect.x, rect.y, rect.width, rect.height);
  layer_->SetRect(&cut);
}
