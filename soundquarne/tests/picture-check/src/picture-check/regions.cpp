// Regions by name: a movie of the manifests, then a picture or placeholder
// of it, or a child clip whose movie is searched on with its offset.
#include <cmath>

#include "picture-check.h"

namespace picture_check {

namespace {

// Child clips nest at most this deep, so that a movie placing itself
// cannot loop the search.
constexpr int kMaxDepth = 8;

// Both point into the layout, which must outlive them with its packages unchanged. The package is
// kept because images and child movies are looked up only within it.
struct Found {
  const layoutgen::Package *package = nullptr;
  const layoutgen::Movie *movie = nullptr;
};

// Gives at least one part, empty ones included: "screen" gives one, "a/b/" gives "a", "b" and "".
std::vector<std::string> Split(const std::string &region) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = region.find('/', start)) != std::string::npos; start = end + 1)
    parts.push_back(region.substr(start, end - start));
  parts.push_back(region.substr(start));
  return parts;
}

// Every movie of that name, in the manifests' order: packages may share a
// movie's name, and a region is the first of them that places it.
std::vector<Found> FindMovies(const Layout &layout, const std::string &name) {
  std::vector<Found> found;
  for (const layoutgen::Package &p : layout.packages) {
    for (const layoutgen::Movie &m : p.movies)
      if (m.name == name) found.push_back({&p, &m});
  }
  return found;
}

const layoutgen::Image *FindImage(const layoutgen::Package &package, const std::string &name) {
  for (const layoutgen::Image &image : package.images)
    if (image.name == name) return &image;
  return nullptr;
}

// The image also points into the layout, so a Place must not outlive it.
struct Place {
  Rect rect;
  const layoutgen::Image *image = nullptr;  // null for a placeholder
};

// Looks up parts[at] in one movie, whose own corner lies at x, y. For "screen/badge_clip/dot",
// with the clip at 120,30 and the dot at 5,5 in its movie, the first call steps into the child and
// the second places the dot at 125,35. On failure out is untouched.
bool PlaceInMovie(const Found &found, const std::vector<std::string> &parts, size_t at, float x, float y,
                  Place *out, std::string *error) {
  const std::string &name = parts[at];
  if (at + 1 == parts.size()) {
    for (const layoutgen::Picture &picture : found.movie->pictures) {
      if (picture.image != name) continue;
      const layoutgen::Image *image = FindImage(*found.package, name);
      // A picture whose image the package lacks ends this loop only; a placeholder of the same
      // name may still match.
      if (!image) break;
      out->image = image;
      // The offsets stay fractional down through the clips and are rounded once here, so nesting
      // adds up no rounding errors. Scale changes the size, not the corner.
      out->rect = Rect{(int)std::lround(x + picture.x), (int)std::lround(y + picture.y),
                       (int)std::lround(image->width * picture.scale_x),
                       (int)std::lround(image->height * picture.scale_y)};
      return true;
    }
    for (const layoutgen::Placeholder &placeholder : found.movie->placeholders) {
      if (placeholder.path != name) continue;
      out->image = nullptr;
      out->rect = Rect{(int)std::lround(x + placeholder.x), (int)std::lround(y + placeholder.y), placeholder.width,
                       placeholder.height};
      return true;
    }
  }
  if (at + 1 < parts.size() && at < (size_t)kMaxDepth) {
    // A placeholder's path may itself hold several clips.
    std::string path = name;
    // Joins all the parts left, so "screen/slot_usr/inner_usr" is tried as the placeholder
    // "slot_usr/inner_usr" before any child clip is entered.
    for (size_t i = at + 1; i < parts.size(); ++i) path += "/" + parts[i];
    for (const layoutgen::Placeholder &placeholder : found.movie->placeholders) {
      if (placeholder.path != path) continue;
      out->image = nullptr;
      out->rect = Rect{(int)std::lround(x + placeholder.x), (int)std::lround(y + placeholder.y), placeholder.width,
                       placeholder.height};
      return true;
    }
    for (const layoutgen::Child &child : found.movie->children) {
      if (child.clip != name) continue;
      // A child is a movie of the same package.
      Found inner;
      // The test of inner.movie keeps the first movie of that name.
      for (const layoutgen::Movie &m : found.package->movies)
        if (!inner.movie && m.name == child.movie) inner = Found{found.package, &m};
      if (!inner.movie) break;
      // The first child of this clip name decides: if the rest is not found in it, no later child
      // is tried, and the error names the inner movie.
      return PlaceInMovie(inner, parts, at + 1, x + child.x, y + child.y, out, error);
    }
  }
  *error = "movie \"" + found.movie->name + "\" places no \"" + name + "\"";
  return false;
}

bool Locate(const Layout &layout, const std::string &region, Place *out, std::string *error) {
  std::vector<std::string> parts = Split(region);
  if (parts.size() < 2) {
    *error = "region \"" + region + "\" is not MOVIE/NAME";
    return false;
  }
  std::vector<Found> movies = FindMovies(layout, parts[0]);
  if (movies.empty()) {
    *error = "no movie \"" + parts[0] + "\" in the manifests";
    return false;
  }
  std::string first_error;
  for (const Found &found : movies) {
    // Part 0 was the movie's name, so the search starts at part 1 with no offset.
    if (PlaceInMovie(found, parts, 1, 0, 0, out, error)) return true;
    // Each failed movie overwrites the error, so the first one is kept for the message.
    if (first_error.empty()) first_error = *error;
  }
  *error = region + ": " + first_error;
  return false;
}

}  // namespace

// The rectangle is in the movie's coordinates, before any origin is added, and is written only on
// success.
bool FindRegion(const Layout &layout, const std::string &region, Rect *out, std::string *error) {
  Place place;
  if (!Locate(layout, region, &place, error)) return false;
  *out = place.rect;
  return true;
}

namespace {

// Rounds as MeanColour does, so that drawn and shown means can be compared closely. Alpha is not
// weighed in: a clear pixel counts with whatever colour it holds. An empty drawing gives opaque
// black.
bool DrawnMean(const layoutgen::Image &image, const std::string &font, uint32_t *argb, std::string *error) {
  layoutgen::Rgba drawn;
  if (!layoutgen::DrawImage(image, font, &drawn, error)) return false;
  uint64_t sums[3] = {0, 0, 0};
  size_t count = (size_t)drawn.width * drawn.height;
  for (size_t i = 0; i < count; i++)
    for (int c = 0; c < 3; c++) sums[c] += drawn.pixels[i * 4 + c];
  uint32_t rgb[3];
  for (int c = 0; c < 3; c++) rgb[c] = count ? (uint32_t)((sums[c] + count / 2) / count) : 0;
  *argb = 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
  return true;
}

}  // namespace

// The mean is of the image at its own size; the scale it is placed with is not applied.
bool ImageMean(const Layout &layout, const std::string &region, const std::string &font, uint32_t *argb,
               std::string *error) {
  Place place;
  if (!Locate(layout, region, &place, error)) return false;
  if (!place.image) {
    *error = region + ": a placeholder has no picture of its own";
    return false;
  }
  return DrawnMean(*place.image, font, argb, error);
}

// Packages are searched in order, so of two images sharing a name the first is drawn.
bool NamedImageMean(const Layout &layout, const std::string &name, const std::string &font, uint32_t *argb,
                    std::string *error) {
  for (const layoutgen::Package &package : layout.packages)
    if (const layoutgen::Image *image = FindImage(package, name)) return DrawnMean(*image, font, argb, error);
  *error = "no image \"" + name + "\" in the manifests";
  return false;
}

// The packages are cleared first, so a failed read does not keep the old layout.
bool ReadLayout(const std::string &path, Layout *out, std::string *error) {
  out->packages.clear();
  // The length test comes first because size() - 4 would wrap round for a shorter path.
  bool is_file = path.size() > 4 && path.compare(path.size() - 4, 4, ".xml") == 0;
  return is_file ? layoutgen::ReadManifest(path, &out->packages, error)
                 : layoutgen::ReadManifests(path, &out->packages, error);
}

}  // namespace picture_check
