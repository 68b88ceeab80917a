// Package paths from texts and data: every path the loader's check lets
// through, joined to "/data/graphics/" and walked component by component
// ("." stays, ".." goes up), stays below that folder, names a file in it
// and fits the request's path field. The same bytes as a music's label and
// a card's texture name: every jacket file the managers' rule lets through
// is one file of one folder under "/data/music/", every card picture one
// file of "/data/graphics/ap_card/".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "loader/load-requests.h"
#include "texmanager/texture-managers.h"

namespace {

// The components the path names after "." and ".." are walked, starting
// from `parts`; false when ".." leaves the root.
bool WalkPath(const std::string &path, std::vector<std::string> *parts) {
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(at, end - at);
    if (part == "..") {
      if (parts->empty()) return false;
      parts->pop_back();
    } else if (!part.empty() && part != ".") {
      parts->push_back(part);
    }
    at = end + 1;
  }
  return true;
}

bool StaysBelowGraphics(const std::string &path) {
  std::vector<std::string> parts = {"data", "graphics"};
  return WalkPath(path, &parts) && parts.size() > 2 && parts[0] == "data" &&
         parts[1] == "graphics";
}

// An absolute path naming exactly the expected components.
void ExpectComponents(const char *path, const std::vector<std::string> &folders, size_t count) {
  std::vector<std::string> parts;
  if (path[0] != '/' || !WalkPath(path, &parts) || parts.size() != count) std::abort();
  for (size_t i = 0; i < folders.size(); i++)
    if (parts[i] != folders[i]) std::abort();
}

void CheckManagedPaths(const std::string &name) {
  char path[ThreadedTextureLoader::kManagedPathBytes];
  for (int32_t kind = 0; kind < 3; kind++)
    for (int32_t file = 1; file <= ThreadedTextureLoader::kJacketDifficultyCount; file++)
      if (ThreadedTextureLoader::FormatJacketPath(path, 1, name.c_str(), file, kind))
        ExpectComponents(path, {"data", "music"}, 4);
  if (ThreadedTextureLoader::FormatCardPicturePath(path, name.c_str()))
    ExpectComponents(path, {"data", "graphics", "ap_card"}, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string path(reinterpret_cast<const char *>(data), size);
  path = path.substr(0, path.find('\0'));
  CheckManagedPaths(path);
  if (!GraphicUtility::CheckPackagePath(path.c_str())) return 0;
  if (path.size() >= static_cast<size_t>(kGraphicPackagePathBytes)) std::abort();
  if (path.find('\\') != std::string::npos) std::abort();
  for (unsigned char c : path)
    if (c < 0x20) std::abort();
  if (!StaysBelowGraphics(path)) std::abort();
  return 0;
}
