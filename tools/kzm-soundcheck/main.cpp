// kzm-soundcheck: checks the default sound banks and demo music of a data
// folder through the sound library, one line per fault.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-vfs.h"
#include "soundcheck.h"
#include "tool-boot.h"

namespace {

// Mounts a data folder, runs the bank, music and playback checks on it and reports what they find.
// main handles help and malformed command lines, then runs check inside RunInPlatformCore. The
// three checks append to one list of faults, so a fault in one does not stop the next. Faults go
// to stdout with status 1; trouble in setting up goes to stderr with status 2.
void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-soundcheck DATA\n"
               "Mounts the folder DATA at /data and loads every default sound bank and demo\n"
               "music file through the sound library. Checks that the filled slots match the\n"
               "banks' .def lines; that every voice is not silent, peaks between -12 and\n"
               "-0.5 dBFS and has a DC offset under 1 %%; that no loop seam steps further than\n"
               "the voice does elsewhere; and that bank 3 voice 1 played through the sound\n"
               "control is heard in range. One line per fault; exit status 1 when any.\n");
}

int check(const char *data) {
  // The mount takes a folder that is not there; every bank would then be
  // reported missing without a word about the folder.
  struct stat st;
  if (stat(data, &st) != 0) {
    std::fprintf(stderr, "kzm-soundcheck: %s: %s\n", data, std::strerror(errno));
    return 2;
  }
  if (!S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "kzm-soundcheck: %s: not a folder\n", data);
    return 2;
  }
  // This call reports success with a positive value, so 0 counts as a failure too.
  if (kzm_fs_mount("/data", data, "fs", nullptr) <= 0) {
    std::fprintf(stderr, "kzm-soundcheck: cannot mount %s at /data\n", data);
    return 2;
  }
  const char *tmp = getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one; otherwise the folder would land in the root.
  std::string scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/kzm-soundcheck-XXXXXX";
  // mkdtemp replaces the X's in place, so from here on scratch holds the real folder name.
  if (!mkdtemp(scratch.data())) {
    std::fprintf(stderr, "kzm-soundcheck: cannot make a scratch folder: %s\n", std::strerror(errno));
    return 2;
  }
  std::vector<std::string> faults;
  soundcheck::CheckBanks(&faults);
  soundcheck::CheckMusic(&faults);
  soundcheck::CheckPlayback(scratch, &faults);
  // rmdir removes just an empty folder; one with files left in it stays.
  rmdir(scratch.c_str());
  kzm_fs_umount("/data");
  for (const std::string &fault : faults) std::printf("kzm-soundcheck: %s\n", fault.c_str());
  return faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  // A leading dash is taken as an unknown option; a folder with such a name can be given as
  // "./-name".
  if (argc != 2 || argv[1][0] == '-') {
    usage(stderr);
    return 2;
  }
  return RunInPlatformCore("kzm-soundcheck", [&] { return check(argv[1]); });
}
