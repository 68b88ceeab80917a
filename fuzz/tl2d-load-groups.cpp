// Package paths from texts and data: every path the loader's check lets
// through, joined to "/data/graphics/" and walked component by component
// ("." stays, ".." goes up), stays below that folder, names a file in it
// and fits the request's path field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "loader/load-requests.h"

namespace {

bool StaysBelowGraphics(const std::string &path) {
  std::vector<std::string> parts = {"data", "graphics"};
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(at, end - at);
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  return parts.size() > 2 && parts[0] == "data" && parts[1] == "graphics";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string path(reinterpret_cast<const char *>(data), size);
  path = path.substr(0, path.find('\0'));
  if (!GraphicUtility::CheckPackagePath(path.c_str())) return 0;
  if (path.size() >= static_cast<size_t>(kGraphicPackagePathBytes)) std::abort();
  if (path.find('\\') != std::string::npos) std::abort();
  for (unsigned char c : path)
    if (c < 0x20) std::abort();
  if (!StaysBelowGraphics(path)) std::abort();
  return 0;
}
