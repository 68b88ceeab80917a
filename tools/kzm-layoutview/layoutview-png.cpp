// The picture as an 8-bit RGBA PNG; the words are BGRA bytes in memory.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "layoutview.h"

namespace layoutview {

// Written beside the target and renamed, so a failed write leaves no half picture.
bool WritePng(const std::string &file, const Picture &picture, std::string *error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_BGRA;
  std::string temporary = file + ".part";
  if (png_image_write_to_file(&image, temporary.c_str(), 0, picture.pixels.data(), 0, nullptr)) {
    if (std::rename(temporary.c_str(), file.c_str()) == 0) return true;
    *error = file + ": cannot write the picture (" + std::strerror(errno) + ")";
  } else {
    *error = file + ": cannot write the picture (" + image.message + ")";
    png_image_free(&image);
  }
  std::remove(temporary.c_str());
  return false;
}

}  // namespace layoutview
