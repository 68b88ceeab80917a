// The graphics package table: the rows the program names, the language
// suffixes of the regions, and the packages loaded by path. Ids without a
// row get a generated path, so every id from 0 to 268 names a file.
#include <cctype>
#include <cstdio>
#include <set>

#include "layoutgen-xml.h"
#include "layoutgen.h"

namespace layoutgen {

// Walks the components between the slashes and refuses an empty, "." or ".." one, so a path that
// passes has no component that climbs a folder. ReadTable and read_row call it before a path
// enters the table.
bool IsPackagePath(const std::string &p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  size_t at = 0;
  // With <= rather than < a trailing slash gets one more pass: "a/" leaves at equal to the size,
  // the part comes out empty and the path is refused.
  while (at <= p.size()) {
    size_t end = p.find('/', at);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  // Read as unsigned, since a signed char would make every byte from 0x80 up negative and refuse
  // names in UTF-8.
  for (unsigned char c : p)
    if (c < 0x20) return false;
  // Longer than four, so a bare ".ifs" is refused and the subtraction cannot wrap.
  return p.size() > 4 && p.compare(p.size() - 4, 4, ".ifs") == 0;
}

namespace {

// A suffix lands inside a package path, so it is one plain name: no
// separator, no dot that could climb a folder, nothing unprintable.
bool is_plain_name(const std::string &s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

bool read_row(const AttrReader &r, Table *table) {
  TableRow row;
  // Int keeps the default for a missing attribute, so without this check a row with no id would
  // take id 0.
  if (!r.node.Attr("id")) return r.Fail("no id");
  if (!r.Int("id", &row.id, 0, kTableIds - 1)) return false;
  if (!r.Text("path", &row.path, true) || !r.Int("stage", &row.stage, 0, 15) ||
      !r.Int("mode", &row.texture_mode, 1, 3))
    return false;
  size_t mark = row.path.find("%s");
  row.localised = mark != std::string::npos;
  // One letter stands in for the suffix while the path is checked: "ver05/title_%s.ifs" is tested
  // as "ver05/title_x.ifs", and "x_%s_%s.ifs" as "x_x_%s.ifs", whose remaining '%' refuses it.
  std::string check = row.localised ? row.path.substr(0, mark) + "x" + row.path.substr(mark + 2) : row.path;
  if (check.find('%') != std::string::npos || !IsPackagePath(check))
    return r.Fail("path '" + row.path + "' is a relative .ifs path with at most one %s");
  if (!table->rows.emplace(row.id, row).second) return r.Fail("id " + std::to_string(row.id) + " given twice");
  return true;
}

}  // namespace

bool ReadTable(const std::string &path, Table *out, std::string *error) {
  Node root;
  if (!ReadDocument(path, "packages", &root, error)) return false;
  *out = Table();
  for (const Node &c : root.children) {
    AttrReader r{path, c, error};
    if (c.name == "row") {
      if (!read_row(r, out)) return false;
    } else if (c.name == "language") {
      std::string region, suffix;
      if (!r.Text("region", &region, true) || !r.Text("suffix", &suffix, true)) return false;
      if (region.size() != 1) return r.Fail("region '" + region + "' is not one letter");
      if (!is_plain_name(suffix)) return r.Fail("suffix is not a plain name (letters, digits, '_', '-')");
      // A region given again keeps the later suffix; a repeated row id is an error instead.
      out->suffixes[region] = suffix;
    } else if (c.name == "path") {
      std::string p;
      if (!r.Text("name", &p, true)) return false;
      if (!IsPackagePath(p)) return r.Fail("'" + p + "' is not a relative .ifs path");
      out->loaded_by_path.push_back(p);
    } else {
      return r.Fail("unknown element");
    }
  }
  // TablePaths goes through the suffixes for plain rows too, so a table with none would name no
  // row's file at all.
  if (out->suffixes.empty()) return *error = path + ": no language suffix", false;
  return true;
}

void CompleteTable(Table *table) {
  for (int id = 0; id < kTableIds; id++) {
    if (table->rows.count(id)) continue;
    char path[32];
    std::snprintf(path, sizeof path, "ver05/pkg_%03d.ifs", id);
    TableRow row;
    row.id = id;
    row.path = path;
    table->rows[id] = row;
  }
}

std::string TableXml(const Table &table) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packages>\n";
  for (const auto &[region, suffix] : table.suffixes)
    out += "  <language region=\"" + region + "\" suffix=\"" + suffix + "\"/>\n";
  // A localised row is written with its "%s" still in the path, so ReadTable finds the pattern
  // again.
  for (const auto &[id, row] : table.rows)
    out += "  <row id=\"" + std::to_string(id) + "\" path=\"" + row.path + "\" stage=\"" +
           std::to_string(row.stage) + "\" mode=\"" + std::to_string(row.texture_mode) + "\"/>\n";
  for (const std::string &p : table.loaded_by_path) out += "  <path name=\"" + p + "\"/>\n";
  return out + "</packages>\n";
}

std::string ResolvePath(const Table &table, const TableRow &row, const std::string &region) {
  if (!row.localised) return row.path;
  auto it = table.suffixes.find(region);
  if (it == table.suffixes.end()) return "";
  size_t mark = row.path.find("%s");
  return row.path.substr(0, mark) + it->second + row.path.substr(mark + 2);
}

// A plain row resolves to the same path for each region; the set folds these into one and sorts
// the result.
std::vector<std::string> TablePaths(const Table &table) {
  std::set<std::string> paths(table.loaded_by_path.begin(), table.loaded_by_path.end());
  for (const auto &[id, row] : table.rows)
    for (const auto &[region, suffix] : table.suffixes) paths.insert(ResolvePath(table, row, region));
  return std::vector<std::string>(paths.begin(), paths.end());
}

}  // namespace layoutgen
