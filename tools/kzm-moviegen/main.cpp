// kzm-moviegen MOVIES.XML DATA-DIR: writes every movie the list names into
// DATA-DIR/movie. Exits 1 naming the fault when the list cannot be read or
// a movie cannot be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "movie-writer.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr int32_t kMaxSeconds = 60;

int Fail(const std::string &why) {
  std::fprintf(stderr, "kzm-moviegen: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  av_log_set_level(AV_LOG_ERROR);
  if (argc != 3) return Fail("usage: kzm-moviegen MOVIES.XML DATA-DIR");
  std::ifstream in(argv[1]);
  if (!in) return Fail(std::string(argv[1]) + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  const std::string list = text.str();

  const std::filesystem::path folder = std::filesystem::path(argv[2]) / "movie";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Fail(folder.string() + ": " + ec.message());

  const std::regex entry(R"re(<movie\s+name="([A-Za-z0-9_.\-]+)"\s+seconds="([0-9]+)"\s*/>)re");
  int32_t written = 0;
  for (std::sregex_iterator it(list.begin(), list.end(), entry), end; it != end; ++it) {
    const std::string name = (*it)[1];
    const int32_t seconds = std::stoi((*it)[2]);
    if (name == "." || name == ".." || seconds < 1 || seconds > kMaxSeconds)
      return Fail(name + ": a movie needs a plain file name and 1 to 60 seconds");
    moviegen::MovieSpec spec;
    spec.frames = seconds * spec.rate;
    std::string error;
    if (!moviegen::WriteMovie((folder / name).string(), spec, &error)) return Fail(name + ": " + error);
    written++;
  }
  if (written == 0) return Fail(std::string(argv[1]) + ": names no movie");
  return 0;
}
