// kzm-layoutgen: writes the graphics packages of the demo content.
#include <cstdio>
#include <cstring>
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
    std::string staging, error;
    layoutgen::Options options{argv[1], "", argc == 4 ? argv[3] : kDefaultFont};
    bool ok = staged::Begin(argv[2], &staging, &error);
    if (ok) options.data = staging, ok = layoutgen::WriteTree(options, &error);
    if (!ok) staged::Drop(staging);
    if (ok) ok = staged::Commit(staging, argv[2], &error);
    if (!ok) std::fprintf(stderr, "kzm-layoutgen: %s\n", staged::Unstaged(error, staging, argv[2]).c_str());
    return ok ? 0 : 1;
  });
}
