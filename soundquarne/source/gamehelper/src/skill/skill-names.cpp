// The table of skill level names: built-in rows, then the service's lines
// in the extend entries of type 4. Names and prefixes are Shift-JIS; a
// prefix is font markup drawn before the name.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gamehelper-skill.h"

namespace {

struct BuiltInSkillName {
  const char *name;
  const char *prefix[2];
  int32_t level;
};

constexpr char kPrefixWide[] = "[sz:40][sx:120][pos:0,2]";

const BuiltInSkillName kBuiltInSkillNames[] = {
    {"", {"", ""}, 0},
    {" \x8ax \xe3\xc4", {kPrefixWide, kPrefixWide}, 1},         //  岳 翔
    {" \x97\xac \x90\xaf", {kPrefixWide, kPrefixWide}, 2},      //  流 星
    {" \x8c\x8e \x8f\xd5", {kPrefixWide, kPrefixWide}, 3},      //  月 衝
    {" \x8fu \x8c\xf5", {kPrefixWide, kPrefixWide}, 4},         //  瞬 光
    {" \x93V \x8b\xc9", {kPrefixWide, kPrefixWide}, 5},         //  天 極
    {" \x97\xf3 \x95\x97", {kPrefixWide, kPrefixWide}, 6},      //  烈 風
    {" \x97\x8b \x93" "d", {kPrefixWide, kPrefixWide}, 7},      //  雷 電
    {" \x97\xed \x89\xd8", {kPrefixWide, kPrefixWide}, 8},      //  麗 華
    {"\x96\x82\x8bR\x8em", {kPrefixWide, kPrefixWide}, 9},      // 魔騎士
    {"\x8d\x84\x97\xcd\x97\x85", {kPrefixWide, kPrefixWide}, 10},  // 剛力羅
    {"\x88\xbd\x92\xe9\x96\xc5\x93l",
     {"[sz:40][sx:100][pos:-4,1]", "[sz:40][sx:100][pos:-3,1]"}, 11},  // 或帝滅斗
    {"\x96\\" "\x97\xb4\x93V", {kPrefixWide, kPrefixWide}, 12},  // 暴龍天
    // The event and the tournament names.
    {"\x8d\xd5 \x93T", {"[sz:40][sx:110][pos:-4,2]", "[sz:40][sx:110][pos:-4,2]"}, 0},  // 祭 典
    {"\x94" "e \x8e\xd2", {"[sz:40][sx:100][pos:0,2]", "[sz:40][sx:100][pos:0,2]"}, 0},  // 覇 者
};

constexpr int32_t kNamedLevels = 13;

SkillNameEntry g_names[kSkillNameEntries];
int32_t g_level_count = 0;
int32_t g_name_count = 0;

void copy_name_text(char *out, size_t size, const std::string &text) {
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

bool is_shift_jis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }

// At most limit bytes, never half a double-byte character.
std::string cut_shift_jis(const std::string &text, size_t limit) {
  size_t i = 0;
  while (i < text.size()) {
    size_t width = is_shift_jis_lead((unsigned char)text[i]) && i + 1 < text.size() ? 2 : 1;
    if (i + width > limit) break;
    i += width;
  }
  return text.substr(0, i);
}

// Fields split at commas outside brackets and parentheses; quotes dropped.
std::vector<std::string> split_fields(const std::string &line) {
  std::vector<std::string> fields(1);
  int32_t depth = 0;
  for (char c : line) {
    if (c == '"') continue;
    if (c == '[' || c == '(') ++depth;
    if ((c == ']' || c == ')') && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      fields.emplace_back();
      continue;
    }
    fields.back() += c;
  }
  return fields;
}

void apply_line(const std::string &line) {
  std::vector<std::string> f = split_fields(line);
  if (f.size() < 5) return;
  int32_t index = std::atoi(f[0].c_str());
  if (index == -1) {
    for (int32_t i = 1; i < kSkillNameEntries; ++i)
      for (int32_t v = 0; v < 2; ++v) copy_name_text(g_names[i].prefix[v], 256, cut_shift_jis(f[3 + v], 255));
    return;
  }
  if (index < 0 || index >= kSkillNameEntries) return;
  SkillNameEntry &entry = g_names[index];
  entry.level = std::atoi(f[1].c_str());
  copy_name_text(entry.name, sizeof entry.name, cut_shift_jis(f[2], 63));
  for (int32_t v = 0; v < 2; ++v) copy_name_text(entry.prefix[v], 256, cut_shift_jis(f[3 + v], 255));
  if (entry.level < kNamedLevels && entry.level + 1 > g_level_count) g_level_count = entry.level + 1;
  if (index + 1 > g_name_count) g_name_count = index + 1;
}

}  // namespace

void ResetSkillNames() {
  for (SkillNameEntry &entry : g_names) {
    std::memset(&entry, 0, sizeof entry);
    entry.level = -1;
  }
  g_name_count = 0;
  for (const BuiltInSkillName &row : kBuiltInSkillNames) {
    SkillNameEntry &entry = g_names[g_name_count++];
    copy_name_text(entry.name, sizeof entry.name, row.name);
    for (int32_t v = 0; v < 2; ++v) copy_name_text(entry.prefix[v], 256, row.prefix[v]);
    entry.level = row.level;
  }
  g_level_count = kNamedLevels;
}

namespace {

// The built-in rows hold from start-up, before any common answer.
const bool g_names_ready = (ResetSkillNames(), true);

}  // namespace

void ApplySkillNameLines(const ExtendData *entry) {
  if (!entry) return;
  for (int32_t k = 2; k <= 4; ++k) {
    std::string text = entry->GetString(k);
    int32_t lines = entry->GetParam(k);
    size_t at = 0;
    for (int32_t n = 0; n < lines && at < text.size(); ++n) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      apply_line(text.substr(at, end - at));
      at = end + 2;
    }
  }
}

void LoadSkillNames() {
  ResetSkillNames();
  CExtendGameData *extend = GetExtendGameData();
  for (int32_t i = 0; extend && i < extend->GetCount(4); ++i) ApplySkillNameLines(extend->GetEntry(4, i));
}

int32_t GetSkillLevelCount() { return g_level_count; }
int32_t GetSkillNameCount() { return g_name_count; }

const SkillNameEntry *GetSkillName(int32_t index) {
  return index >= 0 && index < kSkillNameEntries ? &g_names[index] : nullptr;
}
