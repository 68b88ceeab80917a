// Texture pages: images on shelves, tallest first and then by name, each
// shelf as tall as its first image, a page opened when the next shelf no
// longer fits. Pages shrink to the powers of two that hold their shelves.
// Images touch: each keeps its own rectangle, so two 1024-wide logos share
// a shelf. An image with a margin takes it on every side as well, so that
// the frame a picture drawn there at run time repeats its edges into stays
// on the page and off its neighbours.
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
  auto cell_w = [&](size_t i) { return images[i].width + 2 * images[i].margin; };
  auto cell_h = [&](size_t i) { return images[i].height + 2 * images[i].margin; };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (cell_h(a) != cell_h(b)) return cell_h(a) > cell_h(b);
    return images[a].name < images[b].name;
  });
  int page = -1, x = 0, y = 0, shelf = 0, used_w = 0, used_h = 0;
  auto close_page = [&]() {
    if (page >= 0) out->sizes[page] = {power_of_two(used_w), power_of_two(used_h)};
  };
  for (size_t i : order) {
    const int w = cell_w(i), h = cell_h(i), margin = images[i].margin;
    if (w > kPageSize || h > kPageSize)
      return *error = "image '" + images[i].name + "' is larger than a texture page", false;
    if (page >= 0 && x + w > kPageSize) y += shelf, x = 0, shelf = 0;
    if (page < 0 || y + h > kPageSize) {
      close_page();
      out->sizes.emplace_back(0, 0);
      page++, x = 0, y = 0, shelf = 0, used_w = 0, used_h = 0;
    }
    out->at[i] = {page, x + margin, y + margin};
    shelf = std::max(shelf, h);
    x += w;
    used_w = std::max(used_w, x);
    used_h = std::max(used_h, y + h);
  }
  close_page();
  return true;
}

}  // namespace layoutgen
