// The plain start of a decorated text that its owner fills in later.
#include "ui-kazari-font.h"

void SetupPlainKazariFont(CKazariFont *font, int32_t priority) {
  if (font == nullptr) return;
  const float white[4] = {1, 1, 1, 1};
  font->Setup(priority, "", 0, 0, white, false, 0, 0, 0, 0);
}
