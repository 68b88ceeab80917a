// The alias table: the face names the game asks for, mapped to the
// families of the font files it ships. Names compare exactly.
#include <string>
#include <vector>

#include "font/font-internal.h"

namespace ui_font {
namespace {

// Holds one table of name pairs, filled from the defaults on first use and searched in order, so
// the first of two equal names wins. Setting or resetting it affects later lookups only; fonts
// already created keep their face.
constexpr int32_t kMaxAliases = 64;

const FontAlias kDefaultAliases[] = {
    {"DFPMaruGothic-SB", "VL PGothic"},
    {"DFPMaruGothic-Bd", "VL PGothic"},
    {"DFMaruGothic-SB", "VL Gothic"},
    {"DFMaruGothic-Bd", "VL Gothic"},
    {"DFMincho-UB", "VL Gothic"},
    {"Digital", "DSEG7 Classic"},
    {"Commador Extended Normal", "DejaVu Sans"},
    {"Atilla Wide Bold", "DejaVu Sans Bold"},
    {"DFPYuanW9-GB", "WenQuanYi Micro Hei"},
    {"DFPYuanW7-GB", "WenQuanYi Micro Hei"},
};

// Owns its strings, so a caller's table may go away after SetFontAliases.
struct AliasRow {
  std::string name, family;
};

std::vector<AliasRow> &Aliases() {
  static std::vector<AliasRow> aliases = [] {
    std::vector<AliasRow> rows;
    for (const FontAlias &alias : kDefaultAliases) rows.push_back({alias.name, alias.family});
    return rows;
  }();
  return aliases;
}

}  // namespace

// The name must not be null. The result points into the table and dies when the table is next set
// or reset.
const char *FindAlias(const char *name) {
  for (const AliasRow &row : Aliases())
    if (row.name == name) return row.family.c_str();
  return nullptr;
}

}  // namespace ui_font

// Replaces the whole table; a count of 0 leaves it empty. Skipped null entries still count toward
// the limit.
void SetFontAliases(const FontAlias *aliases, int32_t count) {
  std::vector<ui_font::AliasRow> &rows = ui_font::Aliases();
  rows.clear();
  for (int32_t i = 0; i < count && i < ui_font::kMaxAliases; i++)
    if (aliases[i].name != nullptr && aliases[i].family != nullptr)
      rows.push_back({aliases[i].name, aliases[i].family});
}

void ResetFontAliases() {
  std::vector<ui_font::AliasRow> &rows = ui_font::Aliases();
  rows.clear();
  for (const FontAlias &alias : ui_font::kDefaultAliases) rows.push_back({alias.name, alias.family});
}
