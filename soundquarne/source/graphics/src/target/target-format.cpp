// Render-target formats by texture format code. The alpha-only,
// luminance, 4-bit and compressed codes name textures the device cannot
// draw into, so they fail like codes it does not know.
#include "target/target-format.h"
#include "tl2d-log.h"

namespace TL2D {
namespace {

struct TargetFormat {
  int32_t code;
  D3DFORMAT format;
};

const TargetFormat kTargetFormats[] = {
    {11, D3DFMT_R5G6B5},   {14, D3DFMT_A8R8G8B8}, {16, D3DFMT_A8R8G8B8},
    {19, D3DFMT_A1R5G5B5}, {21, D3DFMT_A8R8G8B8}, {32, D3DFMT_A8R8G8B8},
};

}  // namespace

D3DFORMAT RenderTargetFormat(int32_t code) {
  for (const TargetFormat &entry : kTargetFormats)
    if (entry.code == code) return entry.format;
  OutputErrorLog("texture", "unsupported texture data format(%d)", code);
  return D3DFMT_UNKNOWN;
}

}  // namespace TL2D
