// A card or serial code as a row of 16 character sprites: the clips
// "code_usr/code_01_usr" .. "code_16_usr" of a layer show "code_<c>" for a
// letter (lower case) or digit, "code_x" dimmed in slots 5..12 when the
// middle is masked, and hide for anything else and for every slot after
// the text's end.
#ifndef GAMEHELPER_CODE_DIGITS_H
#define GAMEHELPER_CODE_DIGITS_H

#include "tl2d-layer.h"

constexpr int kCodeSlots = 16;

void ShowCodeString(TL2D::CLayerBase *layer, const char *text, bool mask);

#endif
