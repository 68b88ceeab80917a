// Draws the QR code of a URL into the card prompt's texture: the code
// centred, each module a square of the given pixels. False (the texture
// left as it was) when the URL cannot be encoded.
#ifndef ENTRY_QR_CODE_H
#define ENTRY_QR_CODE_H

#include <cstdint>

#include "tl2d-ixa-texture.h"

bool DrawEntryQrCode(TL2D::IxaTexture *texture, const uint8_t *url, int32_t length, int32_t modulePixels);

#endif
