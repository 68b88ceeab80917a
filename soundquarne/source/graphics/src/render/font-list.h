// The queued bitmap-font texts, drawn between priority levels. Until the
// font system exists it holds no texts and draws nothing.
#ifndef TL2D_FONT_LIST_H
#define TL2D_FONT_LIST_H

#include <cstdint>

namespace TL2D {

// Draws the queued texts from the cursor up to `priority`.
void DrawFontList(int32_t priority);
void SetFontListCursor(int32_t priority);
int32_t GetFontListCursor();

}  // namespace TL2D

#endif
