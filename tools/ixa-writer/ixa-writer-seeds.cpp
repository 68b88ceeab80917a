// Writes a few animation data blocks into a directory as starting inputs of
// the reader's fuzz target: one control byte (the swap list's entry count),
// the block, then the swap list for the other byte order.
#include <stdio.h>

#include <string>

#include "ixa-writer-place.h"
#include "ixa-writer.h"

static ixaw::Movie movie(ixaw::Strings &strings, bool scramble) {
  ixaw::Movie m;
  m.name = "seed";
  m.scramble = scramble;
  m.has_scale = true;
  m.scale_numerator = 2;
  m.symbols = {{5, "Sprite"}};
  m.exports = {{3, "bitmap"}, {5, "cell%s1"}};
  m.imports = {{"lib", {{9, "coin"}}}};
  ixaw::Timeline inner;
  inner.tags.push_back(ixaw::remove_tag(2));
  inner.frames = {{0, 1}};
  inner.labels = {{0, "in"}};
  m.root.tags.push_back(ixaw::sprite_tag(5, inner, strings, true));
  m.root.tags.push_back(ixaw::bitmap_tag(3, 8, 8, "image.png", strings));
  const int32_t grid[4] = {1, 2, 3, 4};
  m.root.tags.push_back(ixaw::scaling_grid_tag(5, grid));
  ixaw::Place place;
  place.flags = 0x80020722;
  place.extended = 0x2;
  place.id = 5;
  place.name = "cell";
  m.root.tags.push_back(ixaw::place_tag(place, strings));
  m.root.frames = {{0, 4}, {4, 0}};
  m.root.labels = {{0, "start"}, {1, "end"}};
  m.root.script_labels = {{1, "go"}};
  m.root.scenes = {{0, "Scene 1"}};
  return m;
}

static bool save(const std::string &path, const ixaw::Written &w) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  fputc(w.swap.size() < 256 ? (int)w.swap.size() : 0, f);
  fwrite(w.data.data(), 1, w.data.size(), f);
  if (w.swap.size() < 256) fwrite(w.swap.data(), 2, w.swap.size(), f);
  return fclose(f) == 0;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  int n = 0;
  for (bool scramble : {false, true})
    for (ixaw::Order order : {ixaw::Order::Native, ixaw::Order::Other}) {
      ixaw::Strings strings;
      ixaw::Movie m = movie(strings, scramble);
      if (!save(dir + "/seed" + std::to_string(n++), ixaw::write(m, strings, order))) {
        fprintf(stderr, "%s: cannot write into %s\n", argv[0], dir.c_str());
        return 1;
      }
    }
  return 0;
}
