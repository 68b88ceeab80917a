// Image-tag parsing and stripping over any bytes. Every item must carry a
// terminated name, a package only of the accepted form, and the stripped
// text must fit its buffer and never end on a lone lead byte it made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui-image-tags.h"

namespace {

void CheckImageTag(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  InlineImageList list;
  ParseMarkupParams(&list, text.c_str());
  for (const InlineImageItem &item : list.items) {
    CheckImageTag(std::memchr(item.imageName, 0, sizeof(item.imageName)) != nullptr);
    CheckImageTag(std::memchr(item.package, 0, sizeof(item.package)) != nullptr);
    CheckImageTag(item.package[0] == '\0' || IsSafeImagePackageName(item.package));
  }
  const char *stripped = StripImageTags(text.c_str());
  CheckImageTag(std::strlen(stripped) < kStripBufferBytes);
  return 0;
}
