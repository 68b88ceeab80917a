// A card image (24-bit RGB) written as an 8-bit RGB PNG.
#ifndef CPUSBXPKM_IMAGE_PNG_WRITE_H
#define CPUSBXPKM_IMAGE_PNG_WRITE_H

#include <cstdint>
#include <string>

namespace cpux {

bool png_write_rgb(const std::string &path, const uint8_t *pixels, int width, int height,
                   int pitch);

}  // namespace cpux

#endif
