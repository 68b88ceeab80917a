// Glyphs: which images of a package are the characters of a number or
// name set. A set is ten images whose names differ only in one digit that
// stands alone (or after a '0', as in "suji07"), or 26 whose names differ
// in one letter standing alone between '_' and the end or another '_'
// (the capitals); its signs are named as its members with a sign's word
// in place of the character, e.g. "num_plus" beside "num_0", or
// "ms_diff_num_s_que" beside "ms_diff_num_s0".
#include <map>
#include <set>

#include "layoutgen.h"

namespace layoutgen {

namespace {

struct Sign {
  const char *word, *glyph;
};
const Sign kSigns[] = {{"plus", "+"},  {"minus", "-"},  {"comma", ","}, {"per", "%"},    {"percent", "%"},
                       {"slash", "/"}, {"dot", "."},    {"colon", ":"}, {"que", "?"},    {"ques", "?"},
                       {"exc", "!"},   {"sharp", "#"},  {"and", "&"},   {"ast", "*"},    {"dollar", "$"},
                       {"bar", "-"}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return c >= 'a' && c <= 'z'; }

// Whether the digit at `at` stands alone: no digit after it, none before
// it but a leading '0'.
bool lone_digit(const std::string &name, size_t at) {
  if (!is_digit(name[at]) || (at + 1 < name.size() && is_digit(name[at + 1]))) return false;
  if (at == 0 || !is_digit(name[at - 1])) return true;
  return name[at - 1] == '0' && (at < 2 || !is_digit(name[at - 2]));
}

bool lone_letter(const std::string &name, size_t at) {
  return is_letter(name[at]) && at > 0 && name[at - 1] == '_' && (at + 1 == name.size() || name[at + 1] == '_');
}

bool whole_set(const std::set<std::string> &names, std::string name, size_t at, char first, char last) {
  for (char c = first; c <= last; c++) {
    name[at] = c;
    if (!names.count(name)) return false;
  }
  return true;
}

void make_glyph(Image *image, const std::string &set, const std::string &glyph) {
  if (!image || !image->glyph_set.empty() || (!image->caption.empty() && image->caption != glyph)) return;
  image->glyph_set = set;
  image->caption = glyph;
}

// The set whose character lies at `at` of `name`, with its signs.
void make_set(std::map<std::string, Image *> &by_name, const std::string &name, size_t at, char first, char last) {
  std::string set = name;
  set[at] = '#';
  for (char c = first; c <= last; c++) {
    std::string member = name;
    member[at] = c;
    make_glyph(by_name[member], set, std::string(1, is_letter(c) ? (char)(c - 'a' + 'A') : c));
  }
  std::string before = name.substr(0, at), after = name.substr(at + 1);
  for (const Sign &sign : kSigns)
    for (const std::string &word : {std::string(sign.word), "_" + std::string(sign.word)}) {
      auto it = by_name.find(before + word + after);
      if (it != by_name.end()) make_glyph(it->second, set, sign.glyph);
    }
}

}  // namespace

void AssignGlyphs(Package *package) {
  std::set<std::string> names;
  std::map<std::string, Image *> by_name;
  for (Image &image : package->images) names.insert(image.name), by_name[image.name] = &image;
  for (Image &image : package->images) {
    if (!image.glyph_set.empty()) continue;
    const std::string name = image.name;
    for (size_t at = name.size(); at-- > 0;) {
      if (lone_digit(name, at) && whole_set(names, name, at, '0', '9')) {
        make_set(by_name, name, at, '0', '9');
        break;
      }
      if (lone_letter(name, at) && whole_set(names, name, at, 'a', 'z')) {
        make_set(by_name, name, at, 'a', 'z');
        break;
      }
    }
  }
}

}  // namespace layoutgen
