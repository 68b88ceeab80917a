// Stand-in until the partner QR encoder and its texture land: no code is
// drawn and the caller is told so; the prompt shows without a picture.
#include "entry-qr-code.h"
#include "kzm-log.h"

bool DrawEntryQrCode(TL2D::IxaTexture *, const uint8_t *, int32_t length, int32_t) {
  log_warning("CCardEntryWaitCard", "no QR encoder in this build: the %d-byte URL is not drawn", (int)length);
  return false;
}
