// Readers of the text system's font-face table.
#include "device/font-stand-ins.h"

namespace TL2D {

int32_t GetFontFaceSize(int32_t index) {
  return index >= 0 && index < kFontFaceCount ? FontFaceTable[index].pixelSize : 0;
}

bool GetFontFaceRecord(int32_t index, FontFaceRecord *record) {
  if (index < 0 || index >= kFontFaceCount) return false;
  *record = FontFaceTable[index];
  return true;
}

}  // namespace TL2D
