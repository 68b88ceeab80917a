// The screens' Japanese texts are written as UTF-16 literals; the fonts read
// narrow text as code page 932, so each is converted once and kept, its
// pointer standing for it in the tables and formats that hold it.
#include <mutex>
#include <string>
#include <unordered_map>

#include "tl2d-guide-text.h"

namespace GraphicUtility {

const char *JapaneseText(const char16_t *text) {
  static std::mutex guard;
  static std::unordered_map<std::u16string, std::string> converted;
  if (text == nullptr) return "";
  std::lock_guard<std::mutex> lock(guard);
  auto [at, added] = converted.try_emplace(text);
  if (added) MakeCodePageText(at->second, kLanguageJapanese, text);
  return at->second.c_str();
}

}  // namespace GraphicUtility
