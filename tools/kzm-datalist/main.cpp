// kzm-datalist: writes the data store's file list "__metadata.metatxt"
// into a folder: every regular file below it (the list itself left out),
// by path relative to the folder, with its size and SHA-1, in path order.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kzm-mdigest.h"

namespace {

namespace fs = std::filesystem;

const char kListName[] = "__metadata.metatxt";

std::string JsonText(const std::string &text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += (char)c;
    }
  }
  return out + "\"";
}

// The file's SHA-1 in hex, or "" when it cannot be read.
std::string Sha1Hex(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  uint8_t context[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *digest = mdigest_create_local(MDIGEST_SHA1, context, sizeof context);
  std::vector<char> chunk(1 << 16);
  while (in.read(chunk.data(), (std::streamsize)chunk.size()) || in.gcount() > 0)
    mdigest_update(digest, chunk.data(), (uint32_t)in.gcount());
  uint8_t sha1[MDIGEST_MAX_SIZE];
  uint32_t size = mdigest_finish(digest, sha1, sizeof sha1);
  std::string hex;
  char pair[3];
  for (uint32_t i = 0; i < size; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", sha1[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace

int main(int argc, char **argv) {
  bool help = argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"));
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(help ? stdout : stderr,
                 "usage: kzm-datalist FOLDER\n"
                 "Writes FOLDER/%s: the path, size and SHA-1 of every file below FOLDER.\n",
                 kListName);
    return help ? 0 : 2;
  }
  fs::path root = argv[1];
  std::error_code error;
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file() && it->path().lexically_relative(root) != kListName) files.push_back(it->path());
  if (error) {
    std::fprintf(stderr, "kzm-datalist: %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  std::string list = "{\"metadata\":{\"files\":{\"file\":[";
  for (size_t i = 0; i < files.size(); ++i) {
    std::string sha1 = Sha1Hex(files[i]);
    uintmax_t size = fs::file_size(files[i], error);
    if (sha1.empty() || error) {
      std::fprintf(stderr, "kzm-datalist: cannot read %s\n", files[i].c_str());
      return 1;
    }
    list += (i ? ",\n" : "\n") + std::string("{\"path\":") + JsonText(files[i].lexically_relative(root).generic_string()) +
            ",\"size\":" + std::to_string(size) + ",\"sha1\":\"" + sha1 + "\"}";
  }
  list += "\n]}}}\n";
  // Written beside the list and renamed, so a failed write leaves the old list or none.
  fs::path target = root / kListName, temporary = root / (std::string(kListName) + ".part");
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out << list;
  out.close();
  if (!out || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::fprintf(stderr, "kzm-datalist: cannot write %s\n", target.c_str());
    fs::remove(temporary, error);
    return 1;
  }
  return 0;
}
