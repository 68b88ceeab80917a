// kzm-sndpack: packs sound banks with their name headers, and encodes WAVE
// files as ".t8v" Ogg Vorbis.
#include <cstdio>
#include <cstring>
#include <string>

#include "sndpack.h"
#include "tool-boot.h"

namespace {

// Turns the command line into one packer call and an exit status. main answers a help request on
// stdout, refuses a malformed command line with status 2 and the same text on stderr, and hands
// the rest to run inside RunInPlatformCore. run then calls the packer and, when that fails, prints
// its reason on stderr and gives status 1.
void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-sndpack pack DESCRIPTION.xml BANK\n"
               "       kzm-sndpack encode IN.wav OUT.t8v\n"
               "  pack    writes the sound bank BANK (.q7w or .t8p) and its name header\n"
               "          (BANK with .def) from a bank description:\n"
               "            <soundbank>\n"
               "              <slot index=\"0\" name=\"SE_COIN\" source=\"coin.wav\"\n"
               "                    volumes=\"1 1 0\" pan=\"0\" loop_start=\"0\" loop_end=\"0\"/>\n"
               "            </soundbank>\n"
               "          sources are 16-bit WAVE (stored as PCM at 44,100 Hz) or Ogg Vorbis\n"
               "          (stored as is), named relative to the description\n"
               "  encode  writes an Ogg Vorbis stream of a 16-bit WAVE at 44,100 Hz\n"
               "The same input gives the same bytes.\n");
}

int run(const std::string &command, const std::string &in, const std::string &out) {
  std::string error;
  // main lets just pack and encode through, so whatever is not pack is encode here. A new command
  // needs a branch here as well as in main's check.
  bool ok = command == "pack" ? sndpack::PackBank(in, out, &error)
                              : sndpack::EncodeFile(in, out, &error);
  if (!ok) std::fprintf(stderr, "kzm-sndpack: %s\n", error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  // strcmp gives 0 on a match, so the bracket is true when the word is neither command.
  if (argc != 4 || (std::strcmp(argv[1], "pack") && std::strcmp(argv[1], "encode"))) {
    usage(stderr);
    return 2;
  }
  return RunInPlatformCore("kzm-sndpack", [&] { return run(argv[1], argv[2], argv[3]); });
}
