// Expands the compressed achievement rows (see the header of the rows file)
// into the C++ initialisers of the 704 table records:
//   kzm-achievements <rows.txt> <out.inc>
// Texts go out in Shift-JIS (code page 932) as octal escapes. Every id
// 1..703 must come from exactly one row, and the reward totals must come
// out as the table has them; any other input stops the build with the line
// that broke it.
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRecordCount = 704;

struct Row {
  bool used = false;
  int rank = 0, reward_type = 0, reward_value = 0, predecessor = 0;
  int kind = 0;
  int args[4] = {};
  std::string text;  // UTF-8 until written
  bool title = false;
};

const char *const kKindNames[32] = {
    "Never", "Always", "PrefecturePlayed", "GradeCount", "ClearCount", "AllStagesGrade",
    "AllStagesClear", "LevelClearCount", "MusicPlayed", "MusicRecordReached", "ParamAtLeast",
    "CurrencyAtLeast", "TagAllCleared", "SkillLevelCleared", "PlayCount", "DailyStreak",
    "WeeklyStreak", "PlaysToday", "SavedThreeAtOnce", "FourPlayerMatch", "RegionCompleted",
    "AllPrefectures", "EventDate", "ZemtraClass", "PlayDays", "MixPlayCount", "MixGenreOnly",
    "MixClear", "MixFasterThanSources", "MixSlowerThanSources", "BlasterTargets",
    "OmegaPhaseComplete"};

std::string g_path;
int g_line = 0;

[[noreturn]] void fail(const std::string &why) {
  if (g_line > 0)
    std::fprintf(stderr, "%s:%d: %s\n", g_path.c_str(), g_line, why.c_str());
  else
    std::fprintf(stderr, "%s: %s\n", g_path.c_str(), why.c_str());
  std::exit(1);
}

std::string trim(const std::string &s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string &s, const std::string &sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + sep.size())
    out.push_back(s.substr(start, at - start));
  out.push_back(s.substr(start));
  return out;
}

int number(const std::string &s) {
  std::string t = trim(s);
  char *end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end) fail("not a number: '" + t + "'");
  return (int)v;
}

// "a-b" or "a".
void range(const std::string &s, int *first, int *last) {
  std::vector<std::string> ends = split(trim(s), "-");
  if (ends.size() > 2) fail("not a range: '" + s + "'");
  *first = number(ends[0]);
  *last = number(ends.back());
  if (*last < *first) fail("empty range: '" + s + "'");
}

// Blank-separated tokens with "t×n" repeats.
std::vector<std::string> tokens(const std::string &s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string token; in >> token;) {
    std::vector<std::string> parts = split(token, "×");
    int times = parts.size() == 2 ? number(parts[1]) : 1;
    if (parts.size() > 2 || times < 1) fail("bad repeat: '" + token + "'");
    for (int i = 0; i < times; ++i) out.push_back(parts[0]);
  }
  return out;
}

// "Kind(a, N, ...)" with N standing for n.
void condition(const std::string &s, int n, Row *row) {
  std::string t = trim(s);
  size_t open = t.find('(');
  if (open == std::string::npos || t.back() != ')') fail("not a condition: '" + t + "'");
  std::string name = t.substr(0, open), inside = t.substr(open + 1, t.size() - open - 2);
  row->kind = -1;
  for (int k = 0; k < 32; ++k)
    if (name == kKindNames[k]) row->kind = k;
  if (row->kind < 0) fail("unknown condition kind '" + name + "'");
  if (trim(inside).empty()) return;
  std::vector<std::string> args = split(inside, ",");
  if (args.size() > 4) fail("more than four arguments");
  for (size_t i = 0; i < args.size(); ++i) row->args[i] = trim(args[i]) == "N" ? n : number(args[i]);
}

void rank(const std::string &token, Row *row) {
  row->rank = number(token);
  if (row->rank < 0 || row->rank > 2) fail("rank outside 0..2");
}

void reward(const std::string &token, Row *row) {
  if (token == "T") {
    row->title = true;
    row->reward_type = 1;
    return;
  }
  static const std::map<std::string, int> amounts = {{"P1", 100}, {"P3", 300}, {"P5", 500}};
  auto it = amounts.find(token);
  if (it == amounts.end()) fail("unknown reward '" + token + "'");
  row->reward_type = 0;
  row->reward_value = it->second;
}

void predecessor(const std::string &token, int id, Row *row) {
  if (token == "0")
    row->predecessor = 0;
  else if (token == "p")
    row->predecessor = id - 1;
  else if (token == "s")
    row->predecessor = id;
  else if (token.size() > 2 && token.front() == '[' && token.back() == ']')
    row->predecessor = number(token.substr(1, token.size() - 2));
  else
    fail("unknown predecessor '" + token + "'");
}

std::string replace_number(const std::string &text, int n) {
  std::string out;
  for (char c : text) out += c == '#' ? std::to_string(n) : std::string(1, c);
  return out;
}

Row &claim(std::vector<Row> &rows, int id) {
  if (id < 1 || id >= kRecordCount) fail("id " + std::to_string(id) + " outside 1..703");
  if (rows[id].used) fail("id " + std::to_string(id) + " given twice");
  rows[id].used = true;
  return rows[id];
}

std::vector<std::string> cells(const std::string &line, size_t count) {
  std::vector<std::string> c = split(line, "|");
  if (c.size() != count + 2 || !trim(c.front()).empty() || !trim(c.back()).empty())
    fail("expected " + std::to_string(count) + " cells");
  return std::vector<std::string>(c.begin() + 1, c.end() - 1);
}

void series(const std::string &line, std::vector<Row> &rows) {
  std::vector<std::string> c = cells(line, 7);
  int first, last;
  range(c[0], &first, &last);
  std::vector<std::string> texts = split(trim(c[2]), " / ");
  std::vector<std::string> ns = split(c[3], ",");
  std::vector<std::string> ranks = tokens(c[4]), rewards = tokens(c[5]), preds = tokens(c[6]);
  size_t count = (size_t)(last - first + 1);
  if (texts.size() > 2) fail("more than two texts");
  if (ns.size() != count || ranks.size() != count || rewards.size() != count || preds.size() != count)
    fail("a column does not have one entry per id");
  for (size_t i = 0; i < count; ++i) {
    int id = first + (int)i, n = number(ns[i]);
    Row &row = claim(rows, id);
    condition(c[1], n, &row);
    row.text = replace_number(i == 0 ? texts.front() : texts.back(), n);
    rank(ranks[i], &row);
    reward(rewards[i], &row);
    predecessor(preds[i], id, &row);
  }
}

void single(const std::string &line, std::vector<Row> &rows) {
  std::vector<std::string> c = cells(line, 6);
  int id = number(c[0]);
  Row &row = claim(rows, id);
  condition(c[1], 0, &row);
  row.text = trim(c[2]);
  rank(trim(c[3]), &row);
  reward(trim(c[4]), &row);
  predecessor(trim(c[5]), id, &row);
}

std::string after_word(const std::string &line, const std::string &word) {
  if (line.compare(0, word.size() + 1, word + " ") != 0) fail("expected '" + word + " ...'");
  return line.substr(word.size() + 1);
}

struct Sections {
  int prefecture_first = 0, prefecture_last = -1;
  std::string prefecture_suffix, contest_suffix;
  std::vector<std::string> prefectures, contest_names;
  std::vector<std::string> contest_lines;
  std::set<int> contest_self;
  int first_title = 0;
  std::set<int> unused_titles;
};

void prefecture_line(const std::string &line, Sections *s) {
  if (line.rfind("ids ", 0) == 0)
    range(after_word(line, "ids"), &s->prefecture_first, &s->prefecture_last);
  else if (line.rfind("suffix ", 0) == 0)
    s->prefecture_suffix = after_word(line, "suffix");
  else
    s->prefectures.push_back(trim(line));
}

void contest_line(const std::string &line, Sections *s) {
  if (line.rfind("suffix ", 0) == 0)
    s->contest_suffix = after_word(line, "suffix");
  else
    s->contest_lines.push_back(line);
}

void title_line(const std::string &line, Sections *s) {
  if (line.rfind("first ", 0) == 0) {
    s->first_title = number(after_word(line, "first"));
    return;
  }
  std::istringstream in(after_word(line, "unused"));
  for (std::string n; in >> n;) s->unused_titles.insert(number(n));
}

void prefecture_rows(const Sections &s, std::vector<Row> &rows) {
  if ((int)s.prefectures.size() != s.prefecture_last - s.prefecture_first + 1)
    fail("prefecture names do not match the prefecture ids");
  for (size_t p = 0; p < s.prefectures.size(); ++p) {
    int id = s.prefecture_first + (int)p;
    Row &row = claim(rows, id);
    row.kind = 2;
    row.args[0] = (int)p + 1;
    row.text = s.prefectures[p] + s.prefecture_suffix;
    row.rank = 0;
    row.title = true;
    row.reward_type = 1;
    row.predecessor = id;
  }
}

void contest_rows(const Sections &s, std::vector<Row> &rows) {
  for (const std::string &line : s.contest_lines) {
    std::vector<std::string> c = cells(line, 3);
    int first, last, tag_first, tag_last;
    range(c[0], &first, &last);
    range(c[1], &tag_first, &tag_last);
    std::vector<std::string> songs = split(c[2], ",");
    if (last - first != tag_last - tag_first || (int)songs.size() != last - first + 1)
      fail("contest ids, tags and songs differ in number");
    for (int i = 0; i <= last - first; ++i) {
      int id = first + i, tag = tag_first + i;
      if (tag < 1 || tag > (int)s.contest_names.size()) fail("no contest name for a tag");
      Row &row = claim(rows, id);
      row.kind = 12;
      row.args[0] = tag;
      row.args[1] = number(songs[(size_t)i]);
      row.text = "『" + s.contest_names[(size_t)tag - 1] + "』" + s.contest_suffix;
      row.rank = 1;
      row.title = true;
      row.reward_type = 1;
      row.predecessor = s.contest_self.count(id) ? id : 0;
    }
  }
}

void number_titles(const Sections &s, std::vector<Row> &rows) {
  int next = s.first_title;
  for (Row &row : rows) {
    if (!row.title) continue;
    while (s.unused_titles.count(next)) ++next;
    row.reward_value = next++;
  }
}

void check_totals(const std::vector<Row> &rows) {
  g_line = 0;
  std::map<int, int> by_reward;
  for (int id = 1; id < kRecordCount; ++id) {
    if (!rows[id].used) fail("id " + std::to_string(id) + " has no row");
    by_reward[rows[id].reward_type == 1 ? 1 : rows[id].reward_value]++;
  }
  if (by_reward[1] != 272 || by_reward[100] != 229 || by_reward[300] != 178 || by_reward[500] != 24)
    fail("reward totals differ from 272 titles, 229/178/24 rows of 100/300/500 PCB");
}

// UTF-8 to code page 932, written as octal escapes.
std::string shift_jis_literal(const std::string &utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == (iconv_t)-1) fail("no UTF-8 to CP932 conversion");
  std::string in = utf8, out(in.size() * 2 + 4, '\0');
  char *src = in.data(), *dst = out.data();
  size_t src_left = in.size(), dst_left = out.size();
  size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (rc == (size_t)-1) fail("text not in code page 932: " + utf8);
  out.resize(out.size() - dst_left);
  std::string literal = "\"";
  char escape[8];
  for (unsigned char ch : out) {
    if (ch >= 0x20 && ch < 0x7f && ch != '"' && ch != '\\' && ch != '?') {
      literal += (char)ch;
    } else {
      std::snprintf(escape, sizeof escape, "\\%03o", ch);
      literal += escape;
    }
  }
  return literal + "\"";
}

// Written beside the target and renamed, so a failed run leaves no half file.
void write(const std::vector<Row> &rows, const std::string &path) {
  std::string temporary = path + ".part";
  std::ofstream out(temporary, std::ios::binary);
  out << "// Generated from achievement-rows.txt by kzm-achievements; do not edit.\n";
  for (int id = 0; id < kRecordCount; ++id) {
    const Row &r = rows[id];
    out << "{" << id << ", " << r.rank << ", " << r.reward_type << ", " << r.reward_value << ", "
        << r.predecessor << ", {" << r.kind << ", {" << r.args[0] << ", " << r.args[1] << ", "
        << r.args[2] << ", " << r.args[3] << "}, {0, 0, 0, 0}}, " << shift_jis_literal(r.text)
        << "},\n";
  }
  out.close();
  if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    std::remove(temporary.c_str());
    std::exit(1);
  }
}

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-achievements ROWS.txt OUT.inc\n"
               "  expands the compressed achievement rows into the 704 records of the\n"
               "  achievement table, written as C++ initialisers to OUT.inc\n");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    usage(stdout);
    return 0;
  }
  if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
    usage(stderr);
    return 2;
  }
  g_path = argv[1];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(g_path, ec)) fail("not a readable file");
  std::ifstream in(g_path, std::ios::binary);
  if (!in) fail("cannot read");
  std::vector<Row> rows(kRecordCount);
  Sections s;
  std::string section, line;
  while (std::getline(in, line)) {
    ++g_line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trim(line).empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line;
    } else if (section == "[series]") {
      series(line, rows);
    } else if (section == "[single]") {
      single(line, rows);
    } else if (section == "[prefectures]") {
      prefecture_line(line, &s);
    } else if (section == "[contests]") {
      contest_line(line, &s);
    } else if (section == "[contest-self]") {
      std::istringstream ids(line);
      for (std::string id; ids >> id;) s.contest_self.insert(number(id));
    } else if (section == "[contest-names]") {
      s.contest_names.push_back(trim(line));
    } else if (section == "[titles]") {
      title_line(line, &s);
    } else {
      fail("line outside a known section");
    }
  }
  if (in.bad()) g_line = 0, fail("cannot read");
  prefecture_rows(s, rows);
  contest_rows(s, rows);
  number_titles(s, rows);
  check_totals(rows);
  write(rows, argv[2]);
  return 0;
}
