// Colour filters of the drawn layers: kept here and handed to the
// colour-adjust shader only where they changed.
#include <cstring>

#include "render/directx.h"

namespace TL2D {
namespace {

enum {
  kFilterKindMatrix = 6,
  kFilterKindShift = 100,
  kFilterKindShiftAlpha = 101,
  kFilterKindBrightness = 102,
  kFilterKindCurves = 103
};
// The presence bits in the filter data, by curve index. They differ from the enabled bits, which
// are kFilterMasterCurve shifted by the same index.
constexpr uint8_t kCurvePresence[kCurveCount] = {0x02, 0x04, 0x08, 0x10, 0x20};

int32_t FilterBitsOf(int32_t kind) {
  switch (kind) {
    case kFilterKindMatrix: return kFilterMatrix;
    case kFilterKindShift:
    case kFilterKindShiftAlpha: return kFilterShift;
    case kFilterKindBrightness: return kFilterBrightness;
    case kFilterKindCurves: return kFilterCurves;
    default: return 0;
  }
}

// Stores the curves present and answers their enabled bits.
int32_t StoreCurves(CDirectX *dx, const uint8_t *data) {
  // Byte 2 tells which curves are present, and their 256-byte tables follow from byte 4 without
  // gaps for absent ones. A value of 0x06 puts the table at byte 4 into curve 0 and the one at
  // byte 260 into curve 1.
  uint8_t present = data[2];
  const uint8_t *curve = data + 4;
  int32_t bits = 0;
  for (int32_t i = 0; i < kCurveCount; i++) {
    if ((present & kCurvePresence[i]) == 0) continue;
    std::memcpy(dx->curves[i], curve, 256);
    curve += 256;
    bits |= kFilterMasterCurve << i;
  }
  return bits;
}

void UploadColorMatrix(CDirectX *dx) {
  // The identity matrix, uploaded as it is when the filter was switched off, so an old matrix does
  // not linger in the shader.
  float registers[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (dx->filterEnabled & kFilterMatrix) {
    // Row 3 of the stored matrix is passed over, and its row 4 lands in the last register.
    const int32_t inputRows[4] = {0, 1, 2, 4};  // red, green, blue, constant
    for (int32_t row = 0; row < 4; row++) {
      for (int32_t column = 0; column < 3; column++)
        registers[row * 4 + column] = dx->colorMatrix[inputRows[row]][column];
      registers[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
    }
  }
  SetColorMatrix(&dx->pixelShaders, registers);
}

// Tests the enabled bit because the table of a curve that was switched off still holds its old
// values.
uint8_t CurveValue(const CDirectX *dx, int32_t curve, uint8_t value) {
  return (dx->filterEnabled & (kFilterMasterCurve << curve)) ? dx->curves[curve][value] : value;
}

void UploadCurves(CDirectX *dx) {
  IDirect3DTexture9 *texture = dx->pixelShaders.curve;
  D3DLOCKED_RECT locked;
  // The lock discards the old contents, so all 256 entries are rebuilt even if a single curve
  // changed.
  if (texture == nullptr || texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD) != D3D_OK)
    return;
  uint32_t *entries = static_cast<uint32_t *>(locked.pBits);
  for (uint32_t i = 0; i < 256; i++) {
    uint8_t value = static_cast<uint8_t>(i);
    // The channel's own curve comes first, then the master curve. If red maps 100 to 120 and the
    // master maps 120 to 150, entry 100 gets 150. Alpha does not go through the master curve.
    uint32_t red = CurveValue(dx, kCurveMaster, CurveValue(dx, kCurveRed, value));
    uint32_t green = CurveValue(dx, kCurveMaster, CurveValue(dx, kCurveGreen, value));
    uint32_t blue = CurveValue(dx, kCurveMaster, CurveValue(dx, kCurveBlue, value));
    uint32_t alpha = CurveValue(dx, kCurveAlpha, value);
    entries[i] = alpha << 24 | red << 16 | green << 8 | blue;
  }
  texture->UnlockRect(0);
}

}  // namespace

void SetFilter(CDirectX *dx, int32_t kind, bool enable, const void *data) {
  int32_t bits = FilterBitsOf(kind);
  if (bits == 0) return;
  // Marked as changed even when switching off, so that ApplyFilters replaces the old values with
  // neutral ones. Kinds 100 and 101 share one bit, so setting either replaces the other.
  dx->filterDirty |= bits;
  dx->filterEnabled &= ~bits;
  // Null data switches the filter off, just as enable = false does.
  if (!enable || data == nullptr) return;
  const uint8_t *bytes = static_cast<const uint8_t *>(data);
  switch (kind) {
    case kFilterKindMatrix:
      // Values start at byte 4 of the data, which must be long enough for its kind: up to 4 + 5 *
      // 256 = 1284 bytes for curves.
      std::memcpy(dx->colorMatrix, bytes + 4, sizeof(dx->colorMatrix));
      break;
    case kFilterKindShift:
    case kFilterKindShiftAlpha:
      std::memcpy(dx->colorShift, bytes + 4, 3 * sizeof(float));
      dx->colorShift[3] = kind == kFilterKindShiftAlpha ? 1.0f : 0.0f;
      break;
    case kFilterKindBrightness:
      std::memcpy(&dx->brightness, bytes + 4, sizeof(float));
      std::memcpy(&dx->contrast, bytes + 8, sizeof(float));
      break;
    default:
      // Narrows the bits to the curves present; the others were cleared above and so stay off.
      bits = StoreCurves(dx, bytes);
      break;
  }
  dx->filterEnabled |= bits;
}

void ResetFilters(CDirectX *dx) {
  dx->filterDirty = 0xFF;
  dx->filterEnabled = 0;
}

void ApplyFilters(CDirectX *dx) {
  PixelShaderSet *shaders = &dx->pixelShaders;
  // Returns without clearing filterDirty, so changes made meanwhile are still uploaded when the
  // colour-adjust shader is next used.
  if (dx->filterEnabled == 0) {
    SelectBaseShader(shaders, dx->blendKind == kBlendMultiply ? kBaseShaderTwoTexture
                                                              : kBaseShaderBasic);
    return;
  }
  SelectBaseShader(shaders, kBaseShaderColorAdjust);
  int32_t dirty = dx->filterDirty;
  bool on;
  if (dirty & kFilterMatrix) UploadColorMatrix(dx);
  if (dirty & kFilterBrightness) {
    on = (dx->filterEnabled & kFilterBrightness) != 0;
    SetBrightnessContrast(shaders, on ? dx->brightness : 0.0f, on ? dx->contrast : 0.0f);
  }
  if (dirty & kFilterCurves) UploadCurves(dx);
  if (dirty & kFilterShift) {
    on = (dx->filterEnabled & kFilterShift) != 0;
    const float zero = 0.0f;
    const float *shift = dx->colorShift;
    SetColorShift(shaders, on ? &shift[0] : &zero, on ? &shift[1] : &zero, on ? &shift[2] : &zero,
                  on ? &shift[3] : &zero);
  }
  dx->filterDirty = 0;
}

}  // namespace TL2D
