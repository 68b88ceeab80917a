// The picture as an 8-bit RGBA PNG; the words are BGRA bytes in memory.
#include <png.h>

#include "layoutview.h"

namespace layoutview {

bool WritePng(const std::string &file, const Picture &picture, std::string *error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_BGRA;
  if (png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), 0, nullptr)) return true;
  *error = file + ": cannot write the picture (" + image.message + ")";
  png_image_free(&image);
  return false;
}

}  // namespace layoutview
