// The menus' own Japanese texts are written as UTF-8 in the source, while
// the print's fonts, like every narrow text of the game, read code page
// 932; each text is converted once and kept for the program's life.
#include <mutex>
#include <string>
#include <unordered_map>

#include "app-property-strings.h"
#include "testmenu-base.h"

namespace {

constexpr uint32_t kShiftJisTextBytes = 2048;

}  // namespace

const char *ShiftJisText(const char *utf8) {
  static std::mutex guard;
  static std::unordered_map<std::string, std::string> converted;
  if (utf8 == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(guard);
  auto found = converted.find(utf8);
  if (found != converted.end()) return found->second.c_str();
  std::string text(kShiftJisTextBytes, '\0');
  int32_t length = ConvertTextEncoding("UTF-8", "CP932", utf8, text.data(), kShiftJisTextBytes);
  text.resize(length < 0 ? 0 : (size_t)length);
  return converted.emplace(utf8, std::move(text)).first->second.c_str();
}
