// PNG references through libpng's simplified interface; the words of a
// picture are BGRA bytes in memory, the layout it reads and writes.
#include "golden.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Gives the largest difference among the four bytes of two words, alpha included. The bytes become
// int before the subtraction, since an unsigned difference below zero would wrap to a huge number.
int ChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs((int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF)));
  return most;
}

// Differences scaled up in grey; red where the class is exceeded.
std::vector<uint32_t> DiffPicture(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, int channel) {
  std::vector<uint32_t> out(a.size());
  for (size_t i = 0; i < a.size(); i++) {
    int d = ChannelDifference(a[i], b[i]);
    // A difference of 3 becomes grey 48, or 0xFF303030, and anything from 16 up is full white
    // unless it exceeds the class. The multiplication copies the grey into all three colour
    // channels.
    uint32_t grey = (uint32_t)std::min(255, d * 16);
    out[i] = d > channel ? 0xFFFF0000u : 0xFF000000u | grey * 0x010101u;
  }
  return out;
}

std::string GoldenDir() { return D3D9LITE_GOLDEN_DIR; }

std::string CurrentRenderer() {
  // GL gives null when no context is current, so a device has to exist for a real answer.
  const char *version = (const char *)glGetString(GL_VERSION);
  return version ? version : "unknown";
}

// A missing file leaves the line empty. That differs from the current renderer and only causes the
// printed note in MatchesGolden, not a failure.
std::string RecordedRenderer() {
  std::ifstream in(GoldenDir() + "/renderer.txt");
  std::string line;
  std::getline(in, line);
  return line;
}

bool UpdateRequested() {
  // Only the exact value 1 turns updating on; 0, an empty value or any other word leaves the
  // comparison in force.
  const char *value = std::getenv("UPDATE_GOLDENS");
  return value && std::strcmp(value, "1") == 0;
}

}  // namespace

// Counts pixels whose difference is above the limit; one equal to it still passes. The loop stops
// at the shorter picture, so WithinClass compares the sizes first.
size_t CountDiffering(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, int channel) {
  size_t differing = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i++) differing += ChannelDifference(a[i], b[i]) > channel;
  return differing;
}

::testing::AssertionResult WithinClass(const std::vector<uint32_t> &actual, const std::vector<uint32_t> &expected,
                                       ImageClass image_class) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " pixels against " << expected.size();
  size_t differing = CountDiffering(actual, expected, image_class.channel);
  // The share is a fraction of all pixels. For example, a share of 0.01 on 6144 pixels allows
  // 61.44, so 61 differing pixels pass and 62 fail.
  if ((double)differing > image_class.share * (double)actual.size())
    return ::testing::AssertionFailure() << differing << " of " << actual.size() << " pixels differ by more than "
                                         << image_class.channel << "/255";
  return ::testing::AssertionSuccess() << differing << " pixels differ";
}

// Texel centres lie at whole coordinates. The four texels around the point are weighted by the
// fractions ax and ay, separately for each channel.
uint32_t Bilinear(const std::vector<uint32_t> &texels, unsigned w, unsigned h, double x, double y) {
  double fx = std::floor(x), fy = std::floor(y);
  double ax = x - fx, ay = y - fy;
  auto at = [&](double tx, double ty) {
    // Reads outside the picture repeat the edge texel. At x = -1/3 the neighbours are columns -1
    // and 0, both become column 0, and the result is that texel unchanged.
    int cx = std::clamp((int)tx, 0, (int)w - 1), cy = std::clamp((int)ty, 0, (int)h - 1);
    return texels[(size_t)cy * w + cx];
  };
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    auto ch = [&](uint32_t v) { return (double)(v >> shift & 0xFF); };
    double top = ch(at(fx, fy)) * (1 - ax) + ch(at(fx + 1, fy)) * ax;
    double bottom = ch(at(fx, fy + 1)) * (1 - ax) + ch(at(fx + 1, fy + 1)) * ax;
    // A weighted mean of bytes stays within 0 to 255, so the shifted value cannot spill into the
    // next channel. Halves round up: midway between 0 and 255 gives 128.
    out |= (uint32_t)std::lround(top * (1 - ay) + bottom * ay) << shift;
  }
  return out;
}

bool WritePng(const std::string &path, const std::vector<uint32_t> &pixels, unsigned width, unsigned height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_BGRA;
  // The row stride of 0 tells libpng that the rows are packed without gaps, as they are in the
  // vector.
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// The width and height are written only on success, but the pixel vector may already have been
// resized when the final read fails.
bool ReadPng(const std::string &path, std::vector<uint32_t> *pixels, unsigned *width, unsigned *height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format is set between the two read calls: the first fills it from the file's header, and
  // the second converts to whatever it then says.
  image.format = PNG_FORMAT_BGRA;
  pixels->assign((size_t)image.width * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) return false;
  *width = image.width;
  *height = image.height;
  return true;
}

::testing::AssertionResult MatchesGolden(const std::string &name, const std::vector<uint32_t> &pixels,
                                         unsigned width, unsigned height, ImageClass image_class) {
  std::string path = GoldenDir() + "/" + name + ".png";
  // In update mode the drawn picture becomes the reference and nothing is compared. The renderer's
  // version is written beside it, so later runs can tell which one made the references.
  if (UpdateRequested()) {
    std::ofstream(GoldenDir() + "/renderer.txt") << CurrentRenderer() << "\n";
    if (!WritePng(path, pixels, width, height)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "re-baselined " << path;
  }
  std::vector<uint32_t> golden;
  unsigned golden_width = 0, golden_height = 0;
  if (!ReadPng(path, &golden, &golden_width, &golden_height))
    return ::testing::AssertionFailure() << "no reference " << path << " (UPDATE_GOLDENS=1 makes it)";
  if (golden_width != width || golden_height != height)
    return ::testing::AssertionFailure() << path << " is " << golden_width << "x" << golden_height << ", drawn "
                                         << width << "x" << height;
  // Exact equality is recorded and printed for information only; the class alone decides whether
  // the test passes.
  bool exact = golden == pixels;
  std::string recorded = RecordedRenderer(), current = CurrentRenderer();
  ::testing::Test::RecordProperty(name + ".exact", exact ? "yes" : "no");
  if (!exact || recorded != current)
    std::printf("%s: %s; reference made on \"%s\", drawn on \"%s\"\n", name.c_str(),
                exact ? "exactly equal" : "not exactly equal", recorded.c_str(), current.c_str());
  ::testing::AssertionResult result = WithinClass(pixels, golden, image_class);
  if (!result) {
    // These names have no directory, so the pictures land in the working directory and the
    // reference stays untouched.
    WritePng(name + ".actual.png", pixels, width, height);
    WritePng(name + ".diff.png", DiffPicture(pixels, golden, image_class.channel), width, height);
    result << " (" << name << ".actual.png and " << name << ".diff.png written)";
  }
  return result;
}
