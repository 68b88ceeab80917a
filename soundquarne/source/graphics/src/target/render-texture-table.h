// The eight texture primitives that show render-group textures.
#ifndef TL2D_RENDER_TEXTURE_TABLE_H
#define TL2D_RENDER_TEXTURE_TABLE_H

namespace TL2D {

// Deletes the entries, freeing their layers.
void ReleaseRenderTextureTable();

}  // namespace TL2D

#endif
