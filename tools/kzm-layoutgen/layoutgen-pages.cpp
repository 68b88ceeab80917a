// Texture pages: images on shelves, tallest first and then by name, each
// shelf as tall as its first image, a page opened when the next shelf no
// longer fits. Pages shrink to the powers of two that hold their shelves.
// Images touch: each keeps its own rectangle, so two 1024-wide logos share
// a shelf.
#include <algorithm>
#include <numeric>

#include "layoutgen.h"

namespace layoutgen {

namespace {

int power_of_two(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

bool PackPages(const std::vector<Image> &images, Pages *out, std::string *error) {
  *out = Pages();
  out->at.resize(images.size());
  std::vector<size_t> order(images.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (images[a].height != images[b].height) return images[a].height > images[b].height;
    return images[a].name < images[b].name;
  });
  int page = -1, x = 0, y = 0, shelf = 0, used_w = 0, used_h = 0;
  auto close_page = [&]() {
    if (page >= 0) out->sizes[page] = {power_of_two(used_w), power_of_two(used_h)};
  };
  for (size_t i : order) {
    const Image &im = images[i];
    if (im.width > kPageSize || im.height > kPageSize)
      return *error = "image '" + im.name + "' is larger than a texture page", false;
    if (page >= 0 && x + im.width > kPageSize) y += shelf, x = 0, shelf = 0;
    if (page < 0 || y + im.height > kPageSize) {
      close_page();
      out->sizes.emplace_back(0, 0);
      page++, x = 0, y = 0, shelf = 0, used_w = 0, used_h = 0;
    }
    out->at[i] = {page, x, y};
    shelf = std::max(shelf, im.height);
    x += im.width;
    used_w = std::max(used_w, x);
    used_h = std::max(used_h, y + im.height);
  }
  close_page();
  return true;
}

}  // namespace layoutgen
