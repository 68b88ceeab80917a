// Writes the seeds of the renderer's fuzz target into a folder: a control
// byte (bit 0: vector data) and then one writer-built block each, mesh
// geometry of the kinds the renderer treats apart and vector paths of
// every command.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ngppack.h"

namespace {

// Builds small meshes and vector paths in memory, encodes them with the ngppack builders in native
// order and stores each as one seed file. main feeds fixed points and indices to mesh and path,
// passes the encoded block to write_seed with its control byte, and stops at the first failure.
// Vector points are stored as 32-bit words, so path uses this function to copy each float's bit
// pattern: 1.0f gives 0x3f800000.
uint32_t bits(float value) {
  uint32_t b;
  memcpy(&b, &value, 4);
  return b;
}

// The folder must already exist; a file of the same name is overwritten. fclose comes first in the
// result so that it runs even after a short write, and a failed flush counts as an error.
bool write_seed(const std::string &folder, const std::string &name, uint8_t control, const std::vector<uint8_t> &block) {
  FILE *f = fopen((folder + "/" + name).c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(&control, 1, 1, f) == 1 && fwrite(block.data(), 1, block.size(), f) == block.size();
  return fclose(f) == 0 && ok;
}

// The flags select which per-vertex arrays are filled and go to the primitive; the geometry's own
// flags stay 0, so no rectangle is stored.
ngppack::Geometry mesh(std::vector<float> vertices, std::vector<uint16_t> indices, uint8_t flags) {
  ngppack::Geometry g;
  g.vertices = vertices;
  size_t n = vertices.size() / 2;
  if (flags & 0x02) {
    // The low two bits of the index give the corner: vertices 0 to 3 get (0,0), (1,0), (0,1),
    // (1,1), and vertex 4 gets (0,0) again.
    for (size_t i = 0; i < n; i++) g.uvs.insert(g.uvs.end(), {(float)(i & 1), (float)(i >> 1 & 1)});
    g.bitmaps = {"img"};
  }
  if (flags & 0x04)
    for (size_t i = 0; i < n; i++) g.colours.insert(g.colours.end(), {255, 128, 0, 255});
  ngppack::Primitive p;
  p.flags = flags;
  p.colour[0] = 200, p.colour[3] = 255;
  p.indices = indices;
  g.primitives = {p};
  return g;
}

// The flags argument becomes the item's value, while the vector's own flags are fixed at 0x2, bit
// 1, for the rectangle. Style 0x20 is kind 32, which takes no words.
ngppack::Vector path(uint32_t flags, std::vector<float> points, std::vector<uint8_t> commands) {
  ngppack::Vector v;
  v.flags = 0x2;
  v.rect[1] = 100, v.rect[3] = 100;
  ngppack::VectorItem item;
  item.value = flags;
  item.styles = {{0x20, {}}};
  item.further = commands;
  for (float p : points) item.trailing.push_back(bits(p));
  // The same item is stored twice, so every vector seed has more than one.
  v.items = {item, item};
  return v;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  using ngppack::Order;
  const std::vector<float> quad = {50, 50, 450, 50, 50, 250, 450, 250};
  struct {
    const char *name;
    ngppack::Geometry geometry;
  } meshes[] = {
      {"geo-rect", mesh(quad, {0, 1, 2, 2, 1, 3}, 0x01)},
      {"geo-rect-textured", mesh(quad, {0, 1, 2, 1, 2, 3}, 0x03)},
      {"geo-rect-coloured", mesh(quad, {0, 1, 2, 2, 1, 3}, 0x05)},
      {"geo-rect-constant", mesh(quad, {0, 1, 2, 2, 1, 3}, 0x09)},
      {"geo-five", mesh({0, 0, 100, 0, 0, 100, 100, 100, 50, 150}, {0, 1, 2, 2, 1, 3, 2, 3, 4}, 0x03)},
  };
  bool ok = true;
  // Control byte 0 marks mesh data; the vector seeds below pass 1.
  for (auto &m : meshes) ok = ok && write_seed(folder, m.name, 0, ngppack::BuildGeometry(m.geometry, Order::Native));
  const std::vector<float> square = {0, 0, 100, 0, 100, 100, 0, 100, 0, 0};
  ok = ok && write_seed(folder, "vg-filled", 1, ngppack::BuildVector(path(0x1, square, {2, 4, 4, 4, 4, 0}), Order::Native));
  ok = ok && write_seed(folder, "vg-stroked", 1, ngppack::BuildVector(path(0x10000, square, {2, 4, 4, 4, 4, 0}), Order::Native));
  ok = ok && write_seed(folder, "vg-curve", 1,
                        ngppack::BuildVector(path(0x10001, {0, 0, 50, -50, 100, 0, 0, 0}, {2, 10, 4, 2}), Order::Native));
  if (!ok) fprintf(stderr, "%s: cannot write the seeds into %s\n", argv[0], folder.c_str());
  return ok ? 0 : 1;
}
