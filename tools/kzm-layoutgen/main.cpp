// kzm-layoutgen: writes the graphics packages of the demo content.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "layoutgen.h"
#include "staged-output.h"
#include "tool-boot.h"

namespace {

const char kDefaultFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-layoutgen CONTENT DATA [FONT]\n"
               "Writes DATA/graphics from CONTENT's packages.xml (the package table)\n"
               "and its package manifests (every other *.xml): one image package file\n"
               "for each file the table names, the completed table as\n"
               "DATA/graphics/package_table.xml, and the fixed files. Captions use FONT\n"
               "(default %s). The same manifests give the same bytes.\n",
               kDefaultFont);
}

// The bytes of every file below the folder.
uintmax_t TreeBytes(const std::string &folder) {
  std::error_code ec;
  uintmax_t bytes = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) bytes += it->file_size(ec);
  return bytes;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  if (argc != 3 && argc != 4) {
    usage(stderr);
    return 2;
  }
  return RunInPlatformCore("kzm-layoutgen", [&] {
    // The tree is written beside DATA and its files moved into DATA on
    // success: a failed run leaves the packages that were there as they
    // were, and DATA's other folders are never touched.
    const auto start = std::chrono::steady_clock::now();
    std::string staging, error;
    layoutgen::Options options{argv[1], "", argc == 4 ? argv[3] : kDefaultFont};
    bool ok = staged::Begin(argv[2], &staging, &error);
    if (ok) options.data = staging, ok = layoutgen::WriteTree(options, &error);
    if (!ok) staged::Drop(staging);
    if (ok) ok = staged::Commit(staging, argv[2], &error);
    if (!ok) {
      std::fprintf(stderr, "kzm-layoutgen: %s\n", staged::Unstaged(error, staging, argv[2]).c_str());
      return 1;
    }
    // The build prints what the content costs it, in time and in room.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kzm-layoutgen: %s/graphics written in %.1f s, %.1f MB\n", argv[2], seconds,
                (double)TreeBytes(std::string(argv[2]) + "/graphics") / 1e6);
    return 0;
  });
}
