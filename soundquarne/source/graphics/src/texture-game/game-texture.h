// What both texture wrappers share: making a device texture ready for use,
// registering it (or the white texture in its place) and releasing it.
#ifndef TL2D_TEXTURE_GAME_GAME_TEXTURE_H
#define TL2D_TEXTURE_GAME_GAME_TEXTURE_H

#include "tl2d-ixa-texture.h"

namespace TL2D {

// `levels` as the device takes them (0: the full chain). A dynamic texture
// comes back zeroed, a render target cleared to transparent black; null
// when the device refuses it.
IDirect3DTexture9 *CreateGameDeviceTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                           D3DFORMAT format);

// Registers the texture in registry A, or the engine's white texture for
// null; the id, or -1 when the registry is full.
int32_t RegisterGameTextureOrWhite(IDirect3DTexture9 *texture);
// The region of the whole registered texture (zeros for an id of -1).
TextureRegion WholeTextureRegion(int32_t id);

TextureLock LockLevel0(IDirect3DTexture9 *texture, DWORD flags);
IDirect3DSurface9 *GetLevel0Surface(IDirect3DTexture9 *texture);

}  // namespace TL2D

#endif
