// The full-screen colour fill behind the scenes' screen fade, the kind the
// fade started last, the names of the level-digit and glyph sprites, and
// two wrappers of the global heap.
#ifndef TL2D_SCREEN_FILL_H
#define TL2D_SCREEN_FILL_H

#include <cstdint>

#include "tl2d-primitive.h"

namespace TL2D {

// One step of the fade: a new batch of the fade's box-fill primitive, one
// quad over the whole portrait screen unless alpha is 0 (components 0..1).
void ScreenFade_Fill(CBoxFillPrim *fade, float red, float green, float blue, float alpha);
void ScreenFade_FillWhite(CBoxFillPrim *fade, float alpha);
void ScreenFade_FillBlack(CBoxFillPrim *fade, float alpha);

// The fade's start stores its kind (0..7); 8, none, before any start.
void ScreenFade_StoreLastKind(int32_t kind);
int32_t ScreenFade_LastKind();

// "level_no_00_i_eab" .. "level_no_09_i_eab" by n modulo 10.
const char *GetLevelDigitSpriteName(uint32_t n);
// The glyph sprite of a character of 0x20..0x5F; "moji_sp" for the rest.
const char *GetGlyphSpriteName(int32_t c);

void *Heap_Alloc(uint32_t size);
void Heap_Free(void *block);

}  // namespace TL2D

#endif
