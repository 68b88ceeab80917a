// kzm-synth: renders the default sound banks and the demo tracks from the
// sound descriptions, or small fuzzing seeds from the same sounds.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "staged-output.h"
#include "synth.h"
#include "tool-boot.h"

namespace {

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-synth build CONTENT DATA SECONDS\n"
               "       kzm-synth seeds CONTENT DIR\n"
               "  build  writes the default sound banks under DATA/sound (each with its .def)\n"
               "         and the demo tracks, SECONDS long, with their previews under\n"
               "         DATA/music, from CONTENT's styles.xml, banks.xml and tracks.xml\n"
               "  seeds  writes a small bank and Vorbis file of the same sounds into DIR\n"
               "The same descriptions give the same bytes.\n");
}

bool parse_seconds(const char *text, double *seconds) {
  char *end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < 10 || v > 600) return false;
  *seconds = (double)v;
  return true;
}

int run(int argc, char **argv) {
  std::string command = argv[1], error;
  double seconds = 0;
  if (command == "build" && (argc != 5 || !parse_seconds(argv[4], &seconds))) {
    std::fprintf(stderr, "kzm-synth: SECONDS is a whole number from 10 to 600\n");
    return 2;
  }
  // The writers change folder while they pack: a relative name would then
  // name another folder.
  std::error_code ec;
  std::string source = std::filesystem::absolute(argv[2], ec).string();
  std::string target = std::filesystem::absolute(argv[3], ec).string();
  synth::Content content;
  if (!synth::LoadContent(source, &content, &error)) return std::fprintf(stderr, "kzm-synth: %s\n", error.c_str()), 1;
  if (command == "seeds") {
    bool ok = synth::WriteSeeds(content, target, &error);
    if (!ok) std::fprintf(stderr, "kzm-synth: %s\n", error.c_str());
    return ok ? 0 : 1;
  }
  // The banks and tracks are written beside DATA and moved into it on
  // success: a failed run leaves those that were there as they were.
  std::string staging;
  bool ok = staged::Begin(target, &staging, &error);
  if (ok) ok = synth::WriteContent(content, staging, seconds, &error);
  if (!ok) staged::Drop(staging);
  if (ok) ok = staged::Commit(staging, target, &error);
  if (!ok) std::fprintf(stderr, "kzm-synth: %s\n", staged::Unstaged(error, staging, target).c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  bool build = argc == 5 && !std::strcmp(argv[1], "build");
  bool seeds = argc == 4 && !std::strcmp(argv[1], "seeds");
  if (!build && !seeds) {
    usage(stderr);
    return 2;
  }
  return RunInPlatformCore("kzm-synth", [&] { return run(argc, argv); });
}
