// Writes demo movies: the numbered bar pattern coded with libavcodec's
// WMV 8 encoder into an ASF file, bit-exact, so that two runs write the
// same bytes. Tests use it to write movies of their own.
#ifndef KZM_MOVIEGEN_MOVIE_WRITER_H
#define KZM_MOVIEGEN_MOVIE_WRITER_H

#include <cstdint>
#include <string>

#include "movie-pattern.h"

namespace moviegen {

struct MovieSpec {
  int32_t width = 1080;
  int32_t height = 1920;
  int32_t rate = 30;    // frames a second
  int32_t frames = 90;  // frame i shows pattern i mod 256
  // The light bars' luma: a backdrop's movie dims them, so that what is
  // drawn over it stays readable (ReadPatternNumber reads only bars
  // lighter than its half-way grey).
  uint8_t light_luma = kLightLuma;
};

// False with the reason in `error` when the file cannot be written. Sets
// libav's log level to errors only.
bool WriteMovie(const std::string &path, const MovieSpec &spec, std::string *error);

// An ASF file with one second of sound and no picture, for readers that
// must refuse a movie without video.
bool WriteSoundOnlyMovie(const std::string &path, std::string *error);

// A camera picture: one JPEG of the bar pattern's frame 1 at the size.
bool WriteCameraPicture(const std::string &path, int32_t width, int32_t height, std::string *error);

}  // namespace moviegen

#endif
