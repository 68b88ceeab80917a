// Where jacket widgets read their jacket records: the jacket texture
// manager, or a reader installed in its place (tests and tools that run
// without the loader threads). Main thread only.
#ifndef UI_JACKET_READER_H
#define UI_JACKET_READER_H

#include <cstdint>

#include "tl2d-texture.h"

typedef TL2D::TextureRegion (*ULJacketReader)(int32_t musicId, int32_t difficulty);

// Null goes back to the jacket texture manager.
void SetJacketReader(ULJacketReader reader);

#endif
