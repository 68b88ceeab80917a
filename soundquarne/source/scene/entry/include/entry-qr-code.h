// The card prompt's QR log-in code: which partner URLs it shows and the
// painting of one into the prompt's texture.
#ifndef ENTRY_QR_CODE_H
#define ENTRY_QR_CODE_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace CardEntryComponent {

constexpr int32_t kQrUrlBytes = 134;
constexpr int32_t kQrImagePixels = 246;
constexpr int32_t kQrModulePixels = 6;

// A URL whose length, as the partner library reports it, does not fit the
// device's copy is refused rather than shown cut: a cut URL encodes a
// wrong address.
bool IsQrUrlShown(int32_t reportedLength);
// The code of the URL's bytes centred in the texture's 246 x 246 texels;
// false (the texture as it was) when the encoder cannot take the URL.
bool DrawEntryQrCode(IDirect3DTexture9 *texture, const char *url, int32_t length);

}  // namespace CardEntryComponent

#endif
