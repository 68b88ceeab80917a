/*
 * Answers what a pixel format is and converts single pixels to and from 0xAARRGGBB. One static
 * table holds the known formats; lookups search it, while pitch and row counts are worked out from
 * an entry the caller already has. The pixel reader and writer switch on the format themselves, so
 * a new uncompressed colour format needs a table row and a case in both switches.
 */
#include "core/format.h"

namespace d3d9lite {

static const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, "A8R8G8B8", 4, false, true, false},
    {D3DFMT_X8R8G8B8, "X8R8G8B8", 4, false, true, false},
    {D3DFMT_R5G6B5, "R5G6B5", 2, false, true, false},
    {D3DFMT_A1R5G5B5, "A1R5G5B5", 2, false, true, false},
    {D3DFMT_A4R4G4B4, "A4R4G4B4", 2, false, false, false},
    {D3DFMT_A8, "A8", 1, false, false, false},
    {D3DFMT_A8L8, "A8L8", 2, false, false, false},
    {D3DFMT_A4L4, "A4L4", 1, false, false, false},
    {D3DFMT_DXT1, "DXT1", 8, true, false, false},
    {D3DFMT_DXT5, "DXT5", 16, true, false, false},
    {D3DFMT_D24S8, "D24S8", 4, false, false, true},
};

// The result points into the static table and stays valid; null means the format is not known.
const FormatInfo *FindFormat(D3DFORMAT format) {
  for (const FormatInfo &info : kFormats)
    if (info.format == format) return &info;
  return nullptr;
}

// Index formats are named here and not in the table, so FindFormat does not pass them off as pixel
// formats.
const char *FormatName(D3DFORMAT format) {
  if (format == D3DFMT_INDEX16) return "INDEX16";
  if (format == D3DFMT_INDEX32) return "INDEX32";
  const FormatInfo *info = FindFormat(format);
  return info ? info->name : "UNKNOWN";
}

size_t FormatPitch(const FormatInfo &info, unsigned width) {
  // A started block counts whole: a DXT1 row 5 pixels wide is (5 + 3) / 4 = 2 blocks, 16 bytes.
  if (info.block) return (size_t)((width + 3) / 4) * info.bytes;
  return (size_t)width * info.bytes;
}

unsigned FormatRows(const FormatInfo &info, unsigned height) {
  return info.block ? (height + 3) / 4 : height;
}

// Scales to 0 to 255, rounded to nearest: 16 in 5 bits gives (4080 + 15) / 31 = 132.
static uint32_t Expand(uint32_t value, unsigned bits) {
  return bits == 0 ? 0 : (value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

static uint16_t Load16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }
static void Store16(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}

// The weights add up to 256 and the 128 rounds, so a grey keeps its value and white stays 255.
static uint32_t Luminance(uint32_t argb) {
  uint32_t r = argb >> 16 & 0xff, g = argb >> 8 & 0xff, b = argb & 0xff;
  return (r * 77 + g * 150 + b * 29 + 128) >> 8;
}

static uint32_t Grey(uint32_t a, uint32_t l) { return a << 24 | l << 16 | l << 8 | l; }

uint32_t ReadArgb(D3DFORMAT format, const uint8_t *p) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return (uint32_t)p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
    case D3DFMT_X8R8G8B8:
      return 0xff000000u | p[0] | p[1] << 8 | p[2] << 16;
    case D3DFMT_R5G6B5: {
      uint32_t v = Load16(p);
      return 0xff000000u | Expand(v >> 11, 5) << 16 | Expand(v >> 5 & 63, 6) << 8 | Expand(v & 31, 5);
    }
    case D3DFMT_A1R5G5B5: {
      uint32_t v = Load16(p);
      return (v & 0x8000 ? 0xff000000u : 0) | Expand(v >> 10 & 31, 5) << 16 |
             Expand(v >> 5 & 31, 5) << 8 | Expand(v & 31, 5);
    }
    case D3DFMT_A4R4G4B4: {
      uint32_t v = Load16(p);
      return Expand(v >> 12, 4) << 24 | Expand(v >> 8 & 15, 4) << 16 | Expand(v >> 4 & 15, 4) << 8 |
             Expand(v & 15, 4);
    }
    case D3DFMT_A8:
      return (uint32_t)p[0] << 24;
    case D3DFMT_A8L8:
      return Grey(p[1], p[0]);
    case D3DFMT_A4L4:
      return Grey(Expand(p[0] >> 4, 4), Expand(p[0] & 15, 4));
    default:
      // Formats without a case, DXT and D24S8 among them, read as 0, and WriteArgb leaves their
      // bytes alone.
      return 0;
  }
}

void WriteArgb(D3DFORMAT format, uint8_t *p, uint32_t c) {
  uint32_t a = c >> 24, r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      p[0] = (uint8_t)b;
      p[1] = (uint8_t)g;
      p[2] = (uint8_t)r;
      p[3] = (uint8_t)(format == D3DFMT_A8R8G8B8 ? a : 0xff);
      break;
    case D3DFMT_R5G6B5:
      Store16(p, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
      break;
    case D3DFMT_A1R5G5B5:
      // Low colour bits are cut off, not rounded; the one alpha bit is set from 0x80 up.
      Store16(p, (a >= 0x80 ? 0x8000u : 0) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
      break;
    case D3DFMT_A4R4G4B4:
      Store16(p, (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
      break;
    case D3DFMT_A8:
      p[0] = (uint8_t)a;
      break;
    case D3DFMT_A8L8:
      p[0] = (uint8_t)Luminance(c);
      p[1] = (uint8_t)a;
      break;
    case D3DFMT_A4L4:
      p[0] = (uint8_t)((a >> 4) << 4 | Luminance(c) >> 4);
      break;
    default:
      break;
  }
}

}  // namespace d3d9lite
