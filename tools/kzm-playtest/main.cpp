// kzm-playtest: plays one chart without a window, on auto-play or from an
// input script, and prints the play's tallies.
#include <cstdio>
#include <cstring>
#include <string>

#include "playtest.h"
#include "tool-boot.h"

namespace {

// The caller picks the stream: stdout when help was asked for, stderr after bad options.
void Usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-playtest --chart PATH --sound PATH [--data DIR] [--autoplay]\n"
               "                    [--input FILE] [--difficulty N] [--mirror] [--random]\n"
               "                    [--frames N] [--gl] [--png-at FRAME PICTURE]\n"
               "  plays the chart PATH with the sound PATH (platform paths; --data DIR is\n"
               "  served as /data) on auto-play or from the input script FILE, whose frames\n"
               "  count the cabinet input's frames, for at most N frames. The play draws\n"
               "  on the recording device, or with --gl on the GL device (headless);\n"
               "  --png-at writes the lanes' picture after frame FRAME to PICTURE (.png),\n"
               "  and the button and laser lanes' to PICTURE-button.png and\n"
               "  PICTURE-laser.png. Prints one line per tally, and on stderr the frame\n"
               "  the music started in (a script for the game counts from the frame after\n"
               "  its line \"the play's music starts\"); exits 0 when the play\n"
               "  ended, 1 when the frames ran out or the input script does not read, 2\n"
               "  for bad options or a chart or sound that does not load.\n");
}

int Run(const playtest::Options &options) {
  playtest::Session session;
  std::string error;
  if (!session.Open(options, &error)) {
    std::fprintf(stderr, "kzm-playtest: %s\n", error.c_str());
    // Separates an input script that does not read (1) from a chart, sound or other part that does
    // not open (2).
    return session.InputFailed() ? 1 : 2;
  }
  bool ended = session.Run(options.frames);
  // Checked before the tallies are printed, so a picture that was asked for but not written gives
  // 2 and no tallies, even if the play ended.
  if (!options.png_path.empty() && !session.PicturesWritten()) {
    std::fprintf(stderr, "kzm-playtest: %s\n", session.PictureError().c_str());
    return 2;
  }
  // Only the tallies go to stdout; the notes below use stderr, so a script can read the output as
  // it is.
  std::fputs(playtest::FormatTallies(session.GetTallies()).c_str(), stdout);
  // A negative frame means the music did not start, and then nothing is said about it.
  if (session.MusicStartFrame() >= 0)
    std::fprintf(stderr, "kzm-playtest: the music started in frame %lld\n", (long long)session.MusicStartFrame());
  if (!ended)
    std::fprintf(stderr, "kzm-playtest: the play did not end in %lld frames\n",
                 (long long)options.frames);
  return ended ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  // Help counts only as the sole argument; next to others it goes to ParseOptions.
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    Usage(stdout);
    return 0;
  }
  playtest::Options options;
  std::string error;
  // Parsing comes before the platform is started, so bad options end here with 2.
  if (!playtest::ParseOptions(argc - 1, argv + 1, &options, &error)) {
    std::fprintf(stderr, "kzm-playtest: %s\n", error.c_str());
    Usage(stderr);
    return 2;
  }
  // The lambda refers to options in this function, which stays alive until the call returns with
  // the exit code.
  return RunInPlatformCore("kzm-playtest", [&] { return Run(options); });
}
