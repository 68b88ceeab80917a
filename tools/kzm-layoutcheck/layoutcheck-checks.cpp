// The checks: every file the table names loads into the 2D engine's
// slots (released again at once: 256 slots hold fewer than the table);
// each manifest package keeps its movies, their labels at the manifest's
// frames and in its order, placeholders that resolve with a size (a
// centred one standing at its box's middle), and its images by name. A
// file is loaded once for all of it: loading decodes every texture, most
// of the checker's time.
#include <cstdio>
#include <map>
#include <set>

#include "ixa-movie-clip.h"
#include "ixau-records.h"
#include "layoutcheck.h"

namespace layoutcheck {

namespace {

constexpr uint32_t kGetBounds = 0x1017, kGetPosition = 0x1008;

// Whether a centred placeholder's clip stands at its box's middle in its
// movie, to half a pixel; where it stands goes to `at`.
bool stands_where_centred(ixa_mc_id clip, const layoutgen::Placeholder &p, float at[2]) {
  if (ixa_mc_get(clip, kGetPosition, at) != 0) return false;
  const float dx = at[0] - (p.x + (float)p.width / 2), dy = at[1] - (p.y + (float)p.height / 2);
  return dx * dx + dy * dy <= 0.25f;
}

std::string where(const layoutgen::Package &p, const std::string &path) {
  return p.id >= 0 ? "id " + std::to_string(p.id) + " (" + path + ")" : path;
}

void check_movie(const std::string &at, int32_t package, const layoutgen::Movie &m,
                 std::vector<std::string> *faults) {
  int32_t layer = CreateMovieLayer(package, m.name);
  if (layer <= 0) {
    faults->push_back(at + ": no movie '" + m.name + "'");
    return;
  }
  int previous = -1;
  for (const layoutgen::Label &l : m.labels) {
    int want = m.LabelFrame(l.name), got = LabelFrame(layer, "", l.name);
    if (got < 0) faults->push_back(at + ": movie '" + m.name + "' has no label '" + l.name + "'");
    else if (got != want || got <= previous)
      faults->push_back(at + ": movie '" + m.name + "': label '" + l.name + "' at frame " + std::to_string(got) +
                        ", not " + std::to_string(want));
    if (got > previous) previous = got;
  }
  for (const layoutgen::Placeholder &p : m.placeholders) {
    ixa_mc_id clip = ixa_mc_get_id(layer, p.path.c_str());
    float rect[4] = {0, 0, 0, 0};  // xmin, xmax, ymin, ymax
    if (clip < 0) {
      faults->push_back(at + ": movie '" + m.name + "' has no placeholder '" + p.path + "'");
    } else if (ixa_mc_get(clip, kGetBounds, rect) != 0 || rect[1] - rect[0] <= 0 || rect[3] - rect[2] <= 0) {
      char size[64];
      std::snprintf(size, sizeof size, "%g x %g", rect[1] - rect[0], rect[3] - rect[2]);
      faults->push_back(at + ": movie '" + m.name + "': placeholder '" + p.path + "' is " + size);
    } else if (float stands[2] = {0, 0}; p.centred && !stands_where_centred(clip, p, stands)) {
      char place[64];
      std::snprintf(place, sizeof place, "%g, %g", stands[0], stands[1]);
      faults->push_back(at + ": movie '" + m.name + "': centred placeholder '" + p.path + "' stands at " + place +
                        ", not its box's middle");
    }
  }
  ReleaseLayers();
}

// The manifests describing a package file, each with the name its faults
// go under, by the file's path.
struct Dressing {
  std::string at;
  const layoutgen::Package *manifest;
};
using Dressings = std::map<std::string, std::vector<Dressing>>;

void check_contents(const Dressing &d, int32_t package, std::vector<std::string> *faults) {
  for (const layoutgen::Movie &m : d.manifest->movies) check_movie(d.at, package, m, faults);
  for (const layoutgen::Image &i : d.manifest->images)
    if (ixau_image_get_id_in_package(package, i.name.c_str()) < 0)
      faults->push_back(d.at + ": no image '" + i.name + "'");
}

// Loads the file once: it faults under `at` when it does not load, and
// else answers to every manifest describing it while it is in its slot.
void check_file(const std::string &at, const std::string &path, Dressings *dressings,
                std::vector<std::string> *faults) {
  auto described = dressings->find(path);
  std::string error;
  int32_t package = LoadPackage(path, &error);
  if (package <= 0) {
    faults->push_back(at + ": " + error);
  } else {
    if (described != dressings->end())
      for (const Dressing &d : described->second) check_contents(d, package, faults);
    ReleasePackage(package);
  }
  if (described != dressings->end()) dressings->erase(described);
}

Dressings dress(const layoutgen::Table &table, const std::vector<layoutgen::Package> &manifests,
                std::vector<std::string> *faults) {
  Dressings dressings;
  for (const layoutgen::Package &p : manifests) {
    std::set<std::string> paths;
    if (!p.path.empty()) paths.insert(p.path);
    auto row = table.rows.find(p.id);
    if (p.path.empty() && row == table.rows.end()) {
      faults->push_back(p.source + ": id " + std::to_string(p.id) + " has no row in the package table");
      continue;
    }
    if (p.path.empty())
      for (const auto &[region, suffix] : table.suffixes) paths.insert(ResolvePath(table, row->second, region));
    for (const std::string &path : paths) dressings[path].push_back({where(p, path), &p});
  }
  return dressings;
}

}  // namespace

void CheckPackages(const layoutgen::Table &table, const std::vector<layoutgen::Package> &manifests,
                   std::vector<std::string> *faults) {
  Dressings dressings = dress(table, manifests, faults);
  for (int id = 0; id < layoutgen::kTableIds; id++) {
    auto row = table.rows.find(id);
    if (row == table.rows.end()) {
      faults->push_back("id " + std::to_string(id) + ": no row in the package table");
      continue;
    }
    std::set<std::string> paths;
    for (const auto &[region, suffix] : table.suffixes) paths.insert(ResolvePath(table, row->second, region));
    for (const std::string &path : paths)
      check_file("id " + std::to_string(id) + " (" + path + ")", path, &dressings, faults);
  }
  for (const std::string &path : table.loaded_by_path) check_file(path, path, &dressings, faults);
  // Described by a manifest alone: check_file takes each from the map.
  while (!dressings.empty()) {
    auto first = dressings.begin();
    check_file(first->second.front().at, first->first, &dressings, faults);
  }
}

bool CheckTree(const std::string &data, const std::string &manifests, std::vector<std::string> *faults) {
  layoutgen::Table table;
  std::vector<layoutgen::Package> packages;
  std::string error;
  if (!layoutgen::ReadTable(data + "/graphics/package_table.xml", &table, &error) ||
      !layoutgen::ReadManifests(manifests, &packages, &error)) {
    faults->push_back(error);
    return false;
  }
  if (!StartPlayer(&error)) {
    faults->push_back(error);
    return false;
  }
  CheckPackages(table, packages, faults);
  StopPlayer();
  return true;
}

}  // namespace layoutcheck
