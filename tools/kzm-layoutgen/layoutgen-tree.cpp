// The graphics tree: manifests matched to the table's files, a stub for
// every file no manifest dresses, the completed table beside them.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <set>

#include "layoutgen.h"

namespace layoutgen {

namespace {

const char kTableOut[] = "package_table.xml";

// The files a manifest package dresses: its path, or every file of its
// table row (each language of a localised one).
bool dressed_paths(const Table &table, const Package &p, std::vector<std::string> *out, std::string *error) {
  out->clear();
  if (!p.path.empty()) return out->push_back(p.path), true;
  auto row = table.rows.find(p.id);
  if (row == table.rows.end()) return *error = p.source + ": no table row " + std::to_string(p.id), false;
  // A plain row gives the same path for every region. The set leaves it once; repeated, WriteTree
  // would refuse it as dressed twice.
  std::set<std::string> paths;
  for (const auto &[region, suffix] : table.suffixes) paths.insert(ResolvePath(table, row->second, region));
  out->assign(paths.begin(), paths.end());
  return true;
}

// Gives the lowest id whose row resolves to the path in some region, as the map runs in id order.
// A package loaded by path only takes its base name, "ver03/drama.ifs" giving "drama". The path
// must end in ".ifs", since the last four characters are cut off.
std::string stub_tag(const Table &table, const std::string &path) {
  for (const auto &[id, row] : table.rows)
    for (const auto &[region, suffix] : table.suffixes)
      if (ResolvePath(table, row, region) == path) return std::to_string(id);
  size_t slash = path.rfind('/');
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return base.substr(0, base.size() - 4);
}

bool write_text(const std::string &path, const std::string &text, std::string *error) {
  FILE *f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered bytes may reach the disk only at the close, so a failure there counts as a failed
  // write.
  if (f && std::fclose(f) != 0) ok = false;
  return ok || (*error = "cannot write " + path, false);
}

}  // namespace

bool WriteTree(const Options &options, std::string *error) {
  Table table;
  std::vector<Package> manifests;
  if (!ReadTable(options.content + "/" + kTableFile, &table, error) ||
      !ReadManifests(options.content, &manifests, error))
    return false;
  // Completed before the manifests are matched, so one may name an id the table file gives no row.
  CompleteTable(&table);
  std::string graphics = options.data + "/graphics";
  for (const std::string &folder : {options.data, graphics})
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return *error = "cannot create " + folder, false;
  std::set<std::string> dressed;
  for (const Package &m : manifests) {
    std::vector<std::string> paths;
    if (!dressed_paths(table, m, &paths, error)) return false;
    for (const std::string &path : paths) {
      if (!dressed.insert(path).second) return *error = m.source + ": " + path + " is dressed twice", false;
      // A manifest with an id is written once for each language file, each copy with its own path.
      Package p = m;
      p.path = path;
      if (!WritePackage(p, options, error)) return false;
    }
  }
  // Stubs come last: only when every manifest is through does the set tell which files are left.
  for (const std::string &path : TablePaths(table))
    if (!dressed.count(path) && !WritePackage(StubPackage(path, stub_tag(table, path)), options, error))
      return false;
  return write_text(graphics + "/" + kTableOut, TableXml(table), error) &&
         WriteFixedFiles(graphics, options.font, error);
}

}  // namespace layoutgen
