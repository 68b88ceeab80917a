// Shared by the image-tag sources.
#ifndef UI_IMAGETAGS_IMAGE_TAGS_INTERNAL_H
#define UI_IMAGETAGS_IMAGE_TAGS_INTERNAL_H

#include "ui-markup.h"

namespace TL2D {
class PackageSlot;
}

// A load request through the engine's loader; the caller has checked the name.
TL2D::PackageSlot *RequestImagePackage(const char *package);

constexpr const char *kImageTagLogTag = "InlineImage";

// Tag texts are Shift-JIS: a trail byte may equal '[' or ']'.
inline int ImageTagCharBytes(const char *p) {
  return IsMarkupLeadByte(kCharsetShiftJis, static_cast<uint8_t>(*p)) && p[1] != '\0' ? 2 : 1;
}

#endif
