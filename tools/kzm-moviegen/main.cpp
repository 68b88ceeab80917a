// kzm-moviegen MOVIES.XML DATA-DIR: writes every movie the list names into
// DATA-DIR/movie. kzm-moviegen seeds movie|camera DIR: writes the fuzz
// targets' seeds (small movies; a camera picture) into DIR. Exits 1 naming
// the fault when the list cannot be read or a file cannot be written, 2 on
// a usage error. The files go into a staging folder beside their folder
// first, so that a failed run leaves the earlier ones as they were.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "movie-pattern.h"
#include "movie-writer.h"
#include "staged-output.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr int32_t kMaxSeconds = 60;

int Fail(const std::string &why) {
  std::fprintf(stderr, "kzm-moviegen: %s\n", why.c_str());
  return 1;
}

void Usage(FILE *to) { std::fprintf(to, "usage: kzm-moviegen MOVIES.XML DATA-DIR | seeds movie|camera DIR\n"); }

// Runs write on a staging folder beside folder and moves what it wrote
// into folder when it succeeds; write's error names folder, not the staging.
int Staged(const std::string &folder, const std::function<bool(const std::filesystem::path &, std::string *)> &write) {
  std::string staging, error;
  if (!staged::Begin(folder, &staging, &error)) return Fail(error);
  if (!write(staging, &error)) {
    staged::Drop(staging);
    return Fail(staged::Unstaged(error, staging, folder));
  }
  if (!staged::Commit(staging, folder, &error)) return Fail(error);
  return 0;
}

int WriteSeeds(const std::string &kind, const std::string &folder) {
  if (kind == "movie") {
    return Staged(folder, [](const std::filesystem::path &to, std::string *error) {
      moviegen::MovieSpec spec;
      spec.width = 32;
      spec.height = 48;
      spec.frames = 8;
      return moviegen::WriteMovie((to / "small.wmv").string(), spec, error) &&
             moviegen::WriteSoundOnlyMovie((to / "sound.wmv").string(), error);
    });
  }
  if (kind == "camera") {
    return Staged(folder, [](const std::filesystem::path &to, std::string *error) {
      return moviegen::WriteCameraPicture((to / "camera.jpg").string(), 64, 32, error);
    });
  }
  std::fprintf(stderr, "kzm-moviegen: seeds: movie or camera, not %s\n", kind.c_str());
  return 2;
}

bool ReadList(const char *path, std::string *list) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  *list = text.str();
  return static_cast<bool>(in);
}

struct Movie {
  std::string name;
  int32_t seconds;
  int32_t light = moviegen::kLightLuma;
};

// A number of the list in [low, high]; false when it is none.
bool ReadBounded(const std::string &digits, int32_t low, int32_t high, int32_t *value) {
  const auto [past, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), *value);
  return fault == std::errc() && *value >= low && *value <= high;
}

// The movies the list names; false with the reason when one is out of
// bounds or there is none. A movie's "light" is its light bars' luma, the
// pattern's own when it has none.
bool ParseList(const std::string &list, std::vector<Movie> *movies, std::string *error) {
  const std::regex entry(
      R"re(<movie\s+name="([A-Za-z0-9_.\-]+)"\s+seconds="([0-9]+)"(?:\s+light="([0-9]+)")?\s*/>)re");
  for (std::sregex_iterator it(list.begin(), list.end(), entry), end; it != end; ++it) {
    Movie movie{(*it)[1], 0};
    if (movie.name == "." || movie.name == ".." || !ReadBounded((*it)[2], 1, kMaxSeconds, &movie.seconds))
      return *error = movie.name + ": a movie needs a plain file name and 1 to 60 seconds", false;
    if ((*it)[3].matched && !ReadBounded((*it)[3], moviegen::kDarkLuma + 1, moviegen::kLightLuma, &movie.light))
      return *error = movie.name + ": a movie's light bars need a luma of 17 to 235", false;
    movies->push_back(movie);
  }
  if (movies->empty()) *error = "names no movie";
  return !movies->empty();
}

bool WriteMovies(const std::vector<Movie> &movies, const std::filesystem::path &to, std::string *error) {
  for (const Movie &movie : movies) {
    moviegen::MovieSpec spec;
    spec.frames = movie.seconds * spec.rate;
    spec.light_luma = static_cast<uint8_t>(movie.light);
    if (!moviegen::WriteMovie((to / movie.name).string(), spec, error))
      return *error = movie.name + ": " + *error, false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  av_log_set_level(AV_LOG_ERROR);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return Usage(stdout), 0;
    if (argv[i][0] == '-') return Usage(stderr), 2;
  }
  if (argc == 4 && std::string(argv[1]) == "seeds") return WriteSeeds(argv[2], argv[3]);
  if (argc != 3) return Usage(stderr), 2;
  std::string list, error;
  std::vector<Movie> movies;
  if (!ReadList(argv[1], &list)) return Fail(std::string(argv[1]) + " is not a readable file");
  if (!ParseList(list, &movies, &error)) return Fail(std::string(argv[1]) + ": " + error);
  return Staged((std::filesystem::path(argv[2]) / "movie").string(),
                [&](const std::filesystem::path &to, std::string *why) { return WriteMovies(movies, to, why); });
}
