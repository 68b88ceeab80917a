// Button edges of the frame's snapshot.
#include "play-pads.h"

void cPadButton::Update() {
  uint32_t bits = GetButtonBits();
  pressed_ = bits & ~state_;
  released_ = state_ & ~bits;
  state_ = bits;
}
