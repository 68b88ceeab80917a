/*
 * Writes the picture with libpng to a temporary file beside the target and renames it into place
 * only after a successful close, so that a failure while writing leaves an earlier card of the
 * same name as it was.
 */
#include "image/png-write.h"

#include <png.h>

#include <cstdio>

namespace cpux {

bool png_write_rgb(const std::string &path, const uint8_t *pixels, int width, int height,
                   int pitch) {
  std::string temporary = path + ".tmp";
  FILE *file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Read after a longjmp out of libpng, so kept in memory.
  volatile bool ok = false;
  // With no handlers passed, a libpng error jumps back here with a non-zero value, which skips the
  // writing and leaves ok false.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * pitch));
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first in the test so that the file is closed even when ok is false.
  bool written = std::fclose(file) == 0 && ok;
  // A finished card appears whole or not at all.
  written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!written) std::remove(temporary.c_str());
  return written;
}

}  // namespace cpux
