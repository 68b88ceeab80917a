// A camera picture for the camera decoder's seeds, over libjpeg-turbo.
#include <turbojpeg.h>

#include <fstream>
#include <vector>

#include "movie-pattern.h"
#include "movie-writer.h"

namespace moviegen {

// Draws pattern number 1 as tightly packed RGB, encodes it in memory and only then opens the file,
// so a failed encode leaves the file at path as it was. In number 1 just bit 0 is set, so at width
// 64 only bar 7, columns 56 to 63, is light.
bool WriteCameraPicture(const std::string &path, int32_t width, int32_t height, std::string *error) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++)
      for (int c = 0; c < 3; c++) rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = PatternLuma(1, x, width);
  tjhandle handle = tjInitCompress();
  unsigned char *jpeg = nullptr;
  unsigned long size = 0;
  // With jpeg null and size 0, TurboJPEG allocates the buffer itself, hence tjFree below.
  const bool encoded = handle != nullptr && tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg,
                                                        &size, TJSAMP_422, 90, 0) == 0;
  if (handle != nullptr) tjDestroy(handle);
  if (!encoded) {
    *error = "the picture cannot be encoded";
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(jpeg), static_cast<std::streamsize>(size));
  tjFree(jpeg);
  if (!out) *error = path + ": cannot be written";
  return static_cast<bool>(out);
}

}  // namespace moviegen
