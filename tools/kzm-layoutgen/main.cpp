// kzm-layoutgen: writes the graphics packages of the demo content.
#include <cstdio>
#include <cstring>
#include <string>

#include "layoutgen.h"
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
    layoutgen::Options options{argv[1], argv[2], argc == 4 ? argv[3] : kDefaultFont};
    std::string error;
    bool ok = layoutgen::WriteTree(options, &error);
    if (!ok) std::fprintf(stderr, "kzm-layoutgen: %s\n", error.c_str());
    return ok ? 0 : 1;
  });
}
