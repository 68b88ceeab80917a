// Stripping image tags from a text for its plain draw.
#include <cstring>

#include "imagetags/image-tags.h"
#include "ui-image-tags.h"

// Copies a text without its image tags into one static buffer, so the returned string holds only
// until the next call.
static char g_stripBuffer[kStripBufferBytes];

const char *StripImageTags(const char *text) {
  size_t used = 0;
  const char *p = text != nullptr ? text : "";
  while (*p != '\0') {
    if (std::strncmp(p, "[img:", 5) == 0) {
      const char *close = std::strchr(p, ']');
      if (close == nullptr) break;
      p = close + 1;
      continue;
    }
    // Whole characters are copied, so a trail byte equal to '[' is never taken for a tag.
    size_t bytes = static_cast<size_t>(ImageTagCharBytes(p));
    if (used + bytes > sizeof(g_stripBuffer) - 1) break;
    std::memcpy(g_stripBuffer + used, p, bytes);
    used += bytes;
    p += bytes;
  }
  g_stripBuffer[used] = '\0';
  return g_stripBuffer;
}
