// kzm-layoutcheck: checks the graphics packages of a data folder against
// the package table and the manifests, one line per fault.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-vfs.h"
#include "layoutcheck.h"
#include "tool-boot.h"

namespace {

// The default folder printed through %s is the same macro main falls back on, so the help text
// cannot drift from the real default.
void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-layoutcheck DATA [MANIFESTS]\n"
               "Mounts the folder DATA at /data and loads every package that\n"
               "DATA/graphics/package_table.xml names (each language of a localised row)\n"
               "and every package loaded by path, through the 2D engine's package slots.\n"
               "For each package of the manifests in MANIFESTS (default %s) it places\n"
               "every movie as a player layer and checks its labels (frames and order),\n"
               "its placeholders (they resolve, wider and taller than 0) and the\n"
               "package's images by name. One line per fault; exit status 1 when any.\n",
               KZM_LAYOUTCHECK_MANIFESTS);
}

}  // namespace

// Status 2 means the check could not run, 1 that it ran and found faults, 0 that it found none.
int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  // The count is tested first, so argv[1] exists when its first character is read. A leading dash
  // counts as a mistyped option; a folder named "-x" has to be given as "./-x".
  if ((argc != 2 && argc != 3) || argv[1][0] == '-' || (argc == 3 && argv[2][0] == '-')) {
    usage(stderr);
    return 2;
  }
  // Errors only: a broken package is a fault line, not a log line.
  return RunInPlatformCore("kzm-layoutcheck", [&] {
    if (kzm_fs_mount("/data", argv[1], "fs", nullptr) <= 0) {
      std::fprintf(stderr, "kzm-layoutcheck: cannot mount %s at /data\n", argv[1]);
      return 2;
    }
    std::vector<std::string> faults;
    // The same folder goes in as a host path, beside its mount at /data. When this returns false,
    // the reason is in the faults, so they are printed either way.
    bool read = layoutcheck::CheckTree(argv[1], argc == 3 ? argv[2] : KZM_LAYOUTCHECK_MANIFESTS, &faults);
    for (const std::string &fault : faults) std::printf("kzm-layoutcheck: %s\n", fault.c_str());
    kzm_fs_umount("/data");
    // An unreadable table also leaves a fault in the list, so read is tested first; otherwise that
    // case would end as 1.
    return !read ? 2 : faults.empty() ? 0 : 1;
  }, "fatal");
}
