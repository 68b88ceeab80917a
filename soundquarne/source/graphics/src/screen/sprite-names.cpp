// Names of the level-digit and glyph sprites of the game's packages.
#include <cstdint>

#include "tl2d-screen-fill.h"

namespace TL2D {
namespace {

constexpr const char *kLevelDigitSprites[10] = {
    "level_no_00_i_eab", "level_no_01_i_eab", "level_no_02_i_eab", "level_no_03_i_eab",
    "level_no_04_i_eab", "level_no_05_i_eab", "level_no_06_i_eab", "level_no_07_i_eab",
    "level_no_08_i_eab", "level_no_09_i_eab"};

// Indexed by the distance from 'A', so the entries must stay in alphabetical order with none left
// out.
constexpr const char *kLetterSprites[26] = {
    "moji_a", "moji_b", "moji_c", "moji_d", "moji_e", "moji_f", "moji_g", "moji_h", "moji_i",
    "moji_j", "moji_k", "moji_l", "moji_m", "moji_n", "moji_o", "moji_p", "moji_q", "moji_r",
    "moji_s", "moji_t", "moji_u", "moji_v", "moji_w", "moji_x", "moji_y", "moji_z"};

constexpr const char *kDigitSprites[10] = {"moji_00", "moji_01", "moji_02", "moji_03", "moji_04",
                                           "moji_05", "moji_06", "moji_07", "moji_08", "moji_09"};

struct SymbolSprite {
  char symbol;
  const char *name;
};
// Searched from the front by symbol, so the order is free and new symbols can go anywhere.
constexpr SymbolSprite kSymbolSprites[] = {
    {'!', "moji_exc"},  {'#', "moji_sharp"}, {'$', "moji_dollar"}, {'&', "moji_and"},
    {'*', "moji_ast"},  {'+', "moji_plus"},  {'-', "moji_minus"},  {'.', "moji_dot"},
    {'?', "moji_ques"}, {'_', "moji_bar"},
};

constexpr const char *kSpaceSprite = "moji_sp";

}  // namespace

// Only the last decimal digit counts, so 27 gives "level_no_07_i_eab". For the tens digit pass 27
// / 10 = 2.
const char *GetLevelDigitSpriteName(uint32_t n) { return kLevelDigitSprites[n % 10]; }

// Never returns null: a character without a sprite gets the space. 'C' is index 2, "moji_c", and
// '7' gives "moji_07". Lower-case letters are not folded, so 'c' also comes out as a space.
const char *GetGlyphSpriteName(int32_t c) {
  if (c >= 'A' && c <= 'Z') return kLetterSprites[c - 'A'];
  if (c >= '0' && c <= '9') return kDigitSprites[c - '0'];
  for (const SymbolSprite &sprite : kSymbolSprites)
    if (sprite.symbol == c) return sprite.name;
  return kSpaceSprite;
}

}  // namespace TL2D
