// Value tags in information texts: "[val NAME]" becomes the named value.
#include <cstdio>
#include <cstring>

#include "gamehelper-extend.h"

namespace {

// The CD lottery campaign's number as its texts show it.
constexpr int32_t kVeskCdCampaign = 7;
constexpr size_t kValueNameMax = 62;

// The value's text into buffer; false for a name without a value.
bool format_value(const char *name, size_t length, char *buffer, size_t size) {
  static const char kVeskCdCampaignName[] = "VeskCdCampaign";
  if (length != sizeof kVeskCdCampaignName - 1 || std::strncmp(name, kVeskCdCampaignName, length) != 0)
    return false;
  std::snprintf(buffer, size, "%d", (int)kVeskCdCampaign);
  return true;
}

}  // namespace

void ExpandValueTags(char *out, const char *text) {
  // One byte always stays for the terminator.
  size_t room = kValueTagOutputSize - 1, used = 0;
  const char *p = text ? text : "";
  for (const char *tag = std::strstr(p, "[val "); tag; tag = std::strstr(p, "[val ")) {
    const char *name = tag + 5;
    const char *close = std::strchr(name, ']');
    if (!close || (size_t)(close - name) > kValueNameMax) break;
    size_t before = (size_t)(tag - p);
    if (before <= room) {
      std::memcpy(out + used, p, before);
      used += before;
      room -= before;
    }
    char value[32];
    if (format_value(name, (size_t)(close - name), value, sizeof value)) {
      size_t length = std::strlen(value);
      if (length < room) {
        std::memcpy(out + used, value, length);
        used += length;
        room -= length;
      }
    }
    p = close + 1;
  }
  size_t rest = std::strlen(p);
  if (rest > room) rest = room;
  std::memcpy(out + used, p, rest);
  used += rest;
  std::memset(out + used, 0, kValueTagOutputSize - used);
}
