// The fixed files of the graphics folder: the stand-in jacket pictures in
// three sizes (PNG without a time chunk, so the bytes never change) and a
// mebibyte of zeros.
#include <png.h>

#include <cstdio>
#include <vector>

#include "layoutgen.h"

namespace layoutgen {

namespace {

bool write_png(const std::string &path, const Rgba &picture, std::string *error) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return *error = "cannot write " + path, false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  else if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)picture.width, (png_uint_32)picture.height, 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; y++)
      png_write_row(png, picture.pixels.data() + (size_t)y * picture.width * 4);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) return *error = "cannot write the picture " + path, false;
  return true;
}

}  // namespace

bool WriteFixedFiles(const std::string &graphics, const std::string &font, std::string *error) {
  const struct {
    const char *name;
    int side;
  } jackets[] = {{"jk_dummy", 300}, {"jk_dummy_b", 676}, {"jk_dummy_s", 108}};
  for (const auto &j : jackets) {
    Image image;
    image.name = j.name;
    image.width = image.height = j.side;
    image.fill = Fill::Gradient;
    image.border = j.side / 50 + 1;
    Rgba picture;
    if (!DrawImage(image, font, &picture, error) ||
        !write_png(graphics + "/" + j.name + ".png", picture, error))
      return false;
  }
  std::string zeros = graphics + "/zerofill.bin";
  FILE *f = std::fopen(zeros.c_str(), "wb");
  std::vector<uint8_t> block(1u << 20, 0);
  bool ok = f && std::fwrite(block.data(), 1, block.size(), f) == block.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) return *error = "cannot write " + zeros, false;
  return true;
}

}  // namespace layoutgen
