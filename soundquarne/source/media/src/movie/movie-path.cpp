// Movie names to paths: one plain component under the movie folder.
#include <cstring>
#include <string>

#include "media-movie-player.h"

namespace {

constexpr char kMovieFolder[] = "/data/movie";
constexpr size_t kMaxPath = 256;

}  // namespace

std::string MakeMoviePath(const char *name) {
  if (name == nullptr || *name == '\0') return {};
  const std::string text = name;
  if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos ||
      text.find("..") != std::string::npos)
    return {};
  std::string path = std::string(kMovieFolder) + "/" + text;
  return path.size() < kMaxPath ? path : std::string();
}
