// One package: its images drawn and laid out on kzmlz texture pages, its
// movies and their shapes, packed into an image package file. The package
// folder is built in a staging folder beside the output and removed after.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "ifspack.h"
#include "layoutgen-movie.h"
#include "layoutgen.h"
#include "ngppack.h"

namespace layoutgen {

namespace {

constexpr uint32_t kStamp = 0;  // no clock: every run stamps the same

bool add_textures(const Package &p, const Options &o, ngppack::Package *out, std::string *error) {
  Pages pages;
  // pages.at runs parallel to p.images, so the index i below serves both.
  if (!PackPages(p.images, &pages, error)) return false;
  ngppack::TextureList list;
  list.compress = "kzmlz";
  for (size_t n = 0; n < pages.sizes.size(); n++) {
    ngppack::Texture t;
    t.name = "page" + std::to_string(n);
    t.format = "rgba8888";
    t.mag_filter = t.min_filter = "linear";
    t.wrap_s = t.wrap_t = "clamp";
    t.width = (uint16_t)pages.sizes[n].first, t.height = (uint16_t)pages.sizes[n].second;
    list.textures.push_back(t);
  }
  for (size_t i = 0; i < p.images.size(); i++) {
    const Image &image = p.images[i];
    Rgba picture;
    if (!DrawImage(image, o.font, &picture, error)) return false;
    const Placement &at = pages.at[i];
    ngppack::Image entry;
    entry.name = image.name;
    // Left, right, top and bottom in half pixels: an image of 64 by 32 at 10, 20 gives 20, 148,
    // 40, 104.
    uint16_t rect[4] = {(uint16_t)(2 * at.x), (uint16_t)(2 * (at.x + image.width)), (uint16_t)(2 * at.y),
                        (uint16_t)(2 * (at.y + image.height))};
    for (int k = 0; k < 4; k++) entry.uvrect[k] = entry.imgrect[k] = rect[k];
    entry.pixels.bytes = picture.pixels;
    if (o.stored_pages) entry.encoding = ngppack::Encoding::Stored;
    list.textures[at.page].images.push_back(entry);
  }
  // Set once all images are drawn, so a failure leaves out->textures alone.
  out->textures = list;
  return true;
}

// The animation bytes go to *data, not to *out, and WritePackage merges them after BuildPackage
// has made the other files.
bool add_movies(const Package &p, ngppack::Package *out, std::map<std::string, std::vector<uint8_t>> *data,
                std::string *error) {
  for (const Movie &m : p.movies) {
    MovieData built;
    if (!BuildMovie(p, m, &built, error)) return false;
    ngppack::Animation a;
    a.name = m.name;
    a.geo = built.shapes;
    a.file = false;  // written below, with the strings its tags refer to
    out->animations.push_back(a);
    out->geometries.insert(out->geometries.end(), built.geometries.begin(), built.geometries.end());
    (*data)[ngppack::ItemPath("ixa", m.name)] = built.bytes;
  }
  return true;
}

// Creates the folders above path but not its last part, from the top down since mkdir makes one
// level. The search starts at 1 to pass over a leading '/'.
bool make_parents(const std::string &path, std::string *error) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    std::string folder = path.substr(0, at);
    // EEXIST is accepted because another process may create the folder between the two calls.
    if (access(folder.c_str(), F_OK) != 0 && mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
      return *error = "cannot create " + folder, false;
  }
  return true;
}

int remove_entry(const char *path, const struct stat *, int, struct FTW *) { return std::remove(path); }

bool remove_tree(const std::string &folder) {
  // FTW_DEPTH visits a folder after its contents, as std::remove needs an empty one. FTW_PHYS
  // keeps the walk from following symbolic links out of the tree.
  return nftw(folder.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

}  // namespace

// A package with one captioned swatch and no movies, so tag shows in the picture as well as in the
// image's name.
Package StubPackage(const std::string &path, const std::string &tag) {
  Package p;
  p.path = path;
  Image swatch;
  swatch.name = "swatch_" + tag;
  swatch.width = 64, swatch.height = 32;
  swatch.border = 2;
  swatch.caption = tag;
  p.images.push_back(swatch);
  return p;
}

bool WritePackage(const Package &package, const Options &options, std::string *error) {
  ngppack::Package built;
  built.name = "package";
  built.version = {{"converter", "1.0.0"}, {"package", "1.0.0"}, {"ixa", "1.0.0"}, {"ixastr", "1.0.0"},
                   {"cplatform", "win64"}};
  std::map<std::string, std::vector<uint8_t>> data;
  ngppack::Files files;
  std::string where = "package " + package.path + ": ";
  if (!add_textures(package, options, &built, error) || !add_movies(package, &built, &data, error) ||
      !ngppack::BuildPackage(built, options.content, &files, error))
    return *error = where + *error, false;
  // Comes after BuildPackage so that these bytes take the place of any entry it made under the
  // same path.
  for (auto &entry : data) files[entry.first] = std::move(entry.second);
  std::string out = options.data + "/graphics/" + package.path;
  if (!make_parents(out, error)) return false;
  std::string staging = options.data + "/.layoutgen-XXXXXX";
  // mkdtemp writes the final name over the X's, so staging holds the real path from here on.
  if (!mkdtemp(&staging[0])) return *error = "cannot create a staging folder in " + options.data, false;
  bool ok = ngppack::WriteFiles(files, staging + "/package", error) &&
            ifspack::PackFolder(staging + "/package", out, kStamp, error);
  // The staging folder goes whether or not packing worked. A failed removal is reported just when
  // the rest succeeded, so it does not hide the first error.
  if (!remove_tree(staging) && ok) return *error = "cannot remove " + staging, false;
  return ok || (*error = where + *error, false);
}

}  // namespace layoutgen
