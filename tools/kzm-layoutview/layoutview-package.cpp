// Which file a table id names, and which placeholders the manifests give
// its movies.
#include "layoutgen.h"
#include "layoutview.h"

namespace layoutview {

namespace {

// The region whose suffix a localised row is viewed in.
const char kViewRegion[] = "J";

}  // namespace

bool ResolvePackage(const std::string &data, int id, std::string *path, std::string *error) {
  layoutgen::Table table;
  if (!layoutgen::ReadTable(data + "/graphics/package_table.xml", &table, error)) return false;
  auto row = table.rows.find(id);
  if (row == table.rows.end()) return *error = "id " + std::to_string(id) + " has no row in the package table", false;
  *path = layoutgen::ResolvePath(table, row->second, kViewRegion);
  if (path->empty()) return *error = "id " + std::to_string(id) + " has no file for region J", false;
  return true;
}

bool FindPlaceholders(const Request &request, const std::string &path, std::vector<std::string> *out,
                      std::string *error) {
  std::vector<layoutgen::Package> packages;
  if (!layoutgen::ReadManifests(request.manifests, &packages, error)) return false;
  for (const layoutgen::Package &p : packages) {
    if (p.id != request.id && p.path != path) continue;
    for (const layoutgen::Movie &m : p.movies)
      if (m.name == request.movie)
        for (const layoutgen::Placeholder &placeholder : m.placeholders) out->push_back(placeholder.path);
  }
  return true;
}

}  // namespace layoutview
