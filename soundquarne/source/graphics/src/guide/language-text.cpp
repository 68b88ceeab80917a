// UTF-16 texts to a language's multibyte code page. Conversion goes one
// character at a time so that a character the code page lacks becomes "?"
// on its own and a text that does not fit is cut between characters, never
// inside one.
#include <iconv.h>

#include <cerrno>

#include "tl2d-guide-text.h"

namespace GraphicUtility {
namespace {

struct LanguageForm {
  int32_t language;
  const char *fontTag;
  const char *codePage;
};

const LanguageForm kLanguageForms[] = {
    {kLanguageJapanese, "[f:0]", "CP932"},
    {kLanguageChinese, "[f:8]", "CP936"},
};

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
const char kWideCharset[] = "UTF-16LE";
#else
const char kWideCharset[] = "UTF-16BE";
#endif

const LanguageForm *FindLanguageForm(int32_t language) {
  for (const LanguageForm &form : kLanguageForms) {
    if (form.language == language) return &form;
  }
  return nullptr;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 units of the character at text: 2 for a whole surrogate pair.
size_t CharacterUnits(const char16_t *text) {
  return IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]) ? 2 : 1;
}

// The character's bytes in the code page, or "?" when it has none.
std::string ConvertCharacter(iconv_t converter, const char16_t *character, size_t units) {
  char bytes[8];
  char *in = reinterpret_cast<char *>(const_cast<char16_t *>(character));
  size_t inLeft = units * sizeof(char16_t);
  char *out = bytes;
  size_t outLeft = sizeof bytes;
  size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (done == static_cast<size_t>(-1) || inLeft != 0) return "?";
  return std::string(bytes, static_cast<size_t>(out - bytes));
}

void AppendConverted(std::string &out, const char *codePage, const char16_t *text) {
  iconv_t converter = iconv_open(codePage, kWideCharset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return;
  for (const char16_t *at = text; *at;) {
    size_t units = CharacterUnits(at);
    std::string bytes = ConvertCharacter(converter, at, units);
    if (out.size() + bytes.size() > kLanguageTextCapacity - 1) break;
    out += bytes;
    at += units;
  }
  iconv_close(converter);
}

}  // namespace

std::string &MakeLanguageText(std::string &out, int32_t language, const char16_t *text) {
  out.clear();
  out.reserve(kLanguageTextCapacity);
  const LanguageForm *form = FindLanguageForm(language);
  if (!form) return out;
  out += form->fontTag;
  if (text) AppendConverted(out, form->codePage, text);
  return out;
}

std::string &MakeCodePageText(std::string &out, int32_t language, const char16_t *text) {
  out.clear();
  const LanguageForm *form = FindLanguageForm(language);
  if (form && text) AppendConverted(out, form->codePage, text);
  return out;
}

}  // namespace GraphicUtility
