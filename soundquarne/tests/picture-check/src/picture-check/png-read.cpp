// PNG files to pictures through libpng's simplified reader: any colour
// type and depth comes out as 8-bit blue, green, red, alpha in memory,
// which are the 0xAARRGGBB words of a little-endian machine.
#include <png.h>

#include "picture-check.h"

namespace picture_check {

bool ReadPng(const std::string &path, Picture *out, std::string *error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  out->width = (int)image.width;
  out->height = (int)image.height;
  out->pixels.assign((size_t)image.width * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    png_image_free(&image);
    *out = Picture{};
    return false;
  }
  return true;
}

}  // namespace picture_check
