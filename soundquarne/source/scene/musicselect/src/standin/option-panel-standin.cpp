// The option panel's stand-in: a guide line instead of the icons.
#include "musicselect-option-panel.h"

#include "ui-print.h"

namespace MusicSelectComponent {
namespace {

constexpr int32_t kGuideX = 540, kGuideY = 1700, kGuideFont = 1, kGuideAlignment = 5;

}  // namespace

void CLevelOptionPanel::Open(int32_t mode) {
  mode_ = mode;
  open_ = true;
}

void CLevelOptionPanel::Draw() const {
  if (!open_) return;
  PrintTextEx(kGuideX, kGuideY, {1, 1, 1, 1}, kGuideFont, kGuideAlignment, "%s",
              CanDecide() ? "START: PLAY   FX-L + FX-R: BACK" : "FX-L + FX-R: BACK");
}

}  // namespace MusicSelectComponent
