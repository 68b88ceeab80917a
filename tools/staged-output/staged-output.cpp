/*
 * Begin makes a staging folder beside the target for a tool to fill, and Commit renames its files
 * into place and removes it. Drop discards the folder when a run is given up, and Unstaged turns
 * staging paths in messages back into target paths.
 */
#include "staged-output.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace staged {

bool Begin(const std::string &target, std::string *staging, std::string *error) {
  fs::path where = fs::path(target).lexically_normal();
  // A target such as "out/" has no file name; without this step the staging folder would land
  // inside it, not beside it.
  if (!where.has_filename()) where = where.parent_path();
  std::error_code ec;
  if (where.has_parent_path()) fs::create_directories(where.parent_path(), ec);
  std::string name = where.string() + ".part-XXXXXX";
  if (!mkdtemp(name.data())) return *error = "cannot create a staging folder beside " + target, false;
  *staging = name;
  return true;
}

bool Commit(const std::string &staging, const std::string &target, std::string *error) {
  std::error_code ec;
  std::vector<fs::path> files;
  // Listed in full before the first move, so the renames cannot disturb the walk.
  for (fs::recursive_directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory(ec)) files.push_back(fs::relative(it->path(), staging, ec));
  if (ec) return Drop(staging), *error = "cannot list " + staging + ": " + ec.message(), false;
  for (const fs::path &file : files) {
    fs::path to = fs::path(target) / file;
    fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::rename(fs::path(staging) / file, to, ec);
    if (ec) return Drop(staging), *error = "cannot move " + to.string() + " into place: " + ec.message(), false;
  }
  Drop(staging);
  return true;
}

std::string Unstaged(std::string message, const std::string &staging, const std::string &target) {
  // An empty name would be found at every search, and the loop would never end.
  if (staging.empty()) return message;
  for (size_t at; (at = message.find(staging)) != std::string::npos;) message.replace(at, staging.size(), target);
  return message;
}

void Drop(const std::string &staging) {
  std::error_code ec;
  fs::remove_all(staging, ec);
}

}  // namespace staged
