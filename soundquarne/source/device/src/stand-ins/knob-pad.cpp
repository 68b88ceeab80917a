#include "stand-ins/knob-pad.h"

#include "device-jrma.h"
#include "device-table.h"

const KnobPad *GetKnobPad(int32_t knob, int32_t) {
  static KnobPad pads[2];
  int32_t index = knob == 1 ? 1 : 0;
  CJRMADevice *board = GetJRMADevice();
  pads[index].delta = board ? board->GetKnobMovement((uint32_t)index) : 0;
  return &pads[index];
}
