// Ids live as long as the program, so their pointers stay valid.
#include <memory>
#include <unordered_map>

#include "media-character-model.h"

namespace {

std::unordered_map<std::string, std::unique_ptr<CubismId>> &CubismIds() {
  static std::unordered_map<std::string, std::unique_ptr<CubismId>> ids;
  return ids;
}

}  // namespace

const CubismId *GetCubismId(const char *name) {
  std::string key = name ? name : "";
  std::unique_ptr<CubismId> &id = CubismIds()[key];
  if (!id) id.reset(new CubismId{key});
  return id.get();
}
