// The render-group registry: layer renderers drawn into their textures
// once a frame before the main draw. Until the renderers exist it holds
// none, so its pass draws nothing and its end has nothing to free; only
// the device's colour-write ability is kept.
#ifndef TL2D_RENDER_GROUPS_H
#define TL2D_RENDER_GROUPS_H

namespace TL2D {

void SetRenderGroupColorWrite(bool supported);
bool GetRenderGroupColorWrite();
// The per-frame pass over the enabled renderers.
void RenderGroupsRender();
// Frees the render-texture primitives' layers and every renderer.
void TermRenderGroups();

}  // namespace TL2D

#endif
