#include "jacket-demo.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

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

struct JacketSize {
  const char *suffix;
  int side;
};
const JacketSize kSizes[] = {{"_b", 676}, {"_s", 108}, {"", 300}};

bool write_jacket_png(const std::string &path, int side, int id, int number, std::string *error) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return *error = "cannot write " + path, false;
  std::vector<png_byte> row((size_t)side * 3);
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
    // A diagonal gradient in a colour of the music, brighter per number.
    for (int y = 0; y < side; y++) {
      for (int x = 0; x < side; x++) {
        int t = (x + y) * 255 / (2 * side);
        row[(size_t)x * 3 + 0] = (png_byte)((id * 37 + t) & 0xFF);
        row[(size_t)x * 3 + 1] = (png_byte)((id * 11 + number * 40 + t / 2) & 0xFF);
        row[(size_t)x * 3 + 2] = (png_byte)((255 - t + number * 13) & 0xFF);
      }
      png_write_row(png, row.data());
    }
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

}  // namespace

int gamedata_demo_write_jackets(const std::string &music_dir, std::string *error) {
  for (const JacketMusic &music : kFullMusics) {
    std::filesystem::path folder = folder_of(music_dir, music);
    if (!make_folder(folder, error)) return -1;
    for (int number = 1; number <= 5; number++)
      for (const JacketSize &size : kSizes)
        if (!write_jacket_png(jacket_file(folder, music.id, number, size.suffix), size.side,
                              music.id, number, error))
          return -1;
  }
  std::filesystem::path big = folder_of(music_dir, kOnlyBigOne);
  if (!make_folder(big, error) ||
      !write_jacket_png(jacket_file(big, kOnlyBigOne.id, 1, "_b"), 676, kOnlyBigOne.id, 1, error))
    return -1;
  std::string empty = jacket_file(folder_of(music_dir, kZeroByteOwner), kZeroByteOwner.id, 1, "");
  FILE *f = std::fopen(empty.c_str(), "wb");
  if (!f || std::fclose(f) != 0) return *error = "cannot write " + empty, -1;
  return 0;
}
