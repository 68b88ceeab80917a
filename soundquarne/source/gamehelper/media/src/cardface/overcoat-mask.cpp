// The overcoat mask: a threshold from the face's grey values, then one
// 16-bit value per grid cell, written big-endian into the file the printer
// library reads for the finishes from type 7 on.
#include <cstdio>
#include <string>

#include "gamehelper-card-face.h"

namespace {

// WriteOvercoatMask turns the face's grid of grey bytes into a raw file. It takes one threshold
// for the whole face from GetOvercoatThreshold, then maps each cell through GetOvercoatMaskValue
// with the same overcoat type. The file goes to g_mask_folder, so SetOvercoatMaskFolder has to be
// called before the write it should affect.
constexpr int32_t kMaskNumbers = 24;
// Mask 0 is written as kmat_07.raw and mask 23 as kmat_30.raw.
constexpr int32_t kMaskFileOffset = 7;
constexpr uint16_t kMaskHigh = 40000;
constexpr uint16_t kMaskLow = 17000;

std::string g_mask_folder = "cpusbxpkm_data";

int32_t clamp_byte(int64_t value) { return value < 0 ? 0 : value > 255 ? 255 : (int32_t)value; }

int32_t median_threshold(float param, const CardFaceGrey &grey) {
  int64_t wanted = (int64_t)(param * (float)kCardFaceHeight * (float)kOvercoatMaskRows);
  int64_t seen = 0;
  for (int32_t g = 0; g < 256; ++g) {
    seen += grey.histogram[g];
    if (seen >= wanted) return g;
  }
  return 255;
}

}  // namespace

int32_t GetOvercoatThreshold(int32_t overcoat_type, float overcoat_param, const CardFaceGrey &grey) {
  switch (overcoat_type) {
    case 7:
    case 8: {
      uint64_t per_column = grey.sum / kCardFaceHeight;
      // Dividing by height and then by rows makes the sum a mean grey, which the parameter scales:
      // mean 120 with 0.5 gives 60.
      return clamp_byte((int64_t)((float)per_column * overcoat_param / (float)kOvercoatMaskRows));
    }
    case 9:
    case 10: return median_threshold(overcoat_param, grey);
    case 11:
    case 12: return clamp_byte((int64_t)(overcoat_param * 255.0f));
    default: return 128;
  }
}

uint16_t GetOvercoatMaskValue(int32_t overcoat_type, uint8_t grey, int32_t threshold) {
  // Types 8, 10 and 12 invert 7, 9 and 11, so a grey equal to the threshold is high for the first
  // of each pair and low for the second. Types 13 to 16 ignore the threshold and scale the grey
  // linearly; type 16 runs from 17000 to 40000.
  switch (overcoat_type) {
    case 7:
    case 9:
    case 11: return grey >= threshold ? kMaskHigh : kMaskLow;
    case 8:
    case 10:
    case 12: return grey < threshold ? kMaskHigh : kMaskLow;
    case 13: return (uint16_t)(grey * 65535 / 255);
    case 14: return (uint16_t)(17000 + grey * 48535 / 255);
    case 15: return (uint16_t)(grey * 40000 / 255);
    case 16: return (uint16_t)(17000 + grey * 23000 / 255);
    default: return kMaskLow;
  }
}

void SetOvercoatMaskFolder(const char *folder) { g_mask_folder = folder && *folder ? folder : "cpusbxpkm_data"; }
const char *GetOvercoatMaskFolder() { return g_mask_folder.c_str(); }

bool WriteOvercoatMask(int32_t mask_number, int32_t overcoat_type, float overcoat_param,
                       const CardFaceGrey &grey) {
  // The buffer below has a fixed size while the loop follows the grid, so the grid size must match
  // exactly.
  if (mask_number < 0 || mask_number >= kMaskNumbers ||
      grey.grid.size() != (size_t)kCardFaceHeight * kOvercoatMaskRows)
    return false;
  int32_t threshold = GetOvercoatThreshold(overcoat_type, overcoat_param, grey);
  std::vector<uint8_t> bytes(kOvercoatMaskBytes);
  for (size_t i = 0; i < grey.grid.size(); ++i) {
    uint16_t value = GetOvercoatMaskValue(overcoat_type, grey.grid[i], threshold);
    // High byte first: 40000 is 0x9C40 and is stored as 9C, 40.
    bytes[2 * i] = (uint8_t)(value >> 8);
    bytes[2 * i + 1] = (uint8_t)value;
  }
  char name[24];  // room for any int, though numbers stay two digits
  std::snprintf(name, sizeof name, "kmat_%02d.raw", (int)(mask_number + kMaskFileOffset));
  std::string path = g_mask_folder + "/" + name;
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write, and its
  // own result counts because buffered data may fail only then.
  return std::fclose(file) == 0 && whole;
}
