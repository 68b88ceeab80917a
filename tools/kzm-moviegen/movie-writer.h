// Writes demo movies: the numbered bar pattern coded with libavcodec's
// WMV 8 encoder into an ASF file, bit-exact, so that two runs write the
// same bytes. Tests use it to write movies of their own.
#ifndef KZM_MOVIEGEN_MOVIE_WRITER_H
#define KZM_MOVIEGEN_MOVIE_WRITER_H

#include <cstdint>
#include <string>

namespace moviegen {

struct MovieSpec {
  int32_t width = 1080;
  int32_t height = 1920;
  int32_t rate = 30;    // frames a second
  int32_t frames = 90;  // frame i shows pattern i mod 256
};

// False with the reason in `error` when the file cannot be written.
bool WriteMovie(const std::string &path, const MovieSpec &spec, std::string *error);

// An ASF file with one second of sound and no picture, for readers that
// must refuse a movie without video.
bool WriteSoundOnlyMovie(const std::string &path, std::string *error);

}  // namespace moviegen

#endif
