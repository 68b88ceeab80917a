// The QR log-in code. The painter is told the URL's whole length, so that
// one longer than its text field is refused (with its warning) before any
// byte is read, never encoded cut.
#include <algorithm>
#include <cstring>

#include "entry-qr-code.h"
#include "tl2d-qr-texture.h"

namespace CardEntryComponent {

bool IsQrUrlShown(int32_t reportedLength) { return reportedLength > 0 && reportedLength <= kQrUrlBytes; }

bool DrawEntryQrCode(IDirect3DTexture9 *texture, const char *url, int32_t length) {
  if (texture == nullptr || length <= 0) return false;
  QrTextureParams params = {};
  params.texture = texture;
  params.width = params.height = kQrImagePixels;
  params.scale = kQrModulePixels;
  params.length = length;
  std::memcpy(params.text, url, static_cast<size_t>(std::min<int32_t>(length, kQrTextureTextSize)));
  return QRTex::CreateQRCodeTexture(&params);
}

}  // namespace CardEntryComponent
