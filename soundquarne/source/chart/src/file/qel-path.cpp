/*
 * Judges a chart path by its text alone, ruling out null, overlong paths, control bytes and parent
 * components before the permitted locations are compared.
 */
#include <cstring>

#include "chart-qel.h"
#include "file/qel-path.h"

namespace {

bool HasControlByte(const char *path) {
  for (const unsigned char *p = (const unsigned char *)path; *p; ++p)
    if (*p < 0x20 || *p == 0x7f) return true;
  return false;
}

bool HasParentComponent(const char *path) {
  for (const char *p = path; (p = std::strstr(p, "..")); p += 2) {
    // ".." counts only as a whole component: "/a/../b" matches, "/a..b" does not.
    bool starts = p == path || p[-1] == '/';
    bool ends = p[2] == '\0' || p[2] == '/';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

bool IsAllowedQelPath(const char *path) {
  // Null must be ruled out first, because the helpers below dereference the path.
  if (!path || std::strlen(path) > kQelPathMax) return false;
  if (HasControlByte(path) || HasParentComponent(path)) return false;
  if (std::strcmp(path, kQelGeneratedChartPath) == 0 || IsOldQelPath(path)) return true;
  return std::strncmp(path, kQelMusicRoot, std::strlen(kQelMusicRoot)) == 0;
}

bool IsOldQelPath(const char *path) { return std::strncmp(path, kQelOldRoot, std::strlen(kQelOldRoot)) == 0; }
