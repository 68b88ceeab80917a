// Buttons as the scenes read them: a number outside 1..16 is TEST.
#include "device-input.h"
#include "input/input-board.h"

namespace {

int32_t ButtonIndex(int32_t button) {
  return button >= 1 && button < kInputCount ? button : kInputTest;
}

bool AnyBt(bool (*test)(int32_t)) {
  for (int32_t b = kInputBtA; b <= kInputBtD; ++b) {
    if (test(b)) return true;
  }
  return false;
}

}  // namespace

bool IsButtonHeld(int32_t button) {
  CJRMADevice *board = InputBoard();
  return board && board->IsInputHeld(ButtonIndex(button));
}

bool IsButtonPressed(int32_t button) {
  CJRMADevice *board = InputBoard();
  return board && board->IsInputPressed(ButtonIndex(button));
}

bool IsButtonRepeat(int32_t button) {
  CJRMADevice *board = InputBoard();
  return board && board->IsInputRepeat(ButtonIndex(button));
}

bool IsStartHeld() { return IsButtonHeld(kInputStart); }

bool IsStartPressed() { return IsButtonPressed(kInputStart); }

bool IsEitherFxHeld() { return IsButtonHeld(kInputFxL) || IsButtonHeld(kInputFxR); }

bool IsEitherFxPressed() { return IsButtonPressed(kInputFxL) || IsButtonPressed(kInputFxR); }

bool IsBothFxHeld() { return IsButtonHeld(kInputFxL) && IsButtonHeld(kInputFxR); }

bool IsFxPairPressed() {
  return (IsButtonHeld(kInputFxL) && IsButtonPressed(kInputFxR)) ||
         (IsButtonHeld(kInputFxR) && IsButtonPressed(kInputFxL));
}

bool IsAnyBtHeld() { return AnyBt(IsButtonHeld); }

bool IsAnyBtPressed() { return AnyBt(IsButtonPressed); }

void ConsumeServicePress() {
  if (CJRMADevice *board = InputBoard()) board->ClearServiceInput();
}
