// Sprite names of the characters 32 to 95 in the five font kinds. Kinds 0
// to 3 name a sprite by prefix and suffix, with the blank sprite for a
// character that has none; kind 4 names the character itself.
#include <cstdio>

#include "tl2d-number-clips.h"

namespace GraphicUtility {
namespace {

// Builds every sprite name once, on first use, and afterwards only hands out pointers into that
// table. FormatSpriteName decides the name for one character and kind, SpriteTables runs it over
// all kinds and codes, and the two getters look the result up. They differ on a kind out of range:
// the table getter falls back to kind 2, the name getter returns null.
constexpr int32_t kFirstCharCode = 32;
constexpr int32_t kSpriteKinds = 5;
constexpr int32_t kFallbackKind = 2;
constexpr const char kBlankSprite[] = "moji_sp";

struct KindForm {
  const char *prefix;
  bool twoDigitNumbers;  // "07" rather than "7"
};

const KindForm kKindForms[kPlainCharacterKind] = {
    {"name_moji_", false}, {"pd_name_", true}, {"name_", false}, {"moji_", true}};

struct SpecialSuffix {
  char character;
  const char *suffix;
};

const SpecialSuffix kSpecialSuffixes[] = {{'!', "exc"}, {'#', "sharp"}, {'$', "dollar"}, {'&', "and"},
                                          {'*', "ast"}, {'-', "bar"},   {'.', "dot"},    {'?', "ques"}};

const char *FindSpecialSuffix(char c) {
  for (const SpecialSuffix &special : kSpecialSuffixes) {
    if (special.character == c) return special.suffix;
  }
  return nullptr;
}

// Used for the plain kind only; the other kinds reach the same decision through the branches of
// FormatSpriteName.
bool HasSprite(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || FindSpecialSuffix(c); }

void FormatSpriteName(char *out, size_t size, char c, int32_t kind) {
  if (kind == kPlainCharacterKind) {
    // The plain kind writes '-' as an underscore and a character without a sprite as a space.
    std::snprintf(out, size, "%c", c == '-' ? '_' : HasSprite(c) ? c : ' ');
    return;
  }
  const KindForm &form = kKindForms[kind];
  // For example, '7' gives "pd_name_07" in kind 1 but "name_7" in kind 2, 'A' in kind 2 gives
  // "name_a", and '%' gives "moji_sp" in kinds 0 to 3.
  if (c >= '0' && c <= '9')
    std::snprintf(out, size, form.twoDigitNumbers ? "%s0%c" : "%s%c", form.prefix, c);
  else if (c >= 'A' && c <= 'Z')
    std::snprintf(out, size, "%s%c", form.prefix, c - 'A' + 'a');
  else if (FindSpecialSuffix(c))
    std::snprintf(out, size, "%s%s", form.prefix, FindSpecialSuffix(c));
  else
    std::snprintf(out, size, "%s", kBlankSprite);
}

struct SpriteTables {
  char names[kSpriteKinds][kCharSpriteCount][16];
  // These point into names of the same object, so a copied SpriteTables would still point into the
  // original.
  const char *tables[kSpriteKinds][kCharSpriteCount];

  SpriteTables() {
    for (int32_t kind = 0; kind < kSpriteKinds; kind++) {
      for (int32_t i = 0; i < kCharSpriteCount; i++) {
        FormatSpriteName(names[kind][i], sizeof names[kind][i], static_cast<char>(kFirstCharCode + i), kind);
        tables[kind][i] = names[kind][i];
      }
    }
  }
};

const SpriteTables &Tables() {
  static const SpriteTables tables;
  return tables;
}

}  // namespace

const char *const *GetCharSpriteTable(int32_t kind) {
  return Tables().tables[kind >= 0 && kind < kSpriteKinds ? kind : kFallbackKind];
}

const char *GetCharSpriteName(uint8_t character, int32_t kind) {
  if (kind < 0 || kind >= kSpriteKinds) return nullptr;
  // The subtraction wraps in 8 bits, so one comparison covers both ends: code 10 becomes 234 and
  // 'a' becomes 65, both past the table, and get the blank.
  uint8_t index = static_cast<uint8_t>(character - kFirstCharCode);
  if (index < kCharSpriteCount) return Tables().tables[kind][index];
  return kind == kPlainCharacterKind ? " " : kBlankSprite;
}

}  // namespace GraphicUtility
