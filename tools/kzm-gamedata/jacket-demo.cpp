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

// A diagonal gradient in a colour of the id, brighter per number.
void paint_ground(std::vector<png_byte> *rgb, int width, int height, int id, int number) {
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      int t = (x + y) * 255 / (width + height);
      png_byte *p = &(*rgb)[((size_t)y * width + x) * 3];
      p[0] = (png_byte)((id * 37 + t) & 0xFF);
      p[1] = (png_byte)((id * 11 + number * 40 + t / 2) & 0xFF);
      p[2] = (png_byte)((255 - t + number * 13) & 0xFF);
    }
}

// A line of text across the picture, white over a dark band so that it
// reads on any ground; shrunk until it fits.
bool paint_line(std::vector<png_byte> *rgb, int width, int height, const PictureLine &line, std::string *error) {
  layoutgen::Rgba baked;
  int em = line.em;
  for (;;) {
    if (!layoutgen::BakeCaption(line.text, kFont, em, &baked, error)) return false;
    if (baked.width <= width * 9 / 10 || em <= 6) break;
    em = std::max(6, em * width * 9 / 10 / baked.width);
  }
  int top = line.middle - baked.height / 2, left = (width - baked.width) / 2;
  for (int y = std::max(0, top - 2); y < std::min(height, top + baked.height + 2); y++)
    for (int x = 0; x < width; x++)
      for (int c = 0; c < 3; c++) {
        png_byte &p = (*rgb)[((size_t)y * width + x) * 3 + c];
        p = (png_byte)(p / 4);
      }
  for (int y = 0; y < baked.height; y++)
    for (int x = 0; x < baked.width; x++) {
      int tx = left + x, ty = top + y;
      if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
      unsigned a = baked.pixels[((size_t)y * baked.width + x) * 4 + 3];
      for (int c = 0; c < 3; c++) {
        png_byte &p = (*rgb)[((size_t)ty * width + tx) * 3 + c];
        p = (png_byte)((p * (255 - a) + 255 * a) / 255);
      }
    }
  return true;
}

bool write_png(const std::string &path, const std::vector<png_byte> &rgb, int width, int height, std::string *error) {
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
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) png_write_row(png, &rgb[(size_t)y * width * 3]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) return *error = "cannot write the picture " + path, false;
  return true;
}

bool write_jacket_png(const std::string &path, int side, int id, int number, const JacketText &text,
                      std::string *error) {
  const char *title = text.title_of(id);
  int height = std::max(6, side * kTitleShare / 100);
  std::vector<PictureLine> lines;
  if (title) lines.push_back({title, height, side * 2 / 5});
  lines.push_back({text.artist, height / 2, side * 3 / 5});
  return write_demo_picture(path, side, side, id, number, lines, error);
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

bool write_demo_picture(const std::string &path, int width, int height, int id, int number,
                        const std::vector<PictureLine> &lines, std::string *error) {
  std::vector<png_byte> rgb((size_t)width * height * 3);
  paint_ground(&rgb, width, height, id, number);
  for (const PictureLine &line : lines)
    if (!paint_line(&rgb, width, height, line, error)) return false;
  return write_png(path, rgb, width, height, error);
}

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
