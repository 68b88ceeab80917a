// Starting inputs for the fuzz targets of the package reader's parts:
//   orglz DIR  one control byte (the target's piece sizes), then an orglz
//              stream of texture pixels, matched and literal
//   bin DIR    mesh geometry, vector data, texture data and descriptor
//              blocks in both byte orders, one block a file
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ngppack.h"

namespace {

using ngppack::Order;

// An open that fails, a short write and a failing fclose all count as failure; the last matters
// because buffered bytes may reach the disk only at the close. The folder must already exist, as
// nothing here creates it.
bool store(const std::string &path, const std::vector<uint8_t> &bytes) {
  FILE *f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "kzm-ngppack-seeds: cannot write %s\n", path.c_str());
  return ok;
}

// Draws the seeded pattern, since no PNG path is set, so the same arguments give the same bytes on
// each run. Sides for a block format must be multiples of 4: dxt5 at 32 x 32 is 64 blocks of 16
// bytes, 1024 in all.
std::vector<uint8_t> picture(const char *format, uint32_t width, uint32_t height, uint32_t seed) {
  ngppack::Pixels pixels;
  pixels.seed = seed;
  std::vector<uint8_t> out;
  std::string error;
  ngppack::BuildPixels(pixels, ".", ngppack::FormatNumber(format), width, height, Order::Native,
                       &out, &error);
  return out;
}

// The zeros exercise overlapping matches that start in the ring's initial zeros: 5000 bytes become
// 277 matches of 18 and one of 14. The three-byte source finds no match, so both encoders give the
// same stream: flag byte 7, then 1, 2, 3.
bool orglz_seeds(const std::string &dir) {
  struct Source {
    const char *name;
    std::vector<uint8_t> data;
  } sources[] = {{"rgba8888", picture("rgba8888", 32, 24, 1)},
                 {"rgb565", picture("rgb565", 40, 8, 2)},
                 {"dxt5", picture("dxt5", 32, 32, 3)},
                 {"zeros", std::vector<uint8_t>(5000, 0)},
                 {"short", {1, 2, 3}}};
  const uint8_t controls[] = {0, 17, 200};
  bool ok = true;
  for (const Source &s : sources)
    for (int literal = 0; literal < 2; ++literal) {
      std::vector<uint8_t> stream = literal ? ngppack::OrglzLiterals(s.data.data(), s.data.size())
                                            : ngppack::OrglzEncode(s.data.data(), s.data.size());
      for (uint8_t control : controls) {
        std::vector<uint8_t> seed(1, control);
        seed.insert(seed.end(), stream.begin(), stream.end());
        // The &= does not short-circuit, so one failed write still lets the remaining seeds be
        // stored. Names come out like orglz-dxt5-literal-17.
        ok &= store(dir + "/orglz-" + s.name + (literal ? "-literal-" : "-") +
                        std::to_string(control),
                    seed);
      }
    }
  return ok;
}

// Four corners of a 64 x 32 rectangle, drawn as the triangles 0-1-2 and 0-2-3. Flags of 4 is
// kGeoFlagRect, which lengthens the header from 52 to 68 bytes to hold the rectangle.
ngppack::Geometry quad(uint32_t flags) {
  ngppack::Geometry g;
  g.flags = flags;
  g.vertices = {0, 0, 64, 0, 64, 32, 0, 32};
  g.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
  g.colours = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9};
  g.bitmaps = {"btn"};
  ngppack::Primitive p;
  p.flags = 0x43;
  p.indices = {0, 1, 2, 0, 2, 3};
  g.primitives = {p};
  g.rect[1] = 64;
  g.rect[3] = 32;
  return g;
}

ngppack::Vector shape() {
  ngppack::Vector v;
  // 7 sets kVgFlagBitmaps, kVgFlagRect and kVgFlagBlock together, so one seed covers the optional
  // parts of the header.
  v.flags = 7;
  v.bitmaps = {"btn", "bg"};
  v.block_first = {1, 2, 3, 4};
  ngppack::VectorItem item;
  item.styles = {{0x00, {0xff0000ff}}, {0x01, {0}}, {0x02, {0, 0, 0x3f800000, 0x3f800000, 0}},
                 {0x60, {}}};
  item.further = {5, 6};
  item.trailing = {1, 2, 3};
  v.items = {item, item};
  return v;
}

// One section for each of six bits, in ascending order up to 17, which is kTxpMaxBit. Between them
// they hold plain records, a name pack, a single value and an embedded geometry.
ngppack::TextureData texture_data() {
  ngppack::TextureData d;
  ngppack::Section s0, s1, s10, s11, s13, s17;
  s0.bit = 0, s0.records = {1, 2, 3};
  s1.bit = 1, s1.pack.entries = {4, 5, 6, 7, 8, 9};
  s10.bit = 10, s10.value = 7;
  s11.bit = 11, s11.records = {1, 2, 3, 4, 5, 6};
  s13.bit = 13, s13.records = {1, 2, 0}, s13.geometries = {quad(0)};
  s17.bit = 17, s17.records = {9, 8, 7, 6, 5, 4};
  d.sections = {s0, s1, s10, s11, s13, s17};
  return d;
}

bool bin_seeds(const std::string &dir) {
  bool ok = true;
  for (Order order : {Order::Native, Order::Other}) {
    std::string suffix = order == Order::Native ? "-native" : "-other";
    ok &= store(dir + "/ge2d" + suffix, ngppack::BuildGeometry(quad(0), order));
    ok &= store(dir + "/ge2d-rect" + suffix, ngppack::BuildGeometry(quad(4), order));
    ok &= store(dir + "/ixvg" + suffix, ngppack::BuildVector(shape(), order));
    ok &= store(dir + "/txp2" + suffix, ngppack::BuildTextureData(texture_data(), order));
    // One block format, whose words BuildPixels swaps for Order::Other, and one byte format, which
    // it leaves alone.
    for (const char *format : {"dxt5", "rgba8888"}) {
      ngppack::TextureDesc d;
      d.format = format;
      d.width = 8;
      d.height = 8;
      std::vector<uint8_t> block;
      std::string error;
      // && binds tighter than &=, so a block that fails to build is not stored, yet the loop goes
      // on to the next.
      ok &= ngppack::BuildTextureDesc(d, ".", order, &block, &error) &&
            store(dir + "/txdt-" + format + suffix, block);
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  // A wrong argument count leaves kind empty, so it falls into the same usage exit as an unknown
  // kind: 2, against 1 for a seed that could not be made.
  std::string kind = argc == 3 ? argv[1] : "";
  if (kind != "orglz" && kind != "bin") {
    std::fprintf(stderr, "usage: kzm-ngppack-seeds orglz|bin DIR\n");
    return 2;
  }
  return (kind == "orglz" ? orglz_seeds(argv[2]) : bin_seeds(argv[2])) ? 0 : 1;
}
