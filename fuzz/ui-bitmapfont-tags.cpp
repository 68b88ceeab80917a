// The bitmap font's text layout and tags over any bytes, narrow or wide,
// on a recording device with a glyph source of plain boxes. Input: one
// control byte (bit 0 wide, the rest picks the priority list, some of
// them outside 0..200), then the text. The layout must queue at most one
// quad per character and stay in its buffer (negative cells and pitches
// may well give a box of negative size); the hexadecimal reader and the
// measures must stop at the text's end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d9lite/host_device.h"
#include "kzm-log.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-texture.h"

namespace {

constexpr uint32_t kLastCode = 0x180;

void *OpenFace(const char *, int32_t size, int32_t, int32_t *height, int32_t *ascent) {
  *height = size;
  *ascent = size - 2;
  static int32_t face;
  return &face;
}

// Every code below kLastCode has a glyph whose size follows the code.
int32_t Glyph(void *, uint32_t code, bool, TL2D::BitmapFontGlyphMetrics *metrics, uint8_t *buffer,
              uint32_t bufferSize) {
  if (code >= kLastCode) return -1;
  metrics->cellIncX = static_cast<int32_t>(code % 11);
  if (code % 7 == 0) return 0;
  metrics->blackBoxX = 1 + static_cast<int32_t>(code % 5);
  metrics->blackBoxY = 1 + static_cast<int32_t>(code % 3);
  metrics->originX = static_cast<int32_t>(code % 4) - 1;
  metrics->originY = 3;
  int32_t bytes = ((metrics->blackBoxX + 3) & ~3) * metrics->blackBoxY;
  if (buffer != nullptr && static_cast<int32_t>(bufferSize) >= bytes) std::memset(buffer, 40, bytes);
  return bytes;
}

void CloseFace(void *) {}

const TL2D::BitmapFontGlyphSource kSource = {OpenFace, Glyph, CloseFace};
constexpr int32_t kQuads = 512;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SetUp() {
  log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE);
  static IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  config.texture_budget = 64ull << 20;  // the back buffer and depth take 16 MB
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return false;
  TL2D::SetTextureDevice(device);
  TL2D::SetBitmapFontGlyphSource(&kSource);
  if (TL2D::BitmapFont::Setup(
          u"Box", 12, 128, {512, 512, D3DUSAGE_DYNAMIC, TL2D::kGlyphPoolDevice, kQuads, 2000}) != 0)
    return false;
  // Every character a narrow or wide text can name up to the source's end.
  std::vector<uint16_t> all;
  for (uint32_t code = 1; code < kLastCode; code++) all.push_back(static_cast<uint16_t>(code));
  all.push_back(0);
  const float white[4] = {1, 1, 1, 1};
  return TL2D::BitmapFont::RasteriseWide(0, all.data(), "Box", 12, 0, 0, white, white, 128) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = SetUp();
  Check(ready);
  if (size < 1) return 0;
  bool wide = (data[0] & 1) != 0;
  int32_t list = (data[0] >> 1) * 2 - 10;  // -10..244
  std::vector<uint8_t> narrow(data + 1, data + size);
  narrow.push_back(0);
  std::vector<uint16_t> units;
  for (size_t i = 1; i + 1 < size; i += 2) units.push_back(static_cast<uint16_t>(data[i] | data[i + 1] << 8));
  units.push_back(0);
  const void *text = wide ? static_cast<const void *>(units.data()) : narrow.data();
  size_t characters = wide ? units.size() - 1 : narrow.size() - 1;

  TL2D::FontStyle style = TL2D::DefaultFontStyle();
  style.alignH = data[0] % 3;
  style.alignV = (data[0] >> 2) % 3;
  TL2D::FontTextBox box;
  TL2D::BitmapFont::ResetDisplayBuffer();
  TL2D::BitmapFont::Print(0, 100, 200, wide, text, list, style, &box);
  int32_t queued = TL2D::BitmapFont::QuadCount() - 1;
  Check(queued >= 0 && queued <= kQuads && static_cast<size_t>(queued) <= characters);
  if (list < 0 || list > TL2D::kFontListLast) Check(queued == 0);
  TL2D::ParseHexColour(text, wide);
  TL2D::BitmapFont::MeasureWidth(0, wide, text, style);
  TL2D::BitmapFont::HasGlyphs(0, wide, text);
  return 0;
}
