#include "jacket-demo.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "layoutgen.h"

namespace {

struct JacketMusic {
  int id;
  const char *ascii;
};

// Musics of the demo music file with jackets of every number and size.
const JacketMusic kFullMusics[] = {{101, "demo_a"}, {102, "demo_b"}, {103, "demo_c"},
                                   {104, "dense"},  {26, "starfall"}, {47, "marked"}};
const JacketMusic kOnlyBigOne = {12, "first_light"};
const JacketMusic kZeroByteOwner = {26, "starfall"};
// The content's own tracks (content/sound/tracks.xml) among them.
constexpr int kFirstContentMusic = 101, kLastContentMusic = 104;

struct JacketSize {
  const char *suffix;
  int side;
};
const JacketSize kSizes[] = {{"_b", 676}, {"_s", 108}, {"", 300}};

const char kFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
// The title stands this share of the side high, the artist half as high.
constexpr int kTitleShare = 9;

// A diagonal gradient in a colour of the music, brighter per number.
void paint_ground(std::vector<png_byte> *rgb, int side, int id, int number) {
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      int t = (x + y) * 255 / (2 * side);
      png_byte *p = &(*rgb)[((size_t)y * side + x) * 3];
      p[0] = (png_byte)((id * 37 + t) & 0xFF);
      p[1] = (png_byte)((id * 11 + number * 40 + t / 2) & 0xFF);
      p[2] = (png_byte)((255 - t + number * 13) & 0xFF);
    }
}

// A line of text across the jacket, centred on `middle`, white over a dark
// band so that it reads on any ground; shrunk until it fits.
bool paint_line(std::vector<png_byte> *rgb, int side, const std::string &text, int height, int middle,
                std::string *error) {
  layoutgen::Rgba baked;
  for (;;) {
    if (!layoutgen::BakeCaption(text, kFont, height, &baked, error)) return false;
    if (baked.width <= side * 9 / 10 || height <= 6) break;
    height = std::max(6, height * side * 9 / 10 / baked.width);
  }
  int top = middle - baked.height / 2, left = (side - baked.width) / 2;
  for (int y = std::max(0, top - 2); y < std::min(side, top + baked.height + 2); y++)
    for (int x = 0; x < side; x++)
      for (int c = 0; c < 3; c++) {
        png_byte &p = (*rgb)[((size_t)y * side + x) * 3 + c];
        p = (png_byte)(p / 4);
      }
  for (int y = 0; y < baked.height; y++)
    for (int x = 0; x < baked.width; x++) {
      int tx = left + x, ty = top + y;
      if (tx < 0 || ty < 0 || tx >= side || ty >= side) continue;
      unsigned a = baked.pixels[((size_t)y * baked.width + x) * 4 + 3];
      for (int c = 0; c < 3; c++) {
        png_byte &p = (*rgb)[((size_t)ty * side + tx) * 3 + c];
        p = (png_byte)((p * (255 - a) + 255 * a) / 255);
      }
    }
  return true;
}

bool write_jacket_png(const std::string &path, int side, int id, int number, const JacketText &text,
                      std::string *error) {
  std::vector<png_byte> rgb((size_t)side * side * 3);
  paint_ground(&rgb, side, id, number);
  const char *title = text.title_of(id);
  int height = std::max(6, side * kTitleShare / 100);
  if ((title && !paint_line(&rgb, side, title, height, side * 2 / 5, error)) ||
      !paint_line(&rgb, side, text.artist, height / 2, side * 3 / 5, error))
    return false;
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return *error = "cannot write " + path, false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Set again after a longjmp from libpng: kept in memory, not a register.
  volatile bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) {
    ok = false;
  } else if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)side, (png_uint_32)side, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < side; y++) png_write_row(png, &rgb[(size_t)y * side * 3]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) return *error = "cannot write the jacket " + path, false;
  return true;
}

std::filesystem::path folder_of(const std::string &music_dir, const JacketMusic &music) {
  char name[96];
  std::snprintf(name, sizeof name, "%04d_%s", music.id, music.ascii);
  return std::filesystem::path(music_dir) / name;
}

std::string jacket_file(const std::filesystem::path &folder, int id, int number,
                        const char *suffix) {
  char name[64];
  std::snprintf(name, sizeof name, "jk_%04d_%d%s.png", id, number, suffix);
  return (folder / name).string();
}

bool make_folder(const std::filesystem::path &folder, std::string *error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return *error = "cannot create " + folder.string(), false;
  return true;
}

bool write_full_jackets(const std::string &music_dir, const JacketMusic &music, const JacketText &text,
                        std::string *error) {
  std::filesystem::path folder = folder_of(music_dir, music);
  if (!make_folder(folder, error)) return false;
  for (int number = 1; number <= 5; number++)
    for (const JacketSize &size : kSizes)
      if (!write_jacket_png(jacket_file(folder, music.id, number, size.suffix), size.side, music.id, number, text,
                            error))
        return false;
  return true;
}

}  // namespace

int gamedata_demo_write_content_jackets(const std::string &music_dir, const JacketText &text,
                                        std::string *error) {
  for (const JacketMusic &music : kFullMusics)
    if (music.id >= kFirstContentMusic && music.id <= kLastContentMusic &&
        !write_full_jackets(music_dir, music, text, error))
      return -1;
  return 0;
}

int gamedata_demo_write_jackets(const std::string &music_dir, const JacketText &text, std::string *error) {
  for (const JacketMusic &music : kFullMusics)
    if (!write_full_jackets(music_dir, music, text, error)) return -1;
  std::filesystem::path big = folder_of(music_dir, kOnlyBigOne);
  if (!make_folder(big, error) ||
      !write_jacket_png(jacket_file(big, kOnlyBigOne.id, 1, "_b"), 676, kOnlyBigOne.id, 1, text, error))
    return -1;
  std::string empty = jacket_file(folder_of(music_dir, kZeroByteOwner), kZeroByteOwner.id, 1, "");
  FILE *f = std::fopen(empty.c_str(), "wb");
  if (!f || std::fclose(f) != 0) return *error = "cannot write " + empty, -1;
  return 0;
}
